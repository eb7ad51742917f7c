// Construction and layout of the member record window.
#include "UAnagrafica.h"

#include "ui/CampoData.h"
#include "ui/LimiteCampo.h"
#include "ui/Finestra.h"
#include "ui/SolaLettura.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every single-line field of both pages and of the window's top comes from here. A `lunghezza` of
// 0 sets no typing limit: it is passed for the read-only fields and for MaskEdATECO, whose input
// mask fixes the length.
QLineEdit* campo(QWidget* padre, const QString& nome, int lunghezza)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    if (lunghezza > 0)
        LimitaDigitazione(e, lunghezza);
    return e;
}

// Upper-case as the user types, keeping the cursor.
void maiuscolo(QLineEdit* e)
{
    // textEdited fires for the user's edits but not for setText, so the setText below cannot
    // re-enter this lambda. For the same reason, text put in by the program is not converted. With
    // `e` as context, the connection ends with the field.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m == t)
            return;
        // setText moves the cursor to the end, so the position is read first. Typing "a" in the
        // middle of "RSMRA" gives "RSaMRA" with the cursor at 3; it becomes "RSAMRA" and the
        // cursor goes back to 3 instead of 6.
        const int pos = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(pos);
        // setText also clears the modified flag, though the clerk has just edited the field, so
        // the flag is put back.
        e->setModified(true);
    });
}

CampoData* campoData(QWidget* padre, const QString& nome)
{
    auto* d = new CampoData(padre);
    d->setObjectName(nome);
    d->setToolTip(u"Digitare una data nel formato gg/mm/aaaa"_s);
    return d;
}

// The label is created without a parent and gets one when its layout is installed on a widget. The
// buddy must already exist, so the controls of a page are built before its grid.
QLabel* etichetta(const QString& testo, QWidget* compagno)
{
    auto* l = new QLabel(testo);
    l->setBuddy(compagno);
    return l;
}

QPlainTextEdit* note(QWidget* padre, const QString& nome)
{
    auto* m = new QPlainTextEdit(padre);
    m->setObjectName(nome);
    // Without this, Tab would insert a tab character in the notes and the tab order set in
    // creaControlli would stop here.
    m->setTabChangesFocus(true);
    m->setMinimumHeight(60);
    return m;
}

// Returns the width in pixels of `n` letters W in the font of `w`, plus 12. If a W is 11 pixels
// wide, 5 characters give 5 * 11 + 12 = 67. It is measured once, at construction, so a later font
// change does not resize the fields.
int larghezzaCaratteri(const QWidget* w, int n)
{
    return w->fontMetrics().horizontalAdvance(QString(n, u'W')) + 12;
}
} // namespace

// Creates the controls first, then lays them out in a grid of six columns. The returned page has
// no parent until creaControlli adds it to PageControl1. The control pointers have no default
// value in the class, so they must not be used before this has run.
QWidget* TFAnagrafica::creaPaginaPrivato()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabPrivato"_s);
    EdNomeP = campo(p, u"EdNomeP"_s, 50);
    EdNatoP = campo(p, u"EdNatoP"_s, 50);
    MaskEdNatoP = campoData(p, u"MaskEdNatoP"_s);
    EdCodFiscP = campo(p, u"EdCodFiscP"_s, 16);
    maiuscolo(EdCodFiscP);
    // Any member code: a section may number its members beyond 9999.
    EdIdDittaRifP = campo(p, u"EdIdDittaRifP"_s, 9);
    // The width is for six W's although nine characters are accepted: digits are usually narrower,
    // and longer text scrolls inside the field. Nine digits also fit an int, 999999999 being below
    // 2147483647.
    EdIdDittaRifP->setMaximumWidth(larghezzaCaratteri(p, 6));
    BtnCercaDitta = new QPushButton(u"Cerca..."_s, p);
    BtnCercaDitta->setObjectName(u"BtnCercaDitta"_s);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
    // line edit could then click one of them. The other buttons of the window are set the same
    // way.
    BtnCercaDitta->setAutoDefault(false);
    BtnCercaDitta->setToolTip(u"Ricerca della ditta o società di riferimento"_s);
    EdDittaRifP = campo(p, u"EdDittaRifP"_s, 0);
    ImpostaSolaLettura(EdDittaRifP);
    EdViaP = campo(p, u"EdViaP"_s, 50);
    EdNumP = campo(p, u"EdNumP"_s, 15);
    EdDomicP = campo(p, u"EdDomicP"_s, 45);
    EdCapP = campo(p, u"EdCapP"_s, 5);
    EdCapP->setMaximumWidth(larghezzaCaratteri(p, 5));
    EdProvP = campo(p, u"EdProvP"_s, 4);
    EdProvP->setMaximumWidth(larghezzaCaratteri(p, 4));
    maiuscolo(EdProvP);
    DataAdP = campoData(p, u"DataAdP"_s);
    MemNoteP = note(p, u"MemNoteP"_s);

    auto* g = new QGridLayout(p);
    g->addWidget(etichetta(u"Nome e Cognome"_s, EdNomeP), 0, 0);
    g->addWidget(EdNomeP, 0, 1, 1, 5);
    g->addWidget(etichetta(u"Nato/a a"_s, EdNatoP), 1, 0);
    g->addWidget(EdNatoP, 1, 1, 1, 3);
    g->addWidget(etichetta(u"il"_s, MaskEdNatoP), 1, 4, Qt::AlignRight);
    g->addWidget(MaskEdNatoP, 1, 5);
    g->addWidget(etichetta(u"Codice Fiscale"_s, EdCodFiscP), 2, 0);
    g->addWidget(EdCodFiscP, 2, 1, 1, 2);
    g->addWidget(etichetta(u"Soc/Ditta di Riferimento"_s, EdIdDittaRifP), 3, 0);
    // Code, button and firm name share one nested row across columns 1 to 5, so their widths do
    // not shape the grid's columns. The name, with stretch 1, takes the room left over.
    auto* rif = new QHBoxLayout;
    rif->addWidget(EdIdDittaRifP);
    rif->addWidget(BtnCercaDitta);
    rif->addWidget(EdDittaRifP, 1);
    g->addLayout(rif, 3, 1, 1, 5);
    g->addWidget(etichetta(u"Via"_s, EdViaP), 4, 0);
    g->addWidget(EdViaP, 4, 1, 1, 3);
    g->addWidget(etichetta(u"Numero"_s, EdNumP), 4, 4, Qt::AlignRight);
    g->addWidget(EdNumP, 4, 5);
    g->addWidget(etichetta(u"Comune"_s, EdDomicP), 5, 0);
    g->addWidget(EdDomicP, 5, 1);
    g->addWidget(etichetta(u"Cap"_s, EdCapP), 5, 2, Qt::AlignRight);
    g->addWidget(EdCapP, 5, 3);
    g->addWidget(etichetta(u"Provincia"_s, EdProvP), 5, 4, Qt::AlignRight);
    g->addWidget(EdProvP, 5, 5);
    g->addWidget(etichetta(u"Data Inserimento"_s, DataAdP), 6, 0);
    g->addWidget(DataAdP, 6, 1);
    g->addWidget(etichetta(u"Note"_s, MemNoteP), 7, 0, Qt::AlignTop);
    g->addWidget(MemNoteP, 7, 1, 1, 5);
    g->setColumnStretch(1, 3);
    // Extra height goes to the notes row, and the single-line rows stay compact.
    g->setRowStretch(7, 1);
    return p;
}

// Counterpart of creaPaginaPrivato for firms, with the same contract: the page is returned without
// a parent, and its controls exist only after this call. It also fills the activity list and
// builds the ATECO row and the privacy consent choice.
QWidget* TFAnagrafica::creaPaginaNonPrivato()
{
    auto* p = new QWidget;
    p->setObjectName(u"TabNonPrivato"_s);
    EdDittaNP = campo(p, u"EdDittaNP"_s, 80);
    EdCodFiscNP = campo(p, u"EdCodFiscNP"_s, 16);
    maiuscolo(EdCodFiscNP);
    EdPIvaNP = campo(p, u"EdPIvaNP"_s, 11);
    EdNomeNP = campo(p, u"EdNomeNP"_s, 50);
    EdNatoNP = campo(p, u"EdNatoNP"_s, 50);
    MaskEdNatoNP = campoData(p, u"MaskEdNatoNP"_s);
    cbAttivita = new QComboBox(p);
    cbAttivita->setObjectName(u"cbAttivita"_s);
    cbAttivita->addItems(ListaAttivita());
    MaskEdATECO = campo(p, u"MaskEdATECO"_s, 0);
    // The mask determines both the length and the characters accepted, so no separate limit is set
    // on this field.
    MaskEdATECO->setInputMask(MascheraAteco);
    MaskEdATECO->setMaximumWidth(larghezzaCaratteri(p, 7));
    BtnAteco = new QPushButton(u"Cerca..."_s, p);
    BtnAteco->setObjectName(u"BtnAteco"_s);
    BtnAteco->setAutoDefault(false);
    BtnAteco->setToolTip(u"Scelta del codice ATECO dalla classificazione"_s);
    BtnVecchiCodici = new QPushButton(u"Vecchi codici"_s, p);
    BtnVecchiCodici->setObjectName(u"BtnVecchiCodici"_s);
    BtnVecchiCodici->setAutoDefault(false);
    BtnVecchiCodici->setToolTip(u"Mostra i vecchi codici ISTAT e ATECO dell'Associato"_s);
    EDDescATECO = campo(p, u"EDDescATECO"_s, 0);
    ImpostaSolaLettura(EDDescATECO);
    EdViaNP = campo(p, u"EdViaNP"_s, 50);
    EdNumNp = campo(p, u"EdNumNp"_s, 15);
    EdDomicNP = campo(p, u"EdDomicNP"_s, 45);
    EdCapNP = campo(p, u"EdCapNP"_s, 5);
    EdCapNP->setMaximumWidth(larghezzaCaratteri(p, 5));
    EdProvNP = campo(p, u"EdProvNP"_s, 4);
    EdProvNP->setMaximumWidth(larghezzaCaratteri(p, 4));
    maiuscolo(EdProvNP);
    DataAdNP = campoData(p, u"DataAdNP"_s);
    RGConsensoPrivacy = new QGroupBox(u"Consenso Privacy"_s, p);
    RGConsensoPrivacy->setObjectName(u"RGConsensoPrivacy"_s);
    // The button group is not a visible widget: it keeps the choices exclusive and gives them ids,
    // while RGConsensoPrivacy draws the frame.
    m_gruppoConsenso = new QButtonGroup(this);
    auto* cons = new QHBoxLayout(RGConsensoPrivacy);
    // The position in this array becomes the button id: 0 gives consent, 1 denies it. Reordering
    // the texts would swap the meaning of the ids. Neither button is checked here, so checkedId()
    // is -1 until a choice is set.
    const QString voci[] = {u"Presto il Consenso"_s, u"Nego il Consenso"_s};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(voci[i], RGConsensoPrivacy);
        r->setObjectName(u"RGConsensoPrivacy"_s + QString::number(i));
        m_gruppoConsenso->addButton(r, i);
        cons->addWidget(r);
    }
    MemNoteNP = note(p, u"MemNoteNP"_s);

    auto* g = new QGridLayout(p);
    g->addWidget(etichetta(u"Ditta"_s, EdDittaNP), 0, 0);
    g->addWidget(EdDittaNP, 0, 1, 1, 5);
    g->addWidget(etichetta(u"Codice Fiscale Ditta"_s, EdCodFiscNP), 1, 0);
    g->addWidget(EdCodFiscNP, 1, 1);
    g->addWidget(etichetta(u"Partita IVA Ditta"_s, EdPIvaNP), 1, 2, 1, 3, Qt::AlignRight);
    g->addWidget(EdPIvaNP, 1, 5);
    g->addWidget(etichetta(u"Nominativo Rappresentante"_s, EdNomeNP), 2, 0);
    g->addWidget(EdNomeNP, 2, 1, 1, 5);
    g->addWidget(etichetta(u"Nato/a a"_s, EdNatoNP), 3, 0);
    g->addWidget(EdNatoNP, 3, 1, 1, 3);
    g->addWidget(etichetta(u"il"_s, MaskEdNatoNP), 3, 4, Qt::AlignRight);
    g->addWidget(MaskEdNatoNP, 3, 5);
    g->addWidget(etichetta(u"Attività"_s, cbAttivita), 4, 0);
    g->addWidget(cbAttivita, 4, 1);
    auto* ateco = new QHBoxLayout;
    ateco->addWidget(etichetta(u"Cod.ATECO:"_s, MaskEdATECO));
    ateco->addWidget(MaskEdATECO);
    ateco->addWidget(BtnAteco);
    ateco->addWidget(BtnVecchiCodici);
    ateco->addStretch(1);
    // The ATECO controls span columns 2 to 5, beside the activity list in column 1; their own
    // stretch keeps them packed to the left.
    g->addLayout(ateco, 4, 2, 1, 4);
    g->addWidget(EDDescATECO, 5, 1, 1, 5);
    g->addWidget(etichetta(u"Via"_s, EdViaNP), 6, 0);
    g->addWidget(EdViaNP, 6, 1, 1, 3);
    g->addWidget(etichetta(u"Num."_s, EdNumNp), 6, 4, Qt::AlignRight);
    g->addWidget(EdNumNp, 6, 5);
    g->addWidget(etichetta(u"Comune"_s, EdDomicNP), 7, 0);
    g->addWidget(EdDomicNP, 7, 1);
    g->addWidget(etichetta(u"Cap"_s, EdCapNP), 7, 2, Qt::AlignRight);
    g->addWidget(EdCapNP, 7, 3);
    g->addWidget(etichetta(u"Provincia"_s, EdProvNP), 7, 4, Qt::AlignRight);
    g->addWidget(EdProvNP, 7, 5);
    g->addWidget(etichetta(u"Data Adesione"_s, DataAdNP), 8, 0);
    g->addWidget(DataAdNP, 8, 1);
    g->addWidget(RGConsensoPrivacy, 8, 2, 1, 4);
    g->addWidget(etichetta(u"Note"_s, MemNoteNP), 9, 0, Qt::AlignTop);
    g->addWidget(MemNoteNP, 9, 1, 1, 5);
    g->setColumnStretch(1, 3);
    g->setRowStretch(9, 1);
    return p;
}

// Builds the whole window from top to bottom. The order matters: the pages must exist before they
// are added as tabs, and every control must be inside the window before the tab order is chained.
void TFAnagrafica::creaControlli()
{
    setObjectName(u"FAnagrafica"_s);
    setWindowTitle(u"Anagrafica Corvalesi"_s);

    auto* menu = new QMenuBar(this);
    QAction* aiuto = menu->addAction(u"&Help"_s);
    aiuto->setObjectName(u"Help1"_s);
    connect(aiuto, &QAction::triggered, this, &TFAnagrafica::help);

    cbTipoSocio = new QComboBox(this);
    cbTipoSocio->setObjectName(u"cbTipoSocio"_s);
    // No entries are added to the list here, so a minimum of 24 characters gives the box a usable
    // width while it is empty.
    cbTipoSocio->setMinimumContentsLength(24);
    EdCodSocio = campo(this, u"EdCodSocio"_s, 0);
    ImpostaSolaLettura(EdCodSocio);
    EdCodSocio->setToolTip(u"Codice univoco del socio, non modificabile"_s);
    EdCodSocio->setMaximumWidth(larghezzaCaratteri(this, 6));

    rgattivo = new QGroupBox(this);
    rgattivo->setObjectName(u"rgattivo"_s);
    // Id 0 is the active state and id 1 the ended one; the object names rgattivo0 and rgattivo1
    // follow the same numbers.
    m_gruppoStato = new QButtonGroup(this);
    m_attivo = new QRadioButton(u"Attivo"_s, rgattivo);
    m_attivo->setObjectName(u"rgattivo0"_s);
    m_cessato = new QRadioButton(u"Rapporto Cessato il"_s, rgattivo);
    m_cessato->setObjectName(u"rgattivo1"_s);
    m_gruppoStato->addButton(m_attivo, 0);
    m_gruppoStato->addButton(m_cessato, 1);
    MaskEdDataCess = campoData(this, u"MaskEdDataCess"_s);
    auto* stato = new QHBoxLayout(rgattivo);
    stato->addWidget(m_attivo);
    stato->addWidget(m_cessato);
    // The date was created as a child of the window, but adding it to this layout moves it under
    // rgattivo, so hiding or disabling the group box affects it too.
    stato->addWidget(MaskEdDataCess);
    stato->addStretch(1);

    auto* alto = new QGridLayout;
    alto->addWidget(etichetta(u"Tipologia Associato"_s, cbTipoSocio), 0, 0);
    alto->addWidget(cbTipoSocio, 1, 0);
    alto->addWidget(etichetta(u"Codice Associato"_s, EdCodSocio), 0, 1);
    alto->addWidget(EdCodSocio, 1, 1);
    alto->addWidget(rgattivo, 0, 2, 2, 1);
    alto->setColumnStretch(2, 1);

    // The pages sit in an area that keeps its room while no page is shown.
    auto* area = new QWidget(this);
    auto* laArea = new QVBoxLayout(area);
    laArea->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(area);
    laArea->addWidget(PageControl1);
    PageControl1->setObjectName(u"PageControl1"_s);
    // Both pages are built whatever the member's kind, so code handling one kind can still reach
    // the controls of the other. addTab then takes ownership, with Privato at index 0 and Non
    // Privato at index 1.
    m_tabPrivato = creaPaginaPrivato();
    m_tabNonPrivato = creaPaginaNonPrivato();
    PageControl1->addTab(m_tabPrivato, u"Privato"_s);
    PageControl1->addTab(m_tabNonPrivato, u"Non Privato"_s);
    // Only the page of the member's kind is ever shown; the tabs do not switch.
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QTabWidget itself changes page on Ctrl+Tab, which the two settings on the tab bar do not
    // prevent. The filter gives eventFilter the first look at the events sent to the tab widget.
    PageControl1->installEventFilter(this);

    auto bottone = [this](const QString& testo, const QString& nome) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    VCbtn = bottone(u"Asseverazioni"_s, u"VCbtn"_s);
    RicevBtn = bottone(u"Ricevute"_s, u"RicevBtn"_s);
    SalvaBtn = bottone(u"&Salva"_s, u"SalvaBtn"_s);
    // The mnemonic is on the "t" because "&Salva" already takes Alt+S; two buttons with the same
    // letter would make the shortcut ambiguous.
    Stampabtn = bottone(u"Salva e S&tampa"_s, u"Stampabtn"_s);
    EsciBtn = bottone(u"&Annulla ed esci"_s, u"EsciBtn"_s);
    auto* basso = new QHBoxLayout;
    basso->addWidget(VCbtn);
    basso->addWidget(RicevBtn);
    basso->addStretch(1);
    basso->addWidget(SalvaBtn);
    basso->addWidget(Stampabtn);
    basso->addWidget(EsciBtn);

    auto* tutto = new QVBoxLayout(this);
    tutto->setMenuBar(menu);
    tutto->addLayout(alto);
    // Only this area stretches vertically, so resizing the window enlarges the pages and leaves
    // the top and bottom rows at their natural height.
    tutto->addWidget(area, 1);
    tutto->addLayout(basso);

    // Tab follows the layout; read-only fields are out of it (ImpostaSolaLettura).
    QWidget* const consenso[] = {m_gruppoConsenso->button(0), m_gruppoConsenso->button(1)};
    // One chain covers both pages: controls on a page that is not shown are skipped when tabbing,
    // so the same list serves either kind. A new control must be added here at its place in the
    // layout.
    QWidget* const ordine[] = {
        cbTipoSocio, m_attivo,   m_cessato,       MaskEdDataCess, EdNomeP,      EdNatoP,
        MaskEdNatoP, EdCodFiscP, EdIdDittaRifP,   BtnCercaDitta,  EdViaP,       EdNumP,
        EdDomicP,    EdCapP,     EdProvP,         DataAdP,        MemNoteP,     EdDittaNP,
        EdCodFiscNP, EdPIvaNP,   EdNomeNP,        EdNatoNP,       MaskEdNatoNP, cbAttivita,
        MaskEdATECO, BtnAteco,   BtnVecchiCodici, EdViaNP,        EdNumNp,      EdDomicNP,
        EdCapNP,     EdProvNP,   DataAdNP,        consenso[0],    consenso[1],  MemNoteNP,
        VCbtn,       RicevBtn,   SalvaBtn,        Stampabtn,      EsciBtn};
    // Each call places one control after the previous one, so the loop starts at 1: 41 entries
    // make 40 links. setTabOrder needs both widgets in the same window, hence its place after the
    // layouts.
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);
    // The object name is passed on here, so it must already have been set, as the first statement
    // of this method does.
    Finestra::Ricorda(this, objectName(), QSize(760, 560));
}
