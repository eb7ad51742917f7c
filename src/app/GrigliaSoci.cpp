/*
 * Shows the section's members in a read-only grid, ordered and filtered by two groups of radio
 * buttons, and opens the program's other windows from its buttons and menus. The constructor only
 * builds the controls; avvia() must then succeed, since it loads DatiSys and opens the first list.
 * CambiaQuery composes a new query from the radio buttons, while AggiornaLista rereads the open
 * one and tries to keep the place. Moves made by code go through vaiARiga, and a change of row,
 * whoever makes it, reaches rigaCambiata, which brings the model, the navigator and the listeners
 * up to date.
 */
#include "GrigliaSoci.h"

#include "Avvio.h"
#include "ImportaParametri.h"
#include "InvioSede.h"
#include "UCopieSicurezza.h"
#include "UImportaSoci.h"
#include "UPacchettoSede.h"
#include "Uconfdatisez.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "members/UAnagrafica.h"
#include "members/ULibroSoci.h"
#include "members/USelListaAnag.h"
#include "receipts/RegoleRicevute.h"
#include "receipts/ServizioRicevute.h"
#include "receipts/UListaRicev.h"
#include "receipts/UParRiepVisti.h"
#include "receipts/USenzaQuota.h"
#include "statistics/UStatistiche.h"
#include "ui/About.h"
#include "ui/Finestra.h"
#include "visa/UManVisto.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The member grid. Typing in it does not search: Qt's own keyboard search would walk the
// whole list row by row, and the search box does that job.
class TabellaSoci : public QTableView
{
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}
};

// A choice group: a titled frame of radio buttons in one row, one of them checked.
QGroupBox* creaGruppo(QWidget* genitore, const QString& nome, const QString& titolo,
                      const QStringList& voci, QButtonGroup*& gruppo)
{
    auto* box = new QGroupBox(titolo, genitore);
    box->setObjectName(nome);
    gruppo = new QButtonGroup(box);
    gruppo->setExclusive(true);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci.at(i), box);
        r->setObjectName(nome + u'_' + QString::number(i));
        // The id is the position in `voci`, and ordine() and stato() cast it straight to their
        // enums: the labels must stay in the order of the enum values.
        gruppo->addButton(r, i);
        l->addWidget(r);
    }
    // Needs at least one entry in `voci`. The first choice is set before the caller connects to
    // the group, so it starts no query while the window is being built.
    gruppo->button(0)->setChecked(true);
    return box;
}

// The navigator's pictures: a bar and/or a triangle pointing left or right.
QIcon iconaNavigatore(bool destra, bool barra)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // With a bar the whole picture spans 3 to 13: pointing right, the triangle takes 3 to 10 and
    // the bar 11 to 13; pointing left, the bar takes 3 to 5 and the triangle 6 to 13. Without a
    // bar the triangle takes 4.5 to 11.5. Either way it is centred in the 16 pixels.
    const qreal x0 = barra ? (destra ? 3.0 : 6.0) : 4.5;
    const qreal x1 = x0 + 7.0;
    QPolygonF triangolo;
    if (destra)
        triangolo << QPointF(x0, 3) << QPointF(x1, 8) << QPointF(x0, 13);
    else
        triangolo << QPointF(x1, 3) << QPointF(x0, 8) << QPointF(x1, 13);
    p.drawPolygon(triangolo);
    if (barra)
        p.drawRect(destra ? QRectF(x1 + 1, 3, 2, 10) : QRectF(x0 - 3, 3, 2, 10));
    // Painting must end before the pixmap is handed to the icon; `p` would otherwise stay active
    // on it until the function returns.
    p.end();
    return QIcon(pm);
}

// Leading and trailing blanks and control characters do not count in a search.
QString testoRicerca(const QString& testo)
{
    // Works on character codes up to 0x20 instead of using trimmed(), which would also remove
    // other Unicode spaces such as the no-break space. Inner blanks stay: a tab followed by "BAR
    // NINO " gives "BAR NINO". A text of blanks only gives an empty string, as the two ends meet.
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    while (inizio < fine && testo.at(inizio).unicode() <= 0x20)
        ++inizio;
    while (fine > inizio && testo.at(fine - 1).unicode() <= 0x20)
        --fine;
    return testo.mid(inizio, fine - inizio);
}

} // namespace

TFSoci::TFSoci(TDMSoci& dm, Dialoghi& dialoghi, Impostazioni impostazioni, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_dialoghi(dialoghi), m_impostazioni(std::move(impostazioni)),
      m_modello(new TModelloSoci(this))
{
    // Set before Finestra::Ricorda is called below, which receives this name.
    setObjectName(u"FSoci"_s);
    setWindowTitle(Versione::Titolo);
    setWindowIcon(QIcon(u":/images/logo.png"_s));
    CreaControlli();
    CreaMenu();
    // Wide enough for every column of the grid, as tall as the screen allows.
    const QSize minima = centralWidget()->minimumSizeHint();
    int colonne = m_griglia->verticalHeader()->sizeHint().width() +
                  m_griglia->verticalScrollBar()->sizeHint().width() + 4 * m_griglia->frameWidth();
    for (int c = 0; c < TModelloSoci::NumColonne; ++c)
        colonne += m_griglia->columnWidth(c);
    // On a narrow screen the name and address columns give up width, so the codes and the
    // VAT number stay in sight without scrolling sideways.
    // The layout's margins around the grid, and the window frame's.
    const int margini = 40, cornice = 16;
    const int eccesso = colonne + margini + cornice - screen()->availableGeometry().width();
    if (eccesso > 0) {
        const int testo[] = {TModelloSoci::CDitta, TModelloSoci::CNomeCognome,
                             TModelloSoci::CComune, TModelloSoci::CVia};
        const int minimo = m_griglia->fontMetrics().horizontalAdvance(u"MMMMMMMMMM"_s);
        int cedibile = 0;
        for (int c : testo)
            cedibile += std::max(0, m_griglia->columnWidth(c) - minimo);
        // Never more than the four columns can give above their minimum of ten letters; on a very
        // narrow screen the rest of the excess stays and the grid scrolls sideways.
        const int togli = std::min(eccesso, cedibile);
        for (int c : testo) {
            const int w = m_griglia->columnWidth(c);
            if (cedibile > 0 && w > minimo) {
                // Each column gives in proportion to its spare width, and the 1 makes up for the
                // integer division. With a minimum of 100, widths 200, 150, 120 and 130 have 200
                // to spare; to take 100 they give 51, 26, 11 and 16, which is 104. The max below
                // stops the extra pixel from going under the minimum.
                const int meno = (w - minimo) * togli / cedibile + 1;
                m_griglia->setColumnWidth(c, std::max(minimo, w - meno));
                // Subtracts what the column really lost, read back from the grid, so the window
                // width asked for below fits the narrowed columns.
                colonne -= w - m_griglia->columnWidth(c);
            }
        }
    }
    const QSize voluta(qMax(colonne + margini, minima.width()), 2000);
    Finestra::Ricorda(this, objectName(), voluta, {m_griglia->horizontalHeader()});
}

TFSoci::~TFSoci() = default;

void TFSoci::CreaControlli()
{
    auto* centro = new QWidget(this);
    centro->setObjectName(u"Centro"_s);
    setCentralWidget(centro);

    m_gruppoOrdine = creaGruppo(centro, u"RadioGroup1"_s, u"In Ordine di"_s,
                                {u"Ditta"_s, u"Nome"_s, u"Codice"_s}, m_ordine);
    m_gruppoOrdine->setToolTip(u"Selezionare l'ordinamento"_s);
    m_gruppoStato = creaGruppo(centro, u"RGStatoSoci"_s, u"Stato Associati"_s,
                               {u"Attivi"_s, u"Non Attivi"_s, u"Tutti"_s}, m_stato);
    // Only a change of choice rebuilds the list: a click on the current one keeps the row.
    const auto cambiata = [this](int, bool scelta) {
        // One change of choice toggles two buttons, the old one off and the new one on; reacting
        // only to the second runs the query once.
        if (scelta)
            CambiaQuery();
    };
    connect(m_ordine, &QButtonGroup::idToggled, this, cambiata);
    connect(m_stato, &QButtonGroup::idToggled, this, cambiata);

    m_lbCerca = new QLabel(u"Ricerca Ditta"_s, centro);
    m_lbCerca->setObjectName(u"LbCerca"_s);
    m_riCerca = new QLineEdit(centro);
    m_riCerca->setObjectName(u"RiCerca"_s);
    m_riCerca->setToolTip(u"Digitare i caratteri iniziali del campo da cercare"_s);
    m_riCerca->setMinimumWidth(160);
    m_riCerca->installEventFilter(this);
    m_lbCerca->setBuddy(m_riCerca);
    m_clearRic = new QPushButton(u"Clear"_s, centro);
    m_clearRic->setObjectName(u"ClearRic"_s);
    m_clearRic->setToolTip(u"Pulisce il campo ricerca"_s);
    m_clearRic->setAutoDefault(false);
    // Clearing the box this way leaves the current row where it is, because a search starts only
    // from a key release in the box.
    connect(m_clearRic, &QPushButton::clicked, this, [this] {
        m_riCerca->clear();
        m_riCerca->setFocus();
    });

    auto* cerca = new QGridLayout;
    cerca->setContentsMargins(0, 0, 0, 0);
    cerca->addWidget(m_lbCerca, 0, 0, 1, 2);
    cerca->addWidget(m_riCerca, 1, 0);
    cerca->addWidget(m_clearRic, 1, 1);
    cerca->setColumnStretch(0, 1);

    auto* alto = new QHBoxLayout;
    alto->addWidget(m_gruppoOrdine);
    alto->addWidget(m_gruppoStato);
    alto->addSpacing(8);
    alto->addLayout(cerca, 1);

    m_griglia = new TabellaSoci(centro);
    m_griglia->setObjectName(u"DBGSoci"_s);
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the navigator instead of walking from cell to cell, as the tab order
    // set at the end of this method expects.
    m_griglia->setTabKeyNavigation(false);
    m_griglia->setWordWrap(false);
    m_griglia->setCornerButtonEnabled(false);
    // The order comes from the query that the radio buttons choose, so a click on a column title
    // must not sort.
    m_griglia->setSortingEnabled(false);
    m_griglia->setAlternatingRowColors(false);
    auto* orizzontale = m_griglia->horizontalHeader();
    orizzontale->setSectionResizeMode(QHeaderView::Interactive);
    orizzontale->setSectionsMovable(false);
    orizzontale->setHighlightSections(false);
    const QFontMetrics fmTitoli(orizzontale->font());
    // Codes, fiscal codes and VAT numbers are read whole; addresses show a usual length.
    const QFontMetrics fmCelle(m_griglia->font());
    const QHash<QString, QString> esempi{{u"IDSocio"_s, u"000000"_s},
                                         {u"Comune"_s, u"SAN GIORGIO DI MANTOVA"_s},
                                         {u"Via"_s, u"VIA GIUSEPPE GARIBALDI"_s},
                                         {u"Num"_s, u"000/AB"_s},
                                         {u"CAP"_s, u"00000"_s},
                                         {u"CodFisc"_s, u"MMMMMM00M00M000M"_s},
                                         {u"PIva"_s, u"00000000000"_s}};
    // Each column gets the largest of the model's own width, its title and its sample text,
    // measured in the fonts in use. With 60 from the model, a title of 40 + 14 and a sample of 80
    // + 12, the width is 92. Columns without a sample count 0 for it. No rows are needed, and none
    // are loaded yet.
    for (int c = 0; c < TModelloSoci::NumColonne; ++c) {
        const int titolo = fmTitoli.horizontalAdvance(TModelloSoci::titoloColonna(c)) + 14;
        const QString esempio = esempi.value(TModelloSoci::nomeColonna(c));
        const int contenuto = esempio.isEmpty() ? 0 : fmCelle.horizontalAdvance(esempio) + 12;
        m_griglia->setColumnWidth(c,
                                  std::max({TModelloSoci::larghezzaColonna(c), titolo, contenuto}));
    }
    auto* verticale = m_griglia->verticalHeader();
    // One fixed height for all rows, taken from the font, spares the view from measuring the
    // contents of a long list.
    verticale->setSectionResizeMode(QHeaderView::Fixed);
    verticale->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    verticale->setMinimumWidth(16);
    verticale->setHighlightSections(false);
    verticale->setDefaultAlignment(Qt::AlignCenter);
    // Must follow setModel, which gives the view its selection model; setting a model again later
    // would create another one and lose this connection.
    connect(m_griglia->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { rigaCambiata(); });

    auto* navigatore = new QWidget(centro);
    navigatore->setObjectName(u"DBNavigator1"_s);
    auto* ln = new QHBoxLayout(navigatore);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->setSpacing(0);
    const auto pulsante = [&](const QString& nome, const QString& suggerimento, bool destra,
                              bool barra, auto azione) {
        auto* b = new QToolButton(navigatore);
        b->setObjectName(nome);
        b->setToolTip(suggerimento);
        b->setIcon(iconaNavigatore(destra, barra));
        b->setIconSize(QSize(16, 16));
        b->setMinimumSize(32, 26);
        // Reached with Tab but not focused by a click, so the mouse can step through the list
        // while the keyboard stays in the grid or the search box.
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QToolButton::clicked, this, azione);
        ln->addWidget(b);
        return b;
    };
    m_primo = pulsante(u"nbFirst"_s, u"Primo Record"_s, false, true, [this] { vaiARiga(0); });
    // On the first row this asks for -1, and with no current row for -2; vaiARiga ignores both.
    // The same check covers "last" on an empty list, which asks for row -1.
    m_precedente = pulsante(u"nbPrior"_s, u"Record Precedente"_s, false, false,
                            [this] { vaiARiga(m_griglia->currentIndex().row() - 1); });
    m_successivo = pulsante(u"nbNext"_s, u"Record Successivo"_s, true, false,
                            [this] { vaiARiga(m_griglia->currentIndex().row() + 1); });
    m_ultimo = pulsante(u"nbLast"_s, u"Ultimo Record"_s, true, true,
                        [this] { vaiARiga(m_modello->rowCount() - 1); });

    m_rigaPulsanti = new QHBoxLayout;
    auto* modifica = new QPushButton(u"&Modifica"_s, centro);
    modifica->setObjectName(u"BitBtnEditRec"_s);
    modifica->setToolTip(u"Premere per modificare il socio su cui si è posizionati"_s);
    modifica->setAutoDefault(false);
    connect(modifica, &QPushButton::clicked, this, &TFSoci::Modificalo);
    auto* nuovo = new QPushButton(u"Inserisci  &Nuovo Associato"_s, centro);
    nuovo->setObjectName(u"BitBtnNewRec"_s);
    nuovo->setToolTip(u"Premere per inserire un nuovo socio"_s);
    nuovo->setAutoDefault(false);
    connect(nuovo, &QPushButton::clicked, this, &TFSoci::BitBtnNewRecClick);
    m_rigaPulsanti->addWidget(modifica);
    m_rigaPulsanti->addWidget(nuovo);
    // The press that begins a double click has already made its row the current one, which is the
    // row Modificalo opens.
    connect(m_griglia, &QTableView::doubleClicked, this, &TFSoci::Modificalo);
    m_griglia->installEventFilter(this);
    auto* basso = new QHBoxLayout;
    basso->addWidget(navigatore);
    basso->addStretch(1);
    basso->addLayout(m_rigaPulsanti);

    auto* tutto = new QVBoxLayout(centro);
    tutto->setContentsMargins(6, 6, 6, 6);
    tutto->addLayout(alto);
    tutto->addWidget(m_griglia, 1);
    tutto->addLayout(basso);

    // Each call places its second widget after its first, so the pairs form a chain and must stay
    // in this sequence; a new control has to be linked to both its neighbours.
    setTabOrder(m_gruppoOrdine, m_gruppoStato);
    setTabOrder(m_gruppoStato, m_riCerca);
    setTabOrder(m_riCerca, m_clearRic);
    setTabOrder(m_clearRic, m_griglia);
    setTabOrder(m_griglia, m_primo);
    setTabOrder(m_primo, m_precedente);
    setTabOrder(m_precedente, m_successivo);
    setTabOrder(m_successivo, m_ultimo);
    // No row is current yet, so this starts with all four buttons disabled.
    aggiornaNavigatore();
}

// The menu bar. Each menu is built in its block, entries in the order shown.
void TFSoci::CreaMenu()
{
    // "&File"
    QMenu* file = menuBar()->addMenu(u"&File"_s);
    file->setObjectName(u"File1"_s);
    // The upload outlives the command: its launcher lives as long as the window.
    auto* invioSede = new InvioSede(m_dialoghi, this);
    invioSede->usaImpostazioni(m_impostazioni);
    QAction* sede = file->addAction(u"Preparazione File per Sede"_s, this, [this, invioSede] {
        PreparazioneFilePerSede(this, m_dm, m_dialoghi, *invioSede, m_impostazioni, DatiSys, {},
                                [this] { AggiornaLista(); });
    });
    sede->setObjectName(u"ScaricasuDischetto1"_s);
    QAction* manutenzione = file->addAction(u"&Manutenzione Dati Sezione"_s, this, [this] {
        // Declared before the window that receives it, so it is destroyed after it.
        Parametri parametri(m_dm.soci());
        TFConfig finestra(DatiSys, parametri, m_dialoghi, m_dm.cartella(), this);
        m_dialoghi.mostraModale(finestra);
    });
    manutenzione->setObjectName(u"ManutenzioneDatiSezione1"_s);
    QAction* importa =
        file->addAction(u"Importa file parametri"_s, this, [this] { ImportaFileParametri(); });
    importa->setObjectName(u"Importafileparametri1"_s);
    file->addAction(u"Importa associati da foglio di calcolo…"_s, this, [this] {
        TFImportaSoci finestra(m_dm, m_dialoghi, DatiSys, this);
        // Only an accepted import rereads the list; after a cancel the grid is left alone.
        if (m_dialoghi.mostraModale(finestra) == QDialog::Accepted)
            AggiornaLista();
    })->setObjectName(u"ImportaAssociati1"_s);
    file->addSeparator();
    file->addAction(u"Copia di sicurezza…"_s, this, [this] {
        CopiaSicurezzaManuale(m_dm, m_dialoghi, this);
    })->setObjectName(u"CopiaSicurezza1"_s);
    file->addAction(u"Ripristina copia…"_s, this, [this] {
        // The program starts again on the restored database (and upgrades it if older).
        TFRipristino w(m_dm, m_dialoghi, [this] {
            // The new process is independent of this one, so it can be started before this window
            // closes. mid(1) drops the program's own name and passes on the other arguments, so a
            // folder given on the command line still applies.
            QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                    QCoreApplication::arguments().mid(1));
            chiudiSenzaChiedere();
        }, this);
        m_dialoghi.mostraModale(w);
    })->setObjectName(u"RipristinaCopia1"_s);
    file->addSeparator();
    QAction* esci = file->addAction(u"&Esci"_s, this, [this] { close(); });
    esci->setObjectName(u"Esci1"_s);

    // "Stampe/Liste": the visas summary and the receipts list live for the whole run (their
    // choices stay from one use to the next); the member list and the book are made anew.
    QMenu* stampe = menuBar()->addMenu(u"Stampe/Liste"_s);
    stampe->setObjectName(u"StampeListe1"_s);
    QAction* riepVisti = stampe->addAction(u"&Riepilogo Visti Anno in Corso"_s, this, [this] {
        // Looked up among the window's children instead of being kept in a member: the first use
        // finds none and creates it, later uses find that one. The windows built as local objects
        // in the entries below are destroyed when their entry ends, and so never pile up as
        // children.
        auto* w = findChild<TFParRiepVisti*>();
        if (!w)
            w = new TFParRiepVisti(m_dm, m_dialoghi, DatiSys, this);
        m_dialoghi.mostraModale(*w);
    });
    riepVisti->setObjectName(u"RiepilogoVisti1"_s);
    stampe->addSeparator();
    QAction* listaAnag = stampe->addAction(u"Stampa &Anagrafica Associati"_s, this, [this] {
        TFListaAnagSoci w(m_dm, m_dialoghi, DatiSys, this);
        m_dialoghi.mostraModale(w);
    });
    listaAnag->setObjectName(u"StampaAnagrafica1"_s);
    QAction* libro = stampe->addAction(u"Stampa &Libro Associati"_s, this, [this] {
        TFLibroSoci w(m_dm, m_dialoghi, DatiSys, this);
        m_dialoghi.mostraModale(w);
    });
    libro->setObjectName(u"StampaLibro1"_s);
    QAction* listaRicev = stampe->addAction(u"Esporta Lista Ricevte Emesse"_s, this, [this] {
        auto* w = findChild<TFListaRicev*>();
        if (!w)
            w = new TFListaRicev(m_dm, m_dialoghi, this, &DatiSys);
        m_dialoghi.mostraModale(*w);
    });
    listaRicev->setObjectName(u"EsportaListaRicevute1"_s);
    stampe->addSeparator();
    QAction* senzaQuota = stampe->addAction(u"Associati senza quota"_s, this, [this] {
        TFSenzaQuota w(m_dm, m_dialoghi, DatiSys, this);
        m_dialoghi.mostraModale(w);
    });
    senzaQuota->setObjectName(u"SenzaQuota1"_s);
    QAction* statistiche = stampe->addAction(u"Statistiche"_s, this, [this] {
        // Stored receipts are taxed as their rules say for a receipt that is not new.
        TFStatistiche w(
            m_dm, m_dialoghi, DatiSys,
            [](int anno, Importo qa, Importo contributi, Importo partite, const QDate& giorno) {
                return CalcolaBollo(anno, qa, contributi, partite, giorno, false);
            },
            this);
        m_dialoghi.mostraModale(w);
    });
    statistiche->setObjectName(u"Statistiche1"_s);

    // "&Help"
    QMenu* help = menuBar()->addMenu(u"&Help"_s);
    help->setObjectName(u"Help1"_s);
    QAction* guida = help->addAction(u"&Help"_s, this, [this] {
        MostraHelp(u"MainForm"_s, m_dm.cartella(), DatiSys, m_dialoghi, this);
    });
    guida->setObjectName(u"Help2"_s);
    help->addSeparator();
    QAction* about = help->addAction(u"&About"_s, this, [this] {
        MostraHelp(u"About"_s, m_dm.cartella(), DatiSys, m_dialoghi, this);
    });
    about->setObjectName(u"About1"_s);
}

// Creates the member window on first use and then returns the same one. The signals are connected
// inside that first branch, so a save refreshes the list once however often the window is opened.
// Both callers make the call inside their try block, because creating the window is part of it.
TFAnagrafica& TFSoci::FAnagrafica()
{
    if (!m_anagrafica) {
        m_anagrafica = new TFAnagrafica(m_dm, m_dialoghi, DatiSys, this);
        connect(m_anagrafica, &TFAnagrafica::socioSalvato, this,
                [this](int idSocio) { AggiornaLista(idSocio); });
        connect(m_anagrafica, &TFAnagrafica::richiestaAsseverazioni, this,
                [this](const DatiSocio& socio) {
                    ApriAsseverazioni(m_dm, m_dialoghi, DatiSys, socio, m_anagrafica);
                });
        // The receipt windows, reached from "Ricevute" and "Salva e S&tampa".
        auto* ricevute =
            new ServizioRicevute(m_dm, m_dialoghi, DatiSys, m_impostazioni, m_anagrafica);
        connect(m_anagrafica, &TFAnagrafica::richiestaRicevute, ricevute,
                &ServizioRicevute::apriRicevute);
        connect(m_anagrafica, &TFAnagrafica::richiestaNuovaRicevuta, ricevute,
                &ServizioRicevute::nuovaRicevuta);
    }
    return *m_anagrafica;
}

void TFSoci::Modificalo()
{
    // Zero or less means that no member is current, as in an empty list; the button, the double
    // click and Enter then do nothing.
    const qint64 id = codiceCorrente();
    if (id <= 0)
        return;
    // Errors are caught here because this runs from Qt's event handling, which exceptions must not
    // cross.
    try {
        FAnagrafica().Modificalo(int(id));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFSoci::BitBtnNewRecClick()
{
    try {
        FAnagrafica().BitBtnNewRecClick();
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

// To be called after the constructor and before the window is used. The system data come first,
// since the title is made from them, and a failure there returns false with no copy made and no
// list opened.
bool TFSoci::avvia()
{
    if (!CaricaDatiSys(m_dm, m_dialoghi, DatiSys, Versioni))
        return false;
    CopiaGiornaliera(m_dm, m_dialoghi, QDate::currentDate(), this);
    setWindowTitle(TitoloPrincipale(DatiSys));
    CambiaQuery();
    m_riCerca->setFocus();
    return true;
}

OrdineSoci TFSoci::ordine() const
{
    // checkedId() is -1 when no button is checked; qMax turns that into 0, the first choice. The
    // ids 0, 1 and 2 stand for company, name and code, in the order CreaControlli lists them.
    return OrdineSoci(qMax(0, m_ordine->checkedId()));
}

StatoSoci TFSoci::stato() const
{
    return StatoSoci(qMax(0, m_stato->checkedId()));
}

// Used when the choice of order or state changes: the new list starts from its first row, whereas
// AggiornaLista keeps the place.
void TFSoci::CambiaQuery()
{
    const QuerySoci q = ComponiQuerySoci(ordine(), stato());
    m_lbCerca->setText(q.etichetta);
    try {
        m_modello->apri(m_dm.soci(), q);
    } catch (const ErroreDb& e) {
        // The model is closed so that the grid does not go on showing a list that no longer
        // matches the checked buttons.
        m_modello->chiudi();
        m_dialoghi.errore(e.testo());
    }
    vaiARiga(0);
    // Called directly because resetting the model can drop the current row without a signal. When
    // vaiARiga does cause one, the listeners of socioCorrenteCambiato may be told of the same
    // member twice.
    rigaCambiata();
}

void TFSoci::AggiornaLista(qint64 idSocio)
{
    // The member and the row number are read before the model is opened again, since the reload
    // discards the current row. An id given by the caller, such as that of a member just saved,
    // takes precedence over the current one.
    const qint64 cercato = idSocio > 0 ? idSocio : codiceCorrente();
    const int rigaPrima = m_griglia->currentIndex().row();
    const QuerySoci q =
        m_modello->aperto() ? m_modello->query() : ComponiQuerySoci(ordine(), stato());
    try {
        m_modello->apri(m_dm.soci(), q);
        int riga = cercato > 0 ? m_modello->rigaDiCodice(cercato) : -1;
        // The member may have left the list, for instance after being ceased while only active
        // ones are shown. The same row number is then kept, within the new length: from row 9 of a
        // list that now has 9 rows it goes to row 8. An empty list gives -1, which vaiARiga
        // ignores.
        if (riga < 0)
            riga = qMin(qMax(rigaPrima, 0), m_modello->rowCount() - 1);
        vaiARiga(riga);
    } catch (const ErroreDb& e) {
        m_modello->chiudi();
        m_dialoghi.errore(e.testo());
    }
    rigaCambiata();
}

qint64 TFSoci::codiceCorrente() const
{
    // With no current row this passes -1 to the model; callers take a result of zero or less as no
    // member.
    return m_modello->codiceDiRiga(m_griglia->currentIndex().row());
}

QSqlRecord TFSoci::socioCorrente() const
{
    return m_modello->recordDiRiga(m_griglia->currentIndex().row());
}

// Searches only the list as it is now ordered and filtered: a member outside the chosen state
// gives false, and neither the filter nor the current row changes.
bool TFSoci::vaiASocio(qint64 idSocio)
{
    const int riga = m_modello->rigaDiCodice(idSocio);
    if (riga < 0)
        return false;
    vaiARiga(riga);
    return true;
}

void TFSoci::vaiARiga(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    // Keeps the current column, so moving up or down does not scroll the grid back to the left;
    // with no current cell the column is -1 and becomes 0.
    const int colonna = qMax(0, m_griglia->currentIndex().column());
    const QModelIndex indice = m_modello->index(riga, colonna);
    m_griglia->setCurrentIndex(indice);
    m_griglia->scrollTo(indice);
}

void TFSoci::rigaCambiata()
{
    // The model and the navigator are updated before the signal goes out, so a listener finds both
    // already on the new row.
    m_modello->setRigaCorrente(m_griglia->currentIndex().row());
    aggiornaNavigatore();
    emit socioCorrenteCambiato(codiceCorrente());
}

void TFSoci::aggiornaNavigatore()
{
    const int riga = m_griglia->currentIndex().row();
    const int ultima = m_modello->rowCount() - 1;
    // With ten rows, row 0 disables the two backward buttons and row 9 the two forward ones; a
    // single row disables all four. No current row is -1, which counts as both ends.
    const bool inizio = riga <= 0;
    const bool fine = riga < 0 || riga >= ultima;
    m_primo->setEnabled(!inizio);
    m_precedente->setEnabled(!inizio);
    m_successivo->setEnabled(!fine);
    m_ultimo->setEnabled(!fine);
}

void TFSoci::RiCercaKeyUp()
{
    const QString testo = testoRicerca(m_riCerca->text());
    try {
        // A negative row means that nothing matches, and the selection stays on the last match
        // while the user goes on typing.
        const int riga = m_modello->rigaDiRicerca(testo);
        if (riga >= 0)
            vaiARiga(riga);
    } catch (const ErroreDb&) {
        // Searching never reports anything: the current row stays.
    }
}

bool TFSoci::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Enter on the grid opens the member, as a double click does.
    if (oggetto == m_griglia && evento->type() == QEvent::KeyPress) {
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
            tasto->modifiers() == Qt::NoModifier) {
            Modificalo();
            // Enter is consumed here, so the grid does not handle it as well.
            return true;
        }
    }
    // The search waits for the release because the box has taken in the character by then. A key
    // held down sends repeated releases, which are skipped, so the search runs once when it is let
    // go. The event itself still goes on to the box.
    if (oggetto == m_riCerca && evento->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(evento)->isAutoRepeat())
        RiCercaKeyUp();
    return QMainWindow::eventFilter(oggetto, evento);
}

void TFSoci::ImportaFileParametri(const QString& file)
{
    Parametri parametri(m_dm.soci());
    // A true result closes the program, since DatiSys was loaded by avvia() and is not read again
    // here.
    if (ImportaParametri::Esegui(parametri, m_dm.soci(), m_dialoghi, m_dm.cartella(), file))
        chiudiSenzaChiedere();
}

void TFSoci::chiudiSenzaChiedere()
{
    // Set before close(), which calls closeEvent at once. It skips only the ordinary question: a
    // running upload is still asked about.
    m_chiudiSenzaChiedere = true;
    close();
}

void TFSoci::closeEvent(QCloseEvent* evento)
{
    // Quitting stops a running upload: the clerk decides, and is told that nothing was sent.
    if (auto* invio = findChild<InvioSede*>(); invio && invio->inCorso()) {
        if (!m_dialoghi.domanda(u"È in corso l'invio del file dati alla sede: uscendo ora il "
                                u"file non verrà inviato.\nVuoi USCIRE comunque "
                                u"dall'applicativo?"_s,
                                u"Attenzione !"_s)) {
            evento->ignore();
            return;
        }
        // The upload is told to stop and is then waited for before the close is accepted, because
        // its launcher is a child of this window and goes away with it.
        invio->interrompi();
        invio->attendi(10000);
        evento->accept();
        return;
    }
    if (m_chiudiSenzaChiedere ||
        m_dialoghi.domanda(u"Vuoi USCIRE dall'applicativo?"_s, u"Attenzione !"_s)) {
        evento->accept();
        return;
    }
    evento->ignore();
}
