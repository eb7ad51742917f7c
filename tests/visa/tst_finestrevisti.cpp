/*
 * Drives the visa windows through their real controls and compares what the user sees with what
 * lands in the visticonf table. A test builds a PostazioneTest for the database, a
 * DialoghiScriptati that answers dialogs from a script and records them, and then the window. Rows
 * and scripted answers must be in place before the constructor or click that consumes them, and
 * impostaOggi comes before show where the current date matters. The assertions then read widgets
 * by object name, the recorded dialogs, and the row itself through SQL.
 */
#include "DatiVisti.h"
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "visa/GruppoScelta.h"
#include "visa/UManVisto.h"
#include "visa/USelSS.h"
#include "visa/UVerbale.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Fixed current date handed to impostaOggi. Literals further down are derived from it, for
// instance the contract end 31/12/2028 and the stored 2026-03-10, so they must move together with
// it.
const QDate Oggi(2026, 3, 10);

// Builds the button's object name from the group's: index 0 appends Si, other values append No, so
// rgSS with 0 clicks rgSSSi. click() emits the button's signals as a user's click would, and does
// nothing on a disabled button, so a group has to be enabled before it is chosen.
void Scegli(QWidget& w, const QString& gruppo, int indice)
{
    Controllo<QRadioButton>(w, gruppo + (indice == 0 ? u"Si"_s : u"No"_s))->click();
}

// Reads the box at the foot of the minutes window, which holds one message per line. The success
// text goes to the same box, so a non-empty result does not by itself mean errors.
QString Errori(QWidget& w)
{
    return Controllo<QPlainTextEdit>(w, u"memoerr"_s)->toPlainText();
}

// A minutes row as a contract print leaves it.
void RigaDaContratto(const QSqlDatabase& db, const QDate& data)
{
    // Goes straight to SQL so that a test can start from a contract of a chosen date. The key 41,
    // 2026, S01 is that of the minutes SocioCst() opens, and -1 in the choice columns means
    // nothing chosen yet. anno stays 2026 even when the print date lies in an earlier year.
    Sql::esegui(db,
                u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, contr_prn_date, "
                u"criteriorimanenze, rgss, rgcongrua, rgcoerente, rgadeguamento, flagvariato) "
                u"values (41, '2026', 'S01', 1, :d, -1, -1, -1, -1, -1, 1)"_s,
                {{u":d"_s, Sql::perDb(data)}});
}
} // namespace

// QTest runs the private slots in turn and repeats a slot for each row added by the slot of the
// same name ending in _data. The tests can run alone or in another order, because each one sets up
// its own workstation, dialogs and window.
class TestFinestreVisti : public QObject
{
    Q_OBJECT
private slots:
    void manVistoSenzaContratto()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFManVisto w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();
        QCOMPARE(Controllo<QLabel>(w, u"Label2"_s)->text(), TestiContratto::NonValido);
        QVERIFY(!Controllo<QPushButton>(w, u"BtnVistoVerbale"_s)->isEnabled());
        QVERIFY(Controllo<QPushButton>(w, u"BtnContrattoUt"_s)->isEnabled());

        // Cancelling the PDF file dialog records nothing.
        Controllo<QPushButton>(w, u"BtnContrattoPdf"_s)->click();
        // No file was scripted, so the save dialog counts as cancelled, yet the name it proposed
        // is still recorded. That name carries the year and the member's VAT number.
        QCOMPARE(dlg.testi(u"salva"_s),
                 QStringList{p.dm().percorso(u"Contr_VC_2026_01234567890.pdf"_s)});
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 0);

        // Records the print directly, with neither preview nor file. The open window must refresh
        // itself: the contract runs to the end of the second year after the print, 2026 + 2 =
        // 2028, and the minutes button unlocks without reopening.
        QVERIFY(w.RegistraStampaContratto());
        QCOMPARE(
            Controllo<QLabel>(w, u"Label2"_s)->text(),
            u"Il contratto è già stato stampato il 10/03/2026 ed è valido fino al 31/12/2028"_s);
        QVERIFY(Controllo<QPushButton>(w, u"BtnVistoVerbale"_s)->isEnabled());
    }

    // A private member has no contract to print, so both contract buttons are off and the minutes
    // are reachable although visticonf holds no row. Today is left unset because the label shows
    // no date.
    void manVistoPrivato()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        DatiSocio s = SocioCst();
        s.privato = true;
        s.cst = false;
        TFManVisto w(p.dm(), dlg, dati, s);
        w.show();
        QCOMPARE(Controllo<QLabel>(w, u"Label2"_s)->text(),
                 u"L'utente, in quanto privato, compila solo il verbale"_s);
        QVERIFY(!Controllo<QPushButton>(w, u"BtnContrattoUt"_s)->isEnabled());
        QVERIFY(!Controllo<QPushButton>(w, u"BtnContrattoPdf"_s)->isEnabled());
        QVERIFY(Controllo<QPushButton>(w, u"BtnVistoVerbale"_s)->isEnabled());
    }

    void manVistoValidoRistampaRifiutata()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // Printed on 6 May 2025, the contract lasts until 31/12/2027 and is still running on the
        // fixed date. The end follows the print date: counting from the row's anno, 2026, would
        // give 2028 instead.
        RigaDaContratto(p.db(), QDate(2025, 5, 6));
        DialoghiScriptati dlg;
        // The one scripted answer is a no to the reprint question, and it must be queued before
        // the click that asks it.
        dlg.risposte = {false};
        const TDatiSys dati = DatiVisti();
        TFManVisto w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();
        QCOMPARE(
            Controllo<QLabel>(w, u"Label2"_s)->text(),
            u"Il contratto è già stato stampato il 06/05/2025 ed è valido fino al 31/12/2027"_s);
        QVERIFY(Controllo<QPushButton>(w, u"BtnVistoVerbale"_s)->isEnabled());
        Controllo<QPushButton>(w, u"BtnContrattoUt"_s)->click();
        QCOMPARE(dlg.testi(u"domanda"_s), QStringList{TestiContratto::Ristampa});
        QCOMPARE(dlg.eventi.last().titolo, u"Attenzione !"_s);
    }

    // With no stored row the window fills itself from the section, the member and today's date.
    // The checks do not run at this point, so the error box is empty while printing is still
    // disabled.
    void verbalePrimaApertura()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFVerbale w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();
        QCOMPARE(Controllo<QLineEdit>(w, u"Luogo"_s)->text(), u"Borgovalle"_s);
        // One date takes three forms: eight digits in the window's state (10032026), slashes in
        // the field (10/03/2026) and ISO in the row (2026-03-10). Comparing across layers without
        // converting would fail.
        QCOMPARE(w.stato().valori().DataStampa, u"10032026"_s);
        QCOMPARE(Controllo<QLineEdit>(w, u"DataStampa"_s)->text(), u"10/03/2026"_s);
        QCOMPARE(Controllo<QLineEdit>(w, u"atecofin"_s)->text(), u"47.81.01"_s);
        QCOMPARE(Controllo<QLabel>(w, u"lblditta"_s)->text(), u"Servizi Borgovalle Srl"_s);
        QCOMPARE(Controllo<QLabel>(w, u"lblassociaz"_s)->text(),
                 u"ZEPI - Zona Economica dei Produttori ed Esercenti,"_s);
        QCOMPARE(Controllo<QLabel>(w, u"lblassociaz2"_s)->text(),
                 u"          Associati per lo Sviluppo"_s);
        QVERIFY(!Controllo<QPushButton>(w, u"btnstampa"_s)->isEnabled());
        QVERIFY(!Controllo<QPushButton>(w, u"BtnPdf"_s)->isEnabled());
        QVERIFY(Errori(w).isEmpty());
        QVERIFY(!Controllo<QWidget>(w, u"PanelDettSS"_s)->isEnabled());
        QVERIFY(Controllo<QWidget>(w, u"PanelTestaVisto"_s)->isHidden());

        // Saving incomplete minutes reports the problems in a dialog and lists them in the box,
        // but still writes the row, which the query below reads back.
        Controllo<QPushButton>(w, u"btnsalva"_s)->click();
        QCOMPARE(dlg.testi(u"errore"_s),
                 QStringList{u"Errori risontrati in fase di controllo congruenza dati,\r"
                             u"controlla il box a fondo pagina per i dettagli....."_s});
        QCOMPARE(Errori(w), u"- Invio telematico a cura di: impostare il campo\n"
                            u"- STUDI DI SETTORE: Selezionare Si o NO su L'impresa intende o meno "
                            u"asseverare gli S.S."_s);
        QSqlQuery q =
            Sql::esegui(p.db(), u"select Contr_stampato, Luogo, DataStampa, codistat, rgVisto, "
                                u"flagvariato, rgss from visticonf"_s);
        QVERIFY(q.next());
        // Contr_stampato is 0 because no contract was printed. In the choice columns 0 is Si, 1 is
        // No and -1 is unset, so rgVisto is stored as No without the user touching it, while rgss
        // stays unset.
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toString(), u"Borgovalle"_s);
        QCOMPARE(q.value(2).toString(), u"2026-03-10"_s);
        QCOMPARE(q.value(3).toString(), u"47.81.01"_s);
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toInt(), 1);
        QCOMPARE(q.value(6).toInt(), -1);
        QVERIFY(!q.next());
    }

    // Fills the minutes through the controls as a user would, saves and reloads them.
    void verbaleCompilatoERicaricato()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // A stored row makes the window run its checks on opening, unlike a first opening without
        // one, so the error box is filled before anything is typed.
        RigaDaContratto(p.db(), QDate(2026, 1, 5));
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        {
            // The inner block destroys this window before the second one is built, so whatever the
            // second shows has to come from the database.
            TFVerbale w(p.dm(), dlg, dati, SocioCst());
            w.impostaOggi(Oggi);
            w.show();
            // A contract row: no choices, only rules 2 and 6.
            QCOMPARE(Errori(w).split(u'\n').size(), 2);
            QVERIFY(!Controllo<QPushButton>(w, u"btnstampa"_s)->isEnabled());

            QTest::keyClicks(Controllo<QLineEdit>(w, u"EdITacuraDi"_s), u"Sezione di Borgovalle"_s);
            Scegli(w, u"rgSS"_s, 0);
            QVERIFY(Controllo<QWidget>(w, u"PanelDettSS"_s)->isEnabled());
            // Handles the dialog that the click on BtnSS opens, so it must be assigned before that
            // click. It picks the first row, confirms, and passes the dialog's own result back to
            // the caller.
            dlg.gestoreModale = [](QDialog& d) {
                auto* griglia = d.findChild<QTableView*>(u"DBGrid1"_s);
                griglia->selectRow(0);
                d.findChild<QPushButton*>(u"BtnSel"_s)->click();
                return d.result();
            };
            Controllo<QPushButton>(w, u"BtnSS"_s)->click();
            QCOMPARE(Controllo<QLineEdit>(w, u"codss"_s)->text(), u"AM03U"_s);
            // The order of choices matters from here: No on rgcongrua enables rgadeguamento, and
            // No on rgadeguamento enables attmancrispss. Clicking a later control first would have
            // no effect, because it would still be disabled.
            Scegli(w, u"rgcongrua"_s, 1);
            QVERIFY(Controllo<GruppoScelta>(w, u"rgadeguamento"_s)->isEnabled());
            Scegli(w, u"rgadeguamento"_s, 1);
            QVERIFY(Controllo<QCheckBox>(w, u"attmancrispss"_s)->isEnabled());
            // Si on rgcoerente ticks CoerEcon by itself. It also leaves the causes of incoherence
            // disabled, as checked further down through mem_nce_causogg.
            Scegli(w, u"rgcoerente"_s, 0);
            QVERIFY(Controllo<QCheckBox>(w, u"CoerEcon"_s)->isChecked());

            // The refused changes, with their messages.
            Controllo<QCheckBox>(w, u"RicaviCongrui"_s)->click();
            // The window reverts a tick that contradicts the choice above it. With congrua at No,
            // RicaviCongrui cannot be ticked; with coerente at Si, CoerEcon cannot be cleared.
            QVERIFY(!Controllo<QCheckBox>(w, u"RicaviCongrui"_s)->isChecked());
            Controllo<QCheckBox>(w, u"CoerEcon"_s)->click();
            QVERIFY(Controllo<QCheckBox>(w, u"CoerEcon"_s)->isChecked());
            QCOMPARE(dlg.testi(u"messaggio"_s),
                     (QStringList{TestiVerbale::CongruaNo, TestiVerbale::CoerenteSi}));
            QVERIFY(!Controllo<QPlainTextEdit>(w, u"mem_nce_causogg"_s)->isEnabled());

            // click() toggles, so the loop counts on these boxes being clear beforehand, and on
            // attmancrispss having been enabled by the earlier choices.
            for (const QString& n : {u"CostVend"_s, u"ElencoSpese"_s, u"BeniStrumentali"_s,
                                     u"DatiContExtracont"_s, u"calcss"_s, u"attmancrispss"_s})
                Controllo<QCheckBox>(w, n)->click();
            QTest::keyClicks(Controllo<QPlainTextEdit>(w, u"mem_rnc_cauogg"_s),
                             u"Chiusura della strada per lavori"_s);
            QTest::keyClicks(Controllo<QLineEdit>(w, u"RelAlleg"_s), u"Relazione del 10/03/2026"_s);
            // Drops the events recorded so far, the two refusals included, so that the comparison
            // after the save sees that save's message alone.
            dlg.azzera();
            Controllo<QPushButton>(w, u"btnsalva"_s)->click();
            const QString ok =
                u"Verbale compilato e salvato correttamente, pulsante di stampa abilitato."_s;
            QCOMPARE(dlg.tutti(), QStringList{ok});
            QCOMPARE(Errori(w), ok);
            QVERIFY(Controllo<QPushButton>(w, u"btnstampa"_s)->isEnabled());
            QVERIFY(Controllo<QPushButton>(w, u"BtnPdf"_s)->isEnabled());
        }
        // A stored visa "Si" is shown as "No" again.
        Sql::eseguiDiretto(p.db(), u"update visticonf set rgVisto=0"_s);
        dlg.azzera();
        TFVerbale w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();
        QCOMPARE(Controllo<GruppoScelta>(w, u"RGVisto"_s)->indice(), int(Scelta::No));
        QCOMPARE(Controllo<GruppoScelta>(w, u"rgadeguamento"_s)->indice(), int(Scelta::No));
        QVERIFY(Controllo<QCheckBox>(w, u"attmancrispss"_s)->isChecked());
        // The box comes back enabled as well as ticked, so the rules that depend on rgadeguamento
        // are applied on loading too, not just when a radio button is clicked.
        QVERIFY(Controllo<QCheckBox>(w, u"attmancrispss"_s)->isEnabled());
        QCOMPARE(Controllo<QPlainTextEdit>(w, u"mem_rnc_cauogg"_s)->toPlainText(),
                 u"Chiusura della strada per lavori"_s);
        // On loading, the success text is worded differently from the one after a save and goes to
        // the box without a dialog.
        QCOMPARE(Errori(w),
                 u"Verbale compilato correttamente, pulsanti di stampa/esportazione abilitati."_s);
        QVERIFY(Controllo<QPushButton>(w, u"btnstampa"_s)->isEnabled());
        QVERIFY(dlg.tutti().isEmpty());
    }

    // Minutes another workstation saved while the window had them open: on a shared database
    // the save is refused with its message and the window shows the row as now stored;
    // saved again, it stands. The same for minutes another workstation made after the window
    // found none. On a workstation's own file nobody else writes a changed row: the save stands.
    void verbaleModificatoDaUnAltraPostazione_data()
    {
        QTest::addColumn<bool>("riga");
        QTest::newRow("riga cambiata") << true;
        QTest::newRow("riga fatta nel frattempo") << false;
    }
    void verbaleModificatoDaUnAltraPostazione()
    {
        QFETCH(bool, riga);
        PostazioneTest p;
        QVERIFY(p.ok());
        if (riga)
            RigaDaContratto(p.db(), QDate(2026, 1, 5));
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFVerbale w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();

        // A second data module opened on the same folder plays the other workstation. It reads and
        // saves after the window has loaded, which leaves the window holding an outdated state.
        TDMSoci altra(p.cartella());
        QVERIFY(altra.apriSoci());
        const ChiaveVerbale chiave{u"41"_s, u"2026"_s, u"S01"_s};
        VersioneVerbale versione;
        // The version obtained with the row is handed back to SalvaVerbale, which uses it to tell
        // whether the row changed in between. When there is no row yet, LeggiVerbale returns
        // nothing, default values take its place and the save creates the row.
        VerbaleValori sua = LeggiVerbale(altra.soci(), chiave, &versione).value_or(VerbaleValori());
        sua.EdITacuraDi = u"Altra postazione"_s;
        QCOMPARE(int(SalvaVerbale(altra.soci(), chiave, sua, versione)),
                 int(EsitoVerbale::Salvato));
        // A lambda rather than a stored value, because the column is read again after the window's
        // second save.
        const auto salvato = [&] {
            return Sql::valore(p.db(), u"select it_acuradi from visticonf"_s).toString();
        };

        QTest::keyClicks(Controllo<QLineEdit>(w, u"EdITacuraDi"_s), u"Sezione di Borgovalle"_s);
        // On a server both cases are refused. On the workstation's own file the refusal comes only
        // when the row appeared after the window found none.
        const bool rifiutato = PostazioneTest::suServer() || !riga;
        QCOMPARE(w.SalvaVerbale(), !rifiutato);
        // A refused save must not leave a second row beside the other workstation's.
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 1);
        if (rifiutato) {
            QCOMPARE(dlg.testi(u"avviso"_s), QStringList{Sql::MessaggioModificato});
            QCOMPARE(salvato(), u"Altra postazione"_s);
            QCOMPARE(Controllo<QLineEdit>(w, u"EdITacuraDi"_s)->text(), u"Altra postazione"_s);
            QVERIFY(!w.Modificato());
            // keyClicks types into the existing text, and the refusal has just put the other
            // workstation's text there, so the field is cleared first. The refusal also reloaded
            // the row, so the next save starts from its current state and passes.
            Controllo<QLineEdit>(w, u"EdITacuraDi"_s)->clear();
            QTest::keyClicks(Controllo<QLineEdit>(w, u"EdITacuraDi"_s), u"Sezione di Borgovalle"_s);
            QVERIFY(w.SalvaVerbale());
        }
        QCOMPARE(salvato(), u"Sezione di Borgovalle"_s);
        QVERIFY(!w.Modificato());
    }

    // Esc and the close box ask before typed minutes are lost; "Esci" keeps its word.
    void verbaleChiusuraConModifiche_data()
    {
        QTest::addColumn<QString>("scritto"); // typed in "a cura di"; empty: nothing typed
        QTest::addColumn<QString>("modo");    // "esc", "chiusura", "bottone"
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("aperta");
        QTest::addColumn<QString>("salvato"); // in the row; "-": no row
        const int si = int(Dialoghi::Risposta::Si), no = int(Dialoghi::Risposta::No),
                  annulla = int(Dialoghi::Risposta::Annulla);
        // The scripted answers are chosen to expose an unwanted question. Here an Annulla would
        // keep the window open, and in the Esci case a Si would write a row, so both would break
        // the expected values.
        QTest::newRow("nulla scritto")
            << QString() << u"esc"_s << annulla << false << false << u"-"_s;
        QTest::newRow("Esc, Sì") << u"Studio"_s << u"esc"_s << si << true << false << u"Studio"_s;
        QTest::newRow("chiusura, No")
            << u"Studio"_s << u"chiusura"_s << no << true << false << u"-"_s;
        QTest::newRow("Esc, Annulla")
            << u"Studio"_s << u"esc"_s << annulla << true << true << u"-"_s;
        QTest::newRow("Esci") << u"Studio"_s << u"bottone"_s << si << false << false << u"-"_s;
    }
    void verbaleChiusuraConModifiche()
    {
        QFETCH(QString, scritto);
        QFETCH(QString, modo);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, aperta);
        QFETCH(QString, salvato);
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFVerbale w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(Oggi);
        w.show();
        if (!scritto.isEmpty())
            QTest::keyClicks(Controllo<QLineEdit>(w, u"EdITacuraDi"_s), scritto);
        // Queued before the window is closed, since the question comes up during the closing
        // itself. Where no question is expected, the answer stays unused.
        dlg.risposte3 = {Dialoghi::Risposta(risposta)};
        if (modo == u"esc"_s)
            QTest::keyClick(&w, Qt::Key_Escape);
        else if (modo == u"chiusura"_s)
            w.close();
        else
            Controllo<QPushButton>(w, u"BtnEsci"_s)->click();
        QCOMPARE(dlg.testi(u"domanda3"_s).size(), domanda ? 1 : 0);
        QCOMPARE(w.isVisible(), aperta);
        // Sql::valore gives an invalid QVariant when the table is empty, mapped here to the "-" of
        // the data rows. The Sì case shows that incomplete minutes are saved on closing too.
        const QVariant riga = Sql::valore(p.db(), u"select it_acuradi from visticonf"_s);
        QCOMPARE(riga.isValid() ? riga.toString() : u"-"_s, salvato);
        // Once saved, nothing is left to ask about.
        if (salvato != u"-"_s) {
            w.show();
            QTest::keyClick(&w, Qt::Key_Escape);
            // The count is still the 1 of the first closing; a second question would make it 2.
            QCOMPARE(dlg.testi(u"domanda3"_s).size(), 1);
            QVERIFY(!w.isVisible());
        }
    }

    void righeAssociazione()
    {
        const TDatiSys d = DatiVisti();
        // The association's name changes with 2024: 31/12/2023 still gives the former name on one
        // line, 01/01/2024 the new one on two. A null date counts as the new name.
        const auto prima = AssociazioneDelVerbale(d, QDate(2023, 12, 31));
        QCOMPARE(prima.prima, u"ZEPI - Zona Economica dei Piccoli Imprenditori"_s);
        QVERIFY(prima.seconda.isEmpty());
        const auto dopo = AssociazioneDelVerbale(d, QDate(2024, 1, 1));
        QCOMPARE(dopo.prima, u"ZEPI - Zona Economica dei Produttori ed Esercenti,"_s);
        QCOMPARE(dopo.seconda, QString(15, u' ') + u"Associati per lo Sviluppo"_s);
        QCOMPARE(AssociazioneDelVerbale(d, QDate()).seconda, dopo.seconda);

        PostazioneTest p;
        QVERIFY(p.ok());
        RigaDaContratto(p.db(), QDate(2023, 2, 1));
        // The date stored in the minutes decides the name, not the current date, so minutes of
        // 20/12/2023 opened later still show the former one and leave the second label empty.
        Sql::eseguiDiretto(p.db(), u"update visticonf set DataStampa='2023-12-20'"_s);
        DialoghiScriptati dlg;
        TFVerbale w(p.dm(), dlg, d, SocioCst());
        w.show();
        QCOMPARE(Controllo<QLabel>(w, u"lblassociaz"_s)->text(), prima.prima);
        QVERIFY(Controllo<QLabel>(w, u"lblassociaz2"_s)->text().isEmpty());
        QCOMPARE(w.stato().valori().DataStampa, u"20122023"_s);
    }

    void dataErrataAllUscita()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFVerbale w(p.dm(), dlg, dati, SocioCst());
        w.show();
        auto* data = Controllo<QLineEdit>(w, u"DataStampa"_s);
        // April has 30 days, so the text has the right shape but names no real day. setText moves
        // no focus, so the focus-out event that starts the check is sent by hand; sendEvent
        // delivers it at once, and the error can be read on the line after.
        data->setText(u"31/04/2026"_s);
        QFocusEvent uscita(QEvent::FocusOut);
        QCoreApplication::sendEvent(data, &uscita);
        QCOMPARE(dlg.testi(u"errore"_s), QStringList{u"Data formalmente errata."_s});
        // Should the date reach the save, nothing is written.
        QVERIFY(!w.SalvaVerbale());
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 0);
    }

    void selezioneIsa()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // Adds a second entry for an ATECO code that already has one, so that the list has an
        // order to check. The values are positional and must follow the table's column order.
        Sql::eseguiDiretto(p.db(), u"insert into ISA values (2020, 'Commercio', 'AM03X', "
                                   u"'Commercio al dettaglio ambulante (prova)', '47.81.01')"_s);
        DialoghiScriptati dlg;
        {
            TFSelSS s(p.db(), dlg, u"47.81.01"_s);
            s.show();
            auto* g = Controllo<QTableView>(s, u"DBGrid1"_s);
            QCOMPARE(g->model()->rowCount(), 2);
            QCOMPARE(Controllo<QLabel>(s, u"lblatecofin"_s)->text(),
                     u"47.81.01- Commercio al dettaglio ambulante di prodotti ortofrutticoli"_s);
            // Nothing is selected by the test, so the dialog must offer its first row as the
            // choice when it opens.
            Controllo<QPushButton>(s, u"BtnSel"_s)->click();
            QCOMPARE(s.result(), int(QDialog::Accepted));
            QCOMPARE(s.isaScelto(), u"AM03X"_s); // newest year first
            QCOMPARE(s.atecoScelto(), u"47.81.01"_s);
        }
        // A code without entries leaves the list and the description empty. Pressing the select
        // button must then yield empty strings rather than some leftover choice.
        TFSelSS s(p.db(), dlg, u"10.11.00"_s);
        s.show();
        QCOMPARE(Controllo<QTableView>(s, u"DBGrid1"_s)->model()->rowCount(), 0);
        QCOMPARE(Controllo<QLabel>(s, u"lblatecofin"_s)->text(), u"10.11.00- "_s);
        Controllo<QPushButton>(s, u"BtnSel"_s)->click();
        QVERIFY(s.isaScelto().isEmpty());
        QVERIFY(s.atecoScelto().isEmpty());
    }
};
// The class is declared in a .cpp, so its moc output has to be included after it; without that
// include the Q_OBJECT members would be undefined at link time.
CORVALESI_REGISTRA_TEST(TestFinestreVisti)
#include "tst_finestrevisti.moc"
