/*
 * Drives the receipt list window and the receipt editor it opens, checking which number a new
 * receipt gets, when the workstation's counter moves, and what is stored. A fixture owns the test
 * bench and the window; its dialog handler stands in for the clerk, so a test sets that handler
 * first, then calls the window, then looks at the rows, the counter and the recorded messages.
 * Numbering has two modes: on a SQLite file the counter supplies the next number, on a shared
 * database the stored receipts of the year do. Tests of one mode skip themselves under the other.
 */
#include "BancoRicevute.h"
#include "common/Registro.h"
#include "receipts/ContatoreRicevute.h"
#include "receipts/URicevute.h"
#include "receipts/USelRic.h"
#include "ui/CampoData.h"
#include "ui/CampoImporto.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Joins the bench and the window under test for member 7. A modal dialog never waits for a user
// here: the handler set in the constructor answers it at once.
struct Selezione
{
    BancoRicevute b;
    // Built from parts of b, so b must stay declared above it: members are constructed in this
    // order and destroyed in reverse, which keeps the connection, dialogs and settings alive as
    // long as the window.
    TFSelRic sel{b.p.dm(), b.d, b.dati, b.p.impostazioni()};
    // What the test does with the receipt editor when it opens (default: close it).
    std::function<int(TFRicevute&)> sulEditor;

    Selezione()
    {
        sel.impostaSocio({7, u"Ferramenta Esempio S.n.c."_s, 2});
        // The handler's return value becomes the dialog's result. It captures this, so a Selezione
        // must stay where it was built; copying or moving it would leave the handler pointing at
        // the old object.
        b.d.gestoreModale = [this](QDialog& f) {
            if (f.objectName() == u"TFSelRic"_s) {
                // Lets queued events run while the list window counts as open, so that work it
                // posts to the event loop on showing is done before it is closed.
                QCoreApplication::processEvents();
                return int(QDialog::Rejected);
            }
            if (auto* ed = qobject_cast<TFRicevute*>(&f))
                return sulEditor ? sulEditor(*ed) : int(QDialog::Rejected);
            return int(QDialog::Rejected);
        };
    }
    // The receipt numbers in the order of the window's rows, so comparing this list checks both
    // the content and the sorting.
    QStringList numeri() const
    {
        QStringList out;
        for (const auto& r : sel.righe())
            out << r.NumRicev;
        return out;
    }
    // Saving is done through the real button, so the editor's own checks, the storing and the
    // preview all run as they would for the clerk.
    static void stampa(TFRicevute& ed) { ed.findChild<QPushButton*>(u"BtnStampaRic"_s)->click(); }
};
} // namespace

// Qt Test runs the private slots one by one, and each test builds its own bench, so no receipt or
// counter value passes from one test to the next.
class TestSelRic : public QObject
{
    Q_OBJECT
private slots:
    // A counter that is absent and one that is not a number ("abc") both read as 0, so the first
    // number proposed from it would be 1. Writing 120 stores it as plain text under the same key.
    void contatoreSenzaValore()
    {
        BancoRicevute b;
        QCOMPARE(ContatoreRicevute::leggi(b.p.impostazioni()), 0);
        b.p.impostazioni().apri().setValue(u"NumRicevuta"_s, u"abc"_s);
        QCOMPARE(ContatoreRicevute::leggi(b.p.impostazioni()), 0);
        ContatoreRicevute::scrivi(b.p.impostazioni(), 120);
        QCOMPARE(b.p.impostazioni().apri().value(u"NumRicevuta"_s).toString(), u"120"_s);
    }

    void socioSenzaRicevute()
    {
        Selezione s;
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 41);
        QString numero, data;
        // Starts at true so that the later check for an unticked box also fails if the editor
        // never opens.
        bool qa = true;
        s.sulEditor = [&](TFRicevute& ed) {
            numero = ed.Numero();
            data = ed.findChild<CampoData*>(u"EdDataRicev"_s)->testo();
            qa = ed.findChild<QCheckBox*>(u"CBQA"_s)->isChecked();
            ed.findChild<CampoImporto*>(u"JvVECASt"_s)->setText(u"30,00"_s);
            ed.RicalcolaTotali();
            Selezione::stampa(ed);
            return ed.result();
        };
        // Nothing here asks for a new receipt: with no receipts to list, showing the window opens
        // the editor by itself. On a SQLite file the counter goes from 41 to 42, the number
        // proposed and then saved.
        s.b.d.mostraModale(s.sel);
        // A database the workstations share numbers the year's receipts itself, and leaves
        // the workstation's counter alone.
        const QString atteso = PostazioneTest::suServer() ? u"1"_s : u"42"_s;
        QCOMPARE(numero, atteso);
        QCOMPARE(data, QDate::currentDate().toString(u"ddMMyyyy"_s));
        QVERIFY(!qa);
        QCOMPARE(s.numeri(), QStringList{atteso});
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()),
                 PostazioneTest::suServer() ? 41 : 42);
        QCOMPARE(s.sel.editor().windowTitle(), u"Ricevuta per Ferramenta Esempio S.n.c."_s);
    }

    // Passing "QA" opens the editor with the membership fee box already ticked and 230,00 filled
    // in, and leaves CBCAI unticked. The editor is rejected, so nothing reaches the database.
    void nuovaRicevutaConQuotaAssociativa()
    {
        Selezione s;
        Importo qa;
        s.sulEditor = [&](TFRicevute& ed) {
            qa = ed.findChild<CampoImporto*>(u"JvVEQA"_s)->importo();
            return int(QDialog::Rejected);
        };
        s.sel.NuovaRicevuta(u"QA"_s);
        QCOMPARE(qa, *Importo::daTesto(u"230,00"_s));
        QVERIFY(s.sel.editor().findChild<QCheckBox*>(u"CBQA"_s)->isChecked());
        QVERIFY(!s.sel.editor().findChild<QCheckBox*>(u"CBCAI"_s)->isChecked());
        // The editor object outlives its closing, which is why the boxes above can still be read,
        // but a rejected receipt is not stored.
        QCOMPARE(s.b.contaRicevute(), 0);
    }

    void contatoreSegueIlNumeroSalvato()
    {
        if (PostazioneTest::suServer())
            QSKIP("il contatore della postazione numera le ricevute solo su un file SQLite");
        Selezione s;
        // Receipt 3 is far below the counter, so a proposal of 121 can only come from the counter
        // and not from the highest stored number.
        s.b.aggiungi(7, u"3"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 120);
        // Closing the editor without saving leaves the counter alone.
        s.sel.BtnNuovaRicClick();
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 120);
        QCOMPARE(s.sel.editor().Numero(), u"121"_s);

        s.sulEditor = [](TFRicevute& ed) {
            // The clerk overrides the proposal with a lower number. The counter then follows the
            // number saved, going down from 120 to 57, and does not keep the highest value it has
            // had.
            ed.ImpostaNumero(u"57"_s);
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 57);
        QCOMPARE(s.numeri(), (QStringList{u"57"_s, u"3"_s}));

        // A reused number stores nothing and leaves the counter as it was.
        s.b.d.azzera();
        // The same handler is still in place: the editor would propose 58, but 57 is set again and
        // is now taken, so the save is refused.
        s.sel.BtnNuovaRicClick();
        QCOMPARE(s.b.d.testi(u"messaggio"_s), QStringList{MsgNumeroUsato});
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 57);
        QCOMPARE(s.b.contaRicevute(), 2);
    }

    // Qt Test runs this before contatoreEsaurito and then calls that test once per row. The limit
    // is six digits: 999998 still yields 999999, while 999999 would yield 1000000, so the number
    // is left empty.
    void contatoreEsaurito_data()
    {
        QTest::addColumn<int>("contatore");
        QTest::addColumn<QString>("proposto");
        QTest::newRow("ultimo numero") << 999998 << u"999999"_s;
        QTest::newRow("oltre sei cifre") << 999999 << QString();
    }
    void contatoreEsaurito()
    {
        if (PostazioneTest::suServer())
            QSKIP("il contatore della postazione numera le ricevute solo su un file SQLite");
        QFETCH(int, contatore);
        QFETCH(QString, proposto);
        Selezione s;
        s.b.aggiungi(7, u"3"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), contatore);
        s.sel.BtnNuovaRicClick();
        QCOMPARE(s.sel.editor().Numero(), proposto);
        // The message belongs only to the empty proposal; reaching 999999 itself must pass in
        // silence.
        QCOMPARE(s.b.d.testi(u"messaggio"_s),
                 proposto.isEmpty() ? QStringList{TFSelRic::MsgContatoreEsaurito} : QStringList());
    }

    void contatoreSalvatoConLaRicevuta()
    {
        if (PostazioneTest::suServer())
            QSKIP("il contatore della postazione numera le ricevute solo su un file SQLite");
        // The counter is on disk as soon as the receipt is, before its preview: a program
        // killed with the preview open does not propose the same number again.
        Selezione s;
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 70);
        // A start value that a read cannot produce here: a missing key would give 0, so -1 left at
        // the end means the handler never ran.
        int suDisco = -1;
        s.sulEditor = [&](TFRicevute& ed) {
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            // Read inside the handler, straight after the click and before the window gets control
            // back. A counter written only after the editor closes would still show 70 here.
            suDisco = s.b.p.impostazioni().apri().value(u"NumRicevuta"_s).toInt();
            return ed.result();
        };
        s.sel.NuovaRicevuta(QString());
        QCOMPARE(s.b.contaRicevute(), 1);
        QCOMPARE(suDisco, 71);
    }

    void contatoreNonScrivibile()
    {
        if (PostazioneTest::suServer())
            QSKIP("il contatore della postazione numera le ricevute solo su un file SQLite");
        Selezione s;
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 70);
        // Where the settings file should be written stands a folder: the write fails, as in
        // a read-only settings folder or on a full disk.
        const QString file = s.b.p.impostazioni().apri().fileName();
        // The file has to go first, because a folder cannot be created while a file of the same
        // name is there. Its path is taken beforehand, while the settings can still be opened
        // normally.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkpath(file));
        s.sulEditor = [&](TFRicevute& ed) {
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            // A failed save leaves the editor open, and no clerk is there to close it, so the
            // handler rejects it. Had the save worked, the editor's own result would be passed on.
            return ed.isVisible() ? int(QDialog::Rejected) : ed.result();
        };
        s.sel.NuovaRicevuta(QString());
        const QStringList errori = s.b.d.testi(u"errore"_s);
        QCOMPARE(errori.size(), 1);
        QVERIFY2(errori[0].contains(file) && errori[0].contains(u"non è stata salvata"_s),
                 qPrintable(errori[0]));
        // Receipt and counter succeed or fail together: when the counter cannot be written, no
        // receipt stays in the database and no document goes to the preview.
        QVERIFY(!s.sel.editor().Salvata);
        QCOMPARE(s.b.contaRicevute(), 0);
        QVERIFY(s.b.d.documenti.isEmpty());

        // Once the folder is writable again the same receipt saves.
        // Deleting the file above took the counter with it: it is put back as it was.
        QVERIFY(QDir(file).removeRecursively());
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 70);
        s.b.d.azzera();
        s.sulEditor = [](TFRicevute& ed) {
            Selezione::stampa(ed);
            return ed.result();
        };
        // The handler now only prints, so "QA" is what puts the fee on the receipt. With the
        // counter back at 70, the number is 71 again: the failed attempt used none up.
        s.sel.NuovaRicevuta(u"QA"_s);
        QCOMPARE(s.sel.editor().Numero(), u"71"_s);
        QCOMPARE(s.b.contaRicevute(), 1);
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 71);
    }

    void dueCopieDelProgramma()
    {
        if (PostazioneTest::suServer())
            QSKIP("su un database condiviso: dueStazioniSulServer");
        // A second copy on the same workstation: its own connection, the same counter.
        Selezione s;
        s.b.aggiungi(7, u"3"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        TDMSoci altro(s.b.p.cartella());
        QVERIFY(altro.apriSoci());
        // The second window shares the dialogs object, so its editor is answered by the same
        // handler as the first. It has its own connection but the same settings, hence the same
        // counter.
        TFSelRic sel2(altro, s.b.d, s.b.dati, s.b.p.impostazioni());
        sel2.impostaSocio({8, u"Alimentari Due S.r.l."_s, 3});
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 10);

        // Both copies propose 11; the second saves first.
        QString proposto;
        int aperture = 0;
        s.sulEditor = [&](TFRicevute& ed) {
            // The first opening starts the second copy's receipt from inside the handler, which
            // calls the handler again. The increment has to come before that nested call: the
            // inner run then sees 1, skips this block and saves 11, after which the outer run
            // tries 11 and is refused.
            if (aperture++ == 0) {
                proposto = ed.Numero();
                sel2.NuovaRicevuta(QString());
            }
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        QCOMPARE(proposto, u"11"_s);
        QVERIFY(s.b.d.testi(u"messaggio"_s).contains(MsgNumeroUsato));
        // Counted over both members: a number is unique in the whole year, not per member.
        QCOMPARE(
            Sql::valore(s.b.p.db(), u"select count(*) from ricevute where NumRicev='11'"_s).toInt(),
            1);
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 11);
    }

    // Two workstations on a shared database propose the same next number of the year; the
    // first to save takes it, the other's save takes the next and says so, and the print
    // shows the number saved. The workstations' counters are left alone.
    void dueStazioniSulServer()
    {
        if (!PostazioneTest::suServer())
            QSKIP("su un file SQLite: dueCopieDelProgramma");
        Selezione s;
        s.b.aggiungi(7, u"3"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        TDMSoci altro(s.b.p.cartella());
        QVERIFY(altro.apriSoci());
        TFSelRic sel2(altro, s.b.d, s.b.dati, s.b.p.impostazioni());
        sel2.impostaSocio({8, u"Alimentari Due S.r.l."_s, 3});
        // Set to 10 so that a proposal taken from the counter would show up as 11, not as the 4
        // that follows stored receipt 3.
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 10);

        QString proposto, secondo;
        int aperture = 0;
        s.sulEditor = [&](TFRicevute& ed) {
            if (aperture++ == 0) {
                proposto = ed.Numero();
                sel2.NuovaRicevuta(QString());
                secondo = sel2.editor().Numero();
            }
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        // Both editors were opened before either had saved, so both saw 3 as the highest number.
        // Member 8 stores 4 first, and member 7's save moves on to 5.
        QCOMPARE(proposto, u"4"_s);
        QCOMPARE(secondo, u"4"_s);
        QCOMPARE(s.sel.editor().Numero(), u"5"_s);
        QVERIFY(s.b.d.testi(u"messaggio"_s).contains(TFRicevute::MsgAltroNumero(u"4"_s, u"5"_s)));
        QVERIFY(!s.b.d.testi(u"messaggio"_s).contains(MsgNumeroUsato));
        QCOMPARE(s.numeri(), (QStringList{u"5"_s, u"3"_s}));
        QCOMPARE(Sql::valore(s.b.p.db(), u"select count(*) from ricevute where "
                                         u"(idsocio=8 and NumRicev='4') or "
                                         u"(idsocio=7 and NumRicev='5')"_s)
                     .toInt(),
                 2);
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 10);

        // A number typed by the clerk is kept as typed, refused when taken.
        s.b.d.azzera();
        s.sulEditor = [](TFRicevute& ed) {
            // Number 4 belongs to member 8, yet it is refused for member 7. A typed number is not
            // moved to the next free one as an untouched proposal is.
            ed.findChild<QLineEdit*>(u"EDNumRicev"_s)->setText(u"4"_s);
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        QVERIFY(s.b.d.testi(u"messaggio"_s).contains(MsgNumeroUsato));
        s.b.d.azzera();
        s.sulEditor = [](TFRicevute& ed) {
            ed.findChild<QLineEdit*>(u"EDNumRicev"_s)->setText(u"40"_s);
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        QVERIFY(!s.b.d.testi(u"messaggio"_s).contains(MsgNumeroUsato));
        QCOMPARE(s.numeri(), (QStringList{u"5"_s, u"40"_s, u"3"_s}));
        s.sulEditor = [](TFRicevute& ed) {
            ed.ImpostaQuotaAss(true);
            Selezione::stampa(ed);
            return ed.result();
        };
        s.sel.BtnNuovaRicClick();
        // The next number is the highest by value plus one: 40 gives 41, although 5 stands first
        // in the list. The list itself sorts as text, so "5" comes before "41", "40" and "3".
        QCOMPARE(s.numeri(), (QStringList{u"5"_s, u"41"_s, u"40"_s, u"3"_s}));
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 10);

        // No number of six digits left: the clerk is told and types one.
        s.b.aggiungi(9, u"999999"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        s.b.d.azzera();
        s.sulEditor = [](TFRicevute&) { return int(QDialog::Rejected); };
        s.sel.BtnNuovaRicClick();
        QCOMPARE(s.sel.editor().Numero(), QString());
        QCOMPARE(s.b.d.testi(u"messaggio"_s), QStringList{MsgNumeriEsauriti});
    }

    // Years run from newest to oldest, and within a year numbers run downwards as text: "9"
    // precedes "10" because '9' is greater than '1'. The 99 of the year before comes last, and
    // member 8's receipt 11 is not listed.
    void ordineTestuale()
    {
        Selezione s;
        const QString anno = s.b.dati.AnnoSoc;
        const QString prima = QString::number(anno.toInt() - 1);
        s.b.aggiungi(7, u"10"_s, anno, QDate::currentDate());
        s.b.aggiungi(7, u"9"_s, anno, QDate::currentDate());
        s.b.aggiungi(7, u"99"_s, prima, QDate(anno.toInt() - 1, 5, 1));
        s.b.aggiungi(8, u"11"_s, anno, QDate::currentDate());
        s.b.d.mostraModale(s.sel);
        QCOMPARE(s.numeri(), (QStringList{u"9"_s, u"10"_s, u"99"_s}));
        auto* griglia = s.sel.findChild<QTableWidget*>(u"DBGrid1"_s);
        QCOMPARE(griglia->rowCount(), 3);
        QCOMPARE(griglia->item(2, 1)->text(), prima);
        QCOMPARE(griglia->item(2, 2)->text(),
                 QDate(anno.toInt() - 1, 5, 1).toString(u"dd/MM/yyyy"_s));
        // The list window is the only dialog shown: with receipts to list, the editor does not
        // open by itself as it does for a member who has none.
        QVERIFY(s.b.d.testi(u"modale"_s) == QStringList{u"TFSelRic"_s});
    }

    void ricevutaDiUnAltroAnno()
    {
        Selezione s;
        const int prima = s.b.dati.AnnoSoc.toInt() - 1;
        s.b.aggiungi(7, u"99"_s, QString::number(prima), QDate(prima, 5, 1));
        s.b.d.mostraModale(s.sel);
        s.sel.selezionaRiga(0);
        s.sel.ApriRicevutaCorrente();
        // A receipt of another year is refused before the editor is opened, so the list window
        // remains the only dialog on record. Deleting it is still allowed.
        QCOMPARE(s.b.d.testi(u"messaggio"_s), QStringList{TFSelRic::MsgAnnoDiverso});
        QCOMPARE(s.b.d.testi(u"modale"_s), QStringList{u"TFSelRic"_s});

        // Cancelling the question keeps it; confirming deletes it.
        s.b.d.risposte = {false, true};
        s.sel.BtnEliminaRicClick();
        QCOMPARE(s.numeri(), QStringList{u"99"_s});
        s.sel.BtnEliminaRicClick();
        QCOMPARE(s.b.d.testi(u"domanda"_s).first(),
                 u"Si vuole confermare la cancellazione della ricevuta numero 99 del 01/05/"_s +
                     QString::number(prima) + u" ?"_s);
        QVERIFY(s.numeri().isEmpty());
        QCOMPARE(s.b.contaRicevute(), 0);
    }

    void apreRicevutaDellAnno()
    {
        Selezione s;
        s.b.aggiungi(7, u"5"_s, s.b.dati.AnnoSoc, QDate::currentDate());
        s.b.d.mostraModale(s.sel);
        bool sola = false;
        s.sulEditor = [&](TFRicevute& ed) {
            // The number of a stored receipt cannot be edited, unlike that of a new one.
            sola = ed.findChild<QLineEdit*>(u"EDNumRicev"_s)->isReadOnly();
            ed.findChild<CampoImporto*>(u"JvVECASt"_s)->setText(u"9,00"_s);
            Selezione::stampa(ed);
            return ed.result();
        };
        // Far from the receipt's own number 5, so the check below shows that saving an existing
        // receipt neither sets the counter to 5 nor advances it to 201.
        ContatoreRicevute::scrivi(s.b.p.impostazioni(), 200);
        s.sel.selezionaRiga(0);
        s.sel.ApriRicevutaCorrente();
        QVERIFY(sola);
        QVERIFY(s.sel.editor().Salvata);
        QCOMPARE(ContatoreRicevute::leggi(s.b.p.impostazioni()), 200);
        // The list is read again after the save, so the changed amount is already in its rows.
        QCOMPARE(s.sel.righe().first().quotastraord, *Importo::daTesto(u"9,00"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestSelRic)
#include "tst_selric.moc"
