/*
 * Loads the receipts of one year into a read-only grid, in a chosen order, and exports that list
 * to ricev_x_anno.xls or to an .xlsx file. Conferma comes first: it keeps the year and order in
 * m_anno and m_ordine and sets m_caricata, without which both exports refuse to start. The exports
 * don't read the grid; they pass the kept year and order to a job on a second thread that reads
 * the database again. Changing the controls after Conferma therefore changes neither grid nor
 * export. An ErroreDb ends as an error message and leaves the window open.
 */
#include "UListaRicev.h"

#include "data/DatiSys.h"
#include "data/Importo.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Avanzamento.h"
#include "ui/Finestra.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// The list's grid: the amount columns shown as money.
class ModelloRicevute : public QSqlQueryModel
{
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only the display text is changed, so the other roles still give the database value. The
    // column is recognised by its current heading, which must begin with lower-case "quota";
    // renaming a heading in ConfermaClick can therefore turn the money format on or off.
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        const QVariant v = QSqlQueryModel::data(i, ruolo);
        // A NULL amount skips the conversion and is passed on as the base model gives it.
        if (ruolo == Qt::DisplayRole && !v.isNull() &&
            headerData(i.column(), Qt::Horizontal).toString().startsWith(u"quota"_s))
            return Importo::daDb(v).testo();
        return v;
    }
};
} // namespace

// `dati` may be null: the .xlsx export then gets an empty section name. It is kept as a pointer,
// so it must outlive the window.
TFListaRicev::TFListaRicev(TDMSoci& dm, Dialoghi& dialoghi, QWidget* parent,
                           const TDatiSys* dati)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati)
{
    setObjectName(u"FListaRicev"_s);
    setWindowTitle(u"Lista Ricevute"_s);
    auto* principale = new QVBoxLayout(this);
    auto* alto = new QHBoxLayout;
    alto->addWidget(new QLabel(u"Anno:"_s, this));
    cbanno = new QComboBox(this);
    cbanno->setObjectName(u"cbanno"_s);
    cbanno->setEditable(true);
    cbanno->addItems(ListaRicev::Anni(QDate::currentDate().year()));
    // Starts on the last year of the list. The box is editable, so ConfermaClick takes its text,
    // not its index, and a year outside the list can be typed.
    cbanno->setCurrentIndex(cbanno->count() - 1);
    alto->addWidget(cbanno);
    auto* box = new QGroupBox(u"Ordine"_s, this);
    box->setObjectName(u"rgordine"_s);
    auto* bl = new QHBoxLayout(box);
    rgordine = new QButtonGroup(box);
    rgordine->setObjectName(u"rgordine"_s);
    const QStringList voci{u"Codice Associato"_s, u"Ragione Sociale"_s, u"Partita IVA"_s};
    // The position in `voci` becomes the button's id, which ordine() casts to ListaRicev::Ordine.
    // The captions must stay in the sequence of the enum's values.
    for (int i = 0; i < voci.size(); ++i) {
        auto* r = new QRadioButton(voci[i], box);
        r->setObjectName(u"rgordine"_s + QString::number(i));
        bl->addWidget(r);
        rgordine->addButton(r, i);
    }
    rgordine->button(0)->setChecked(true);
    alto->addWidget(box);
    auto* conferma = new QPushButton(u"Conferma"_s, this);
    conferma->setObjectName(u"BtnConferma"_s);
    auto* esporta = new QPushButton(u"Esporta Lista"_s, this);
    esporta->setObjectName(u"BtnEsporta"_s);
    auto* xlsx = new QPushButton(u"Esporta come foglio di calcolo (.xlsx)"_s, this);
    xlsx->setObjectName(u"BtnEsportaXlsx"_s);
    alto->addWidget(conferma);
    alto->addWidget(esporta);
    alto->addWidget(xlsx);
    principale->addLayout(alto);

    m_lista = new ModelloRicevute(this);
    griglia = new QTableView(this);
    griglia->setObjectName(u"griglia"_s);
    griglia->setModel(m_lista);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    principale->addWidget(griglia);
    // Comes after the grid is built because it takes the grid's header, and after setObjectName
    // because it passes that name.
    Finestra::Ricorda(this, objectName(), QSize(900, 500), {griglia->horizontalHeader()});
    connect(conferma, &QPushButton::clicked, this, &TFListaRicev::ConfermaClick);
    connect(esporta, &QPushButton::clicked, this, &TFListaRicev::EsportaClick);
    connect(xlsx, &QPushButton::clicked, this, &TFListaRicev::EsportaXlsxClick);
}

ListaRicev::Ordine TFListaRicev::ordine() const
{
    // The group is exclusive and starts with button 0 checked, so the id is 0, 1 or 2 and not the
    // -1 of a group with nothing checked.
    return ListaRicev::Ordine(rgordine->checkedId());
}

void TFListaRicev::ConfermaClick()
{
    m_lista->clear();
    // Stays false until the columns are arranged too, so a failed load leaves nothing to export,
    // even if an earlier one had succeeded.
    m_caricata = false;
    try {
        m_anno = cbanno->currentText();
        m_ordine = ordine();
        // The grid's model moves back and forth among the rows: not a forward-only query.
        m_lista->setQuery(RicevuteDb(m_dm.soci()).elencoAnno(m_anno, m_ordine, true));
        // Only the list's columns, in their order, with their titles.
        const QSqlRecord r = m_lista->record();
        // All columns are hidden first; those named in Colonne are shown again below, and other
        // fields of the query stay out of sight.
        for (int c = 0; c < r.count(); ++c)
            griglia->setColumnHidden(c, true);
        for (int n = 0; n < ListaRicev::Colonne.size(); ++n) {
            int c = -1;
            // Searches from the right and stops at the first hit, so of two fields with the same
            // name the later one wins: with matches at 1 and 4, c becomes 4.
            for (int k = r.count() - 1; k >= 0 && c < 0; --k)
                if (r.fieldName(k).compare(ListaRicev::Colonne[n], Qt::CaseInsensitive) == 0)
                    c = k;
            if (c < 0)
                continue;
            griglia->setColumnHidden(c, false);
            m_lista->setHeaderData(c, Qt::Horizontal, ListaRicev::Titoli[n]);
            // moveSection wants visual positions, while c is the model's column. Going through
            // visualIndex stays right after earlier moves: if column 5 now stands at 6 and n is 2,
            // section 6 moves to 2 and those already placed at 0 and 1 keep their place.
            griglia->horizontalHeader()->moveSection(griglia->horizontalHeader()->visualIndex(c),
                                                     n);
        }
        m_caricata = true;
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFListaRicev::EsportaClick()
{
    if (!m_caricata) {
        m_dialoghi.errore(u"Nessuna lista caricata: premere prima \"Conferma\"."_s);
        return;
    }
    try {
        QString inesatte;
        {
            // Read and written on a second thread, row by row: the window repaints and counts them.
            AvanzamentoLavoro avanzamento(this, u"Esporta Lista"_s,
                                          u"Ricevute esportate: %1"_s);
            // This block ends before any message is shown, so the wait state and progress are gone
            // by then, also when an ErroreDb leaves it.
            Attesa attesa(m_dialoghi);
            const QString file = m_dm.percorso(ListaRicev::NomeFile);
            // The job uses the `db` it is handed, not m_dm.soci(), because a Qt database
            // connection belongs to the thread that made it. The text it returns is shown as a
            // warning after the success message.
            inesatte = LeggiInSecondoPiano(
                m_dm.soci(), avanzamento, [&](const QSqlDatabase& db, const auto& conta) {
                    return ListaRicev::Esporta(db, m_anno, m_ordine, file, conta);
                });
        }
        m_dialoghi.messaggio(u"E' stato creato il file ricev_x_anno.xls in "_s +
                             QDir::toNativeSeparators(m_dm.cartella()) +
                             u" ; potete aprirlo con excel o altri programmi in vostro possesso"_s);
        if (!inesatte.isEmpty())
            m_dialoghi.avviso(inesatte);
        // Empties the list before closing, so the same window shown again needs a new Conferma.
        // The .xlsx export instead keeps the list and stays open.
        m_lista->clear();
        m_caricata = false;
        accept();
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}

void TFListaRicev::EsportaXlsxClick()
{
    if (!m_caricata) {
        m_dialoghi.errore(u"Nessuna lista caricata: premere prima \"Conferma\"."_s);
        return;
    }
    try {
        const QString file = m_dialoghi.scegliFileDaSalvare(
            u"Esporta come foglio di calcolo"_s,
            m_dm.percorso(u"ricevute_"_s + m_anno + u".xlsx"_s), u"Foglio di calcolo (*.xlsx)"_s);
        // An empty name means no file was chosen: nothing is written and no message appears.
        if (file.isEmpty())
            return;
        // "elenco" becomes "elenco.xlsx", while "Elenco.XLSX" is kept as typed.
        const QString nome =
            file.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? file : file + u".xlsx"_s;
        QString sezione;
        if (m_dati)
            sezione = m_dati->CodCst.isEmpty()
                          ? m_dati->NominativoSez
                          : m_dati->NominativoCst + u"  (Cod."_s + m_dati->CodCst + u')';
        {
            // Composed and compressed on a second thread: the window repaints and counts.
            AvanzamentoLavoro avanzamento(this, u"Esporta come foglio di calcolo"_s,
                                          u"Ricevute esportate: %1"_s);
            Attesa attesa(m_dialoghi);
            const QDateTime quando = QDateTime::currentDateTime();
            LeggiInSecondoPiano(m_dm.soci(), avanzamento,
                                [&](const QSqlDatabase& db, const auto& conta) {
                                    ListaRicev::ScriviXlsx(db, m_anno, m_ordine, nome, sezione,
                                                           quando, conta);
                                    // The job has to return a text as in EsportaClick; here there
                                    // is nothing to report, so it is empty and the result is
                                    // ignored.
                                    return QString();
                                });
        }
        m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                             u"; potete aprirlo con Microsoft Excel, LibreOffice Calc o altri "
                             u"programmi in vostro possesso"_s);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
}
