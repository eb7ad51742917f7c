/*
 * Keeps one receipt's check boxes, amounts, totals and print button in step while the clerk edits
 * it, then stores it. Ticking a box takes its amount into an exact member, typed amounts stay in
 * their fields, and voci() gathers both for RicalcolaTotali() and SalvaRicevuta(). The opener sets
 * the member, NuovaRic, number and date, or loads a row, before the dialog is shown; showEvent()
 * then takes the snapshot that reject() compares to find unsaved changes. Printing starts only
 * after SalvaRicevuta() has returned true.
 */
#include "URicevute.h"

#include "ContatoreRicevute.h"
#include "UVCAssWrk.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/About.h"
#include "ui/CampoData.h"
#include "ui/CampoImporto.h"
#include "ui/ChiusuraEditor.h"
#include "ui/Finestra.h"
#include "ui/LimiteCampo.h"
#include "ui/SolaLettura.h"
#include "ui/TestoAmmesso.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The order counts: costruisci() creates the widgets that AzzeraRicevuta() writes to, and the
// object name set first is the one handed to Finestra::Ricorda.
TFRicevute::TFRicevute(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                       Impostazioni impostazioni, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati),
      m_impostazioni(std::move(impostazioni))
{
    setObjectName(u"TFRicevute"_s);
    setWindowTitle(u"Ricevuta"_s);
    costruisci();
    Finestra::Ricorda(this, objectName(), QSize());
    TestoAmmesso::proteggi(this, dialoghi);
    AzzeraRicevuta();
}

// Creates the widgets, lays them out and connects their signals last, so that the setup itself
// runs no handler. The widgets belong to the dialog, which deletes them with itself.
void TFRicevute::costruisci()
{
    // Each amount field gets the event filter, which makes Enter move on to the next field and
    // recomputes the totals when a typed amount is left.
    const auto importo = [this](const QString& nome, bool solaLettura) {
        auto* c = new CampoImporto(this);
        c->setObjectName(nome);
        ImpostaSolaLettura(c, solaLettura);
        c->setMinimumWidth(110);
        c->setMaximumWidth(140);
        c->installEventFilter(this);
        return c;
    };
    const auto casella = [this](const QString& nome, const QString& testo) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(nome);
        return c;
    };
    const auto etichetta = [this](const QString& nome, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        return l;
    };

    m_cbQA = casella(u"CBQA"_s, u"Quota Associativa "_s);
    m_QAedit = importo(u"JvVEQA"_s, true);
    m_cbCAI = casella(u"CBCAI"_s, u"Contributo Ass.vo Integrativo"_s);
    m_CAIedit = importo(u"JvVECAI"_s, true);
    m_CAS = importo(u"JvVECAS"_s, false);
    m_CAASL = importo(u"JvVECAASL"_s, false);
    m_CASt = importo(u"JvVECASt"_s, false);
    m_cbVisto = casella(u"CBVisto"_s, u"Visto Confor. X CAF"_s);
    m_vistiEdit = importo(u"JvVEVisti"_s, true);
    m_cbAssev = casella(u"CBAssev"_s, u"Asseverazione Studi di Settore"_s);
    m_assevEdit = importo(u"JvVEAssev"_s, true);
    m_edAltro = new QLineEdit(this);
    m_edAltro->setObjectName(u"EdAltro"_s);
    LimitaDigitazione(m_edAltro, 40);
    m_altro = importo(u"JvVEAltro"_s, true);
    m_lBollo = etichetta(u"LBollo"_s, u" Bollo"_s);
    m_lBollo2 = etichetta(u"LBollo2"_s, u"( per importi superiori a €. 77,47 ) "_s);
    m_bollo = importo(u"JvVEBollo"_s, true);
    m_totale = importo(u"JvVETOTALE"_s, true);
    QFont grassetto = m_totale->font();
    grassetto.setBold(true);
    m_totale->setFont(grassetto);
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(u"notericev"_s);
    // Tab leaves the notes instead of typing a tab character, so the keyboard can go on to the
    // receipt number.
    m_note->setTabChangesFocus(true);
    // The height follows the font and the same line limit that NoteChange() enforces, so both move
    // together when RigheNoteMassime changes.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * RigheNoteMassime + 14);
    m_numero = new QLineEdit(this);
    m_numero->setObjectName(u"EDNumRicev"_s);
    LimitaDigitazione(m_numero, 6);
    m_numero->setMaximumWidth(90);
    m_numero->installEventFilter(this);
    m_data = new CampoData(this);
    m_data->setObjectName(u"EdDataRicev"_s);
    m_data->installEventFilter(this);
    m_btnStampa = new QPushButton(u"Stampa Ricevuta"_s, this);
    m_btnStampa->setObjectName(u"BtnStampaRic"_s);
    // In a QDialog an auto-default button is pressed by Enter in another field; here that would
    // store and print the receipt.
    m_btnStampa->setAutoDefault(false);
    // These are the four amounts the clerk can type. The other amount fields are read-only and
    // written by code alone.
    for (CampoImporto* c : {m_CAS, m_CAASL, m_CASt, m_altro})
        c->segnalaErrori(m_dialoghi);

    // The attestation of sector studies is retired: its line stays, hidden.
    m_cbAssev->setVisible(false);
    m_assevEdit->setVisible(false);

    auto* gruppo = new QGroupBox(u"Contributi Associativi:"_s, this);
    auto* g = new QGridLayout(gruppo);
    int r = 0;
    // Adds one line and moves the shared row counter on. The optional third widget goes in the
    // middle column, the second one at the right: riga(m_lBollo, m_bollo, m_lBollo2) shows label,
    // hint, amount.
    const auto riga = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        g->addWidget(a, r, 0);
        if (c)
            g->addWidget(c, r, 1);
        g->addWidget(b, r, 2, Qt::AlignRight);
        ++r;
    };
    riga(m_cbQA, m_QAedit);
    riga(m_cbCAI, m_CAIedit);
    riga(etichetta(u"LCAS"_s, u" Contributo Ass.vo Supplettivo"_s), m_CAS);
    riga(etichetta(u"LCAASL"_s, u" Contributo Ass.vo assistenza sindacale e lavoro"_s), m_CAASL);
    riga(etichetta(u"LCASt"_s, u" Contributo Ass.vo Straordinario"_s), m_CASt);
    auto* partite = etichetta(u"LPartiteGiro"_s, u"Partite di Giro:"_s);
    QFont fp = partite->font();
    fp.setBold(true);
    partite->setFont(fp);
    // This heading spans the three columns and bypasses riga(), so it must advance the row itself
    // or the visa line would land on top of it.
    g->addWidget(partite, r++, 0, 1, 3);
    riga(m_cbVisto, m_vistiEdit);
    riga(m_cbAssev, m_assevEdit);
    riga(etichetta(u"LAltro"_s, u" Altro"_s), m_altro, m_edAltro);
    riga(m_lBollo, m_bollo, m_lBollo2);
    auto* lTot = etichetta(u"LTotale"_s, u"Totale"_s);
    lTot->setFont(fp);
    riga(lTot, m_totale);
    g->setColumnStretch(1, 1);

    auto* lNote = etichetta(u"LNote"_s, u"Note"_s);
    auto* lNote2 = etichetta(u"LNote2"_s, u"( saranno riportate nella stampa ma non salvate)"_s);
    auto* rigaNote = new QHBoxLayout;
    rigaNote->addWidget(lNote);
    rigaNote->addWidget(lNote2);
    rigaNote->addStretch();

    auto* fondo = new QHBoxLayout;
    auto* lNum = etichetta(u"LNumRicev"_s, u"Numero Ricevuta"_s);
    lNum->setBuddy(m_numero);
    auto* lData = etichetta(u"LDataRicev"_s, u"Data Ric."_s);
    lData->setBuddy(m_data);
    fondo->addWidget(lNum);
    fondo->addWidget(m_numero);
    fondo->addSpacing(16);
    fondo->addWidget(lData);
    fondo->addWidget(m_data);
    fondo->addStretch();
    fondo->addWidget(m_btnStampa);

    auto* menu = new QMenuBar(this);
    QAction* help = menu->addAction(u"&Help"_s);
    help->setObjectName(u"Help1"_s);
    connect(help, &QAction::triggered, this,
            [this] { MostraHelp(u"Ricev"_s, m_dm.cartella(), m_dati, m_dialoghi, this); });

    auto* l = new QVBoxLayout(this);
    l->setMenuBar(menu);
    l->addWidget(gruppo);
    l->addLayout(rigaNote);
    l->addWidget(m_note);
    l->addLayout(fondo);

    // Each call starts from the widget where the one before ended, so a field added to the chain
    // has to be linked to both of its neighbours.
    setTabOrder(m_cbQA, m_cbCAI);
    setTabOrder(m_cbCAI, m_CAS);
    setTabOrder(m_CAS, m_CAASL);
    setTabOrder(m_CAASL, m_CASt);
    setTabOrder(m_CASt, m_cbVisto);
    setTabOrder(m_cbVisto, m_edAltro);
    setTabOrder(m_edAltro, m_altro);
    setTabOrder(m_altro, m_note);
    setTabOrder(m_note, m_numero);
    setTabOrder(m_numero, m_data);
    setTabOrder(m_data, m_btnStampa);

    // toggled also fires when code changes a tick, not just on a click. CaricaRicevuta() and the
    // Imposta methods rely on it to fetch the amounts; code that must not run a handler blocks the
    // signals, as spunta() does.
    connect(m_cbQA, &QCheckBox::toggled, this, [this] { CBQAClick(); });
    connect(m_cbCAI, &QCheckBox::toggled, this, [this] { CBCAIClick(); });
    connect(m_cbVisto, &QCheckBox::toggled, this, [this] { CBVistoClick(); });
    connect(m_cbAssev, &QCheckBox::toggled, this, [this] { CBAssevClick(); });
    connect(m_edAltro, &QLineEdit::textChanged, this, [this] { EdAltroChange(); });
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] { NoteChange(); });
    connect(m_btnStampa, &QPushButton::clicked, this, [this] { BtnStampaRicClick(); });
    // While number and date are typed the button follows them, so that a click on it after
    // typing does not meet a button still disabled.
    const auto segui = [this] {
        // Judges by the total of the last recalculation and computes nothing; RicalcolaTotali()
        // decides on the button again when the field is left with a valid entry.
        m_btnStampa->setEnabled(!TotaleRicevuta.zero() && NumeroRicevutaValido(m_numero->text()) &&
                                m_data->data().isValid());
    };
    // textEdited reports only the user's typing. Number and date written by code do not pass here,
    // so the openers call RicalcolaTotali() after setting them.
    connect(m_numero, &QLineEdit::textEdited, this, segui);
    connect(m_data, &QLineEdit::textEdited, this, segui);
}

void TFRicevute::showEvent(QShowEvent* e)
{
    // The text is set at each opening because m_dati is a reference and its year may have changed
    // since the dialog was built.
    m_cbQA->setText(u"Quota Associativa "_s + m_dati.AnnoSoc);
    // The row of an existing receipt is found again by its number: the number is not
    // changed once the receipt exists.
    ImpostaSolaLettura(m_numero, !NuovaRic);
    RicalcolaTotali();
    // Taken after the recalculation, which can untick the membership fee when the schedule has no
    // readable amount. Taken earlier, that change would look like the clerk's and closing would
    // ask to save.
    m_iniziale = statoModificabile();
    QDialog::showEvent(e);
}

bool TFRicevute::eventFilter(QObject* o, QEvent* e)
{
    // Enter in an amount field acts as Tab and Shift+Enter as Shift+Tab. Returning true keeps the
    // key from the field and from the dialog's default handling.
    if (e->type() == QEvent::KeyPress && qobject_cast<CampoImporto*>(o)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextPrevChild(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Switching to another window or opening a popup such as a context menu is not leaving the
        // field, so a half-typed number or date brings no message. The visibility test does the
        // same for focus lost while the dialog closes.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason &&
            isVisible()) {
            if (o == m_CAS || o == m_CAASL || o == m_CASt || o == m_altro)
                RicalcolaTotali();
            else if (o == m_numero)
                esciNumero();
            else if (o == m_data)
                esciData();
        }
    }
    // A FocusOut is only watched above: it goes on from here so that the field can still handle it
    // itself.
    return QDialog::eventFilter(o, e);
}

// Turns a schedule entry into an amount. An unreadable one is shown to the user with its text and
// gives nothing, which lets the callers tell it from a true zero.
std::optional<Importo> TFRicevute::importoSchedario(const Quota& quota)
{
    if (quota.importo())
        return quota.importo();
    m_dialoghi.errore(MsgImportoNonValido(quota.testo()));
    return std::nullopt;
}

// Two failures end differently: a type without a fee gives a message and zero, so the box stays
// ticked, while an unreadable fee gives nothing and the callers untick it.
std::optional<Importo> TFRicevute::quotaAssociativa()
{
    const auto quota = QuotaAssociativa(m_dati, TipoSocio);
    if (!quota) {
        m_dialoghi.messaggio(MsgQuotaAssociativaMancante);
        return Importo();
    }
    return importoSchedario(*quota);
}

// The blocker lasts until the end of the method. Without it, unticking from inside a click handler
// would start the same handler again.
void TFRicevute::spunta(QCheckBox* casella, bool spuntata)
{
    const QSignalBlocker b(casella);
    casella->setChecked(spuntata);
}

// The amount is zeroed first, so that unticking and a failed reading both end at zero without a
// branch of their own.
void TFRicevute::CBQAClick()
{
    m_QA = Importo();
    if (m_cbQA->isChecked()) {
        // A fee missing from the schedule is not a fee of 0: the line is not charged.
        if (const auto v = quotaAssociativa())
            m_QA = *v;
        else
            spunta(m_cbQA, false);
    }
    m_QAedit->setImporto(m_QA);
    RicalcolaTotali();
}

// Unlike the membership fee, this amount is read only here: RicalcolaTotali() uses m_CAI as it was
// when the box was last toggled.
void TFRicevute::CBCAIClick()
{
    m_CAI = Importo();
    if (m_cbCAI->isChecked()) {
        if (const auto v = importoSchedario(m_dati.QuotaInt))
            m_CAI = *v;
        else
            spunta(m_cbCAI, false);
    }
    m_CAIedit->setImporto(m_CAI);
    RicalcolaTotali();
}

// Ticking checks the year, then the supplement, then asks for the visa amount; unticking takes
// back what the visa had added. Both ways can change m_CAS, a field the clerk also types into.
void TFRicevute::CBVistoClick()
{
    if (m_cbVisto->isChecked()) {
        if (!VistoAmmesso(m_dati.AnnoSoc, AnnoCorrente(m_dati.AnnoCorr, QDate::currentDate()))) {
            m_dialoghi.messaggio(MsgVistoAnno);
            {
                // With the signals blocked the unticking does not come back through the branch for
                // a removed visa; the amounts are therefore zeroed by hand below.
                const QSignalBlocker b(m_cbVisto);
                m_cbVisto->setChecked(false);
            }
            m_Visti = Importo();
            m_vistiEdit->setImporto(m_Visti);
            m_CAS->setImporto(Importo());
            RicalcolaTotali();
            return;
        }
        // Without its supplementary amount the visa cannot be charged.
        const auto supp = importoSchedario(m_dati.QuotaVisto_Supp);
        // The supplement has been read first, so the visa dialog does not open when the schedule
        // cannot supply it.
        m_Visti = supp ? ImportoVisto() : Importo();
        if (!supp)
            spunta(m_cbVisto, false);
        m_vistiEdit->setImporto(m_Visti);
        // SupplettivoDopoVisto works from the amount now in the field. When it gives no value, the
        // field keeps what it holds.
        if (supp)
            if (const auto cas = SupplettivoDopoVisto(m_CAS->importo(), *supp, true, m_Visti))
                m_CAS->setImporto(*cas);
    } else if (m_Visti > Importo()) {
        // The removed amount is kept because m_Visti is zeroed before SupplettivoDopoVisto needs
        // it. With no visa amount to remove, this branch is not entered and the supplement stays
        // as typed.
        const Importo tolto = m_Visti;
        m_Visti = Importo();
        m_vistiEdit->setImporto(m_Visti);
        if (const auto supp = importoSchedario(m_dati.QuotaVisto_Supp))
            if (const auto cas = SupplettivoDopoVisto(m_CAS->importo(), *supp, false, tolto))
                m_CAS->setImporto(*cas);
    }
    RicalcolaTotali();
}

// The box is hidden, so it toggles only from code. Ticking it would bring the message of
// ImportoAsseverazione() and an amount of zero, which is why CaricaRicevuta() sets it with the
// signals blocked.
void TFRicevute::CBAssevClick()
{
    m_Assev = m_cbAssev->isChecked() ? ImportoAsseverazione() : Importo();
    m_assevEdit->setImporto(m_Assev);
    RicalcolaTotali();
}

// Asks for the visa amount in a modal dialog that starts from the last choice, and keeps the new
// choice for the next time. Text that is not an amount gives an error, an unticked box and zero.
Importo TFRicevute::ImportoVisto()
{
    TFVCAssWrk dialogo(m_dati, m_dialoghi, this);
    dialogo.prepara(VCUnicoScelto);
    m_dialoghi.mostraModale(dialogo);
    // The result is a reference into the dialog, a local object, so whatever is needed must be
    // copied out before this method returns.
    const TFVCAssWrk::Esito& esito = dialogo.esito();
    VCUnicoScelto = esito.VCUnicoScelto;
    if (esito.rifiutato) {
        // Blocked because CBVistoClick() is still running and waiting for the amount returned
        // here.
        const QSignalBlocker b(m_cbVisto);
        m_cbVisto->setChecked(false);
    }
    if (const auto v = Importo::daTesto(esito.ImportoVistoScelto))
        return *v;
    m_dialoghi.errore(MsgImportoNonValido(esito.ImportoVistoScelto));
    spunta(m_cbVisto, false);
    return {};
}

Importo TFRicevute::ImportoAsseverazione()
{
    m_dialoghi.messaggio(MsgAsseverazione);
    return {};
}

// The other item's amount can be typed only while its description has text. Emptying the
// description clears the amount too and recomputes at once, since an amount written by code does
// not pass through the focus handling.
void TFRicevute::EdAltroChange()
{
    const bool vuoto = m_edAltro->text().isEmpty();
    ImpostaSolaLettura(m_altro, vuoto);
    if (vuoto) {
        m_altro->setImporto(Importo());
        RicalcolaTotali();
    }
}

void TFRicevute::NoteChange()
{
    QTextDocument* doc = m_note->document();
    // A paste can bring several lines too many; each turn removes one until the limit is met.
    while (doc->blockCount() > RigheNoteMassime) {
        m_dialoghi.messaggio(MsgOttoRighe);
        // Blocks are numbered from 0, so this number is the first block beyond the limit.
        const QTextBlock nona = doc->findBlockByNumber(RigheNoteMassime);
        QTextCursor c(doc);
        // The selection starts at the separator before the extra line and stops short of its own.
        // If the line starts at position 40 and holds "abc", its length is 4 with the separator,
        // and 39 to 43 is removed: the line break and three letters.
        c.setPosition(nona.position() - 1);
        c.setPosition(nona.position() + nona.length() - 1, QTextCursor::KeepAnchor);
        // Without the blocker the removal would call this method again from within itself.
        const QSignalBlocker b(m_note);
        c.removeSelectedText();
    }
}

// An empty number passes without a message, so the clerk can move on and fill it in later; one
// that is not valid is cleared.
void TFRicevute::esciNumero()
{
    const QString t = m_numero->text().trimmed();
    if (!t.isEmpty() && !NumeroRicevutaValido(t)) {
        m_dialoghi.messaggio(MsgNumeroNonNumerico);
        m_numero->clear();
        return;
    }
    RicalcolaTotali();
}

void TFRicevute::esciData()
{
    if (DataValida(m_data->testo())) {
        RicalcolaTotali();
        return;
    }
    m_dialoghi.messaggio(MsgDataErrata);
    // The focus change is still under way during FocusOut, so the return to the date waits for the
    // event loop. Using the field as context drops the call if the field is destroyed first.
    QTimer::singleShot(0, m_data, [d = m_data] { d->setFocus(); });
}

// Both the totals and the save read the receipt through this record, so a new line of the receipt
// must be added here to count in either. It changes nothing in the editor.
VociRicevuta TFRicevute::voci() const
{
    VociRicevuta v;
    v.qa = m_cbQA->isChecked();
    v.quotaAss = m_QA;
    v.cai = m_cbCAI->isChecked();
    v.quotaInt = m_CAI;
    v.quotaSupp = m_CAS->importo();
    v.quotaASL = m_CAASL->importo();
    v.quotaStraord = m_CASt->importo();
    v.visto = m_cbVisto->isChecked();
    v.quotaVisto = m_Visti;
    v.assev = m_cbAssev->isChecked();
    v.quotaAssev = m_Assev;
    v.quotaAltro = m_altro->importo();
    v.altro = m_edAltro->text();
    v.vcUnico = VCUnicoScelto;
    v.assevVolume = AssevVolumeScelto;
    return v;
}

// Refreshes the fee, computes all totals anew and then shows them, ending with the state of the
// print button. Handlers and openers call it after they have changed a value.
void TFRicevute::RicalcolaTotali()
{
    // The fee is read again here because it depends on TipoSocio. When the box is already ticked
    // from the member before, ticking it sends no signal and CBQAClick() does not run; this step
    // then brings the new member's fee.
    if (m_cbQA->isChecked()) {
        const auto q = quotaAssociativa();
        if (!q)
            spunta(m_cbQA, false);
        m_QA = q.value_or(Importo());
    }
    m_QAedit->setImporto(m_QA);
    const VociRicevuta v = voci();

    // The leading :: picks the free function of the same name, which receives all its input as
    // arguments; without it the name would mean this method.
    const TotaliRicevuta t =
        ::RicalcolaTotali(v, m_dati.AnnoSoc, m_numero->text(), m_data->testo(), NuovaRic);
    TotContributi = t.TotContributi;
    TotPartiteGiro = t.TotPartiteGiro;
    ImportoBollo = t.ImportoBollo;
    TotaleRicevuta = t.TotaleRicevuta;

    const bool bollo = ImportoBollo > Importo();
    m_lBollo->setVisible(bollo);
    m_lBollo2->setVisible(bollo);
    m_bollo->setVisible(bollo);
    m_bollo->setImporto(ImportoBollo);
    m_totale->setImporto(TotaleRicevuta);
    // An unreadable amount is not 0: nothing can be printed until it is mended.
    m_btnStampa->setEnabled(t.stampaAbilitata && importiLeggibili());
}

// Only these four can hold text that is not an amount, because the read-only fields are filled
// through setImporto().
bool TFRicevute::importiLeggibili() const
{
    for (const CampoImporto* c : {m_CAS, m_CAASL, m_CASt, m_altro})
        if (!c->valido())
            return false;
    return true;
}

void TFRicevute::AzzeraRicevuta()
{
    {
        // Unticking with signals on would run the handlers halfway through the reset and recompute
        // from a mix of old and new values. The amounts they would have cleared are zeroed below
        // instead.
        const QSignalBlocker b1(m_cbQA), b2(m_cbCAI), b3(m_cbVisto), b4(m_cbAssev), b5(m_edAltro),
            b6(m_note);
        m_cbQA->setChecked(false);
        m_cbCAI->setChecked(false);
        m_cbVisto->setChecked(false);
        m_cbAssev->setChecked(false);
        m_edAltro->clear();
        m_note->clear();
    }
    m_QA = m_CAI = m_Visti = m_Assev = Importo();
    for (CampoImporto* c : {m_QAedit, m_CAIedit, m_CAS, m_CAASL, m_CASt, m_vistiEdit, m_assevEdit,
                            m_altro, m_bollo, m_totale})
        c->setImporto(Importo());
    // EdAltroChange() did not run when the description was cleared, so the amount is locked again
    // here. The totals are not recomputed: the callers do that once the rest is set.
    ImpostaSolaLettura(m_altro);
    m_numero->clear();
    m_data->setData(QDate::currentDate());
    // The version belongs to the receipt that was loaded and must not go with another one to the
    // database.
    m_versione = {};
}

// Needs TipoSocio already set and the editor just cleared by AzzeraRicevuta(): the fee depends on
// the type, and a box that is already ticked would send no signal to fetch its amount.
bool TFRicevute::CaricaRicevuta(const RecRicevuta& riga)
{
    if (riga.Anno != m_dati.AnnoSoc)
        return false;
    setWindowTitle(u"Ricevuta per "_s + RagSocSocio);
    // For these two boxes the stored amount only decides the tick. The handlers run and take the
    // amount from the schedule.
    m_cbQA->setChecked(!riga.quotaass.zero());
    m_cbCAI->setChecked(!riga.quotaint.zero());
    m_CAS->setImporto(riga.quotasupp);
    m_CAASL->setImporto(riga.quotaASL);
    m_CASt->setImporto(riga.quotastraord);
    {
        // The visa keeps its stored amount. With signals on, the tick would open the visa dialog
        // during loading and could alter the supplement set above.
        const QSignalBlocker b(m_cbVisto);
        m_cbVisto->setChecked(!riga.quotavisto.zero());
        if (!riga.quotavisto.zero())
            VCUnicoScelto = riga.VCUnico;
        m_Visti = riga.quotavisto;
        m_vistiEdit->setImporto(m_Visti);
    }
    {
        const QSignalBlocker b(m_cbAssev);
        m_cbAssev->setChecked(!riga.quotaassev.zero());
        m_Assev = Importo();
        if (!riga.quotaassev.zero()) {
            AssevVolumeScelto = riga.AssevVolume;
            // The amount is looked up in the schedule by the stored volume; when it cannot be
            // read, the user is told and it counts as zero.
            ImportoAssevScelto = QuotaAsseverazione(m_dati, riga.AssevVolume);
            m_Assev = importoSchedario(ImportoAssevScelto).value_or(Importo());
        }
        m_assevEdit->setImporto(m_Assev);
    }
    m_altro->setImporto(riga.quotaaltro);
    ScriviCampo(m_edAltro, riga.Altro);
    // Called directly because writing an empty description into an empty field changes nothing and
    // sends no signal. It comes after the amount, which it unlocks or clears.
    EdAltroChange();
    ScriviCampo(m_numero, riga.NumRicev);
    m_data->setData(riga.Dataricev);
    m_versione = riga.versione;
    RicalcolaTotali();
    return true;
}

// The row is fetched before anything is cleared: the search needs the number still in the field,
// and if it throws or finds nothing the editor is untouched.
bool TFRicevute::ricarica()
{
    const auto riga =
        ArchivioRicevute::cerca(m_dm.soci(), CodSocio, Numero(), m_dati.AnnoSoc, m_dati.CodSez);
    if (!riga)
        return false;
    // The notes are not stored: they stay as typed.
    const QString note = m_note->toPlainText();
    AzzeraRicevuta();
    CaricaRicevuta(*riga);
    {
        const QSignalBlocker b(m_note);
        m_note->setPlainText(note);
    }
    // The reloaded receipt becomes the new starting point, so closing it unchanged asks nothing.
    m_iniziale = statoModificabile();
    return true;
}

// Checks the editor, stores the receipt and reports the outcome. True means it was stored and the
// dialog closed; false can mean that the dialog is still open for correction or that it closed as
// rejected.
bool TFRicevute::SalvaRicevuta()
{
    for (CampoImporto* c : {m_CAS, m_CAASL, m_CASt, m_altro})
        if (!c->verifica())
            return false;
    const QString numero = m_numero->text().trimmed();
    const VociRicevuta v = voci();
    // A value here is a refusal with its field and text. Focus goes to the number or the date at
    // fault; a refusal about the amounts names no single field and gets only the message.
    if (const auto rifiuto =
            ControllaRicevuta(v, numero, m_data->testo(), m_dati.AnnoSoc, NuovaRic)) {
        switch (rifiuto->campo) {
        case RifiutoRicevuta::Campo::Numero:
            m_dialoghi.messaggio(rifiuto->testo);
            m_numero->setFocus();
            break;
        case RifiutoRicevuta::Campo::Data:
            m_dialoghi.messaggio(rifiuto->testo);
            m_data->setFocus();
            break;
        case RifiutoRicevuta::Campo::Importi:
            m_dialoghi.errore(rifiuto->testo);
            break;
        }
        return false;
    }
    RecRicevuta r;
    r.idsocio = CodSocio;
    r.NumRicev = numero;
    r.Anno = m_dati.AnnoSoc;
    r.IDSezione = m_dati.CodSez;
    ScriviVoci(r, v, m_data->data());
    // An update carries the version read at loading, by which a change made meanwhile by another
    // workstation is recognised.
    if (!NuovaRic)
        r.versione = m_versione;
    // The counter is on disk before the row is committed: a crash later (the preview open,
    // a kill) cannot leave it behind a saved number.
    QString erroreContatore;
    const auto contatore = [&] {
        return ContatoreRicevute::scrivi(m_impostazioni, numero.toInt(), &erroreContatore);
    };
    // If 57 was proposed and is still there, the save may give another number. If the clerk typed
    // 60 over it, 60 is stored as typed or refused.
    const bool numerata = NuovaRic && m_numeriDalDatabase && numero == m_numeroProposto;
    ArchivioRicevute::EsitoSalvataggio esito;
    try {
        if (numerata)
            esito = ArchivioRicevute::salvaNumerata(m_dm.soci(), r);
        else
            esito = ArchivioRicevute::salva(
                m_dm.soci(), r, NuovaRic,
                NuovaRic && !m_numeriDalDatabase ? std::function<bool()>(contatore) : nullptr);
    } catch (const ErroreDb& e) {
        // Nothing was stored: the editor stays open with what was typed.
        m_dialoghi.errore(e.testo());
        return false;
    }
    // A branch that returns leaves the dialog open; one that breaks reaches done() and closes it.
    // A used number and a vanished receipt therefore close the editor after their message.
    switch (esito) {
    case ArchivioRicevute::EsitoSalvataggio::Salvata:
        Salvata = true;
        // The save writes the number it really used into the record: with 57 proposed and 58
        // stored, the field changes to 58 before printing.
        if (r.NumRicev != numero) {
            // The print and the list show the number the receipt was saved with.
            ScriviCampo(m_numero, r.NumRicev);
            m_dialoghi.messaggio(MsgAltroNumero(numero, r.NumRicev));
        }
        break;
    case ArchivioRicevute::EsitoSalvataggio::NumeroUsato:
        m_dialoghi.messaggio(MsgNumeroUsato);
        break;
    case ArchivioRicevute::EsitoSalvataggio::Sparita:
        m_dialoghi.errore(MsgRicevutaSparita);
        break;
    case ArchivioRicevute::EsitoSalvataggio::Modificata:
        // The editor stays open on the receipt as it is now stored.
        m_dialoghi.avviso(Sql::MessaggioModificato);
        // A successful reload keeps the editor open. If the receipt is gone or cannot be read,
        // there is nothing left to edit and the dialog closes.
        try {
            if (ricarica())
                return false;
        } catch (const ErroreDb& e) {
            m_dialoghi.errore(e.testo());
            break;
        }
        m_dialoghi.errore(MsgRicevutaSparita);
        break;
    case ArchivioRicevute::EsitoSalvataggio::NumeriEsauriti:
        // Nothing was stored; the clerk types a number.
        m_dialoghi.messaggio(u"La ricevuta non è stata salvata.\n"_s + MsgNumeriEsauriti);
        // With the proposal empty, the next save cannot match it and stores the typed number as it
        // stands. m_numeriDalDatabase stays true, so the workstation counter is still not written.
        ScriviCampo(m_numero, QString());
        m_numeroProposto.clear();
        return false;
    case ArchivioRicevute::EsitoSalvataggio::Annullata:
        // Nothing was stored; the editor stays open.
        m_dialoghi.errore(erroreContatore + u"\nLa ricevuta non è stata salvata."_s);
        return false;
    }
    const bool salvata = esito == ArchivioRicevute::EsitoSalvataggio::Salvata;
    // done() closes without passing through reject(), so no question about unsaved changes follows
    // a save.
    done(salvata ? QDialog::Accepted : QDialog::Rejected);
    return salvata;
}

// Gives ticks, texts and notes in a fixed order, so two snapshots can be compared as lists. Fields
// are compared as text, so an amount that cannot be read still counts as a change.
QStringList TFRicevute::statoModificabile() const
{
    QStringList v;
    for (const QCheckBox* c : {m_cbQA, m_cbCAI, m_cbVisto, m_cbAssev})
        v.append(c->isChecked() ? u"1"_s : u"0"_s);
    const QList<const QLineEdit*> campi{m_CAS,   m_CAASL,  m_CASt, m_edAltro,
                                        m_altro, m_numero, m_data};
    for (const QLineEdit* e : campi)
        v.append(e->text());
    v.append(m_note->toPlainText());
    return v;
}

void TFRicevute::reject()
{
    // A dialog that is not visible closes without a question, since nobody can have typed in it.
    switch (ChiusuraEditor(m_dialoghi, isVisible() && statoModificabile() != m_iniziale)) {
    case Chiusura::Chiudi:
        QDialog::reject();
        break;
    // The save closes the dialog by itself when it succeeds; when it is refused for correction the
    // editor remains open.
    case Chiusura::Salva:
        // "Stampa Ricevuta" is the editor's one way to store a receipt.
        BtnStampaRicClick();
        break;
    case Chiusura::Resta:
        break;
    }
}

void TFRicevute::BtnStampaRicClick()
{
    if (SalvaRicevuta())
        StampaRicevuta();
}

// Number, origin and proposal are set together because the save chooses its path from all three.
// An empty number with dalDatabase true means that the clerk must type one but the counter is
// still not used.
void TFRicevute::ImpostaNumero(const QString& numero, bool dalDatabase)
{
    m_numero->setText(numero);
    m_numeriDalDatabase = dalDatabase;
    m_numeroProposto = dalDatabase ? numero : QString();
}

QString TFRicevute::Numero() const
{
    return m_numero->text().trimmed();
}

void TFRicevute::ImpostaData(const QString& cifre)
{
    m_data->setTesto(cifre);
}

// Works through the box's signal: if the state does not change, CBQAClick() does not run, and the
// fee is refreshed by the RicalcolaTotali() that follows.
void TFRicevute::ImpostaQuotaAss(bool spuntata)
{
    m_cbQA->setChecked(spuntata);
}

void TFRicevute::ImpostaContributoInt(bool spuntato)
{
    m_cbCAI->setChecked(spuntato);
}

// Boxes come first: unticking the visa runs its handler, which may write a supplement into m_CAS,
// and the loop then clears it. Number, date and notes are not touched.
void TFRicevute::AzzeraVociNuova()
{
    m_cbVisto->setChecked(false);
    m_cbAssev->setChecked(false);
    for (CampoImporto* c : {m_CAS, m_CAASL, m_CASt, m_altro})
        c->setImporto(Importo());
    // Clearing a description that has text runs EdAltroChange(), which also locks its amount
    // again.
    m_edAltro->clear();
    m_Assev = Importo();
    m_assevEdit->setImporto(m_Assev);
    VCUnicoScelto = false;
    AssevVolumeScelto = -1;
}

QString TFRicevute::Note() const
{
    return m_note->toPlainText();
}
