/*
 * Searches firms by part of their name and hands back the one the user double-clicks. Cerca passes
 * the typed text to the model behind the grid, and Scegli turns a row of that model into the
 * stored choice and closes the dialog. The caller reads scelta() after acceptance; it holds no
 * value until a first choice is made.
 */
#include "Ucercasocio.h"

#include "ModelloDitte.h"
#include "data/Sql.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Finestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFCercaSocio::TFCercaSocio(const QSqlDatabase& db, Dialoghi& dialoghi, QWidget* parent)
    : QDialog(parent), m_db(db), m_dialoghi(dialoghi)
{
    setObjectName(u"FCercaSocio"_s);
    setWindowTitle(u"Ricerca socio"_s);
    auto* istruzioni = new QLabel(u"Immetti una parte del nominativo da cercare e premi il "
                                  "pulsante, poi clicka sull'Associato che  vuoi selezionare"_s,
                                  this);
    istruzioni->setWordWrap(true);
    EdCerca = new QLineEdit(this);
    EdCerca->setObjectName(u"EdCerca"_s);
    auto* cerca = new QPushButton(u"Cerca"_s, this);
    cerca->setObjectName(u"BtnCerca"_s);
    // As the default button, it also runs the search when Enter is pressed in the text field.
    cerca->setDefault(true);
    connect(cerca, &QPushButton::clicked, this, &TFCercaSocio::Cerca);

    m_modello = new ModelloDitte(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_modello);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Sizing the code column reads the rows in sight (a few hundred at most, not all).
    DBGrid1->horizontalHeader()->setResizeContentsPrecision(256);
    DBGrid1->verticalHeader()->setResizeContentsPrecision(256);
    // The row of the clicked index is passed on, so the choice does not depend on which row is
    // current.
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { Scegli(i.row()); });

    auto* riga = new QHBoxLayout;
    riga->addWidget(EdCerca, 1);
    riga->addWidget(cerca);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(istruzioni);
    tutto->addLayout(riga);
    tutto->addWidget(DBGrid1, 1);
    Finestra::Ricorda(this, objectName(), QSize(520, 420), {DBGrid1->horizontalHeader()});
}

void TFCercaSocio::Cerca()
{
    try {
        m_modello->cerca(m_db, EdCerca->text());
    } catch (const ErroreDb& e) {
        // Rows from an earlier search would look like the answer to the new text, so the list is
        // emptied before the error is shown.
        m_modello->svuota();
        m_dialoghi.errore(e.testo());
    }
    // Done after every search, failed ones included, because the width of the first column depends
    // on the rows now loaded.
    DBGrid1->resizeColumnToContents(0);
}

void TFCercaSocio::Scegli(int riga)
{
    const auto d = m_modello->ditta(riga);
    // A row for which the model has no firm is ignored: the dialog stays open and the earlier
    // choice, if there is one, is kept.
    if (!d)
        return;
    m_scelta = Scelta{d->idSocio, d->ditta};
    accept();
}
