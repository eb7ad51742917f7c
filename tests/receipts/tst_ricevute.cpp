/*
 * Drives the real receipt editor through its widgets, found by object name, on a test workstation
 * with its own database. Dialogs and messages do not wait for a person: the bench answers them
 * from what the test prepared and records them as events by kind, which the tests then read back.
 * A typical test fills fields, sends a focus-out or a click, and checks amounts, totals and
 * messages, then the stored row and the printed documents. The prepared answer must be in place
 * before the click that opens the dialog.
 */
#include "BancoRicevute.h"
#include "common/Registro.h"
#include "receipts/URicevute.h"
#include "receipts/UVCAssWrk.h"
#include "ui/CampoData.h"
#include "ui/CampoImporto.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// value() throws on text that is not a valid amount, so a wrong figure in a test cannot pass as
// zero.
Importo eur(const QString& t)
{
    return Importo::daTesto(t).value();
}

// The editor on a new receipt of a member of type 2, as NuovaRicevuta prepares it.
struct Editor
{
    // Must stay declared before the editor, which is built from its parts: members are created in
    // this order and destroyed in reverse, so the editor goes first.
    BancoRicevute b;
    TFRicevute ed{b.p.dm(), b.d, b.dati, b.p.impostazioni()};

    // Member, type and NuovaRic are set before AzzeraRicevuta, and the number after it. The window
    // is shown at the end because isVisible() is false for every widget in a hidden window, and
    // several tests check labels that way.
    explicit Editor(int tipo = 2)
    {
        ed.CodSocio = 7;
        ed.RagSocSocio = u"Ferramenta Esempio S.n.c."_s;
        ed.TipoSocio = tipo;
        ed.NuovaRic = true;
        ed.AzzeraRicevuta();
        ed.ImpostaNumero(u"12"_s);
        ed.show();
    }
    // A missing or renamed widget ends the whole run with its name, so callers use the pointer
    // without checking it.
    template <typename T> T* c(const char* nome)
    {
        T* w = ed.findChild<T*>(QString::fromLatin1(nome));
        if (!w)
            qFatal("manca %s", nome);
        return w;
    }
    Importo importo(const char* nome) { return c<CampoImporto>(nome)->importo(); }
    // Delivers a focus-out event straight to the field, so its leaving check runs without the
    // window being active. sendEvent returns after the handlers have run, so messages and totals
    // can be checked on the next line.
    void esci(const char* nome)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(c<QWidget>(nome), &e);
    }
    // The visa fee dialog answers with a kind and a credit.
    void rispondiVisto(int tipo, const QString& credito)
    {
        // The values are captured by copy because the handler runs later, when the editor opens
        // the dialog and this function has already returned.
        b.d.gestoreModale = [tipo, credito](QDialog& f) {
            // A kind below zero leaves the dialog's choice untouched.
            if (tipo >= 0)
                f.findChild<QRadioButton*>(u"RG1_"_s + QString::number(tipo))->click();
            f.findChild<CampoImporto*>(u"JvCreditoIVA"_s)->setText(credito);
            f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
            // The confirm button may be refused by the dialog itself, so its actual result is
            // returned instead of assuming acceptance.
            return f.result();
        };
    }
};
} // namespace

// Each test builds its own Editor, hence its own bench, so receipts and recorded events do not
// carry over.
class TestRicevute : public QObject
{
    Q_OBJECT
private slots:
    // Type 2 pays 230,00. The supplementary box adds 60,00 for a total of 290,00, and unticking
    // the membership fee leaves 60,00. No stamp duty shows, and no message or dialog appears along
    // the way.
    void quotaAssociativaPerTipo()
    {
        Editor e(2);
        e.ed.ImpostaQuotaAss(true);
        QCOMPARE(e.importo("JvVEQA"), eur(u"230,00"_s));
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"230,00"_s));
        QVERIFY(!e.c<QLabel>("LBollo")->isVisible());
        e.c<QCheckBox>("CBCAI")->click();
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"290,00"_s));
        e.c<QCheckBox>("CBQA")->click();
        QCOMPARE(e.importo("JvVEQA"), Importo());
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"60,00"_s));
        QVERIFY(e.b.d.eventi.isEmpty());
        QCOMPARE(e.c<QCheckBox>("CBQA")->text(), u"Quota Associativa "_s + e.b.dati.AnnoSoc);
    }

    // Type 6 has no fee in the schedule: the box is still ticked, the line stays at zero and a
    // message tells the clerk.
    void tipoSenzaQuota()
    {
        Editor e(6);
        e.ed.ImpostaQuotaAss(true);
        QVERIFY(e.c<QCheckBox>("CBQA")->isChecked());
        QCOMPARE(e.importo("JvVEQA"), Importo());
        QVERIFY(e.b.d.testi(u"messaggio"_s).contains(MsgQuotaAssociativaMancante));
    }

    void vistoAggiuntoETolto()
    {
        Editor e;
        // An amount already on the line, to show that the supplement is added to it and later
        // taken off without losing it: 20,00, then 120,00, then 20,00 again.
        e.c<CampoImporto>("JvVECAS")->setText(u"20,00"_s);
        e.rispondiVisto(0, u"40000"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.b.d.testi(u"modale"_s), QStringList{u"TFVCAssWrk"_s});
        // 40000 x 0,004 x 1,22 would give only 195,20, yet 300,00 is charged, so the proportional
        // formula does not hold for this credit.
        QCOMPARE(e.importo("JvVEVisti"), eur(u"300,00"_s));
        QCOMPARE(e.importo("JvVECAS"), eur(u"120,00"_s));
        QVERIFY(e.ed.VCUnicoScelto);
        // Pass-through 300 is above 77,47: the stamp duty of today, 2,00.
        QVERIFY(e.c<QLabel>("LBollo")->isVisible());
        QVERIFY(e.c<QLabel>("LBollo2")->isVisible());
        QCOMPARE(e.importo("JvVEBollo"), eur(u"2,00"_s));
        // 300,00 visa + 120,00 supplement line + 2,00 stamp duty.
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"422,00"_s));

        // Unticking undoes all three effects: visa, supplement and stamp duty.
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.importo("JvVEVisti"), Importo());
        QCOMPARE(e.importo("JvVECAS"), eur(u"20,00"_s));
        QVERIFY(!e.c<QLabel>("LBollo")->isVisible());
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"20,00"_s));
    }

    void vistoArrotondatoAlCentesimo()
    {
        Editor e;
        // 200001,23 x 0,004 x 1,22 = 976,0060024: charged, stored and added as 976,01.
        e.rispondiVisto(0, u"200.001,23"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.ed.TotPartiteGiro, eur(u"976,01"_s));
        // 976,01 visa + 100,00 supplement + 2,00 stamp duty. The total is built on the rounded
        // visa.
        QCOMPARE(e.ed.TotaleRicevuta, eur(u"1078,01"_s));
        QVERIFY(e.ed.SalvaRicevuta());
        // Read as the raw column, which holds ten-thousandths: 976,01 is 9760100. An unrounded fee
        // would be stored as 9760060 and yet look the same on screen.
        QCOMPARE(Sql::valore(e.b.p.db(), u"select quotavisto from ricevute"_s).toLongLong(),
                 9760100);
    }

    void creditoConPunto()
    {
        Editor e;
        // A credit with a decimal point is a credit, not a missing one.
        e.rispondiVisto(0, u"150001.23"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QVERIFY(e.b.d.eventi.size() == 1); // the dialog, no message
        // 150001,23 x 0,004 x 1,22 = 732,0060024, charged as 732,01.
        QCOMPARE(e.importo("JvVEVisti"), eur(u"732,01"_s));
    }

    // A zero credit is refused by the dialog with its own message. The editor then takes the tick
    // back and adds neither the visa nor its supplement.
    void vistoRifiutatoDalDialogo()
    {
        Editor e;
        e.rispondiVisto(0, u"0"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.b.d.testi(u"messaggio"_s), QStringList{TFVCAssWrk::MsgCreditoMancante});
        QVERIFY(!e.c<QCheckBox>("CBVisto")->isChecked());
        QCOMPARE(e.importo("JvVEVisti"), Importo());
        QCOMPARE(e.importo("JvVECAS"), Importo());
    }

    void vistoSoloNellAnnoInCorso()
    {
        Editor e;
        // Moves the current year one past the working year, which is enough to forbid the visa.
        e.b.dati.AnnoCorr = QString::number(e.b.dati.AnnoSoc.toInt() + 1);
        e.c<CampoImporto>("JvVECAS")->setText(u"55,00"_s);
        e.rispondiVisto(0, u"40000"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.b.d.testi(u"messaggio"_s), QStringList{MsgVistoAnno});
        // The year is checked before the dialog opens, so the clerk is not asked for a credit that
        // cannot be used.
        QVERIFY(e.b.d.testi(u"modale"_s).isEmpty());
        QVERIFY(!e.c<QCheckBox>("CBVisto")->isChecked());
        // The refusal also clears the supplement line: the 55,00 typed before the click is gone.
        QCOMPARE(e.importo("JvVECAS"), Importo());
        QCOMPARE(e.importo("JvVEVisti"), Importo());
    }

    // Printing needs three things at once: a total other than zero, a date and a number. Each is
    // supplied or removed in turn, and the button is checked after the field is left.
    void abilitazioneStampa()
    {
        Editor e;
        auto* stampa = e.c<QPushButton>("BtnStampaRic");
        QVERIFY(!stampa->isEnabled());
        QCOMPARE(e.importo("JvVETOTALE"), Importo());
        e.c<CampoImporto>("JvVECASt")->setText(u"15,00"_s);
        e.esci("JvVECASt");
        QVERIFY(stampa->isEnabled());
        e.c<CampoData>("EdDataRicev")->clear();
        e.esci("EdDataRicev");
        QVERIFY(!stampa->isEnabled());
        // An empty date only disables the button; the date error is kept for text that is there
        // but wrong.
        QVERIFY(e.b.d.eventi.isEmpty());
        e.c<CampoData>("EdDataRicev")->setTesto(u"01032026"_s);
        e.esci("EdDataRicev");
        QVERIFY(stampa->isEnabled());
        e.c<QLineEdit>("EDNumRicev")->clear();
        e.esci("EDNumRicev");
        QVERIFY(!stampa->isEnabled());
    }

    // Leaving a field with a bad value reports it at once, and a number that is not numeric is
    // also erased.
    void campiUscita()
    {
        Editor e;
        e.c<QLineEdit>("EDNumRicev")->setText(u"12a"_s);
        e.esci("EDNumRicev");
        QCOMPARE(e.b.d.testi(u"messaggio"_s), QStringList{MsgNumeroNonNumerico});
        QCOMPARE(e.c<QLineEdit>("EDNumRicev")->text(), QString());
        // Forgets the events so far, so that the next list holds the date message alone.
        e.b.d.azzera();
        e.c<CampoData>("EdDataRicev")->setTesto(u"31022026"_s);
        e.esci("EdDataRicev");
        QCOMPARE(e.b.d.testi(u"messaggio"_s), QStringList{MsgDataErrata});
    }

    // The amount can be typed only while its description has text. Clearing the description locks
    // the amount again, zeroes it and brings the total down at once, with no focus-out needed.
    void altro()
    {
        Editor e;
        auto* altro = e.c<CampoImporto>("JvVEAltro");
        QVERIFY(altro->isReadOnly());
        e.c<QLineEdit>("EdAltro")->setText(u"Diritti di segreteria"_s);
        QVERIFY(!altro->isReadOnly());
        altro->setText(u"12,50"_s);
        e.esci("JvVEAltro");
        QCOMPARE(e.importo("JvVETOTALE"), eur(u"12,50"_s));
        e.c<QLineEdit>("EdAltro")->clear();
        QVERIFY(altro->isReadOnly());
        QCOMPARE(altro->importo(), Importo());
        QCOMPARE(e.importo("JvVETOTALE"), Importo());
    }

    // Of twelve lines inserted in one go the first eight stay. The message appears four times,
    // once for each line dropped.
    void noteOttoRighe()
    {
        Editor e;
        QStringList righe;
        for (int i = 1; i <= 12; ++i)
            righe << u"riga "_s + QString::number(i);
        e.c<QPlainTextEdit>("notericev")->insertPlainText(righe.join(u'\n'));
        QCOMPARE(e.ed.Note(), righe.mid(0, 8).join(u'\n'));
        QCOMPARE(e.b.d.testi(u"messaggio"_s), QStringList(4, MsgOttoRighe));
    }

    void invioTraICampiImporto()
    {
        Editor e;
        e.ed.activateWindow();
        // Keyboard focus is reported only for an active window, so the test waits for activation
        // before checking which field has it.
        QVERIFY(QTest::qWaitForWindowActive(&e.ed));
        auto* cas = e.c<CampoImporto>("JvVECAS");
        cas->setFocus();
        // Return and Enter both go forward, JvVECAS to JvVECAASL to JvVECASt, and Shift goes one
        // step back.
        QTest::keyClick(cas, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e.c<QWidget>("JvVECAASL"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), e.c<QWidget>("JvVECASt"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), e.c<QWidget>("JvVECAASL"));
        // Return must not reach a default button, which in a dialog could save or close the
        // receipt.
        QVERIFY(e.ed.isVisible());
    }

    // Follows a new receipt from the fields to the stored row, including values the clerk never
    // typed: today's date, no attestation volume, zero members and the changed flag.
    void salvaNuova()
    {
        Editor e;
        e.ed.ImpostaQuotaAss(true);
        e.c<CampoImporto>("JvVECAASL")->setText(u"10,00"_s);
        e.c<QLineEdit>("EdAltro")->setText(u"Pratica"_s);
        e.c<CampoImporto>("JvVEAltro")->setText(u"5,00"_s);
        // setText sends no focus-out, so the totals are brought up to date by hand before the
        // click; click() does nothing on a disabled button.
        e.ed.RicalcolaTotali();
        e.c<QPushButton>("BtnStampaRic")->click();
        QVERIFY(e.ed.Salvata);
        QVERIFY(!e.ed.isVisible());
        const auto r = ArchivioRicevute::cerca(e.b.p.db(), 7, u"12"_s, e.b.dati.AnnoSoc, u"RM01"_s);
        QVERIFY(r);
        QCOMPARE(r->quotaass, eur(u"230,00"_s));
        QCOMPARE(r->quotaASL, eur(u"10,00"_s));
        QCOMPARE(r->quotaaltro, eur(u"5,00"_s));
        QCOMPARE(r->Altro, u"Pratica"_s);
        QCOMPARE(r->Dataricev, QDate::currentDate());
        QCOMPARE(r->AssevVolume, -1);
        QVERIFY(!r->VCUnico);
        QVERIFY(r->FlagVariato);
        QCOMPARE(r->NumSoci, 0);
    }

    // Esc and the close box ask before typed lines are lost; "Sì" stores the receipt as
    // "Stampa Ricevuta" does.
    void chiusuraConModifiche_data()
    {
        QTest::addColumn<bool>("scritto");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("aperta");
        QTest::addColumn<int>("salvate");
        // Annulla would keep the editor open if the question came up, so a closed editor here
        // confirms that it was not asked.
        QTest::newRow("nulla cambiato")
            << false << int(Dialoghi::Risposta::Annulla) << false << false << 0;
        QTest::newRow("Sì") << true << int(Dialoghi::Risposta::Si) << true << false << 1;
        QTest::newRow("No") << true << int(Dialoghi::Risposta::No) << true << false << 0;
        QTest::newRow("Annulla") << true << int(Dialoghi::Risposta::Annulla) << true << true << 0;
    }
    void chiusuraConModifiche()
    {
        QFETCH(bool, scritto);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, aperta);
        QFETCH(int, salvate);
        Editor e;
        if (scritto) {
            e.c<CampoImporto>("JvVECAASL")->setText(u"10,00"_s);
            e.ed.RicalcolaTotali();
        }
        // Prepared before the key press, since the question is answered while the event is being
        // handled.
        e.b.d.risposte3 = {Dialoghi::Risposta(risposta)};
        QTest::keyClick(&e.ed, Qt::Key_Escape);
        QCOMPARE(e.b.d.testi(u"domanda3"_s).size(), domanda ? 1 : 0);
        QCOMPARE(e.ed.isVisible(), aperta);
        QCOMPARE(e.b.contaRicevute(), salvate);
    }

    // A number may be used once in a year, whoever the member is, and is compared without its
    // leading zeros: 057 clashes with 57, and 0012 in the archive with 12. The year before does
    // not count, and 120 does not clash with 12, so the match is on the whole number.
    void numeroDellAnno_data()
    {
        QTest::addColumn<int>("socio");
        QTest::addColumn<QString>("esistente");
        QTest::addColumn<int>("anniPrima");
        QTest::addColumn<QString>("nuovo");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("stesso socio") << 7 << u"12"_s << 0 << u"12"_s << true;
        QTest::newRow("zeri davanti") << 7 << u"1"_s << 0 << u"001"_s << true;
        QTest::newRow("zeri nell'archivio") << 7 << u"0012"_s << 0 << u"12"_s << true;
        QTest::newRow("altro socio") << 8 << u"12"_s << 0 << u"12"_s << true;
        QTest::newRow("altro socio con zero") << 8 << u"57"_s << 0 << u"057"_s << true;
        QTest::newRow("anno prima") << 8 << u"12"_s << 1 << u"12"_s << false;
        QTest::newRow("numero diverso") << 8 << u"120"_s << 0 << u"12"_s << false;
    }
    void numeroDellAnno()
    {
        QFETCH(int, socio);
        QFETCH(QString, esistente);
        QFETCH(int, anniPrima);
        QFETCH(QString, nuovo);
        QFETCH(bool, rifiutato);
        Editor e;
        Sql::esegui(e.b.p.db(), u"insert into soci (IDSocio, Ditta, TipoSocio, FlagAttivo) "
                                "values (7, 'Ferramenta Esempio S.n.c.', 2, 1)"_s);
        // anniPrima moves the existing receipt back; 1 places it in the year before the working
        // one.
        const int anno = e.b.dati.AnnoSoc.toInt() - anniPrima;
        e.b.aggiungi(socio, esistente, QString::number(anno), QDate(anno, 1, 15));
        e.ed.ImpostaNumero(nuovo);
        e.ed.ImpostaQuotaAss(true);
        e.c<QPushButton>("BtnStampaRic")->click();
        QCOMPARE(e.b.d.testi(u"messaggio"_s),
                 rifiutato ? QStringList{MsgNumeroUsato} : QStringList());
        QCOMPARE(e.ed.Salvata, !rifiutato);
        // The editor closes even when the number is refused. This differs from a negative line,
        // which leaves it open.
        QVERIFY(!e.ed.isVisible());
        // The existing receipt is there in both cases; an accepted one makes two.
        QCOMPARE(e.b.contaRicevute(), rifiutato ? 1 : 2);
    }

    void doppioniDiUnVecchioArchivio()
    {
        // An older database may hold one number twice in a year: each receipt still opens,
        // saves and prints.
        Editor e;
        e.ed.hide();
        Sql::esegui(e.b.p.db(), u"insert into soci (IDSocio, Ditta, TipoSocio, FlagAttivo) "
                                "values (7, 'Ferramenta Esempio S.n.c.', 2, 1)"_s);
        e.b.aggiungi(8, u"5"_s, e.b.dati.AnnoSoc, QDate::currentDate());
        const RecRicevuta mia = e.b.aggiungi(7, u"5"_s, e.b.dati.AnnoSoc, QDate::currentDate());
        // Set before the reset and the load, so the editor treats the receipt as stored. The check
        // on used numbers must not stop it, although member 8 holds the same number.
        e.ed.NuovaRic = false;
        e.ed.AzzeraRicevuta();
        QVERIFY(e.ed.CaricaRicevuta(mia));
        e.ed.show();
        e.c<CampoImporto>("JvVECASt")->setText(u"4,00"_s);
        e.c<QPushButton>("BtnStampaRic")->click();
        QVERIFY(e.ed.Salvata);
        QVERIFY(e.b.d.testi(u"messaggio"_s).isEmpty());
        // The lookup includes the member, so it finds this receipt and not the other number 5.
        QCOMPARE(ArchivioRicevute::cerca(e.b.p.db(), 7, u"5"_s, e.b.dati.AnnoSoc, u"RM01"_s)
                     ->quotastraord,
                 eur(u"4,00"_s));
        QCOMPARE(e.b.d.documenti.size(), 1);
    }

    // Each row names a schedule field to empty and the box that needs it.
    void quotaNonImpostata_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("casella");
        QTest::newRow("quota associativa") << u"QuotaSocSP"_s << u"CBQA"_s;
        QTest::newRow("contributo integrativo") << u"QuotaInt"_s << u"CBCAI"_s;
        QTest::newRow("supplemento del visto") << u"QuotaVisto_Supp"_s << u"CBVisto"_s;
    }
    void quotaNonImpostata()
    {
        QFETCH(QString, campo);
        QFETCH(QString, casella);
        Editor e(2);
        *CampoQuota(e.b.dati, campo) = QString();
        // Only the visa row opens the dialog; for the other two this answer goes unused.
        e.rispondiVisto(0, u"40000"_s);
        e.c<QCheckBox>(casella.toLatin1().constData())->click();
        // A conversion error, shown; nothing charged and nothing to print.
        QCOMPARE(e.b.d.testi(u"errore"_s), QStringList{MsgImportoNonValido(QString())});
        // The tick is withdrawn with the charge. In the visa row the supplement is what cannot be
        // read, and the visa itself is dropped as well.
        QVERIFY(!e.c<QCheckBox>(casella.toLatin1().constData())->isChecked());
        QCOMPARE(e.ed.TotaleRicevuta, Importo());
        QVERIFY(!e.c<QPushButton>("BtnStampaRic")->isEnabled());
    }

    // The supplement goes 0 to 100,00 with the visa, is lowered to 20,00 by hand, and ends at
    // 20,00 - 100,00 = -80,00 when the visa is removed.
    void rigaNegativaRifiutata()
    {
        Editor e;
        e.ed.ImpostaQuotaAss(true);
        e.rispondiVisto(0, u"40000"_s);
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.importo("JvVECAS"), eur(u"100,00"_s));
        e.c<CampoImporto>("JvVECAS")->setText(u"20,00"_s);
        e.esci("JvVECAS");
        e.c<QCheckBox>("CBVisto")->click();
        QCOMPARE(e.importo("JvVECAS"), eur(u"-80,00"_s));
        e.b.d.azzera();
        // The total is still 230,00 - 80,00 = 150,00, so the button stays enabled and the refusal
        // has to come from the check on the single lines.
        e.c<QPushButton>("BtnStampaRic")->click();
        const QStringList errori = e.b.d.testi(u"errore"_s);
        QCOMPARE(errori.size(), 1);
        QVERIFY2(errori[0].contains(u"\"Contributo Ass.vo Supplettivo\" vale -80,00"_s),
                 qPrintable(errori[0]));
        QVERIFY(!e.ed.Salvata);
        // The editor stays open so that the line can be corrected; nothing has been stored or
        // printed.
        QVERIFY(e.ed.isVisible());
        QCOMPARE(e.b.contaRicevute(), 0);
        QVERIFY(e.b.d.documenti.isEmpty());
    }

    // Loads a stored receipt, checks what the editor shows, changes one line and saves over the
    // same row.
    void ricevutaEsistente()
    {
        Editor e;
        e.ed.hide();
        RecRicevuta riga = e.b.aggiungi(7, u"40"_s, e.b.dati.AnnoSoc, QDate(2026, 2, 3));
        riga.quotaint = eur(u"1,00"_s); // the schedule's amount is taken, not the row's
        riga.quotasupp = eur(u"100,00"_s);
        riga.quotavisto = eur(u"300,00"_s);
        riga.VCUnico = true;
        riga.Altro = u"Bolli"_s;
        riga.quotaaltro = eur(u"16,00"_s);
        ArchivioRicevute::aggiorna(e.b.p.db(), riga);

        RecRicevuta vecchia = riga;
        // A receipt of a year other than the working one is not loaded, and CaricaRicevuta says so
        // by returning false.
        vecchia.Anno = QString::number(e.b.dati.AnnoSoc.toInt() - 1);
        e.ed.NuovaRic = false;
        e.ed.AzzeraRicevuta();
        QVERIFY(!e.ed.CaricaRicevuta(vecchia));

        // Resets again after the refused load, so the next one starts from a clean editor.
        e.ed.AzzeraRicevuta();
        QVERIFY(e.ed.CaricaRicevuta(riga));
        e.ed.show();
        QCOMPARE(e.ed.windowTitle(), u"Ricevuta per Ferramenta Esempio S.n.c."_s);
        QVERIFY(e.c<QCheckBox>("CBQA")->isChecked());
        // The row holds 1,00, but the schedule's 60,00 is shown, and the save below writes it
        // back.
        QCOMPARE(e.importo("JvVECAI"), eur(u"60,00"_s));
        QCOMPARE(e.importo("JvVEVisti"), eur(u"300,00"_s));
        QCOMPARE(e.importo("JvVECAS"), eur(u"100,00"_s));
        QCOMPARE(e.c<QLineEdit>("EdAltro")->text(), u"Bolli"_s);
        QCOMPARE(e.c<CampoData>("EdDataRicev")->testo(), u"03022026"_s);
        // Restoring the visa box from a row must not open the fee dialog, as a click by the clerk
        // would.
        QVERIFY(e.b.d.testi(u"modale"_s).isEmpty());
        // The number of a stored receipt cannot be changed.
        QVERIFY(e.c<QLineEdit>("EDNumRicev")->isReadOnly());

        e.c<CampoImporto>("JvVECASt")->setText(u"7,00"_s);
        e.c<QPushButton>("BtnStampaRic")->click();
        QVERIFY(e.ed.Salvata);
        // Still one row: the save updated the stored receipt instead of adding another.
        QCOMPARE(e.b.contaRicevute(), 1);
        const auto r = ArchivioRicevute::cerca(e.b.p.db(), 7, u"40"_s, e.b.dati.AnnoSoc, u"RM01"_s);
        QCOMPARE(r->quotastraord, eur(u"7,00"_s));
        QCOMPARE(r->quotaint, eur(u"60,00"_s));
        QVERIFY(r->VCUnico);
        QVERIFY(r->FlagVariato);
    }

    // A receipt another workstation changed while the editor had it open: on a shared
    // database the save is refused with its message, nothing is written or printed, and the
    // editor stays open on the receipt as now stored, notes kept; saved again, it stands. On a
    // workstation's own file nobody else writes: the save stands at once.
    void modificataDaUnAltraPostazione()
    {
        Editor e;
        e.ed.hide();
        Sql::esegui(e.b.p.db(), u"insert into soci (IDSocio, Ditta, TipoSocio, FlagAttivo) "
                                "values (7, 'Ferramenta Esempio S.n.c.', 2, 1)"_s);
        e.b.aggiungi(7, u"40"_s, e.b.dati.AnnoSoc, QDate::currentDate());
        // Takes the connection as a parameter, so the same receipt can be read as either
        // workstation sees it. It assumes that the receipt exists.
        const auto cerca = [&](const QSqlDatabase& db) {
            return *ArchivioRicevute::cerca(db, 7, u"40"_s, e.b.dati.AnnoSoc, u"RM01"_s);
        };
        e.ed.NuovaRic = false;
        e.ed.AzzeraRicevuta();
        // The editor must read the receipt before the other workstation writes, or there would be
        // no conflict to detect.
        QVERIFY(e.ed.CaricaRicevuta(cerca(e.b.p.db())));
        e.ed.show();

        // A second connection on the same folder plays the other workstation.
        TDMSoci altra(e.b.p.cartella());
        QVERIFY(altra.apriSoci());
        RecRicevuta sua = cerca(altra.soci());
        sua.quotasupp = eur(u"50,00"_s);
        QCOMPARE(int(ArchivioRicevute::salva(altra.soci(), sua, false)),
                 int(ArchivioRicevute::EsitoSalvataggio::Salvata));

        e.c<QPlainTextEdit>("notericev")->setPlainText(u"Pagato in contanti"_s);
        e.c<CampoImporto>("JvVECASt")->setText(u"4,00"_s);
        e.c<QPushButton>("BtnStampaRic")->click();
        if (PostazioneTest::suServer()) {
            QCOMPARE(e.b.d.testi(u"avviso"_s), QStringList{Sql::MessaggioModificato});
            QVERIFY(Sql::MessaggioModificato.startsWith(
                u"Il record è stato modificato da un'altra postazione"_s));
            QVERIFY(!e.ed.Salvata);
            QVERIFY(e.ed.isVisible());
            QVERIFY(e.b.d.documenti.isEmpty());
            // The other workstation's row is intact: the refused save wrote none of its fields.
            QVERIFY(cerca(e.b.p.db()) == sua);
            QCOMPARE(e.importo("JvVECAS"), eur(u"50,00"_s));
            // The reload replaces the lines typed here, so the 4,00 is lost while the notes stay.
            // It is typed again below before the second save.
            QCOMPARE(e.importo("JvVECASt"), Importo());
            QCOMPARE(e.ed.Note(), u"Pagato in contanti"_s);
            e.c<CampoImporto>("JvVECASt")->setText(u"4,00"_s);
            e.c<QPushButton>("BtnStampaRic")->click();
        }
        QVERIFY(e.ed.Salvata);
        QVERIFY(!e.ed.isVisible());
        QCOMPARE(e.b.d.documenti.size(), 1);
        const RecRicevuta salvata = cerca(altra.soci());
        QCOMPARE(salvata.quotastraord, eur(u"4,00"_s));
        // On a server both changes survive, 50,00 from the other workstation and 4,00 from this
        // one. On an own file the editor's save replaces the whole set of lines, and the
        // supplement goes back to zero.
        QCOMPARE(salvata.quotasupp, PostazioneTest::suServer() ? eur(u"50,00"_s) : Importo());
    }
};
CORVALESI_REGISTRA_TEST(TestRicevute)
#include "tst_ricevute.moc"
