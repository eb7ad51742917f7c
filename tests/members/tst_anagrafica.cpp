/*
 * Drives the member window through its own widgets against a database prepared for the test, then
 * checks what the window shows, what the scripted dialogs recorded and what the table holds. Banco
 * ties these together: inserisci seeds rows by plain SQL, and CaricaSocio or PreparaNuovo brings
 * the window to a state to act on. Dialog answers are set before the click that needs them. The
 * dialog log accumulates until azzera, so the place of that call decides what a comparison sees.
 * Leaving a field is done by calling its exit handler or, where focus itself matters, by showing
 * the window and sending keys.
 */
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "app/DemoSezione.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "members/UAnagrafica.h"
#include "members/UAtecoFin.h"
#include "members/Ucercasocio.h"
#include "ui/CampoData.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A member row written straight into the table.
void inserisci(const QSqlDatabase& db, int id, int tipo, bool privato, bool attivo,
               const QString& ditta, const QString& adesione, bool consenso = false,
               const QString& cf = {}, const QString& piva = {})
{
    // FlagVariato 0 and DataUltAgg 2020-01-01 are the baseline for the save tests: another value
    // there means that the window wrote the row. A private row gets an empty Ditta and Ateco2007
    // and Attivita -1, whatever ditta was passed. An active row has a null DataCess, a ceased one
    // 2024-12-31. An empty cf falls back to a personal code, so the tests that save an active firm
    // pass an 11-digit one.
    Sql::esegui(db,
                u"insert into soci (IDSocio, TipoSocio, FlagPrivato, FlagAttivo, Ditta, "
                "NomeCognome, NatoA, NatoIl, Comune, Prov, Via, Num, CAP, CodFisc, PIva, "
                "Ateco2007, Attivita, DataAdesione, DataCess, ConsensoPrivacy, FlagVariato, "
                "DataUltAgg, IdDittaRif, CodISTAT) values (:id, :tipo, :priv, :att, :ditta, "
                "'Mario Esempio', 'Roma', '1970-06-15', 'Roma', 'RM', 'Via Appia', '3', '00100', "
                ":cf, :piva, :ateco, :attivita, :ades, :cess, :cons, 0, '2020-01-01', 0, "
                "'52.11.1')"_s,
                {{u":id"_s, id},
                 {u":tipo"_s, tipo},
                 {u":priv"_s, privato ? 1 : 0},
                 {u":att"_s, attivo ? 1 : 0},
                 {u":ditta"_s, privato ? QString(u""_s) : ditta},
                 {u":cf"_s, cf.isEmpty() ? u"RSSMRA85T10A562S"_s : cf},
                 {u":piva"_s, piva},
                 {u":ateco"_s, privato ? QString(u""_s) : u"47.11.10"_s},
                 {u":attivita"_s, privato ? -1 : 2},
                 {u":ades"_s, adesione},
                 {u":cess"_s,
                  attivo ? QVariant(QMetaType::fromType<QString>()) : QVariant(u"2024-12-31"_s)},
                 {u":cons"_s, consenso ? 1 : 0}});
}

// The order of the members matters: w is declared last and so destroyed first, while the database,
// the dialogs and dati, which it was given, are still alive. dati stays shared with the window: a
// test can clear DelegCaf or AnnoSoc later and see the next click react.
struct Banco
{
    PostazioneTest p;
    DialoghiScriptati dlg;
    TDatiSys dati;
    std::unique_ptr<TFAnagrafica> w;

    Banco()
    {
        // dati is filled before the window is built, so the constructor already finds the section
        // and the year set.
        dati.CodAss = u"ZEPI"_s;
        dati.CodSez = u"SEZ01"_s;
        dati.AnnoSoc = u"2026"_s;
        dati.DelegCaf = u"Delegato Esempio"_s;
        w = std::make_unique<TFAnagrafica>(p.dm(), dlg, dati);
    }
    template <typename T = QWidget> T* c(const QString& nome) { return Controllo<T>(*w, nome); }
    QLineEdit* e(const QString& nome) { return c<QLineEdit>(nome); }
    CampoData* d(const QString& nome) { return c<CampoData>(nome); }
    // isVisibleTo tells whether the control would show if the window did, so it also works in the
    // tests that do not call show(), where isVisible() would be false for every control.
    bool visibile(const QString& nome) { return c(nome)->isVisibleTo(w.get()); }
    // Reads the table directly, so it reports what was saved and not what the window holds. The
    // column name is joined to the SQL because a placeholder can stand for a value but not for a
    // name; the id is bound.
    QVariant colonna(int id, const QString& nome)
    {
        return Sql::valore(p.db(), u"select "_s + nome + u" from soci where IDSocio=:id"_s,
                           {{u":id"_s, id}});
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Without it, whatever the window does on activated would not run.
    void scegliTipo(int i)
    {
        c<QComboBox>(u"cbTipoSocio"_s)->setCurrentIndex(i);
        emit c<QComboBox>(u"cbTipoSocio"_s)->activated(i);
    }
    // Fills a firm page that passes the save checks, apart from the type, which the caller picks.
    // Dates are digits in day, month, year order: 02031975 is 2 March 1975. The last digit of
    // 12345678903 is its check digit: the odd places before it add up to 25, the doubled even
    // places to 22 (12 and 16 count as 3 and 7), and 47 needs 3 to reach 50.
    void compilaDitta()
    {
        e(u"EdDittaNP"_s)->setText(u"Nuova Ditta Srl"_s);
        e(u"EdNomeNP"_s)->setText(u"Luca Esempio"_s);
        e(u"EdNatoNP"_s)->setText(u"Torino"_s);
        d(u"MaskEdNatoNP"_s)->setTesto(u"02031975"_s);
        e(u"EdProvNP"_s)->setText(u"TO"_s);
        e(u"EdDomicNP"_s)->setText(u"Torino"_s);
        e(u"EdViaNP"_s)->setText(u"Via Roma"_s);
        e(u"EdNumNp"_s)->setText(u"1"_s);
        e(u"EdCapNP"_s)->setText(u"10121"_s);
        e(u"EdCodFiscNP"_s)->setText(u"12345678903"_s);
        e(u"EdPIvaNP"_s)->setText(u"12345678903"_s);
        c<QComboBox>(u"cbAttivita"_s)->setCurrentIndex(1);
        c<QRadioButton>(u"RGConsensoPrivacy0"_s)->setChecked(true);
        c<QPlainTextEdit>(u"MemNoteNP"_s)->setPlainText(u"nota nuova"_s);
    }
};
} // namespace

class TestAnagrafica : public QObject
{
    Q_OBJECT
private slots:
    // Takes a new firm from the blank window to the stored row: type, receipts refused, save
    // refused, page filled, save with print. The buttons are checked before and after the type is
    // chosen, because the type decides which of them apply.
    void nuovaDittaSalvata()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 4, 1, false, true, u"Esistente"_s, u"2015-01-01"_s, false,
                  u"99999999990"_s);
        b.w->PreparaNuovo();
        // The code proposed is one above the stored 4, and the new row is read back under it at
        // the end.
        QCOMPARE(b.e(u"EdCodSocio"_s)->text(), u"5"_s);
        for (const char16_t* n : {u"RicevBtn", u"VCbtn", u"SalvaBtn", u"Stampabtn"})
            QVERIFY(!b.c(QString::fromUtf16(n))->isEnabled());
        QVERIFY(!b.visibile(u"PageControl1"_s));

        b.scegliTipo(3);
        QVERIFY(b.visibile(u"PageControl1"_s));
        // Tab 1 holds the firm's fields and tab 0 the private member's, which type 5 opens in
        // nuovoPrivatoEDittaDiRiferimento.
        QCOMPARE(b.c<QTabWidget>(u"PageControl1"_s)->currentIndex(), 1);
        QVERIFY(b.c(u"RicevBtn"_s)->isEnabled());
        QVERIFY(!b.c(u"VCbtn"_s)->isEnabled());
        QVERIFY(b.c(u"Stampabtn"_s)->isEnabled());
        QCOMPARE(b.d(u"DataAdNP"_s)->testo(), TestoDaData(QDate::currentDate()));

        // "Ricevute" on a new member only tells to save first.
        b.c<QPushButton>(u"RicevBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"messaggio"_s),
                 QStringList{u"Prima di accedere alle ricevute è obbligatorio salvare e "
                             "stampare la scheda di Associato aggregato!"_s});
        b.dlg.azzera();

        // The first failing check shows its message and moves nothing into the table.
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"errore"_s), QStringList{u"Ragiona sociale Ditta non inserita"_s});
        // The one row counted is the firm inserted at the start.
        QCOMPARE(Sql::valore(b.p.db(), u"select count(*) from soci"_s).toInt(), 1);
        b.dlg.azzera();

        b.compilaDitta();
        // A QSignalSpy records what is emitted after its creation, so the spies come before the
        // click. One press of Stampabtn is expected to save the member, hand it over for a new
        // receipt and ask for the printed form: one emission for each spy.
        QSignalSpy salvato(b.w.get(), &TFAnagrafica::socioSalvato);
        QSignalSpy ricevuta(b.w.get(), &TFAnagrafica::richiestaNuovaRicevuta);
        QSignalSpy stampa(b.w.get(), &TFAnagrafica::richiestaStampaScheda);
        b.c<QPushButton>(u"Stampabtn"_s)->click();
        // Nothing to say but the membership form's preview.
        QCOMPARE(b.dlg.testi(u"anteprima"_s).size(), 1);
        QCOMPARE(b.dlg.eventi.size(), 1);
        QCOMPARE(salvato.size(), 1);
        QCOMPARE(salvato.at(0).at(0).toInt(), 5);
        QCOMPARE(ricevuta.size(), 1);
        const auto socio = ricevuta.at(0).at(0).value<DatiSocio>();
        QCOMPARE(socio.codSocio, 5);
        QCOMPARE(socio.ditta, u"Nuova Ditta Srl"_s);
        QCOMPARE(socio.tipoSocio, 3);
        QCOMPARE(ricevuta.at(0).at(1).toString(), u"QA"_s);
        QCOMPARE(stampa.size(), 1);
        QCOMPARE(stampa.at(0).at(0).toInt(), 5);
        QCOMPARE(b.colonna(5, u"Ditta"_s).toString(), u"Nuova Ditta Srl"_s);
        QCOMPARE(b.colonna(5, u"Note"_s).toString(), u"nota nuova"_s);
        QCOMPARE(b.colonna(5, u"ConsensoPrivacy"_s).toInt(), 1);
        QCOMPARE(b.colonna(5, u"FlagVariato"_s).toInt(), 1);
    }

    // Three rows cover the lookup: 1 is a firm that can be referenced, 2 is private, 3 has ceased.
    // The new member therefore gets code 4. Its reference is typed, emptied, then put back by the
    // search, and the value saved is the one from the search.
    void nuovoPrivatoEDittaDiRiferimento()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta Attiva"_s, u"2015-01-01"_s);
        inserisci(b.p.db(), 2, 5, true, true, {}, u"2015-01-01"_s);
        inserisci(b.p.db(), 3, 1, false, false, u"Ditta Cessata"_s, u"2015-01-01"_s);
        b.w->PreparaNuovo();
        b.scegliTipo(5);
        QVERIFY(b.w->SchedaPrivata());
        QCOMPARE(b.c<QTabWidget>(u"PageControl1"_s)->currentIndex(), 0);
        QVERIFY(!b.c(u"RicevBtn"_s)->isEnabled());
        QVERIFY(!b.c(u"Stampabtn"_s)->isEnabled());
        QVERIFY(b.c(u"SalvaBtn"_s)->isEnabled());

        QLineEdit* rif = b.e(u"EdIdDittaRifP"_s);
        const QString rifiutato =
            u"Codice Socio non trovato / Rapporto cessato / non società o ditta"_s;
        // Each code fails for its own reason: 2 is a private member, 3 a ceased firm, 77 is not in
        // the table. One message covers the three, and clearing the log in each round keeps the
        // comparison to a single entry.
        for (const QString& codice : {u"2"_s, u"3"_s, u"77"_s}) {
            b.dlg.azzera();
            rif->setText(codice);
            // setText resets the line edit's modified flag, so it is set again to pass for typing;
            // without it EsciDittaRif would take the field as unchanged and skip the lookup.
            rif->setModified(true);
            b.w->EsciDittaRif();
            QCOMPARE(b.dlg.testi(u"messaggio"_s), QStringList{rifiutato});
            QVERIFY(rif->text().isEmpty());
        }
        b.dlg.azzera();
        rif->setText(u"1"_s);
        rif->setModified(true);
        b.w->EsciDittaRif();
        QCOMPARE(b.e(u"EdDittaRifP"_s)->text(), u"Ditta Attiva"_s);
        // An empty code is accepted silently; an unchanged field is not looked up again.
        rif->clear();
        rif->setModified(true);
        b.w->EsciDittaRif();
        QVERIFY(b.e(u"EdDittaRifP"_s)->text().isEmpty());
        QVERIFY(b.dlg.eventi.isEmpty());

        // The firm search lists active firms only and fills both fields.
        b.dlg.gestoreModale = [](QDialog& f) {
            // The cast is unchecked, so the handler must be in place for this dialog alone. It
            // returns an int, which rules out QVERIFY with its plain return; a wrong row count
            // answers Rejected instead, and the fields, left empty, fail the comparisons after the
            // click. Both firms' names contain "Ditta", so a single row means that the ceased one
            // was left out and that the search ignores case.
            auto& cerca = static_cast<TFCercaSocio&>(f);
            cerca.findChild<QLineEdit*>(u"EdCerca"_s)->setText(u"DITTA"_s);
            cerca.Cerca();
            auto* griglia = cerca.findChild<QAbstractItemView*>(u"DBGrid1"_s);
            if (griglia->model()->rowCount() != 1)
                return int(QDialog::Rejected);
            cerca.Scegli(0);
            return cerca.result();
        };
        b.c<QPushButton>(u"BtnCercaDitta"_s)->click();
        QCOMPARE(rif->text(), u"1"_s);
        QCOMPARE(b.e(u"EdDittaRifP"_s)->text(), u"Ditta Attiva"_s);

        // Fiscal code typed in lower case: upper-cased on exit, then checked.
        b.dlg.azzera();
        // The sixteenth character is a check letter. The values of the first fifteen add up to 97,
        // and 97 mod 26 is 19, which is T when A counts as 0. So X is reported as wrong, and the T
        // set further down lets the save go through.
        b.e(u"EdCodFiscP"_s)->setText(u"bncgnn80a01h501x"_s);
        b.w->EsciCodFisc(b.e(u"EdCodFiscP"_s));
        QCOMPARE(b.e(u"EdCodFiscP"_s)->text(), u"BNCGNN80A01H501X"_s);
        QCOMPARE(b.dlg.testi(u"messaggio"_s),
                 QStringList{u"Il codice fiscale non è corretto: il codice di controllo non "
                             "corrisponde."_s});
        b.e(u"EdCodFiscP"_s)->setText(u"BNCGNN80A01H501T"_s);

        b.e(u"EdNomeP"_s)->setText(u"Anna Esempio"_s);
        b.e(u"EdNatoP"_s)->setText(u"Napoli"_s);
        b.d(u"MaskEdNatoP"_s)->setTesto(u"01011980"_s);
        b.e(u"EdProvP"_s)->setText(u"NA"_s);
        b.e(u"EdDomicP"_s)->setText(u"Napoli"_s);
        b.e(u"EdViaP"_s)->setText(u"Via Toledo"_s);
        b.e(u"EdNumP"_s)->setText(u"8"_s);
        b.e(u"EdCapP"_s)->setText(u"80134"_s);
        // The log is emptied of the message about the wrong code, so that an empty log after the
        // click means a save without any dialog, the form's preview included.
        b.dlg.azzera();
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QVERIFY2(b.dlg.eventi.isEmpty(), qPrintable(b.dlg.tutti().join(u'|')));
        QCOMPARE(b.colonna(4, u"NomeCognome"_s).toString(), u"Anna Esempio"_s);
        QCOMPARE(b.colonna(4, u"IdDittaRif"_s).toInt(), 1);
        QCOMPARE(b.colonna(4, u"FlagPrivato"_s).toInt(), 1);
    }

    // Tab from the code moves to "Cerca..." and only looks the firm up; a click on the button
    // empties both fields for the search to fill.
    void dittaDiRiferimentoLasciata()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta Attiva"_s, u"2015-01-01"_s);
        b.w->PreparaNuovo();
        b.scegliTipo(5);
        // Keyboard focus belongs to the active window: until this one is active, focusWidget()
        // would not report its fields and the comparison after Tab would fail.
        b.w->show();
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        QLineEdit* rif = b.e(u"EdIdDittaRifP"_s);
        auto* cerca = b.c<QPushButton>(u"BtnCercaDitta"_s);
        rif->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(rif, u"1"_s);
        QTest::keyClick(rif, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), cerca);
        QCOMPARE(rif->text(), u"1"_s);
        QCOMPARE(b.e(u"EdDittaRifP"_s)->text(), u"Ditta Attiva"_s);
        QVERIFY(b.dlg.eventi.isEmpty());

        rif->setFocus(Qt::OtherFocusReason);
        // Deleting and retyping leaves the same 1 but marks the field as modified, so leaving it
        // again counts as an edit. The click on the button must empty both fields all the same.
        QTest::keyClick(rif, Qt::Key_Backspace);
        QTest::keyClicks(rif, u"1"_s);
        // The search is dismissed with nothing chosen. Empty fields afterwards are therefore the
        // work of the click, and a cancelled search does not bring the old firm back.
        b.dlg.gestoreModale = [](QDialog&) { return int(QDialog::Rejected); };
        QTest::mouseClick(cerca, Qt::LeftButton);
        QCOMPARE(b.dlg.testi(u"modale"_s).size(), 1);
        QVERIFY(rif->text().isEmpty());
        QVERIFY(b.e(u"EdDittaRifP"_s)->text().isEmpty());
        b.w->hide();
    }

    // A click on the state already chosen is no change: the typed adhesion date and the
    // consent choice hidden by it stay.
    void clicSulloStatoGiaScelto()
    {
        Banco b;
        QVERIFY(b.p.ok());
        b.w->PreparaNuovo();
        b.scegliTipo(1);
        // A new member starts with today's date, for which the consent choice is shown. 1 January
        // 2017 comes before 25 May 2018, so once the exit handler has run the choice is hidden,
        // and the click below has something to disturb.
        b.d(u"DataAdNP"_s)->setTesto(u"01012017"_s);
        b.w->EsciDataAdNP();
        QVERIFY(!b.visibile(u"RGConsensoPrivacy"_s));
        // click() on a radio button that is already checked still emits clicked, though nothing is
        // toggled. A handler that took the signal for a change could put back the date and the
        // consent choice.
        b.c<QRadioButton>(u"rgattivo0"_s)->click();
        QCOMPARE(b.d(u"DataAdNP"_s)->testo(), u"01012017"_s);
        QVERIFY(!b.visibile(u"RGConsensoPrivacy"_s));
        QVERIFY(b.dlg.eventi.isEmpty());
    }

    // The blank type chosen after filling the page: refused, focus on the type list.
    void senzaTipoNonSalva()
    {
        Banco b;
        QVERIFY(b.p.ok());
        b.w->PreparaNuovo();
        // Type 1 opens the firm page so that it can be filled; going back to type 0 leaves a page
        // that is valid but for the type. The error expected is then the one about the type, not
        // one about an empty field.
        b.scegliTipo(1);
        b.compilaDitta();
        b.scegliTipo(0);
        b.w->show();
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"errore"_s),
                 QStringList{u"E' obbligatorio impostare la tipologia dell'Associato"_s});
        QCOMPARE(QApplication::focusWidget(), b.c(u"cbTipoSocio"_s));
        QCOMPARE(Sql::valore(b.p.db(), u"select count(*) from soci"_s).toInt(), 0);
        b.w->hide();
    }

    // Stored values longer than their fields' limits (an older database, a head-office file)
    // are shown whole and written back unchanged.
    void valoriLunghiInteri_data()
    {
        QTest::addColumn<bool>("privato");
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        // The phrase has 27 characters and is repeated to 108, enough for the longest cut, 100.
        // Each cut used below ends on a visible character, so trimming trailing blanks could not
        // alter the expected value.
        const QString lungo = u"Denominazione molto lunga, "_s.repeated(4);
        const struct
        {
            bool privato;
            const char16_t *colonna, *campo;
            QString valore;
        } righe[] = {
            {true, u"NomeCognome", u"EdNomeP", lungo.left(60)},
            {true, u"NatoA", u"EdNatoP", lungo.left(55)},
            {true, u"Via", u"EdViaP", lungo.left(70)},
            {true, u"Num", u"EdNumP", u"12/A scala B interno 4"_s},
            {true, u"Comune", u"EdDomicP", lungo.left(50)},
            {true, u"CAP", u"EdCapP", u"001001"_s},
            {true, u"Prov", u"EdProvP", u"ROMA1"_s},
            {true, u"IdDittaRif", u"EdIdDittaRifP", u"40575"_s},
            {false, u"Ditta", u"EdDittaNP", lungo.left(100)},
            {false, u"NomeCognome", u"EdNomeNP", lungo.left(60)},
            {false, u"NatoA", u"EdNatoNP", lungo.left(51)},
            {false, u"Via", u"EdViaNP", lungo.left(80)},
            {false, u"Num", u"EdNumNp", u"12/A scala B interno 4"_s},
            {false, u"Comune", u"EdDomicNP", lungo.left(46)},
            {false, u"CAP", u"EdCapNP", u"100001"_s},
            {false, u"Prov", u"EdProvNP", u"TORINO"_s},
            {false, u"Ateco2007", u"MaskEdATECO", u"52.11.1"_s},
            {false, u"Ateco2007", u"MaskEdATECO", u"4711"_s},
        };
        // The first six characters of the value go into the row's name because MaskEdATECO appears
        // twice: "52.11." and "4711" tell the two rows apart. The buffer behind qPrintable lives
        // until the end of the statement, which is long enough for addRow.
        for (const auto& r : righe)
            QTest::addRow("%s %s", r.privato ? "privato" : "ditta",
                          qPrintable(QString::fromUtf16(r.campo) + u' ' + r.valore.left(6)))
                << r.privato << QString::fromUtf16(r.colonna) << QString::fromUtf16(r.campo)
                << r.valore;
    }
    void valoriLunghiInteri()
    {
        QFETCH(bool, privato);
        QFETCH(QString, colonna);
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        Banco b;
        QVERIFY(b.p.ok());
        const QSqlDatabase db = b.p.db();
        // Firm 1 is the reference that private member 2 starts with, and 40575 is the one that the
        // IdDittaRif row puts in its place. Both must exist, since a reference is looked up among
        // the active firms.
        inserisci(db, 1, 1, false, true, u"Ditta Uno"_s, u"2015-01-01"_s, false, u"00000000001"_s);
        inserisci(db, 40575, 1, false, true, u"Ditta Grande"_s, u"2015-01-01"_s, false,
                  u"00000000002"_s);
        inserisci(db, 2, 5, true, true, {}, u"2019-01-01"_s);
        // With its consent recorded a firm is always written, so the save is exercised.
        inserisci(db, 3, 1, false, true, u"Ditta Tre"_s, u"2019-01-01"_s, true, u"12345678903"_s);
        Sql::esegui(db, u"update soci set IdDittaRif=1 where IDSocio=2"_s);
        const int id = privato ? 2 : 3;
        // The long value is written by SQL, not typed, because typing would be held to the field's
        // limit. One column is replaced and the others stay ordinary, so a failure points to the
        // value under test.
        Sql::esegui(db, u"update soci set "_s + colonna + u"=:v where IDSocio=:id"_s,
                    {{u":v"_s, valore}, {u":id"_s, id}});

        QVERIFY(b.w->CaricaSocio(id));
        QCOMPARE(b.e(campo)->text(), valore);
        b.dlg.azzera(); // an unknown ATECO code is reported on opening
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QVERIFY2(b.dlg.testi(u"errore"_s).isEmpty() && b.dlg.testi(u"messaggio"_s).isEmpty(),
                 qPrintable(b.dlg.tutti().join(u'|')));
        QCOMPARE(b.colonna(id, colonna).toString(), valore);
        // The private member has no change to write, and its mark stays at 0. The firm is written
        // because of its recorded consent and gets 1, so for firms the comparison above covers a
        // value that went through the save.
        QCOMPARE(b.colonna(id, u"FlagVariato"_s).toInt(), privato ? 0 : 1);
    }

    // A section numbered beyond 9999: opening and saving every private member without edits
    // leaves every referenced firm, and every change mark, as it was.
    void sezioneConCodiciOltre9999()
    {
        Banco b;
        QVERIFY(b.p.ok());
        const QSqlDatabase db = b.p.db();
        DemoSezione::Dimensioni dim;
        // More members than four digits can number, so that some private members refer to a firm
        // beyond 9999.
        dim.soci = 10'300;
        dim.anniRicevute = 1;
        DemoSezione::Popola(db, 2026, QDate(2026, 3, 2), dim);
        // A snapshot from member code to the referenced firm and the change mark. The same query
        // serves before and after the saves, and comparing the two maps finds a changed reference,
        // a changed mark or a member added or lost.
        const auto privati = [&db] {
            QMap<int, QPair<int, int>> m;
            QSqlQuery q = Sql::esegui(db, u"select IDSocio, IdDittaRif, FlagVariato from soci "
                                          "where FlagPrivato=1"_s);
            while (q.next())
                m.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toInt()});
            return m;
        };
        const auto prima = privati();
        // Without a reference above 9999 the final comparison could pass and prove nothing about
        // long codes, so their presence is checked first.
        QVERIFY(std::any_of(prima.cbegin(), prima.cend(),
                            [](const QPair<int, int>& v) { return v.first > 9999; }));
        // The loop walks the snapshot and not a live query, so the saves cannot disturb the
        // iteration. CaricaSocio is verified for each member, because a failed opening would leave
        // the previous one in the window.
        for (auto i = prima.cbegin(); i != prima.cend(); ++i) {
            QVERIFY(b.w->CaricaSocio(i.key()));
            b.c<QPushButton>(u"SalvaBtn"_s)->click();
        }
        QCOMPARE(privati(), prima);
    }

    // The ceased state comes from the row and is not a change made by the clerk, so opening asks
    // nothing; the question belongs to the step from active to ceased, tested in
    // cessazioneChiesta. The type list stays disabled in both states.
    void aperturaDiUnSocioCessato()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 7, 2, false, false, u"Cessata Snc"_s, u"2010-02-03"_s);
        QVERIFY(b.w->CaricaSocio(7));
        QVERIFY(b.dlg.testi(u"domanda"_s).isEmpty());
        QVERIFY(b.c<QRadioButton>(u"rgattivo1"_s)->isChecked());
        QCOMPARE(b.c<QRadioButton>(u"rgattivo1"_s)->text(), u"Rapporto cessato il"_s);
        QVERIFY(b.visibile(u"MaskEdDataCess"_s));
        QCOMPARE(b.d(u"MaskEdDataCess"_s)->testo(), u"31122024"_s);
        QVERIFY(!b.visibile(u"PageControl1"_s));
        QVERIFY(!b.c(u"cbTipoSocio"_s)->isEnabled());
        // The fields are filled even while their page is hidden, so the firm's data are there when
        // "Attivo" brings the page back.
        QCOMPARE(b.e(u"EdDittaNP"_s)->text(), u"Cessata Snc"_s);

        // "Attivo" brings the page back, without a question.
        b.c<QRadioButton>(u"rgattivo0"_s)->click();
        QVERIFY(b.visibile(u"PageControl1"_s));
        QVERIFY(!b.visibile(u"MaskEdDataCess"_s));
        QCOMPARE(b.c<QRadioButton>(u"rgattivo1"_s)->text(), u"Rapporto cessato"_s);
        QVERIFY(!b.c(u"cbTipoSocio"_s)->isEnabled());
        QVERIFY(b.dlg.testi(u"domanda"_s).isEmpty());
    }

    // Follows one active firm through a refused cessation, an accepted one, a save stopped by the
    // missing date and the save that succeeds. It then reuses the window for a new member, which
    // has no row that could be marked as ceased.
    void cessazioneChiesta()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 7, 2, false, true, u"Attiva Snc"_s, u"2010-02-03"_s);
        QVERIFY(b.w->CaricaSocio(7));
        QVERIFY(!b.visibile(u"MaskEdDataCess"_s));
        const QString domanda = u"Disattivando il record, i dati dell'Associato non saranno più "
                                "consultabili.\r\nSi desidera continuare?"_s;
        // The answer is queued before the click because the question is asked while the click is
        // handled. A refusal must return the choice to rgattivo0 and leave the page in view.
        b.dlg.risposte = {false};
        b.c<QRadioButton>(u"rgattivo1"_s)->click();
        QCOMPARE(b.dlg.testi(u"domanda"_s), QStringList{domanda});
        QVERIFY(b.c<QRadioButton>(u"rgattivo0"_s)->isChecked());
        QVERIFY(b.visibile(u"PageControl1"_s));

        b.dlg.risposte = {true};
        b.c<QRadioButton>(u"rgattivo1"_s)->click();
        QVERIFY(!b.visibile(u"PageControl1"_s));
        QVERIFY(b.visibile(u"MaskEdDataCess"_s));
        QCOMPARE(b.c<QRadioButton>(u"rgattivo1"_s)->text(), u"Rapporto cessato il"_s);
        b.dlg.azzera();
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"errore"_s),
                 QStringList{u"Data di Cessazione Rapporto non inserita"_s});
        b.dlg.azzera();
        b.d(u"MaskEdDataCess"_s)->setTesto(u"15032025"_s);
        QSignalSpy salvato(b.w.get(), &TFAnagrafica::socioSalvato);
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(salvato.size(), 1);
        QCOMPARE(b.colonna(7, u"FlagAttivo"_s).toInt(), 0);
        QCOMPARE(b.colonna(7, u"DataCess"_s).toString(), u"2025-03-15"_s);
        // Ceasing writes FlagAttivo and DataCess but leaves the change mark at 0 and DataUltAgg at
        // the inserted date. An ordinary save of a firm is expected to set both, as
        // salvataggioSoloSeVariata checks.
        QCOMPARE(b.colonna(7, u"FlagVariato"_s).toInt(), 0);
        QCOMPARE(b.colonna(7, u"DataUltAgg"_s).toString(), u"2020-01-01"_s);

        // A new member chosen ceased: the save buttons do nothing.
        b.w->PreparaNuovo();
        b.scegliTipo(1);
        b.dlg.risposte = {true};
        b.c<QRadioButton>(u"rgattivo1"_s)->click();
        // The question about ceasing is in the log by now. It is cleared so that the empty log
        // below speaks for the two buttons alone.
        b.dlg.azzera();
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        b.c<QPushButton>(u"Stampabtn"_s)->click();
        QVERIFY(b.dlg.eventi.isEmpty());
        // The spy still holds the earlier save of firm 7, so a count of 1 means that neither
        // button added another.
        QCOMPARE(salvato.size(), 1);
    }

    void consensoDal25Maggio2018_data()
    {
        QTest::addColumn<QString>("adesione");
        QTest::addColumn<bool>("visibile");
        // The last day without the consent choice and the first day with it fix the boundary from
        // both sides.
        QTest::newRow("24/05/2018") << u"2018-05-24"_s << false;
        QTest::newRow("25/05/2018") << u"2018-05-25"_s << true;
    }
    void consensoDal25Maggio2018()
    {
        QFETCH(QString, adesione);
        QFETCH(bool, visibile);
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta"_s, adesione);
        QVERIFY(b.w->CaricaSocio(1));
        QCOMPARE(b.visibile(u"RGConsensoPrivacy"_s), visibile);
        // Showing the choice does not answer it: with ConsensoPrivacy 0 in the row, the first
        // button stays unchecked.
        QCOMPARE(b.c<QRadioButton>(u"RGConsensoPrivacy0"_s)->isChecked(), false);
        // Changing the date on exit follows the same rule.
        b.d(u"DataAdNP"_s)->setTesto(visibile ? u"24052018"_s : u"25052018"_s);
        // The date has been moved across the boundary, so the choice must flip: a member who
        // joined on 24 May starts with it hidden and, once the date reads 25 May, has it shown.
        b.w->EsciDataAdNP();
        QCOMPARE(b.visibile(u"RGConsensoPrivacy"_s), !visibile);
        // April has 30 days, so 31042018 has the right number of digits but names no real day.
        // last() looks at the newest message and leaves aside those logged before.
        b.d(u"DataAdNP"_s)->setTesto(u"31042018"_s);
        b.w->EsciDataAdNP();
        QCOMPARE(b.dlg.testi(u"messaggio"_s).last(), u"Data formalmente errata."_s);
    }

    // An unchanged firm without recorded consent is not written; with consent it always is.
    void salvataggioSoloSeVariata()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Senza Consenso"_s, u"2017-01-01"_s, false,
                  u"11111111115"_s);
        inserisci(b.p.db(), 2, 1, false, true, u"Con Consenso"_s, u"2017-01-01"_s, true,
                  u"22222222220"_s);
        // One spy serves both members: 0 after the first save, 1 after the second. Both firms
        // joined in 2017, before the consent choice applies, and both are saved unedited, so what
        // sets them apart is the recorded consent.
        QSignalSpy salvato(b.w.get(), &TFAnagrafica::socioSalvato);
        QVERIFY(b.w->CaricaSocio(1));
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QVERIFY2(b.dlg.testi(u"errore"_s).isEmpty(), qPrintable(b.dlg.tutti().join(u'|')));
        QCOMPARE(salvato.size(), 0);
        QCOMPARE(b.colonna(1, u"FlagVariato"_s).toInt(), 0);

        QVERIFY(b.w->CaricaSocio(2));
        QVERIFY(b.c<QRadioButton>(u"RGConsensoPrivacy0"_s)->isChecked());
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(salvato.size(), 1);
        QCOMPARE(b.colonna(2, u"FlagVariato"_s).toInt(), 1);
        // DataUltAgg moves from the inserted 2020-01-01 to today, which shows that the row was
        // written although no field had been edited.
        QCOMPARE(Sql::data(b.colonna(2, u"DataUltAgg"_s)), QDate::currentDate());
    }

    // A member another workstation saved after this window opened it: the save is refused
    // with the message, nothing is overwritten and the window, still open, shows what the
    // other workstation saved; changed again, it is saved. Only a server's rows have versions.
    void salvataggioDopoModificaAltrove()
    {
        if (!PostazioneTest::suServer())
            QSKIP("una sola postazione sul file SQLite");
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Prima Srl"_s, u"2017-01-01"_s, true,
                  u"11111111115"_s);
        // A second TDMSoci opened on the same folder plays the other workstation, so its update
        // does not pass through the window or its data module.
        TDMSoci altra(b.p.cartella());
        QString errore;
        QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
        QSignalSpy salvato(b.w.get(), &TFAnagrafica::socioSalvato);
        QVERIFY(b.w->CaricaSocio(1));
        b.e(u"EdDittaNP"_s)->setText(u"Mia Srl"_s);
        // This update has to fall between CaricaSocio and the save. Any earlier, the window would
        // have loaded "Altra Srl" itself and there would be no conflict to refuse.
        Sql::esegui(altra.soci(), u"update soci set Ditta = 'Altra Srl' where IDSocio = 1"_s);

        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"errore"_s), QStringList{Sql::MessaggioModificato});
        QCOMPARE(salvato.size(), 0);
        // The result is still Rejected because the window was not accepted: a refused save must
        // not look like a finished one to whoever opened it.
        QCOMPARE(b.w->result(), int(QDialog::Rejected));
        QCOMPARE(b.colonna(1, u"Ditta"_s).toString(), u"Altra Srl"_s);
        QCOMPARE(b.e(u"EdDittaNP"_s)->text(), u"Altra Srl"_s);
        QVERIFY(b.w->InModifica());

        // The refused save replaced the typed name with the stored one, so the name is typed
        // again. This save starts from the row as the other workstation left it and goes through.
        b.e(u"EdDittaNP"_s)->setText(u"Mia Srl"_s);
        b.c<QPushButton>(u"SalvaBtn"_s)->click();
        // The log has not been cleared since the first refusal, so a single entry means that the
        // second save raised no error.
        QCOMPARE(b.dlg.testi(u"errore"_s).size(), 1);
        QCOMPARE(salvato.size(), 1);
        QCOMPARE(b.w->result(), int(QDialog::Accepted));
        QCOMPARE(b.colonna(1, u"Ditta"_s).toString(), u"Mia Srl"_s);
    }

    // Checks which buttons a type allows and what each hands over. For type 6 the visa button is
    // enabled while receipts and print are not, the reverse of type 3 in nuovaDittaSalvata. The
    // second firm, of type 1, has receipts.
    void pulsantiEPassaggi()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 6, false, true, u"Cst Srl"_s, u"2017-01-01"_s, false,
                  u"11111111115"_s, u"12345678903"_s);
        QVERIFY(b.w->CaricaSocio(1));
        QVERIFY(b.w->SchedaCst());
        QVERIFY(!b.c(u"RicevBtn"_s)->isEnabled());
        QVERIFY(b.c(u"VCbtn"_s)->isEnabled());
        QVERIFY(b.c(u"SalvaBtn"_s)->isEnabled());
        QVERIFY(!b.c(u"Stampabtn"_s)->isEnabled());
        QCOMPARE(b.e(u"EDDescATECO"_s)->text(), u"Ipermercati"_s);

        QSignalSpy visti(b.w.get(), &TFAnagrafica::richiestaAsseverazioni);
        b.c<QPushButton>(u"VCbtn"_s)->click();
        QCOMPARE(visti.size(), 1);
        // The signal carries the member as a DatiSocio, filled from the page. Its dates are text
        // for reading: the row's 1970-06-15 arrives as 15/06/1970.
        const auto socio = visti.at(0).at(0).value<DatiSocio>();
        QCOMPARE(socio.codSocio, 1);
        QCOMPARE(socio.pIva, u"12345678903"_s);
        QCOMPARE(socio.ateco, u"47.11.10"_s);
        QCOMPARE(socio.natoIlNP, u"15/06/1970"_s);
        QCOMPARE(socio.dataAdNP, u"01/01/2017"_s);
        QVERIFY(socio.cst);

        // The window consults the shared dati at the click, so clearing DelegCaf after the member
        // was loaded is enough. The count stays at 1 because the message takes the place of the
        // signal; AnnoSoc does the same for receipts below.
        b.dati.DelegCaf.clear();
        b.c<QPushButton>(u"VCbtn"_s)->click();
        QCOMPARE(visti.size(), 1);
        QCOMPARE(b.dlg.testi(u"messaggio"_s).last(),
                 u"impossibile continuare perchè manca il delegato CAF, contattare la sede.."_s);

        // Receipts of a saved firm, and the working year missing.
        inserisci(b.p.db(), 2, 1, false, true, u"Ditta Srl"_s, u"2017-01-01"_s, false,
                  u"22222222220"_s);
        QVERIFY(b.w->CaricaSocio(2));
        QSignalSpy ricevute(b.w.get(), &TFAnagrafica::richiestaRicevute);
        b.c<QPushButton>(u"RicevBtn"_s)->click();
        QCOMPARE(ricevute.size(), 1);
        QCOMPARE(ricevute.at(0).at(0).value<DatiSocio>().ditta, u"Ditta Srl"_s);
        b.dati.AnnoSoc.clear();
        b.c<QPushButton>(u"RicevBtn"_s)->click();
        QCOMPARE(ricevute.size(), 1);
        QCOMPARE(b.dlg.testi(u"messaggio"_s).last(),
                 u"impostare prima l'anno di competenza nei parametri..."_s);

        b.dlg.azzera();
        // 52.11.1 is the CodISTAT that inserisci gives to each row; the old ATECO code was not
        // set, so the second half says that it is missing. Both halves form one message, joined by
        // a carriage return, hence a list of one.
        b.c<QPushButton>(u"BtnVecchiCodici"_s)->click();
        QCOMPARE(b.dlg.testi(u"messaggio"_s),
                 QStringList{u"Il vecchio codice ISTAT attribuito a questo Associato è: "
                             "52.11.1\rVecchio codice ATECO non attribuito per questo "
                             "Associato"_s});
    }

    void dittaSenzaAtecoEModale()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta"_s, u"2017-01-01"_s);
        // The update needs no where clause: this firm is the only row in the table.
        Sql::esegui(b.p.db(), u"update soci set Ateco2007=null"_s);
        bool aperta = false;
        // A check that fails in here answers Rejected, which makes the test of Modificalo's result
        // fail. aperta is kept apart to show that the handler ran at all, and it must be captured
        // by reference to be seen outside.
        b.dlg.gestoreModale = [&](QDialog& f) {
            aperta = true;
            // The message comes before the window opens.
            if (b.dlg.testi(u"messaggio"_s) !=
                QStringList{u"Codice ATECO non impostato o errato, verificare.."_s})
                return int(QDialog::Rejected);
            if (!b.w->InModifica() || !b.e(u"EDDescATECO"_s)->text().isEmpty())
                return int(QDialog::Rejected);
            // reject() closes the window as a cancel would, while the Accepted returned next
            // stands for the outcome of the modal run. Modificalo is thus expected to answer true
            // and the window to be out of editing afterwards.
            f.reject();
            return int(QDialog::Accepted);
        };
        QVERIFY(b.w->Modificalo(1));
        QVERIFY(aperta);
        QCOMPARE(b.dlg.testi(u"messaggio"_s).size(), 1);
        QVERIFY(!b.w->InModifica());

        // The picker writes the chosen code and description back.
        b.dlg.gestoreModale = [](QDialog& f) {
            // With no code stored for the member the picker is expected to open on 01.11.10, so
            // this also checks its starting point. The choice goes back through codAteco and
            // DescAteco, which the window reads after Accepted.
            auto& p = static_cast<TFAtecoFin&>(f);
            if (p.codiceCorrente() != u"01.11.10"_s)
                return int(QDialog::Rejected);
            p.codAteco = u"47.11.10"_s;
            p.DescAteco = u"Ipermercati"_s;
            return int(QDialog::Accepted);
        };
        QVERIFY(b.w->CaricaSocio(1));
        b.c<QPushButton>(u"BtnAteco"_s)->click();
        QCOMPARE(b.w->Scheda().campi.MaskEdATECO, u"47.11.10"_s);
        QCOMPARE(b.e(u"EDDescATECO"_s)->text(), u"Ipermercati"_s);
    }

    // Tab follows the page's layout and never stops on a field the clerk cannot type in
    // (the member's code, the referenced firm's name, the ATECO description).
    void ordineTabulazione_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QStringList>("poi");
        // Ids 1 and 2 are the firm and the private member that the test inserts. They joined in
        // 2019, so the consent choice is visible and can take the focus after the adhesion date;
        // with a date before 25 May 2018 it would be hidden and Tab would pass it by.
        QTest::newRow("ditta, dopo Data Adesione")
            << 1 << u"DataAdNP"_s << QStringList{u"RGConsensoPrivacy0"_s};
        QTest::newRow("ditta, dopo Provincia") << 1 << u"EdProvNP"_s << QStringList{u"DataAdNP"_s};
        // A QPlainTextEdit inserts a tab character by default, so this row also requires that Tab
        // leave the notes.
        QTest::newRow("privato, dopo Note") << 2 << u"MemNoteP"_s << QStringList{u"SalvaBtn"_s};
    }
    void ordineTabulazione()
    {
        QFETCH(int, id);
        QFETCH(QString, da);
        QFETCH(QStringList, poi);
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta Srl"_s, u"2019-04-01"_s, false,
                  u"22222222220"_s);
        inserisci(b.p.db(), 2, 5, true, true, {}, u"2019-04-01"_s);
        Sql::esegui(b.p.db(), u"update soci set IdDittaRif=1 where IDSocio=2"_s);
        QVERIFY(b.w->CaricaSocio(id));
        b.w->show();
        QApplication::setActiveWindow(b.w.get());
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        b.c(da)->setFocus(Qt::TabFocusReason);
        QStringList visti;
        for (qsizetype i = 0; i < poi.size(); ++i) {
            // The key goes to the widget that has the focus at that moment, because each press
            // moves the focus on. The names are collected and compared as a whole, so a failure
            // shows the first field that differs.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visti.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(visti, poi);
        // A whole round of the window.
        const QStringList soloLettura{u"EdCodSocio"_s, u"EdDittaRifP"_s, u"EDDescATECO"_s};
        for (int i = 0; i < 50; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(!soloLettura.contains(QApplication::focusWidget()->objectName()),
                     qPrintable(QApplication::focusWidget()->objectName()));
        }
        b.w->hide();
    }

    void campiDiSolaLettura()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta Srl"_s, u"2019-04-01"_s, false,
                  u"22222222220"_s);
        QVERIFY(b.w->CaricaSocio(1));
        // The background of a field that can be typed in is the reference: the read-only ones must
        // differ from it, so that the clerk can tell them apart at a glance.
        const QColor editabile = b.e(u"EdDittaNP"_s)->palette().color(QPalette::Base);
        for (const QString& nome : {u"EdCodSocio"_s, u"EdDittaRifP"_s, u"EDDescATECO"_s}) {
            QLineEdit* e = b.e(nome);
            QVERIFY2(e->isReadOnly(), qPrintable(nome));
            // TabFocus is one bit of the focus policy: StrongFocus contains it and ClickFocus does
            // not. Testing the bit lets a field still take the focus by mouse, for example to copy
            // its text.
            QVERIFY2(!(e->focusPolicy() & Qt::TabFocus), qPrintable(nome));
            QVERIFY2(e->palette().color(QPalette::Base) != editabile, qPrintable(nome));
        }
        // A long ATECO description is read from its start.
        QCOMPARE(b.e(u"EDDescATECO"_s)->cursorPosition(), 0);
        // The tooltip repeats the whole description, for when it is wider than the field.
        QCOMPARE(b.e(u"EDDescATECO"_s)->toolTip(), b.e(u"EDDescATECO"_s)->text());
    }

    // Esc and the close box ask before typed work is lost; "Annulla ed esci" keeps its word.
    void chiusuraConModifiche_data()
    {
        QTest::addColumn<QString>("nota"); // typed in the notes; empty: nothing changed
        QTest::addColumn<QString>("modo"); // "esc", "chiusura", "bottone"
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("aperta");
        QTest::addColumn<QString>("salvata");
        const int si = int(Dialoghi::Risposta::Si), no = int(Dialoghi::Risposta::No),
                  annulla = int(Dialoghi::Risposta::Annulla);
        // Annulla is queued although no question is due: if one were asked, the window would stay
        // open and the check on aperta would fail too.
        QTest::newRow("nulla cambiato")
            << QString() << u"esc"_s << annulla << false << false << u"vecchia"_s;
        QTest::newRow("Esc, Sì") << u"nuova"_s << u"esc"_s << si << true << false << u"nuova"_s;
        QTest::newRow("chiusura, No")
            << u"nuova"_s << u"chiusura"_s << no << true << false << u"vecchia"_s;
        QTest::newRow("Esc, Annulla")
            << u"nuova"_s << u"esc"_s << annulla << true << true << u"vecchia"_s;
        // Sì is queued here for the same purpose: a question asked by mistake would save the new
        // note, and "vecchia" would no longer be in the table.
        QTest::newRow("Annulla ed esci")
            << u"nuova"_s << u"bottone"_s << si << false << false << u"vecchia"_s;
    }
    void chiusuraConModifiche()
    {
        QFETCH(QString, nota);
        QFETCH(QString, modo);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, aperta);
        QFETCH(QString, salvata);
        Banco b;
        QVERIFY(b.p.ok());
        // The consent is recorded, so pressing save would write this firm even unedited. The
        // "nulla cambiato" row shows that closing the window does not take that for a change to
        // ask about.
        inserisci(b.p.db(), 1, 1, false, true, u"Ditta Srl"_s, u"2019-04-01"_s, true,
                  u"22222222220"_s);
        Sql::esegui(b.p.db(), u"update soci set Note='vecchia'"_s);
        QVERIFY(b.w->CaricaSocio(1));
        b.w->show();
        if (!nota.isEmpty())
            b.c<QPlainTextEdit>(u"MemNoteNP"_s)->setPlainText(nota);
        // The answer is queued before the window is told to close, because the question is asked
        // and answered while the key, the close or the click is being handled.
        b.dlg.risposte3 = {Dialoghi::Risposta(risposta)};
        if (modo == u"esc"_s)
            QTest::keyClick(b.w.get(), Qt::Key_Escape);
        else if (modo == u"chiusura"_s)
            b.w->close();
        else
            b.c<QPushButton>(u"EsciBtn"_s)->click();
        QCOMPARE(b.dlg.testi(u"domanda3"_s),
                 domanda ? QStringList{u"Salvare le modifiche?"_s} : QStringList{});
        QCOMPARE(b.w->isVisible(), aperta);
        QCOMPARE(b.colonna(1, u"Note"_s).toString(), salvata);
    }

    // Opening the visa windows is not work of the member window: no busy cursor over them.
    void asseverazioniSenzaCursoreDiAttesa()
    {
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 6, false, true, u"Cst Srl"_s, u"2017-01-01"_s, false,
                  u"11111111115"_s, u"12345678903"_s);
        QVERIFY(b.w->CaricaSocio(1));
        // -1 means that the slot has not run, so a signal that was not emitted cannot pass for a
        // count of 0.
        int attese = -1;
        // The slot runs inside the emission, since both objects live in the same thread, and so
        // reads the count at the moment the visa windows would open. Read after the click, it
        // would miss a wait that had already ended.
        connect(b.w.get(), &TFAnagrafica::richiestaAsseverazioni, this,
                [&] { attese = b.dlg.attese; });
        b.c<QPushButton>(u"VCbtn"_s)->click();
        QCOMPARE(attese, 0);
    }

    // Pictures of both pages at the default size, for a person to look at:
    // CORVALESI_SCHERMATE=<folder> saves them there.
    void schermate()
    {
        const QString cartella = qEnvironmentVariable("CORVALESI_SCHERMATE");
        if (cartella.isEmpty())
            QSKIP("CORVALESI_SCHERMATE non impostata");
        Banco b;
        QVERIFY(b.p.ok());
        inserisci(b.p.db(), 1, 1, false, true, u"Esempio Commercio di Alimentari Srl"_s,
                  u"2019-04-01"_s, true, u"12345678903"_s, u"12345678903"_s);
        inserisci(b.p.db(), 2, 5, true, true, {}, u"2019-04-01"_s);
        Sql::esegui(b.p.db(),
                    u"update soci set IdDittaRif=1, Note='Nota di prova' where IDSocio=2"_s);
        // Member 1 opens the firm page and member 2 the private one, giving anagrafica_1.png and
        // anagrafica_2.png.
        for (int id : {1, 2}) {
            QVERIFY(b.w->CaricaSocio(id));
            b.w->show();
            // qWait keeps the event loop running, so the window is laid out and painted before it
            // is grabbed.
            QTest::qWait(200);
            // save() does not create folders: it returns false when the one named in the variable
            // is missing, and the test fails here.
            QVERIFY(
                b.w->grab().save(cartella + u"/anagrafica_"_s + QString::number(id) + u".png"_s));
            b.w->hide();
        }
        TFAtecoFin ateco(b.p.db(), b.dlg);
        ateco.codAteco = u"47.11.10"_s;
        ateco.show();
        QTest::qWait(200);
        QVERIFY(ateco.grab().save(cartella + u"/ateco.png"_s));
        ateco.findChild<QRadioButton*>(u"ParzCat"_s)->click();
        auto* sez = ateco.findChild<QComboBox*>(u"CBSez"_s);
        // The section is found by the start of its text, so its position in the list does not
        // matter. As in scegliTipo, activated is emitted by hand after the index is set, because
        // setCurrentIndex does not send it.
        const int g = sez->findText(u"G - "_s, Qt::MatchStartsWith);
        sez->setCurrentIndex(g);
        emit sez->activated(g);
        QTest::qWait(100);
        QVERIFY(ateco.grab().save(cartella + u"/ateco_g.png"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestAnagrafica)
#include "tst_anagrafica.moc"
