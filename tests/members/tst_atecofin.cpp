/*
 * Checks the ATECO code picker and the firm search by driving their named child widgets and
 * reading the model behind the grid. Each test builds its own PostazioneTest database and a
 * DialoghiScriptati, which calls gestoreModale while a dialog is shown modally and records the
 * messages, so the handler has to be set before mostraModale. Expected rows come from SQL on the
 * same database, from ArchivioSoci::CercaDitte or from rows the test inserted. TFAtecoFin takes
 * its starting code and hands back the chosen one through codAteco, while TFCercaSocio hands back
 * its choice through scelta().
 */
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "members/ArchivioSoci.h"
#include "members/UAtecoFin.h"
#include "members/Ucercasocio.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
int righe(QDialog& f)
{
    return f.findChild<QAbstractItemView*>(u"DBGrid1"_s)->model()->rowCount();
}

// Setting the index from code does not emit activated, which a user's choice would, so the signal
// is emitted by hand. A failed QVERIFY2 in here leaves only this helper: the test is marked as
// failed, but the calling slot runs on.
void scegli(QDialog& f, const QString& lista, const QString& inizio)
{
    auto* c = f.findChild<QComboBox*>(lista);
    // The callers pass the code with its " - " separator, because a bare "47.1" would also match
    // "47.11 - ".
    const int i = c->findText(inizio, Qt::MatchStartsWith);
    QVERIFY2(i >= 0, qPrintable(inizio));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

int conta(const QSqlDatabase& db, const QString& sql)
{
    return Sql::valore(db, sql).toInt();
}
} // namespace

class TestAtecoFin : public QObject
{
    Q_OBJECT
private slots:
    void posizionamentoEScelta()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        TFAtecoFin f(p.db(), dlg);
        // A row whose codice equals its own sottocategoria is a code of the lowest level, and only
        // those rows are expected in the grid.
        const int foglie =
            conta(p.db(), u"select count(*) from ateco2007 where codice=sottocategoria"_s);

        f.codAteco = u"47.11.10"_s;
        // The QtTest macros return without a value, which a lambda returning int cannot do. A
        // wrong grid is therefore reported as Rejected, and the comparison with Accepted after
        // mostraModale fails.
        dlg.gestoreModale = [&](QDialog&) {
            if (righe(f) != foglie || f.codiceCorrente() != u"47.11.10"_s)
                return int(QDialog::Rejected);
            f.findChild<QPushButton*>(u"BtnSeleziona"_s)->click();
            return f.result();
        };
        QCOMPARE(dlg.mostraModale(f), int(QDialog::Accepted));
        QCOMPARE(f.codAteco, u"47.11.10"_s);
        QCOMPARE(f.DescAteco, u"Ipermercati"_s);

        // A blank code leaves the grid on its first row.
        f.codAteco.clear();
        // Filled inside the handler while the dialog is up, and compared once it has closed.
        QString primo;
        dlg.gestoreModale = [&](QDialog&) {
            primo = f.codiceCorrente();
            return int(QDialog::Rejected);
        };
        dlg.mostraModale(f);
        // The first row being the smallest code also pins the order of the grid.
        QCOMPARE(primo, Sql::valore(p.db(), u"select min(codice) from ateco2007 where "
                                            "codice=sottocategoria"_s)
                            .toString());
    }

    void perLivelli()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        TFAtecoFin f(p.db(), dlg);
        // The popup and its geometry, tested below, need a dialog that is really on screen.
        f.show();
        f.findChild<QRadioButton*>(u"ParzCat"_s)->click();
        QCOMPARE(righe(f), 0);
        auto* sezioni = f.findChild<QComboBox*>(u"CBSez"_s);
        QCOMPARE(sezioni->itemText(0), QString(7, u' '));
        // The extra entry is the blank one at index 0.
        QCOMPARE(sezioni->count(),
                 1 + conta(p.db(), u"select count(*) from ateco2007 where codice=sezione"_s));
        // The open list of long descriptions stays within the dialog.
        sezioni->showPopup();
        const QWidget* elenco = sezioni->view()->window();
        QVERIFY(elenco->isVisible());
        // Both sides are screen coordinates: a top-level window's geometry already is, while the
        // dialog's right edge has to be mapped.
        QVERIFY(elenco->geometry().right() <= f.mapToGlobal(QPoint(f.width(), 0)).x());
        sezioni->hidePopup();
        // Nothing chosen yet: "Seleziona" asks for a code.
        f.findChild<QPushButton*>(u"BtnSeleziona"_s)->click();
        QCOMPARE(dlg.testi(u"messaggio"_s),
                 QStringList{u"E' necessario selezionare un codice Ateco valido."_s});

        scegli(f, u"CBSez"_s, u"G - "_s);
        auto* divisioni = f.findChild<QComboBox*>(u"cbdiv"_s);
        QCOMPARE(divisioni->count(), 3);
        QVERIFY(divisioni->itemText(0).startsWith(u"45 - "_s));
        QVERIFY(divisioni->itemText(2).startsWith(u"47 - "_s));
        // Filling the list must not preselect a division, or the grid would seem narrowed further
        // than it is.
        QCOMPARE(divisioni->currentIndex(), -1);
        // The section alone already filters the grid, before a division is chosen.
        QCOMPARE(righe(f), conta(p.db(), u"select count(*) from ateco2007 where "
                                         "codice=sottocategoria and sezione='G'"_s));

        // The choices must go from the widest level to the narrowest: each one fills the next
        // list, and scegli fails on a list that has no matching entry.
        scegli(f, u"cbdiv"_s, u"47 - "_s);
        scegli(f, u"cbgrp"_s, u"47.1 - "_s);
        scegli(f, u"cbclasse"_s, u"47.11 - "_s);
        QVERIFY(f.findChild<QComboBox*>(u"cbcategoria"_s)->count() > 0);
        scegli(f, u"cbcategoria"_s, u"47.11.1 - "_s);
        QCOMPARE(righe(f), conta(p.db(), u"select count(*) from ateco2007 where "
                                         "codice=sottocategoria and categoria='47.11.1'"_s));
        // Choosing a division again empties the class and category lists.
        scegli(f, u"cbdiv"_s, u"46 - "_s);
        QCOMPARE(f.findChild<QComboBox*>(u"cbclasse"_s)->count(), 0);
        QCOMPARE(f.findChild<QComboBox*>(u"cbcategoria"_s)->count(), 0);
        // The groups are refilled for division 46, while the two levels below wait for a group.
        QVERIFY(f.findChild<QComboBox*>(u"cbgrp"_s)->count() > 0);
        // A click on the option already chosen keeps the lists.
        f.findChild<QRadioButton*>(u"ParzCat"_s)->click();
        QVERIFY(f.findChild<QComboBox*>(u"cbgrp"_s)->count() > 0);
        QCOMPARE(divisioni->currentText().left(2), u"46"_s);
        // The blank section gives empty results.
        scegli(f, u"CBSez"_s, QString(7, u' '));
        QCOMPARE(righe(f), 0);
        QCOMPARE(divisioni->count(), 0);

        // Going back to the full list disables the section box and drops the filter, so the row
        // count equals that of the lowest-level codes again.
        f.findChild<QRadioButton*>(u"TutteCat"_s)->click();
        QVERIFY(!sezioni->isEnabled());
        QCOMPARE(righe(f), conta(p.db(), u"select count(*) from ateco2007 where "
                                         "codice=sottocategoria"_s));
    }

    // Each inserted row tests one condition. "ross" must find 1 and 2, at the start or the end of
    // the name and in either case, but not 3 (ceased), 4 (private) or 5 (another name).
    void cercaSoloDitteAttive()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        auto riga = [&](int id, const QString& ditta, bool privato, bool attivo) {
            Sql::esegui(p.db(),
                        u"insert into soci (IDSocio, Ditta, FlagPrivato, FlagAttivo) values "
                        "(:id, :d, :p, :a)"_s,
                        {{u":id"_s, id},
                         {u":d"_s, ditta},
                         {u":p"_s, privato ? 1 : 0},
                         {u":a"_s, attivo ? 1 : 0}});
        };
        riga(1, u"Rossi Mobili Srl"_s, false, true);
        riga(2, u"Arredi ROSSI"_s, false, true);
        riga(3, u"Rossi Cessata"_s, false, false);
        riga(4, u"Rossi Privato"_s, true, true);
        riga(5, u"Bianchi Snc"_s, false, true);
        DialoghiScriptati dlg;
        TFCercaSocio f(p.db(), dlg);
        f.findChild<QLineEdit*>(u"EdCerca"_s)->setText(u"ross"_s);
        f.Cerca();
        auto* m = f.findChild<QAbstractItemView*>(u"DBGrid1"_s)->model();
        // A set, because this test does not fix the order of the rows.
        QSet<int> trovati;
        for (int r = 0; r < m->rowCount(); ++r)
            trovati.insert(m->index(r, 0).data().toInt());
        QCOMPARE(trovati, (QSet<int>{1, 2}));
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), u"Id.Assoc."_s);
        f.findChild<QLineEdit*>(u"EdCerca"_s)->clear();
        f.Cerca();
        // An empty text lifts only the name condition: 1, 2 and 5 remain. The model pointer was
        // taken before this second search, so Cerca has to keep the same model object.
        QCOMPARE(m->rowCount(), 3);
        // The argument is a row of the grid, not a member code: 2 is the last of the three rows.
        f.Scegli(2);
        QVERIFY(f.scelta());
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }
    // The firm search reads its rows a page at a time: whichever page is read first (the
    // last, one in the middle, then the rest, then all again backwards once the first pages
    // have left the cache), the list holds exactly the rows and the order of the search made
    // in one go, for an empty text and for part of a name.
    void cercaSocioAPagine_data()
    {
        QTest::addColumn<QString>("parte");
        QTest::newRow("testo vuoto") << QString();
        QTest::newRow("parte del nome") << u"rossi"_s;
        // The inserted names carry an upper-case È, so this row compares how both searches treat
        // the case of a letter outside ASCII.
        QTest::newRow("lettera accentata") << u"è"_s;
        QTest::newRow("nessuna") << u"inesistente"_s;
    }
    void cercaSocioAPagine()
    {
        QFETCH(QString, parte);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        {
            // One transaction for the 6000 inserts avoids a commit per row. The block ends it
            // before the searches read the table.
            Transazione t(p.db());
            // Odd numbers stay as they are and even ones become 12000 - i: 2 gives 11998 and 6000
            // stays 6000. The two ranges never share a code.
            for (int i = 1; i <= 6000; ++i) {
                // Codes not in insertion order, some names missing or empty, private and
                // ceased members among them.
                const int id = i % 2 ? i : 12000 - i;
                // The order of the tests matters where multiples overlap: 485 is divisible by both
                // 97 and 5 and gets no name, while 10 becomes "CAFFÈ ROSSI 10".
                const QVariant ditta = i % 97 == 0  ? QVariant()
                                       : i % 89 == 0 ? QVariant(QString())
                                       : i % 5 == 0  ? QVariant(u"CAFFÈ ROSSI %1"_s.arg(i))
                                                     : QVariant(u"Ditta %1 Srl"_s.arg(i));
                Sql::esegui(p.db(),
                            u"insert into soci (IDSocio, Ditta, FlagPrivato, FlagAttivo) values "
                            "(:id, :d, :p, :a)"_s,
                            {{u":id"_s, id},
                             {u":d"_s, ditta},
                             {u":p"_s, i % 7 == 0 ? 1 : 0},
                             {u":a"_s, i % 11 != 0 ? 1 : 0}});
            }
            t.commit();
        }
        // The reference list, read in one go without the dialog and its cache.
        const auto attese = ArchivioSoci(p.db()).CercaDitte(parte);
        DialoghiScriptati dlg;
        TFCercaSocio f(p.db(), dlg);
        f.findChild<QLineEdit*>(u"EdCerca"_s)->setText(parte);
        f.Cerca();
        auto* m = f.findChild<QAbstractItemView*>(u"DBGrid1"_s)->model();
        QCOMPARE(m->rowCount(), attese.size());
        const int n = m->rowCount();
        QList<int> ordine;
        // Jumps to the end and around the middle, before any row in sequence has been asked for.
        // With a short result these may fall outside the list, and the loop below skips them.
        if (n > 0)
            ordine << n - 1 << n / 2 << n / 2 - 200 << n / 2 + 300;
        for (int r = 0; r < n; ++r)
            ordine << r;
        for (int r = n - 1; r >= 0; --r)
            ordine << r;
        ordine << 0 << n - 1 << n / 3;
        for (int r : ordine) {
            if (r < 0 || r >= n)
                continue;
            QCOMPARE(m->index(r, 0).data().toString(), QString::number(attese[r].idSocio));
            QCOMPARE(m->index(r, 1).data().toString(), attese[r].nome);
        }
        // Not one dialog or message may have come up during the search and the paging.
        QVERIFY(dlg.eventi.isEmpty());
    }

    // The keyboard reaches the last firm of a long list (End, and page after page), and the
    // row chosen there is the one given back.
    void cercaSocioDaTastiera()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        {
            Transazione t(p.db());
            for (int i = 1; i <= 600; ++i)
                Sql::esegui(p.db(),
                            u"insert into soci (IDSocio, Ditta, FlagPrivato, FlagAttivo) values "
                            "(:id, :d, 0, 1)"_s,
                            {{u":id"_s, i}, {u":d"_s, u"Ditta %1"_s.arg(i)}});
            t.commit();
        }
        DialoghiScriptati dlg;
        TFCercaSocio f(p.db(), dlg);
        f.resize(520, 420);
        f.show();
        // The length of a page depends on the laid-out viewport, so the keys wait until the window
        // is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Cerca();
        auto* griglia = f.findChild<QAbstractItemView*>(u"DBGrid1"_s);
        griglia->setFocus();
        QTest::keyClick(griglia, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(griglia->currentIndex().row(), 599);
        // Sorted as plain text, the names would end with "Ditta 99", so the last row also shows
        // that the list does not follow the text of the names.
        QCOMPARE(griglia->currentIndex().siblingAtColumn(1).data().toString(), u"Ditta 600"_s);
        QTest::keyClick(griglia, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(griglia->currentIndex().row(), 0);
        // The limit of 100 stops a grid that no longer moves from looping forever. It is enough as
        // long as a page moves by at least six rows.
        for (int i = 0; i < 100 && griglia->currentIndex().row() < 599; ++i)
            QTest::keyClick(griglia, Qt::Key_PageDown);
        QCOMPARE(griglia->currentIndex().row(), 599);
        QVERIFY(griglia->selectionModel()->isRowSelected(599, {}));
        f.Scegli(griglia->currentIndex().row());
        QVERIFY(f.scelta());
        QCOMPARE(f.scelta()->idSocio, 600);
        QCOMPARE(f.scelta()->ditta, u"Ditta 600"_s);
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

};
// The .moc include below is needed because the Q_OBJECT class is declared in a source file rather
// than in a header.
CORVALESI_REGISTRA_TEST(TestAtecoFin)
#include "tst_atecofin.moc"
