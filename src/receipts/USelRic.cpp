/*
 * Shows a member's receipts in a grid and opens, creates or deletes them, with one editor reused
 * for all. apriElenco() reads the rows into m_righe and fills the grid in the same order, so a
 * grid row is also an index into m_righe. Each way into the editor first hands over the member and
 * NuovaRic, then prepares the fields, shows it modally and reads the list again. Database errors
 * pass through eseguiConErrori(), which shows them and lets the window live on.
 */
#include "USelRic.h"

#include "ContatoreRicevute.h"
#include "URicevute.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/About.h"
#include "ui/Finestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFSelRic::TFSelRic(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, Impostazioni impostazioni,
                   QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati), m_impostazioni(impostazioni)
{
    setObjectName(u"TFSelRic"_s);
    setWindowTitle(u"Seleziona la ricevuta o inseriscine una di nuova"_s);
    // m_impostazioni has already been initialised from the parameter, so it can be moved into the
    // editor here. The editor is a child of this window and lasts as long as it does.
    m_editor = new TFRicevute(dm, dialoghi, dati, std::move(impostazioni), this);

    auto* etichetta = new QLabel(u"Doppio click sulla ricevuta da gestire/stampare"_s, this);
    m_griglia = new QTableWidget(0, 3, this);
    m_griglia->setObjectName(u"DBGrid1"_s);
    m_griglia->setHorizontalHeaderLabels({u"Numero Ricevuta"_s, u"Anno"_s, u"Data Ricevuta"_s});
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setStretchLastSection(true);
    m_griglia->setColumnWidth(0, 130);
    // Two filters are needed: a table receives mouse events on its viewport but key presses on
    // itself.
    m_griglia->viewport()->installEventFilter(this);
    m_griglia->installEventFilter(this);

    auto* nuova = new QPushButton(u"Nuova Ricevuta"_s, this);
    nuova->setObjectName(u"BtnNuovaRic"_s);
    auto* elimina = new QPushButton(u"Elimina Ricevuta"_s, this);
    elimina->setObjectName(u"BtnEliminaRic"_s);
    // Otherwise Enter in the window could press one of the buttons, and one of them deletes.
    for (auto* b : {nuova, elimina})
        b->setAutoDefault(false);
    connect(nuova, &QPushButton::clicked, this, [this] { BtnNuovaRicClick(); });
    connect(elimina, &QPushButton::clicked, this, [this] { BtnEliminaRicClick(); });

    auto* menu = new QMenuBar(this);
    QAction* help = menu->addAction(u"&Help"_s);
    connect(help, &QAction::triggered, this,
            [this] { MostraHelp(u"SelezRicev"_s, m_dm.cartella(), m_dati, m_dialoghi, this); });

    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(nuova);
    bottoni->addStretch();
    bottoni->addWidget(elimina);
    auto* l = new QVBoxLayout(this);
    l->setMenuBar(menu);
    l->addWidget(etichetta);
    l->addWidget(m_griglia);
    l->addLayout(bottoni);
    Finestra::Ricorda(this, objectName(), QSize(460, 380), {m_griglia->horizontalHeader()});
}

void TFSelRic::impostaSocio(const SocioRicevute& socio)
{
    CodSocio = socio.CodSocio;
    RagSocSocio = socio.RagSocSocio;
    TipoSocio = socio.TipoSocio;
}

// Only ErroreDb is caught; any other exception passes on. False means that the action stopped
// where the error arose, and later steps in it did not run.
bool TFSelRic::eseguiConErrori(const std::function<void()>& azione)
{
    try {
        azione();
        return true;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return false;
    }
}

void TFSelRic::apriElenco()
{
    m_righe = ArchivioRicevute::elenco(m_dm.soci(), CodSocio);
    // Set only after the query has succeeded, so a failed first reading is tried again by
    // NuovaRicevuta().
    m_elencoAperto = true;
    m_griglia->setRowCount(int(m_righe.size()));
    for (int i = 0; i < m_righe.size(); ++i) {
        const RecRicevuta& r = m_righe[i];
        // The table owns its items and deletes the old one when a cell gets a new one. Sorting the
        // grid would break the match between its rows and m_righe.
        m_griglia->setItem(i, 0, new QTableWidgetItem(r.NumRicev));
        m_griglia->setItem(i, 1, new QTableWidgetItem(r.Anno));
        m_griglia->setItem(i, 2, new QTableWidgetItem(r.Dataricev.toString(u"dd/MM/yyyy"_s)));
    }
    if (!m_righe.isEmpty())
        m_griglia->selectRow(0);
}

void TFSelRic::selezionaRiga(int riga)
{
    m_griglia->selectRow(riga);
}

// Gives -1 when no row is current or the row has no entry in m_righe, so callers test the sign
// before using it as an index.
int TFSelRic::rigaCorrente() const
{
    const int r = m_griglia->currentRow();
    return r >= 0 && r < m_righe.size() ? r : -1;
}

void TFSelRic::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // When the list cannot be read the window stays open and no new receipt is started: an unread
    // list does not mean a member without receipts.
    if (!eseguiConErrori([this] { apriElenco(); }))
        return;
    if (!m_righe.isEmpty())
        return;
    // A member without receipts goes straight into a new one, once the window is up.
    QTimer::singleShot(0, this, [this] {
        // The call runs from the event loop, by which time the window may have been closed again.
        if (!isVisible())
            return;
        copiaNelEditor();
        // An empty preset contains neither mark, so both fee boxes start unticked.
        NuovaRicevuta(QString());
    });
}

bool TFSelRic::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = m_griglia->indexAt(m->position().toPoint());
        // A double click below the last row must not open the row selected earlier. With the
        // current cell removed, the call below finds no row and ends in its message.
        if (i.isValid())
            m_griglia->selectRow(i.row());
        else
            m_griglia->setCurrentCell(-1, -1);
        ApriRicevutaCorrente();
        return true;
    }
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ApriRicevutaCorrente();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// The editor has its own copy of the member, so this must run before anything that computes a fee,
// which depends on TipoSocio.
void TFSelRic::copiaNelEditor()
{
    m_editor->CodSocio = CodSocio;
    m_editor->RagSocSocio = RagSocSocio;
    m_editor->TipoSocio = TipoSocio;
}

// Takes the number from the database or, when that gives none, from the workstation counter. If
// the reading fails or the numbers have run out, the field is left empty for the clerk. The
// counter is only read here; the save advances it.
void TFSelRic::proponiNumero()
{
    std::optional<qint64> dalDatabase;
    if (!eseguiConErrori([&] {
            dalDatabase = ArchivioRicevute::numeroSuccessivo(m_dm.soci(), m_dati.AnnoSoc);
        })) {
        m_editor->ImpostaNumero(QString(), false);
        return;
    }
    if (dalDatabase) {
        const bool sta = *dalDatabase <= ContatoreRicevute::Massimo;
        if (!sta)
            m_dialoghi.messaggio(MsgNumeriEsauriti);
        // Past the maximum the number is empty but still marked as coming from the database, so a
        // number typed instead does not advance the counter.
        m_editor->ImpostaNumero(sta ? QString::number(*dalDatabase) : QString(), true);
        return;
    }
    // A negative reading counts as 0 and proposes 1; a counter at 41 proposes 42.
    const int contatore = std::max(ContatoreRicevute::leggi(m_impostazioni), 0);
    if (contatore >= ContatoreRicevute::Massimo) {
        m_dialoghi.messaggio(MsgContatoreEsaurito);
        m_editor->ImpostaNumero(QString());
        return;
    }
    m_editor->ImpostaNumero(QString::number(contatore + 1));
}

void TFSelRic::NuovaRicevuta(const QString& preset)
{
    // This method can be called before the window has been shown, when no list has been read yet.
    // If the reading fails no editor opens.
    if (!m_elencoAperto && !eseguiConErrori([this] { apriElenco(); }))
        return;
    TFRicevute& ed = *m_editor;
    proponiNumero();
    ed.ImpostaData(TestoDaData(QDate::currentDate()));
    ed.setWindowTitle(u"Ricevuta per "_s + RagSocSocio);
    ed.NuovaRic = true;
    ed.Salvata = false;
    copiaNelEditor();
    // The member has been copied just before, because ticking fetches the fee of his type. A
    // preset holding both "QA" and "CAI" ticks both boxes.
    ed.ImpostaQuotaAss(preset.contains(u"QA"_s));
    ed.ImpostaContributoInt(preset.contains(u"CAI"_s));
    ed.AzzeraVociNuova();
    ed.RicalcolaTotali();
    m_dialoghi.mostraModale(ed);
    // Read again however the editor was closed, since another workstation may have changed the
    // receipts meanwhile.
    eseguiConErrori([this] { apriElenco(); });
}

void TFSelRic::BtnNuovaRicClick()
{
    TFRicevute& ed = *m_editor;
    // Must come first: it empties the number and resets the date, which the next two calls fill.
    ed.AzzeraRicevuta();
    proponiNumero();
    ed.ImpostaData(TestoDaData(QDate::currentDate()));
    ed.Salvata = false;
    ed.NuovaRic = true;
    copiaNelEditor();
    ed.setWindowTitle(RagSocSocio);
    // Comes after NuovaRic, number and date are set, because the totals and the print button are
    // worked out from them.
    ed.RicalcolaTotali();
    m_dialoghi.mostraModale(ed);
    eseguiConErrori([this] { apriElenco(); });
}

// Member and mode are set and the editor is cleared before loading, because CaricaRicevuta()
// fetches fees and computes the totals as it goes.
void TFSelRic::ApriRicevutaCorrente()
{
    TFRicevute& ed = *m_editor;
    ed.Salvata = false;
    ed.NuovaRic = false;
    copiaNelEditor();
    ed.AzzeraRicevuta();
    const int r = rigaCorrente();
    // With no row the second test is skipped, so m_righe is not read at -1. No row and a row of
    // another year end alike: the message, and the editor is not shown.
    if (r < 0 || !ed.CaricaRicevuta(m_righe[r])) {
        m_dialoghi.messaggio(MsgAnnoDiverso);
        return;
    }
    m_dialoghi.mostraModale(ed);
    eseguiConErrori([this] { apriElenco(); });
}

void TFSelRic::BtnEliminaRicClick()
{
    const int r = rigaCorrente();
    if (r < 0)
        return;
    // A copy, because apriElenco() below replaces m_righe and a reference into it would no longer
    // hold.
    const RecRicevuta riga = m_righe[r];
    const QString domanda = u"Si vuole confermare la cancellazione della ricevuta numero "_s +
                            riga.NumRicev + u" del "_s + riga.Dataricev.toString(u"dd/MM/yyyy"_s) +
                            u" ?"_s;
    if (!m_dialoghi.domanda(domanda, u"Conferma"_s))
        return;
    // Deleting and reading again form one action: if the deletion fails, the list stays as it was.
    eseguiConErrori([&] {
        ArchivioRicevute::elimina(m_dm.soci(), riga.idsocio, riga.NumRicev, riga.Anno,
                                  riga.Dataricev);
        apriElenco();
    });
}
