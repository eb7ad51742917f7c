/*
 * Drives the member import window from end to end on a test workstation, with scripted answers in
 * place of real dialogs. A small CSV goes through the window's steps in order: open the file,
 * match its columns to fields, check the rows, import. The tests watch the buttons, the number of
 * rows in soci, the dialog texts recorded by the script and the files written on the way. Each
 * test builds its own workstation and temporary folder, so none depends on rows or files left by
 * another.
 */
#include "app/UImportaSoci.h"
#include "common/DialoghiScriptati.h"
#include "common/GuastoDb.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CodiciFiscali.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using ImportaSoci::Campo;
using ImportaSoci::Esito;

namespace {
int soci(QSqlDatabase db)
{
    return Sql::valore(db, u"select count(*) from soci"_s).toInt();
}

// Two firms that pass every check and one without a street.
QString scriviFile(const QString& cartella, QSqlDatabase db)
{
    // The ATECO code comes from the database's own table, so the rows carry one that exists there
    // whatever codes the table holds.
    const QString ateco = Sql::valore(db, u"select SottoCategoria from ateco2007 where "
                                          u"SottoCategoria<>'' order by 1 limit 1"_s)
                              .toString();
    QString testo = u"Tipo;Ragione sociale;Nominativo;Nato a;Nato il;Codice fiscale;Partita IVA;"
                    u"ATECO;Indirizzo;Num;CAP;Comune;Prov;Data adesione;Attività;Privacy;"
                    u"Colore\r\n"_s;
    for (int i = 1; i <= 3; ++i) {
        // Nine sevens and the row number make ten digits, 7777777771 for row 1, and the control
        // digit is the eleventh. Each row gets a different number, used both as Codice fiscale and
        // as Partita IVA, so the rows do not clash with each other.
        const QString dieci = u"777777777"_s + QString::number(i);
        const QString pv = dieci + CifraControlloPartitaIva(dieci);
        // The values follow the header's order. For row 3 the address field is left empty but
        // keeps its separator, so the fields after it stay in their columns.
        testo += u"1;Ditta "_s + QString::number(i) + u";Titolare;Roma;01/01/1970;"_s + pv +
                 u';' + pv + u';' + ateco + (i == 3 ? u";;"_s : u";Via Po;"_s) +
                 u"1;00100;Roma;RM;01/06/2020;1;Sì;verde\r\n"_s;
    }
    const QString file = cartella + u"/associati.csv"_s;
    QFile f(file);
    // An empty path tells the caller that the file could not be written. On success the file is
    // closed when f goes out of scope, so the text is on disk before the window reads it.
    if (!f.open(QIODevice::WriteOnly) || f.write(testo.toUtf8()) < 0)
        return {};
    return file;
}
} // namespace

class TestFinestraImporta : public QObject
{
    Q_OBJECT
private slots:
    void controllaPoiImporta()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QTemporaryDir dir;
        const QString file = scriviFile(dir.path(), p.db());
        QVERIFY(!file.isEmpty());
        DialoghiScriptati d;
        TDatiSys dati;
        dati.CodSez = u"RM01"_s;
        TFImportaSoci w(p.dm(), d, dati);
        const auto bottone = [&](const char* nome) {
            return w.findChild<QPushButton*>(QString::fromLatin1(nome));
        };
        QVERIFY(!bottone("BtnControlla")->isEnabled());
        QVERIFY(w.ApriFile(file));
        // Columns count from 0: "Indirizzo" is the ninth, so 8, and "Colore" the seventeenth, so
        // 16.
        QCOMPARE(w.mappa().value(16), Campo::Ignora); // "Colore" means nothing
        QCOMPARE(w.mappa().value(8), Campo::Via);
        QVERIFY(!bottone("BtnImporta")->isEnabled());

        // A saved matching comes back as saved.
        w.ImpostaCampo(16, Campo::Note);
        QVERIFY(w.SalvaMappa(dir.filePath(u"m.mappa"_s)));
        // The field is changed between saving and loading, so that the Note found afterwards can
        // only come from the file.
        w.ImpostaCampo(16, Campo::Ignora);
        QVERIFY(w.CaricaMappa(dir.filePath(u"m.mappa"_s)));
        QCOMPARE(w.mappa().value(16), Campo::Note);

        const int prima = soci(p.db());
        QVERIFY(w.Controlla());
        QCOMPARE(w.verifica()->conta(Esito::Nuovo), 2);
        QCOMPARE(w.verifica()->conta(Esito::Rifiutato), 1);
        QCOMPARE(w.findChild<QLabel*>(u"LblConteggi"_s)->text(),
                 u"2 nuovi, 0 da aggiornare, 0 invariati, 1 rifiutati."_s);
        QCOMPARE(soci(p.db()), prima); // checking writes nothing
        QVERIFY(w.SalvaRapporto(dir.filePath(u"rapporto.txt"_s)));
        QFile rapporto(dir.filePath(u"rapporto.txt"_s));
        QVERIFY(rapporto.open(QIODevice::ReadOnly));
        QVERIFY(rapporto.readAll().contains("riga 4: rifiutata: Via non inserita"));

        // A changed matching must be checked again before it can be imported.
        w.ImpostaCampo(16, Campo::Ignora);
        // Changing a field drops the result of the last check, and the import button goes off with
        // it.
        QVERIFY(!w.verifica());
        QVERIFY(!bottone("BtnImporta")->isEnabled());
        QVERIFY(w.Controlla());

        // The answer to the confirmation is no: Importa returns false and the count stays at
        // prima.
        d.risposte = {false};
        QVERIFY(!w.Importa());
        QCOMPARE(soci(p.db()), prima);
        d.risposte = {true};
        QVERIFY(w.Importa());
        QCOMPARE(soci(p.db()), prima + 2);
        // The declined attempt asked too, so the question looked at is the last one.
        QVERIFY(d.testi(u"domanda"_s).last().contains(u"1 righe rifiutate"_s));
        QCOMPARE(d.testi(u"messaggio"_s),
                 QStringList{u"Importazione completata: 2 associati scritti."_s});
        // The copy before the import is of a database file; a server's is in its backups.
        const auto copie = CopiaSicurezza::Elenca(CopiaSicurezza::CartellaCopie(
            p.cartella(), CopiaSicurezza::LeggiImpostazioni(p.cartella())));
        // Importa has run twice by now, but one copy is expected: the declined attempt leaves
        // none.
        QCOMPARE(copie.size(), CopiaSicurezza::DelFile(p.db()) ? 1 : 0);
        if (!copie.isEmpty())
            QVERIFY(copie.first().motivo.contains(u"associati.csv"_s));
    }

    void scritturaTuttoONiente()
    {
        // A failure on the second member (here a trigger; in an office a full disk or a
        // kill) leaves the register as it was: no first member without the second.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QTemporaryDir dir;
        const QString file = scriviFile(dir.path(), p.db());
        // The condition matches the second firm alone, so the insert of the first is accepted and
        // then has to be undone. The check writes nothing and so does not set it off.
        GuastoDb::rifiuta(p.db(), u"soci"_s, u"insert"_s, u"new.Ditta = 'Ditta 2'"_s,
                          u"disco pieno"_s);
        DialoghiScriptati d;
        // Any question gets a yes, so the import goes ahead to the failing insert.
        d.rispostaPredefinita = true;
        TDatiSys dati;
        TFImportaSoci w(p.dm(), d, dati);
        QVERIFY(w.ApriFile(file));
        QVERIFY(w.Controlla());
        const int prima = soci(p.db());
        QVERIFY(!w.Importa());
        QCOMPARE(soci(p.db()), prima);
        QCOMPARE(d.testi(u"errore"_s).size(), 1);
        QVERIFY2(d.testi(u"errore"_s).first().contains(u"rimasto com'era"_s),
                 qPrintable(d.testi(u"errore"_s).first()));
        QVERIFY(d.testi(u"messaggio"_s).isEmpty());
    }

    void fileIllegibili_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("motivo");
        // Two files that cannot be used: a header with no rows under it, and a quote opened before
        // Alfa that is still open when the file ends.
        QTest::newRow("solo intestazione") << QByteArray("Ditta;CAP\r\n")
                                           << u"non contiene righe di associati"_s;
        QTest::newRow("virgolette non chiuse") << QByteArray("Ditta;CAP\r\n\"Alfa;00100\r\n")
                                               << u"virgolette non chiuse"_s;
    }
    void fileIllegibili()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, motivo);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QTemporaryDir dir;
        const QString file = dir.filePath(u"x.csv"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dati);
        // Closing writes out the buffered bytes; the window opens the same path on its own.
        f.close();
        DialoghiScriptati d;
        TDatiSys dati_;
        TFImportaSoci w(p.dm(), d, dati_);
        // Both failures go through the same window, so the errors come in this order: first the
        // unusable file, then the missing one.
        QVERIFY(!w.ApriFile(file));
        QVERIFY(!w.ApriFile(dir.filePath(u"manca.csv"_s)));
        const QStringList errori = d.testi(u"errore"_s);
        QCOMPARE(errori.size(), 2);
        // The message shows the path in the platform's form, with backslashes on Windows, so the
        // expected path is converted before the comparison.
        QVERIFY2(errori[0].contains(QDir::toNativeSeparators(file)) && errori[0].contains(motivo),
                 qPrintable(errori[0]));
        QVERIFY(errori[1].contains(u"manca.csv"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestFinestraImporta)
#include "tst_finestraimporta.moc"
