/*
 * Lets the user pick one ISA row for a given ATECO code and hands back the two codes of that row.
 * The first show runs the query into the table model, BtnSelClick copies the codes out of the
 * chosen row, and closing through done() empties the model. Because the list is loaded once and
 * cleared on close, an instance serves a single showing; the caller reads the codes after an
 * accepted result.
 */
#include "USelSS.h"

#include "data/RiferimentiDb.h"
#include "data/Sql.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Finestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFSelSS::TFSelSS(const QSqlDatabase& db, Dialoghi& dialoghi, const QString& ateco, QWidget* parent)
    : QDialog(parent), m_db(db), m_dialoghi(dialoghi), m_atecoIngresso(ateco),
      m_modello(new QSqlQueryModel(this))
{
    setObjectName(u"FSelSS"_s);
    setWindowTitle(u"Seleziona ISA"_s);

    auto* didascalia = new QLabel(u"Studi di settore legati al codice attività ATECO: "_s, this);
    lblatecofin = new QLabel(this);
    lblatecofin->setObjectName(u"lblatecofin"_s);
    QFont f = lblatecofin->font();
    f.setBold(true);
    lblatecofin->setFont(f);
    lblatecofin->setWordWrap(true);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_modello);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto* BtnSel = new QPushButton(u"Seleziona"_s, this);
    BtnSel->setObjectName(u"BtnSel"_s);
    BtnSel->setDefault(true);

    auto* l = new QVBoxLayout(this);
    l->addWidget(didascalia);
    l->addWidget(lblatecofin);
    l->addWidget(DBGrid1, 1);
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(BtnSel);
    l->addLayout(riga);
    Finestra::Ricorda(this, objectName(), QSize(720, 360), {DBGrid1->horizontalHeader()});

    connect(BtnSel, &QPushButton::clicked, this, &TFSelSS::BtnSelClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFSelSS::BtnSelClick);
}

TFSelSS::~TFSelSS() = default;

void TFSelSS::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_mostrata)
        return;
    m_mostrata = true;
    FormShow();
}

void TFSelSS::FormShow()
{
    try {
        // A failed read leaves the model without an active query, which is what BtnSelClick tests
        // before accepting.
        m_modello->setQuery(RiferimentiDb(m_db).isaDiAteco(m_atecoIngresso));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    // Only the four columns of the list: year, category, ISA code, description.
    const QSqlRecord r = m_modello->record();
    for (int c = 0; c < r.count(); ++c) {
        const QString n = r.fieldName(c).toLower();
        // Names are lowered before comparing, so the match does not depend on the case in which
        // the database returns them. Descrizione is hidden yet still read below for the heading.
        DBGrid1->setColumnHidden(c, !(n == u"anno"_s || n == u"categoria"_s ||
                                      n == u"codiceisa"_s || n == u"descisa"_s));
    }
    DBGrid1->setColumnWidth(r.indexOf(u"Anno"_s), 50);
    DBGrid1->setColumnWidth(r.indexOf(u"Categoria"_s), 140);
    DBGrid1->setColumnWidth(r.indexOf(u"CodiceISA"_s), 80);
    QString descrizione;
    if (m_modello->rowCount() > 0) {
        DBGrid1->selectRow(0);
        descrizione = m_modello->record(0).value(u"Descrizione"_s).toString();
    }
    lblatecofin->setText(m_atecoIngresso + u"- "_s + descrizione);
}

void TFSelSS::BtnSelClick()
{
    if (!m_modello->query().isActive()) {
        m_dialoghi.messaggio(u"Selezionare prima qualcosa!!"_s);
        return;
    }
    // Without a current row the first one is taken. With an empty list, row 0 fails the test
    // against rowCount 0, so both codes stay empty and the dialog is still accepted.
    const int riga = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    m_ateco.clear();
    m_isa.clear();
    if (riga < m_modello->rowCount()) {
        const QSqlRecord r = m_modello->record(riga);
        m_ateco = r.value(u"CodiceATECO"_s).toString();
        m_isa = r.value(u"CodiceISA"_s).toString();
    }
    accept();
}

void TFSelSS::done(int esito)
{
    // Runs for accept and reject alike and ends the query. The codes are strings copied before
    // accept(), so they survive the clearing.
    m_modello->clear();
    QDialog::done(esito);
}
