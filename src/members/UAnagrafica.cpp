/*
 * Runs the dialog that enters, edits and saves one member, with one page for a private person and
 * one for the other types. BitBtnNewRecClick and Modificalo prepare the form and show it; the
 * buttons for saving, printing, receipts and asseverazioni go through valida and salvaSeVariata
 * first. m_recSocio tells whether there is something to save, m_mostrata whether closing would
 * lose something, and m_versione travels with the save of an existing member. m_inModifica
 * separates a stored member from a new one and must be set before the type is applied, because
 * AggiornaTipoSocio writes today's date into new members.
 */
#include "UAnagrafica.h"

#include "StampaScheda.h"
#include "UAtecoFin.h"
#include "Ucercasocio.h"
#include "data/CodiciFiscali.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/About.h"
#include "ui/CampoData.h"
#include "ui/ChiusuraEditor.h"
#include "ui/LimiteCampo.h"
#include "ui/TestoAmmesso.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kDataErrata = u"Data formalmente errata."_s;
const QString kCessatoIl = u"Rapporto cessato il"_s;

} // namespace

// The order matters: the controls must exist before the list of types, the event links and the
// clearing use them. The events are connected before PulisciScheda runs, so that method has to
// silence the state group itself. m_ateco is a child of the dialog, and Qt deletes it together
// with it.
TFAnagrafica::TFAnagrafica(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati), m_archivio(dm.soci())
{
    creaControlli();
    cbTipoSocio->addItems(m_archivio.ListaTipi());
    m_ateco = new TFAtecoFin(dm.soci(), dialoghi, this);
    collegaEventi();
    TestoAmmesso::proteggi(this, dialoghi);
    PulisciScheda();
}

TFAnagrafica::~TFAnagrafica() = default;

void TFAnagrafica::collegaEventi()
{
    // activated is emitted only for a choice made by the user. Code that sets the index, as
    // CaricaSocio does, must call AggiornaTipoSocio itself.
    connect(cbTipoSocio, &QComboBox::activated, this, [this] { AggiornaTipoSocio(); });
    // A click on the choice already made changes nothing: only a real change of state runs
    // the cessation rules (they reset the adhesion date of a new member).
    connect(m_gruppoStato, &QButtonGroup::idToggled, this, [this](int id, bool scelto) {
        // An exclusive group reports each change twice, for the button switched off and for the
        // one switched on. Only the second counts, otherwise the rules of both states would run
        // one after the other.
        if (scelto)
            statoCliccato(id);
    });
    connect(SalvaBtn, &QPushButton::clicked, this, &TFAnagrafica::salva);
    connect(Stampabtn, &QPushButton::clicked, this, &TFAnagrafica::salvaEStampa);
    // The membership form prints the saved row; the adhesion date typed here picks its
    // privacy texts.
    connect(this, &TFAnagrafica::richiestaStampaScheda, this, [this](int idSocio) {
        StampaScheda(m_dm.soci(), m_dialoghi, m_dati, idSocio, DataAdNP->data());
    });
    connect(RicevBtn, &QPushButton::clicked, this, &TFAnagrafica::ricevute);
    connect(VCbtn, &QPushButton::clicked, this, &TFAnagrafica::asseverazioni);
    // "Annulla ed esci" leaves without saving, as it says; Esc and the close box ask first.
    connect(EsciBtn, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(BtnAteco, &QPushButton::clicked, this, &TFAnagrafica::apriAteco);
    connect(BtnCercaDitta, &QPushButton::clicked, this, &TFAnagrafica::apriCercaSocio);
    connect(BtnVecchiCodici, &QPushButton::clicked, this, &TFAnagrafica::vecchiCodici);
    // The fields with a check on exit. A new one needs an entry here and a branch in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(EdCodFiscP), static_cast<QWidget*>(EdCodFiscNP),
                       static_cast<QWidget*>(EdPIvaNP), static_cast<QWidget*>(EdIdDittaRifP),
                       static_cast<QWidget*>(MaskEdNatoP), static_cast<QWidget*>(MaskEdNatoNP),
                       static_cast<QWidget*>(MaskEdDataCess), static_cast<QWidget*>(DataAdNP)})
        w->installEventFilter(this);
}

// Returning true swallows the key. In all other cases the event goes on to QDialog::eventFilter,
// so a field that has just been checked still handles its own loss of focus.
bool TFAnagrafica::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == PageControl1 && ev->type() == QEvent::KeyPress) {
        // Ctrl+Tab and Ctrl+PgUp/PgDn would switch the pages.
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (k->modifiers() & Qt::ControlModifier &&
            (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_PageUp ||
             k->key() == Qt::Key_PageDown))
            return true;
    }
    if (ev->type() != QEvent::FocusOut)
        return QDialog::eventFilter(obj, ev);
    // Leaving a field for another window (a message box, a menu) is not an exit.
    const Qt::FocusReason motivo = static_cast<QFocusEvent*>(ev)->reason();
    // The visibility test also holds the checks back while the dialog is closed, so no message
    // appears for fields that lose the focus as it goes away.
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || !isVisible())
        return QDialog::eventFilter(obj, ev);
    // The exits of the tax codes and of the VAT number only show a message and let the user move
    // on, while a wrong date takes the focus back. The save does not rely on any of this: valida
    // checks the whole form again.
    if (obj == EdCodFiscP || obj == EdCodFiscNP)
        EsciCodFisc(static_cast<QLineEdit*>(obj));
    else if (obj == EdPIvaNP)
        EsciPIva();
    else if (obj == EdIdDittaRifP)
        EsciDittaRif(motivo == Qt::MouseFocusReason &&
                     QApplication::focusWidget() == BtnCercaDitta);
    else if (obj == DataAdNP)
        EsciDataAdNP();
    else if (obj == MaskEdNatoP || obj == MaskEdNatoNP || obj == MaskEdDataCess)
        EsciData(static_cast<CampoData*>(obj));
    return QDialog::eventFilter(obj, ev);
}

// ---- Field exits -------------------------------------------------------------------------

void TFAnagrafica::EsciCodFisc(QLineEdit* campo)
{
    // The cleaned text goes back into the field before the check, so the text that is checked is
    // the same one Scheda will later read.
    campo->setText(campo->text().trimmed().toUpper());
    const EsitoControllo e = CheckCodiceFiscale(campo->text());
    if (!e.valido)
        m_dialoghi.messaggio(e.messaggio);
}

void TFAnagrafica::EsciPIva()
{
    EdPIvaNP->setText(EdPIvaNP->text().trimmed());
    const EsitoControllo e = CheckPartitaIva(EdPIvaNP->text());
    if (!e.valido)
        m_dialoghi.messaggio(e.messaggio);
}

void TFAnagrafica::EsciDittaRif(bool versoRicerca)
{
    // The modified mark is set by typing and cleared by setText, so walking through the field
    // without editing it starts no query. Clearing the mark below keeps a second exit from
    // repeating the search.
    if (!EdIdDittaRifP->isModified())
        return;
    EdIdDittaRifP->setModified(false);
    // Left by clicking the search button: the search fills both fields.
    if (versoRicerca) {
        EdIdDittaRifP->clear();
        EdDittaRifP->clear();
    }
    try {
        // Without a match the name is emptied first and the code after the message, so that code
        // and name stay a pair.
        const auto ditta = m_archivio.CercaDittaRif(EdIdDittaRifP->text());
        EdDittaRifP->setText(ditta.value_or(QString()));
        if (!ditta) {
            m_dialoghi.messaggio(
                u"Codice Socio non trovato / Rapporto cessato / non società o ditta"_s);
            EdIdDittaRifP->clear();
        }
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

// Returns false after putting the focus back on the wrong date, so that a caller such as
// EsciDataAdNP does not go on to use it.
bool TFAnagrafica::EsciData(CampoData* campo)
{
    if (DataValida(campo->testo()))
        return true;
    m_dialoghi.messaggio(kDataErrata);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFAnagrafica::EsciDataAdNP()
{
    if (!EsciData(DataAdNP))
        return;
    // An empty date hides the choice: the save refuses a firm without it anyway.
    RGConsensoPrivacy->setVisible(ConsensoRichiesto(DataAdNP->data()));
}

// ---- Clearing, type and state ------------------------------------------------------------

void TFAnagrafica::PulisciScheda()
{
    // Setting the index from code does not run AggiornaTipoSocio. The pages and the buttons
    // therefore keep their old state until the caller updates them.
    cbTipoSocio->setCurrentIndex(0);
    EdCodSocio->clear();
    rgattivo->setEnabled(false);
    {
        // With the group silenced the button still changes, but statoCliccato does not run.
        // Without this, clearing the form of a ceased member would apply the type rules in the
        // middle of the work.
        const QSignalBlocker silenzio(m_gruppoStato);
        m_attivo->setChecked(true);
    }
    rgattivo->setEnabled(true);
    const QList<QLineEdit*> testi = {
        EdNomeP,  EdNatoP,   EdCodFiscP, EdIdDittaRifP, EdDittaRifP, EdViaP,
        EdNumP,   EdDomicP,  EdCapP,     EdProvP,       EdDittaNP,   EdCodFiscNP,
        EdNomeNP, EdPIvaNP,  EdNatoNP,   MaskEdATECO,   EDDescATECO, EdViaNP,
        EdNumNp,  EdDomicNP, EdCapNP,    EdProvNP};
    for (QLineEdit* e : testi) {
        ScriviCampo(e, {});
        e->setModified(false);
    }
    // CaricaSocio takes the mask off for a stored code that does not suit it. The dialog is
    // reused, so the mask is put back here for the next member.
    MaskEdATECO->setInputMask(MascheraAteco);
    for (CampoData* d : {MaskEdDataCess, MaskEdNatoP, DataAdP, MaskEdNatoNP, DataAdNP})
        d->clear();
    MemNoteP->clear();
    MemNoteNP->clear();
    cbAttivita->setCurrentIndex(0);
    m_vecchioCodIstat.clear();
    m_vecchioCodAteco.clear();
    // An exclusive group does not let its checked button be switched off. The rule is lifted for a
    // moment so that the form can start with neither answer chosen.
    m_gruppoConsenso->setExclusive(false);
    for (QAbstractButton* b : m_gruppoConsenso->buttons())
        b->setChecked(false);
    m_gruppoConsenso->setExclusive(true);
    RGConsensoPrivacy->setVisible(false);
    m_cessato->setText(u"Rapporto cessato"_s);
    MaskEdDataCess->setVisible(false);
    // The base for the comparison at save time becomes an empty record. For a new member it stays
    // so, while CaricaSocio replaces it with the stored values.
    m_recSocio = TRecSocio();
}

void TFAnagrafica::mostraPagine(bool visibili)
{
    PageControl1->setVisible(visibili);
}

// Shows the page that suits the chosen type and enables the buttons that go with it. The pages are
// hidden during the switch. With an empty type they stay hidden and m_schedaPrivata keeps its
// previous value.
void TFAnagrafica::AggiornaTipoSocio()
{
    mostraPagine(false);
    const QString tipo = cbTipoSocio->currentText();
    if (tipo == TipoPrivato) {
        PageControl1->setTabVisible(1, false);
        PageControl1->setTabVisible(0, true);
        PageControl1->setCurrentIndex(0);
        mostraPagine(true);
        m_schedaPrivata = true;
    } else if (!tipo.isEmpty()) {
        PageControl1->setTabVisible(0, false);
        PageControl1->setTabVisible(1, true);
        PageControl1->setCurrentIndex(1);
        mostraPagine(true);
        m_schedaPrivata = false;
    }
    m_schedaCst = tipo == TipoCst;
    // A private person gets neither of these buttons and no printing. The CST type gets only the
    // asseverazioni, and every other type gets receipts and printing.
    RicevBtn->setEnabled(!m_schedaPrivata && !m_schedaCst);
    VCbtn->setEnabled(!m_schedaPrivata && m_schedaCst);
    SalvaBtn->setEnabled(true);
    Stampabtn->setEnabled(!m_schedaPrivata && !m_schedaCst);
    // Only a new member is given today's date, on both pages, since the type can still change. It
    // happens at each change of type, so a date typed earlier is replaced.
    if (!m_inModifica) {
        const QString oggi = TestoDaData(QDate::currentDate());
        DataAdP->setTesto(oggi);
        DataAdNP->setTesto(oggi);
    }
    // Shown here without looking at the date. For the page that is not private, CaricaSocio and
    // EsciDataAdNP then decide from the adhesion date.
    RGConsensoPrivacy->setVisible(true);
}

// Applies the active or ceased state to the form. daProgramma is true when the state comes from
// stored data or from undoing a click, and then no question is asked. Ceasing locks the type and
// hides the pages; going back unlocks the type only for a new member and shows the pages again
// through AggiornaTipoSocio.
void TFAnagrafica::impostaCessato(bool cessato, bool daProgramma)
{
    if (!cessato) {
        if (!m_inModifica)
            cbTipoSocio->setEnabled(true);
        AggiornaTipoSocio();
        m_cessato->setText(u"Rapporto cessato"_s);
        MaskEdDataCess->setVisible(false);
        return;
    }
    if (!daProgramma &&
        !m_dialoghi.domanda(u"Disattivando il record, i dati dell'Associato non saranno più "
                            "consultabili.\r\nSi desidera continuare?"_s,
                            u"Attenzione !"_s)) {
        {
            // The answer was no, so the active button is checked again without starting
            // statoCliccato. The form is then restored by the explicit call below, which ends in
            // the first branch and cannot ask again.
            const QSignalBlocker silenzio(m_gruppoStato);
            m_attivo->setChecked(true);
        }
        impostaCessato(false, true);
        return;
    }
    cbTipoSocio->setEnabled(false);
    mostraPagine(false);
    m_cessato->setText(kCessatoIl);
    MaskEdDataCess->setVisible(true);
}

// Id 1 of the group is the ceased button. The call comes from the user, so the question is asked.
void TFAnagrafica::statoCliccato(int id)
{
    impostaCessato(id == 1, false);
}

// ---- Opening -----------------------------------------------------------------------------

void TFAnagrafica::PreparaNuovo()
{
    // Mode and version are reset before the form is cleared, so nothing of a member edited earlier
    // can reach the save of the new one.
    m_inModifica = false;
    m_versione.reset();
    PulisciScheda();
    cbTipoSocio->setEnabled(true);
    mostraPagine(false);
    // The code shown is provisional: salvaSeVariata replaces it with the one actually assigned.
    EdCodSocio->setText(QString::number(m_archivio.NuovoCodiceSocio()));
    for (QPushButton* b : {RicevBtn, VCbtn, SalvaBtn, Stampabtn})
        b->setEnabled(false);
    // Taken last, with the provisional code already in its field. Taken any earlier, that code
    // would count as an edit and closing the untouched form would ask to save.
    m_mostrata = Scheda().campi;
}

void TFAnagrafica::BitBtnNewRecClick()
{
    try {
        PreparaNuovo();
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    m_dialoghi.mostraModale(*this);
    m_inModifica = false;
}

// Fills the form from the stored row and returns false, without touching the form, when the member
// does not exist. It is also used by salvaSeVariata to reload a row after a refused save.
bool TFAnagrafica::CaricaSocio(int idSocio)
{
    const auto riga = m_archivio.Leggi(idSocio);
    if (!riga)
        return false;
    const RigaSocio& r = *riga;
    m_inModifica = true;
    PulisciScheda();
    // A stored type outside the list falls back to index 0: with 5 entries, 7 or -1 both give 0.
    cbTipoSocio->setCurrentIndex(
        r.TipoSocio >= 0 && r.TipoSocio < cbTipoSocio->count() ? r.TipoSocio : 0);
    AggiornaTipoSocio();
    // The type of an existing member is locked unless the entry shown is empty, in which case the
    // user has to be able to choose one.
    cbTipoSocio->setEnabled(cbTipoSocio->currentText().isEmpty());
    EdCodSocio->setText(QString::number(r.IDSocio));

    rgattivo->setEnabled(false);
    {
        // Without the block, opening a ceased member would ask the user to confirm the cessation.
        // The effects of the state are applied just below, with daProgramma set.
        const QSignalBlocker silenzio(m_gruppoStato);
        (r.FlagAttivo ? m_attivo : m_cessato)->setChecked(true);
    }
    if (r.FlagAttivo) {
        m_cessato->setText(u"Rapporto cessato"_s);
        MaskEdDataCess->setVisible(false);
    } else {
        // This hides the pages, but the fields are still filled below, so a later save reads the
        // member's full data.
        impostaCessato(true, true);
    }
    rgattivo->setEnabled(true);
    MaskEdDataCess->setData(r.DataCess);

    if (r.FlagPrivato) {
        ScriviCampo(EdNomeP, r.NomeCognome);
        ScriviCampo(EdNatoP, r.NatoA);
        ScriviCampo(EdCodFiscP, r.CodFisc);
        ScriviCampo(EdViaP, r.Via);
        ScriviCampo(EdNumP, r.Num);
        ScriviCampo(EdDomicP, r.Comune);
        ScriviCampo(EdCapP, r.CAP);
        ScriviCampo(EdProvP, r.Prov);
        MemNoteP->setPlainText(r.Note);
        // Zero means that no firm is linked. If one is but the search no longer finds it, the code
        // stays visible with an empty name.
        if (r.IdDittaRif != 0) {
            ScriviCampo(EdIdDittaRifP, QString::number(r.IdDittaRif));
            EdDittaRifP->setText(
                m_archivio.CercaDittaRif(EdIdDittaRifP->text()).value_or(QString()));
        }
        MaskEdNatoP->setData(r.NatoIl);
        DataAdP->setData(r.DataAdesione);
    } else {
        cbAttivita->setCurrentIndex(r.Attivita >= 0 && r.Attivita < cbAttivita->count() ? r.Attivita
                                                                                        : 0);
        ScriviCampo(EdDittaNP, r.Ditta);
        ScriviCampo(EdNomeNP, r.NomeCognome);
        ScriviCampo(EdNatoNP, r.NatoA);
        ScriviCampo(EdCodFiscNP, r.CodFisc);
        ScriviCampo(EdPIvaNP, r.PIva);
        // A stored code the mask would reshape (an older form) is shown as it is.
        if (!AdattoAllaMascheraAteco(r.Ateco2007))
            MaskEdATECO->setInputMask({});
        MaskEdATECO->setText(r.Ateco2007);
        m_vecchioCodIstat = r.CodISTAT;
        m_vecchioCodAteco = r.AtecoFIN;
        ScriviCampo(EdViaNP, r.Via);
        ScriviCampo(EdNumNp, r.Num);
        ScriviCampo(EdDomicNP, r.Comune);
        ScriviCampo(EdCapNP, r.CAP);
        ScriviCampo(EdProvNP, r.Prov);
        MemNoteNP->setPlainText(r.Note);
        MaskEdNatoNP->setData(r.NatoIl);
        DataAdNP->setData(r.DataAdesione);
        // Only a given consent is shown. When it is false no button is checked, and Scheda reports
        // -1, the value of checkedId when nothing is chosen.
        if (r.ConsensoPrivacy)
            m_gruppoConsenso->button(0)->setChecked(true);
        RGConsensoPrivacy->setVisible(ConsensoRichiesto(r.DataAdesione));
        const auto descrizione = DescrizioneAteco(m_dm.soci(), r.Ateco2007);
        if (!descrizione)
            m_dialoghi.messaggio(u"Codice ATECO non impostato o errato, verificare.."_s);
        EDDescATECO->setText(descrizione.value_or(QString()));
    }
    // Both bases are taken when every field is filled. m_recSocio comes from the row and serves
    // the save; m_mostrata is read back from the controls and serves the closing, so whatever the
    // fields did to the text while loading does not count as an edit.
    m_recSocio = RecSocioDaRiga(r);
    m_versione = r.versione;
    m_mostrata = Scheda().campi;
    return true;
}

// Returns true once the dialog has been shown, even if the user then cancels. False means that the
// member was not found or that reading it failed; only the second case shows a message.
bool TFAnagrafica::Modificalo(int idSocio)
{
    try {
        if (!CaricaSocio(idSocio)) {
            m_inModifica = false;
            return false;
        }
    } catch (const ErroreDb& e) {
        m_inModifica = false;
        m_dialoghi.errore(e.testo());
        return false;
    }
    m_dialoghi.mostraModale(*this);
    m_inModifica = false;
    return true;
}

// ---- Gathering the form ------------------------------------------------------------------

SchedaSocio TFAnagrafica::Scheda() const
{
    // Both pages are read whatever the type is, and FLAGPRIVATO tells the receiver which half
    // applies. A new field must be added here, in PulisciScheda and in CaricaSocio, or it will be
    // lost on saving or left over from the previous member.
    SchedaSocio s;
    s.inModifica = m_inModifica;
    // A new member has no stored row, so the version is left unset.
    if (m_inModifica)
        s.versione = m_versione;
    s.testoTipo = cbTipoSocio->currentText();
    s.testoAttivita = cbAttivita->currentText();
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = cbTipoSocio->currentIndex();
    f.IDSOCIO = EdCodSocio->text();
    f.FLAGPRIVATO = m_schedaPrivata;
    f.FLAGATTIVO = !m_cessato->isChecked();
    f.DataCess = MaskEdDataCess->testo();
    f.EdNomeP = EdNomeP->text();
    f.EdNatoP = EdNatoP->text();
    f.EdCodFiscP = EdCodFiscP->text();
    f.EdViaP = EdViaP->text();
    f.EdNumP = EdNumP->text();
    f.EdDomicP = EdDomicP->text();
    f.EdCapP = EdCapP->text();
    f.EdProvP = EdProvP->text();
    f.EdIdDittaRifP = EdIdDittaRifP->text();
    f.MaskEdNatoP = MaskEdNatoP->testo();
    f.DataAdP = DataAdP->testo();
    f.MemNoteP = MemNoteP->toPlainText();
    f.cbAttivita = cbAttivita->currentIndex();
    f.EdDittaNP = EdDittaNP->text();
    f.EdNomeNP = EdNomeNP->text();
    f.EdNatoNP = EdNatoNP->text();
    f.EdCodFiscNP = EdCodFiscNP->text();
    f.EdPivaNP = EdPIvaNP->text();
    // The code goes through the same function here, in Dati and in apriAteco, so that all three
    // work with the same form of it.
    f.MaskEdATECO = CodiceAtecoDaCampo(MaskEdATECO->text());
    f.EdViaNP = EdViaNP->text();
    f.EdNumNP = EdNumNp->text();
    f.EdDomicNP = EdDomicNP->text();
    f.EdCapNP = EdCapNP->text();
    f.EdProvNP = EdProvNP->text();
    f.MaskEdNatoNP = MaskEdNatoNP->testo();
    f.DataAdNP = DataAdNP->testo();
    f.MemNoteNP = MemNoteNP->toPlainText();
    f.privacy = m_gruppoConsenso->checkedId();
    return s;
}

DatiSocio TFAnagrafica::Dati() const
{
    // The data handed to receipts and asseverazioni through the signals. It is a copy of what the
    // controls hold, so it must be taken after the save, when EdCodSocio already shows the final
    // code.
    DatiSocio d;
    d.codSocio = EdCodSocio->text().trimmed().toInt();
    d.tipoSocio = cbTipoSocio->currentIndex();
    d.ditta = EdDittaNP->text();
    d.nomeP = EdNomeP->text();
    d.ateco = CodiceAtecoDaCampo(MaskEdATECO->text());
    d.pIva = EdPIvaNP->text();
    d.codFiscNP = EdCodFiscNP->text();
    d.codFiscP = EdCodFiscP->text();
    d.comuneNP = EdDomicNP->text();
    d.provNP = EdProvNP->text();
    d.capNP = EdCapNP->text();
    d.numNP = EdNumNp->text();
    d.viaNP = EdViaNP->text();
    d.nomeNP = EdNomeNP->text();
    d.natoNP = EdNatoNP->text();
    // An empty date is passed on as an empty string, whatever the field would return as its text.
    // The adhesion date is treated the same way.
    d.natoIlNP = MaskEdNatoNP->vuoto() ? QString() : MaskEdNatoNP->text();
    d.dataAdNP = DataAdNP->vuoto() ? QString() : DataAdNP->text();
    d.privato = m_schedaPrivata;
    d.cst = m_schedaCst;
    return d;
}

// ---- Buttons -----------------------------------------------------------------------------

bool TFAnagrafica::valida()
{
    // The same snapshot serves the checks on the fields and the search for duplicates. The second
    // runs only when the first succeeds.
    const SchedaSocio s = Scheda();
    const EsitoScheda esito = ControllaScheda(s);
    for (const Segnalazione& seg : esito.segnalazioni) {
        // The focus moves before each message, so the field in question is already selected behind
        // it. With several messages the last one with an enabled field keeps the focus. Fields are
        // found by object name, so renaming a control breaks this link without an error.
        if (!seg.campo.isEmpty())
            if (auto* w = findChild<QWidget*>(seg.campo); w && w->isEnabled())
                w->setFocus(Qt::OtherFocusReason);
        m_dialoghi.errore(seg.messaggio);
    }
    return esito.ok && ControllaDoppioni(m_archivio, m_dialoghi, s);
}

// Saves only when the form differs from m_recSocio. Callers go on after both Invariata and
// Salvata, so an unchanged member can still be printed; only Rifiutata stops them. Database errors
// are left to the caller's catch.
TFAnagrafica::Salvataggio TFAnagrafica::salvaSeVariata()
{
    const SchedaSocio s = Scheda();
    if (!SchedaVariata(s, m_recSocio))
        return Salvataggio::Invariata;
    // A refusal is a normal result, not an exception: the stored row no longer matches the version
    // that was loaded. Nothing is written, and the form is loaded again from the archive, which
    // drops the user's edits.
    const ArchivioSoci::Salvataggio esito = m_archivio.SalvaSocio(s, m_dati);
    if (!esito.salvato) {
        m_dialoghi.errore(Sql::MessaggioModificato);
        // What the other workstation saved, to change again; a member no longer there
        // leaves nothing to edit.
        if (!CaricaSocio(esito.idSocio))
            QDialog::reject();
        return Salvataggio::Rifiutata;
    }
    // The code actually taken: another workstation may have taken the one shown.
    EdCodSocio->setText(QString::number(esito.idSocio));
    // The new version must replace the old one, because the receipts button leaves the dialog open
    // and the next save would otherwise be refused. m_mostrata follows, so closing after a save
    // asks nothing.
    m_versione = esito.versione;
    m_mostrata = Scheda().campi;
    emit socioSalvato(esito.idSocio);
    return Salvataggio::Salvata;
}

void TFAnagrafica::salva()
{
    // A new member already marked as ceased is not saved: the button does nothing and the dialog
    // stays open.
    if (!m_inModifica && m_cessato->isChecked())
        return;
    try {
        // The two calls run in this order because of the short circuit: a form that fails its
        // checks never reaches the archive.
        if (!valida() || salvaSeVariata() == Salvataggio::Rifiutata)
            return;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    accept();
}

void TFAnagrafica::salvaEStampa()
{
    if (!m_inModifica && m_cessato->isChecked())
        return;
    try {
        if (!valida() || salvaSeVariata() == Salvataggio::Rifiutata)
            return;
        // m_inModifica is still false after the first save of a new member, so a receipt is
        // requested once, when the member is created. A reprint of a stored member and a private
        // person skip this step.
        if (!m_inModifica && !m_schedaPrivata)
            emit richiestaNuovaRicevuta(Dati(), u"QA"_s);
        // The code is read from the field only now, because the save may have changed it.
        emit richiestaStampaScheda(EdCodSocio->text().toInt());
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    accept();
}

void TFAnagrafica::ricevute()
{
    // A receipt needs a stored member, so a new one is sent back before anything is checked or
    // saved.
    if (!m_inModifica) {
        m_dialoghi.messaggio(u"Prima di accedere alle ricevute è obbligatorio salvare e "
                             "stampare la scheda di Associato aggregato!"_s);
        return;
    }
    try {
        if (!valida() || salvaSeVariata() == Salvataggio::Rifiutata)
            return;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    // Tested after the save, so the member's changes are kept even when the year is missing and
    // the receipts do not open.
    if (m_dati.AnnoSoc.isEmpty()) {
        m_dialoghi.messaggio(u"impostare prima l'anno di competenza nei parametri..."_s);
        return;
    }
    // The dialog is not closed here, unlike after saving or printing.
    emit richiestaRicevute(Dati());
}

void TFAnagrafica::asseverazioni()
{
    if (!m_inModifica) {
        m_dialoghi.messaggio(u"Prima di accedere ai Visti/asseverazioni è obbligatorio "
                             "salvare e stampare la scheda di Associato aggregato!"_s);
        return;
    }
    try {
        if (!valida())
            return;
        // Tested before the save, so without a delegate nothing is written.
        if (m_dati.DelegCaf.isEmpty()) {
            m_dialoghi.messaggio(u"impossibile continuare perchè manca il delegato CAF, "
                                 "contattare la sede.."_s);
            return;
        }
        if (salvaSeVariata() == Salvataggio::Rifiutata)
            return;
        if (m_schedaCst)
            emit richiestaAsseverazioni(Dati());
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

// Esc and the close box both arrive here through QDialog. Closing calls the base version directly,
// because calling this method again would repeat the question. Choosing to save goes through
// salva, which closes the dialog only if the save succeeds; otherwise the user stays on the form.
void TFAnagrafica::reject()
{
    // Against the form as shown, not RecSocio: the loaded copy has no cessation date and no
    // consent, so a ceased member or a firm with consent would always look changed.
    switch (ChiusuraEditor(m_dialoghi, SchedaVariata(Scheda(), m_mostrata))) {
    case Chiusura::Chiudi:
        QDialog::reject();
        break;
    case Chiusura::Salva:
        salva();
        break;
    case Chiusura::Resta:
        break;
    }
}

void TFAnagrafica::apriAteco()
{
    m_ateco->codAteco = CodiceAtecoDaCampo(MaskEdATECO->text());
    // If the search is cancelled, both the code and its description stay as they were.
    if (m_dialoghi.mostraModale(*m_ateco) != QDialog::Accepted)
        return;
    MaskEdATECO->setText(m_ateco->codAteco);
    EDDescATECO->setText(m_ateco->DescAteco);
}

void TFAnagrafica::apriCercaSocio()
{
    TFCercaSocio cerca(m_dm.soci(), m_dialoghi, this);
    // An accepted dialog may still have no choice, so both are tested before scelta() is read.
    if (m_dialoghi.mostraModale(cerca) != QDialog::Accepted || !cerca.scelta())
        return;
    ScriviCampo(EdIdDittaRifP, QString::number(cerca.scelta()->idSocio));
    // Code and name come from the same search result. With the modified mark off, leaving the
    // field does not look the firm up again.
    EdIdDittaRifP->setModified(false);
    EdDittaRifP->setText(cerca.scelta()->ditta);
}

void TFAnagrafica::vecchiCodici()
{
    // The two old codes are not shown in the form. CaricaSocio keeps them for a member that is not
    // private, and PulisciScheda empties them.
    m_dialoghi.messaggio(MessaggioVecchiCodici(m_vecchioCodIstat, m_vecchioCodAteco));
}

void TFAnagrafica::help()
{
    // The help topic follows the page in use, not the text of the type.
    MostraHelp(m_schedaPrivata ? u"Priv"_s : u"NonPriv"_s, m_dm.cartella(), m_dati, m_dialoghi,
               this);
}
