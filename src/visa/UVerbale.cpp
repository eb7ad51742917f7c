/*
 * Edits the yearly minutes of one member: load, check, save and print. FormShow puts defaults into
 * m_stato, reads the row and mirrors the state onto the controls; checking and saving then take
 * the values from m_stato, not from the widgets. m_salvati is the copy that unsaved changes are
 * measured against, and m_versione lets a save notice that the row changed meanwhile. Saving does
 * not wait for the check: incomplete minutes are stored and their errors listed, whereas printing
 * needs both a successful save and an empty error list.
 */
#include "UVerbale.h"

#include "GruppoScelta.h"
#include "USelSS.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/About.h"
#include "ui/CampoData.h"
#include "ui/ChiusuraEditor.h"
#include "ui/Finestra.h"
#include "ui/TestoAmmesso.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

// For a name of 30 characters left(43) returns it whole and mid(44, 43) nothing, so the second
// line holds only the ten blanks.
RigheAssociazione AssociazioneIniziale(const TDatiSys& d)
{
    return {d.Associaz + u" - "_s + d.DescLungaNew.left(43),
            QString(10, u' ') + d.DescLungaNew.mid(44, 43)};
}

RigheAssociazione AssociazioneDelVerbale(const TDatiSys& d, const QDate& dataStampa)
{
    // The old name applies strictly before the change date: with a change on 1 March, minutes of
    // 28 February show the old one and those of 1 March the new. An invalid date also gets the new
    // name.
    if (dataStampa.isValid() && dataStampa < d.datacambioZepiDenom)
        return {d.Associaz + u" - "_s + d.DescLunga.left(43), QString()};
    return {d.Associaz + u" - "_s + d.DescLungaNew.left(43),
            QString(15, u' ') + d.DescLungaNew.mid(44, 43)};
}

TFVerbale::TFVerbale(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, const DatiSocio& socio,
                     QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati),
      m_socio(socio), m_tipo{socio.privato, socio.cst}, m_oggi(QDate::currentDate())
{
    setObjectName(u"FVerbale"_s);
    setWindowTitle(u"Verbale di apposizione Visto di Conformità / Asseverazione"_s);
    // The widget pointers are null until this call, so it has to precede the wiring and the
    // mirroring.
    creaControlli();
    collegaControlli();
    TestoAmmesso::proteggi(this, dialoghi);
    rispecchia();
    connect(btnsalva, &QPushButton::clicked, this, &TFVerbale::btnsalvaClick);
    connect(btnstampa, &QPushButton::clicked, this, [this] { btnstampaClick(false); });
    connect(BtnPdf, &QPushButton::clicked, this, [this] { btnstampaClick(true); });
    // "Esci" leaves as it always did; Esc and the close box ask about unsaved changes.
    connect(BtnEsci, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(BtnSS, &QPushButton::clicked, this, &TFVerbale::BtnSSClick);
    Finestra::Ricorda(this, objectName(), QSize(1000, 760));
}

ChiaveVerbale TFVerbale::chiave() const
{
    return {QString::number(m_socio.codSocio), m_dati.AnnoSoc, m_dati.CodSez};
}

void TFVerbale::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_mostrata)
        return;
    m_mostrata = true;
    FormShow();
}

// Serves the first show and Ricarica. A failed read shows the error and goes on as if no row
// existed, with m_oggi in DataStampa.
void TFVerbale::FormShow()
{
    auto& v = m_stato.campi();
    v.lblDeleg = m_dati.DelegCaf;
    lblDeleg->setText(m_dati.DelegCaf);
    v.Luogo = m_dati.CittaCed;
    const RigheAssociazione righe = AssociazioneIniziale(m_dati);
    lblassociaz->setText(righe.prima);
    lblassociaz2->setText(righe.seconda);
    v.atecofin = m_socio.ateco;

    if (m_tipo.privata) {
        lblditta->setText(m_socio.nomeP);
        lblDittaDidascalia->setText(u"Nominativo:"_s);
        lblAssociazDidascalia->hide();
        lblassociaz->hide();
        PanelContrDatiScrittCont->hide();
        PanelTestaSS->hide();
        PanelDettSS->hide();
    } else {
        lblditta->setText(m_socio.ditta);
    }

    std::optional<VerbaleValori> riga;
    try {
        riga = LeggiVerbale(m_dm.soci(), chiave(), &m_versione);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
    if (!riga) {
        v.DataStampa = TestoDaData(m_oggi);
        rispecchia();
    } else {
        const RigheAssociazione delVerbale =
            AssociazioneDelVerbale(m_dati, DataDaTesto(riga->DataStampa));
        lblassociaz->setText(delVerbale.prima);
        lblassociaz2->setText(delVerbale.seconda);
        caricaRiga(*riga);
        if (ControllaVerbale()) {
            btnstampa->setEnabled(false);
            BtnPdf->setEnabled(false);
        } else {
            btnstampa->setEnabled(true);
            BtnPdf->setEnabled(true);
            memoerr->appendPlainText(
                u"Verbale compilato correttamente, pulsanti di stampa/esportazione abilitati."_s);
        }
    }
    // Taken after defaults and loaded values are in, so untouched minutes, new ones included, do
    // not count as modified.
    m_salvati = m_stato.valori();
    EdITacuraDi->setFocus();
}

bool TFVerbale::Modificato() const
{
    // Before the first show m_salvati is not yet a baseline, so nothing counts as modified.
    return m_mostrata && m_stato.valori() != m_salvati;
}

// QDialog turns the close box into reject() too and ignores the close while the window is still
// visible, so a plain break keeps it open.
void TFVerbale::reject()
{
    switch (ChiusuraEditor(m_dialoghi, Modificato())) {
    case Chiusura::Chiudi:
        QDialog::reject();
        break;
    case Chiusura::Salva:
        // Saved minutes close even when the check finds errors: the box at the foot lists
        // them again next time.
        if (SalvaVerbale())
            QDialog::reject();
        break;
    case Chiusura::Resta:
        break;
    }
}

bool TFVerbale::ControllaVerbale()
{
    const QStringList righe = ::ControllaVerbale(m_stato.valori(), m_stato.abilitazioni(), m_tipo);
    memoerr->setPlainText(righe.join(u'\n'));
    // The whole list in view while it fits a third of the screen; a longer one scrolls.
    const QFontMetrics fm = memoerr->fontMetrics();
    const int schermo = screen() ? screen()->availableGeometry().height() : 768;
    // The lower bound of 5 keeps the limits valid for std::clamp. Example: 768 pixels and lines of
    // 16 give 768 / 3 / 16 = 16 lines at most; 7 errors ask for 8, so the box is 8 * 16 + 12 = 140
    // pixels high.
    const int massimo = qMax(5, schermo / 3 / fm.lineSpacing());
    const int visibili = std::clamp(int(righe.size()) + 1, 5, massimo);
    memoerr->setFixedHeight(fm.lineSpacing() * visibili + 12);
    return !righe.isEmpty();
}

void TFVerbale::Ricarica()
{
    // Drops the user's edits before FormShow fills in the defaults and the stored row again.
    m_stato = StatoVerbale();
    FormShow();
}

bool TFVerbale::SalvaVerbale()
{
    try {
        if (::SalvaVerbale(m_dm.soci(), chiave(), m_stato.valori(), m_versione) ==
            EsitoVerbale::Modificato) {
            m_dialoghi.avviso(Sql::MessaggioModificato);
            Ricarica();
            // False stops the callers here, so the reloaded values are not printed or the window
            // closed before the user has seen them.
            return false;
        }
        m_salvati = m_stato.valori();
        return true;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return false;
    }
}

namespace {
const QString ErroriCongruenza = u"Errori risontrati in fase di controllo congruenza dati,"_s +
                                 u'\r' + u"controlla il box a fondo pagina per i dettagli....."_s;
}

void TFVerbale::btnsalvaClick()
{
    if (!SalvaVerbale())
        return;
    if (ControllaVerbale()) {
        m_dialoghi.errore(ErroriCongruenza);
        return;
    }
    btnstampa->setEnabled(true);
    BtnPdf->setEnabled(true);
    const QString ok =
        u"Verbale compilato e salvato correttamente, pulsante di stampa abilitato."_s;
    memoerr->appendPlainText(ok);
    m_dialoghi.messaggio(ok);
}

void TFVerbale::btnstampaClick(bool pdf)
{
    // Saves and checks again, since the fields may have changed after the buttons were enabled.
    if (!SalvaVerbale())
        return;
    if (ControllaVerbale()) {
        m_dialoghi.errore(ErroriCongruenza);
        return;
    }
    if (stampaVerbale(pdf))
        accept();
}

void TFVerbale::BtnSSClick()
{
    TFSelSS sel(m_dm.soci(), m_dialoghi, m_stato.valori().atecofin, this);
    if (m_dialoghi.mostraModale(sel) != QDialog::Accepted)
        return;
    // The choice goes into the state first; rispecchia then brings it to the read-only fields.
    m_stato.campi().atecofin = sel.atecoScelto();
    m_stato.campi().codss = sel.isaScelto();
    rispecchia();
}

void TFVerbale::menuHelp()
{
    MostraHelp(m_tipo.privata ? u"VerbalePriv"_s : u"VerbaleNonPriv"_s, m_dm.cartella(), m_dati,
               m_dialoghi, this);
}
