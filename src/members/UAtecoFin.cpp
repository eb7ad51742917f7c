/*
 * Lets the user pick one ATECO entry from a grid that is filled either with the whole catalogue or
 * with what lies under a node chosen in five linked lists. The radio buttons switch between the
 * two modes, and each choice in a list refills the list below it and the grid. Both modes end in
 * riempiGriglia, which makes the first row current, and the confirm step reads that current row.
 * The public fields carry the code in and the choice out, so a caller sets codAteco before showing
 * the dialog and reads it after acceptance.
 */
#include "UAtecoFin.h"

#include "data/Sql.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Finestra.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using CatalogoAteco::Livello;

namespace {

// Descriptions run to over a thousand pixels: the open list ends at the dialog's right edge
// and cuts long rows with "…" (each row carries its whole text as tooltip).
class ListaAteco : public QComboBox
{
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        // The base call has to come first: it creates, sizes and places the popup whose geometry
        // is corrected below.
        QComboBox::showPopup();
        QWidget* elenco = view()->window();
        const int bordo = window()->mapToGlobal(QPoint(window()->width(), 0)).x();
        // With the dialog's right edge at x = 820 and the popup starting at x = 200, the limit is
        // 620, so a popup 1100 wide shrinks to 620. The list is not made narrower than the combo
        // box itself, even when that passes the edge.
        const int massimo = std::max(width(), bordo - elenco->x());
        if (elenco->width() > massimo)
            elenco->resize(massimo, elenco->height());
    }
};

} // namespace

TFAtecoFin::TFAtecoFin(const QSqlDatabase& db, Dialoghi& dialoghi, QWidget* parent)
    : QDialog(parent), m_db(db), m_dialoghi(dialoghi)
{
    setObjectName(u"FAtecoFin"_s);
    setWindowTitle(u"Attribuzione Codice ATECOFIN"_s);
    TutteCat = new QRadioButton(u"Visualizza tutte le categorie"_s, this);
    TutteCat->setObjectName(u"TutteCat"_s);
    ParzCat = new QRadioButton(u"Visualizza solo categorie della seguente:"_s, this);
    ParzCat->setObjectName(u"ParzCat"_s);

    // The position in these arrays is later cast to Livello and used to index m_liste, so names
    // and labels must stay in the order of that enum.
    const QString nomi[] = {u"CBSez"_s, u"cbdiv"_s, u"cbgrp"_s, u"cbclasse"_s, u"cbcategoria"_s};
    const QString etichette[] = {u"Sezione"_s, u"Divisione"_s, u"Gruppo"_s, u"Classe"_s,
                                 u"Categoria"_s};
    auto* liste = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* c = new ListaAteco(this);
        c->setObjectName(nomi[i]);
        c->setEditable(false);
        c->setMinimumContentsLength(50);
        // The width follows the 50 characters set above and not the longest entry; otherwise a
        // long description would widen the whole dialog.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->view()->setTextElideMode(Qt::ElideRight);
        m_liste[i] = c;
        auto* l = new QLabel(etichette[i], this);
        l->setBuddy(c);
        liste->addWidget(l, i, 0);
        liste->addWidget(c, i, 1);
        // activated is emitted for a user's choice only, so filling or clearing the lists from
        // code does not start livelloScelto again.
        connect(c, &QComboBox::activated, this, [this, i] { livelloScelto(Livello(i)); });
    }
    liste->setColumnStretch(1, 1);

    m_modello = new QStandardItemModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_modello);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFAtecoFin::seleziona);

    auto* seleziona = new QPushButton(u"Seleziona"_s, this);
    seleziona->setObjectName(u"BtnSeleziona"_s);
    seleziona->setDefault(true);
    connect(seleziona, &QPushButton::clicked, this, &TFAtecoFin::seleziona);
    // A click on the option already chosen keeps the lists and the grid as they are.
    connect(TutteCat, &QRadioButton::toggled, this, [this](bool scelta) {
        // Changing option makes both buttons emit toggled, with false on the one that loses the
        // choice; this test lets only the newly chosen one act.
        if (scelta)
            tutteLeCategorie();
    });
    connect(ParzCat, &QRadioButton::toggled, this, [this](bool scelta) {
        if (scelta)
            soloCategorie();
    });

    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(TutteCat);
    tutto->addWidget(ParzCat);
    tutto->addLayout(liste);
    tutto->addWidget(DBGrid1, 1);
    auto* basso = new QHBoxLayout;
    basso->addStretch(1);
    basso->addWidget(seleziona);
    tutto->addLayout(basso);
    Finestra::Ricorda(this, objectName(), QSize(720, 560), {DBGrid1->horizontalHeader()});
}

void TFAtecoFin::riempiLista(QComboBox* lista, const QList<VoceAteco>& voci, bool primaVuota)
{
    lista->clear();
    // The blank first row lets the user go back to no section: its seven spaces are trimmed to an
    // empty code in livelloScelto.
    if (primaVuota)
        lista->addItem(QString(7, u' '));
    for (const VoceAteco& v : voci) {
        const QString voce = v.codice + u" - "_s + v.descrizione;
        lista->addItem(voce);
        lista->setItemData(lista->count() - 1, voce, Qt::ToolTipRole);
    }
    // QComboBox selects the first item by itself when it is added to an empty box; -1 undoes that,
    // so the list shows no choice the user did not make.
    lista->setCurrentIndex(-1);
}

void TFAtecoFin::riempiGriglia(const QList<VoceAteco>& voci)
{
    // clear() also drops the columns, so their number is set again each time. The items added
    // below belong to the model, which deletes them at the next clear().
    m_modello->clear();
    m_modello->setColumnCount(2);
    for (const VoceAteco& v : voci) {
        // A description cut by the column's width is read whole in its tooltip.
        auto* descrizione = new QStandardItem(v.descrizione);
        descrizione->setToolTip(v.descrizione);
        m_modello->appendRow({new QStandardItem(v.codice), descrizione});
    }
    DBGrid1->resizeColumnToContents(0);
    // A current row is set at once so that confirming works without a click. With an empty list
    // there is none, and seleziona answers with its message.
    if (m_modello->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modello->index(0, 0));
}

void TFAtecoFin::tutteLeCategorie()
{
    {
        // Without the blocker, a call from showEvent that changes the option would emit toggled
        // and run this method a second time inside itself. The other button is still unchecked,
        // and its toggled(false) is ignored.
        const QSignalBlocker silenzio(TutteCat);
        TutteCat->setChecked(true);
    }
    for (QComboBox* c : m_liste) {
        c->clear();
        c->setEnabled(false);
    }
    try {
        // The catalogue is read before riempiGriglia starts, so a failed read leaves the rows
        // already in the grid.
        riempiGriglia(CatalogoAteco::Sottocategorie(m_db));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFAtecoFin::soloCategorie()
{
    for (QComboBox* c : m_liste) {
        c->clear();
        c->setEnabled(true);
    }
    // No node is chosen yet, so the grid is emptied and stays so until a list is used. Only the
    // sections are loaded; lower lists are filled one step at a time by livelloScelto.
    riempiGriglia({});
    try {
        riempiLista(m_liste[0], CatalogoAteco::Sezioni(m_db), true);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFAtecoFin::livelloScelto(Livello livello)
{
    // The code is cut back out of the "code - description" text built by riempiLista, so the two
    // formats must change together. trimmed() removes the padding left when a code is shorter than
    // the length for its level.
    const QString codice =
        m_liste[livello]->currentText().left(CatalogoAteco::LunghezzaCodice(livello)).trimmed();
    try {
        if (livello < CatalogoAteco::Categoria) {
            riempiLista(m_liste[livello + 1], CatalogoAteco::Figli(m_db, livello, codice), false);
            // Lists further down belonged to the previous choice. Choosing in list 1, for example,
            // refills list 2 and clears 3 and 4; a choice in the last list touches no other list.
            for (int i = livello + 2; i < 5; ++i)
                m_liste[i]->clear();
        }
        riempiGriglia(CatalogoAteco::Sottocategorie(m_db, livello, codice));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFAtecoFin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    tutteLeCategorie();
    if (!codAteco.isEmpty()) {
        for (int r = 0; r < m_modello->rowCount(); ++r) {
            // The match is by prefix and stops at the first hit, so a shorter code lands on the
            // first entry beginning with it. When nothing matches, the first row set by
            // riempiGriglia stays current.
            if (m_modello->item(r, 0)->text().startsWith(codAteco, Qt::CaseInsensitive)) {
                DBGrid1->setCurrentIndex(m_modello->index(r, 0));
                DBGrid1->scrollTo(m_modello->index(r, 0), QAbstractItemView::PositionAtCenter);
                break;
            }
        }
    }
    DBGrid1->setFocus();
}

QString TFAtecoFin::codiceCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return {};
    return m_modello->item(i.row(), 0)->text();
}

void TFAtecoFin::seleziona()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid()) {
        m_dialoghi.messaggio(u"E' necessario selezionare un codice Ateco valido."_s);
        return;
    }
    // Both fields are written only here, after the check, so closing the dialog in another way
    // leaves them as they were. The code kept here is also the starting row of the next showing.
    codAteco = m_modello->item(i.row(), 0)->text();
    DescAteco = m_modello->item(i.row(), 1)->text();
    accept();
}
