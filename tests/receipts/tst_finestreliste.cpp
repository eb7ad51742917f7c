#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "receipts/ListaRicev.h"
#include "receipts/UListaRicev.h"
#include "receipts/UParRiepVisti.h"
#include "ui/CampoImporto.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Three firms with receipts of two years; Zeta's code comes first, Alfa's name first.
void riempi(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, u"insert into soci (IDSocio, Ditta, PIva, TipoSocio, FlagAttivo) "
                           "values (1, 'Zeta Srl', '00000000002', 3, 1), "
                           "(2, 'Alfa Snc', '00000000001', 2, 1), "
                           "(3, 'Beta Srl', '00000000003', 3, 1)"_s);
    Sql::eseguiDiretto(db,
                       u"insert into ricevute (idsocio, NumRicev, Anno, Dataricev, quotaass, "
                       "quotavisto, VCUnico) values "
                       "(1, '10', '2025', '2025-02-01', 2300000, 3000000, 1), "
                       "(2, '11', '2025', '2025-02-03', 1800000, 0, 0), "
                       "(3, '12', '2026', '2026-01-15', 2300000, 0, 0)"_s);
}
} // namespace

// The receipts list and visas summary windows driven through their controls.
class TestFinestreListeRicevute : public QObject
{
    Q_OBJECT

private slots:
    void listaRicevute()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        DialoghiScriptati d;
        TFListaRicev w(p.dm(), d);

        // Nothing to export before a list is loaded.
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        QCOMPARE(d.testi(u"errore"_s).size(), 1);
        QVERIFY(!QFile::exists(p.dm().percorso(ListaRicev::NomeFile)));

        // The 2025 receipts in order of firm name, with the list's own columns.
        Controllo<QComboBox>(w, u"cbanno"_s)->setCurrentText(u"2025"_s);
        Controllo<QRadioButton>(w, u"rgordine1"_s)->click();
        Controllo<QPushButton>(w, u"BtnConferma"_s)->click();
        auto* griglia = Controllo<QTableView>(w, u"griglia"_s);
        const QAbstractItemModel* m = griglia->model();
        QCOMPARE(m->rowCount(), 2);
        int visibili = 0;
        for (int c = 0; c < m->columnCount(); ++c)
            visibili += griglia->isColumnHidden(c) ? 0 : 1;
        QCOMPARE(visibili, int(ListaRicev::Colonne.size()));
        const int primaColonna = griglia->horizontalHeader()->logicalIndex(0);
        QCOMPARE(m->headerData(primaColonna, Qt::Horizontal).toString(), u"Id Associato"_s);
        QCOMPARE(m->index(0, primaColonna).data().toInt(), 2); // Alfa Snc
        QCOMPARE(m->index(1, primaColonna).data().toInt(), 1);

        // The spreadsheet file of the list loaded, where the clerk chooses; the window stays.
        d.azzera();
        d.fileScelti = {p.dm().percorso(u"ricevute"_s)};
        Controllo<QPushButton>(w, u"BtnEsportaXlsx"_s)->click();
        QVERIFY2(d.testi(u"errore"_s).isEmpty(), qPrintable(d.testi(u"errore"_s).join(u'\n')));
        QVERIFY(QFile::exists(p.dm().percorso(u"ricevute.xlsx"_s)));
        QVERIFY(d.testi(u"messaggio"_s).value(0).startsWith(u"E' stato creato il file "_s));
        QCOMPARE(w.result(), int(QDialog::Rejected));

        // The export writes the list loaded into the workstation folder and closes.
        d.azzera();
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        QFile f(p.dm().percorso(ListaRicev::NomeFile));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = f.readAll().split('\n');
        QCOMPARE(righe.size(), 4); // heading, two receipts, the empty tail after the last CR LF
        QVERIFY(righe.at(1).contains("Alfa Snc"));
        QCOMPARE(d.attese, 0);
        QVERIFY(d.testi(u"messaggio"_s).value(0).startsWith(u"E' stato creato il file "_s));
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void riepilogoVisti()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        DialoghiScriptati d;
        TDatiSys dati;
        dati.AnnoSoc = u"2025"_s;
        TFParRiepVisti w(p.dm(), d, dati);
        w.show();
        auto* anno = Controllo<QLineEdit>(w, u"EdPartRepVistiAnno"_s);
        auto* stampa = Controllo<QPushButton>(w, u"BtnStampaRepVisti"_s);
        QCOMPARE(anno->text(), u"2025"_s);
        QVERIFY(stampa->isEnabled());
        anno->clear();
        QVERIFY(!stampa->isEnabled());
        anno->setText(u"2025"_s);

        // An amount that cannot be read stops the print; a decimal point is read.
        auto* versate = Controllo<CampoImporto>(w, u"EdvQass"_s);
        versate->setText(u"12.500"_s);
        stampa->click();
        QCOMPARE(d.testi(u"errore"_s), QStringList{MsgImportoIllegibile(u"12.500"_s)});
        QVERIFY(d.documenti.isEmpty());

        versate->setText(u"100.00"_s);
        stampa->click();
        QCOMPARE(d.documenti.size(), 1);
        const QString testi = d.documenti.first().testiVisibili().join(u'|');
        QVERIFY2(testi.contains(u"Zeta Srl"_s), qPrintable(testi));
        QVERIFY2(testi.contains(u"100,00"_s), qPrintable(testi)); // paid, typed with a point
        QVERIFY(!testi.contains(u"Beta Srl"_s)); // a 2026 receipt
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
};

CORVALESI_REGISTRA_TEST(TestFinestreListeRicevute)
#include "tst_finestreliste.moc"
