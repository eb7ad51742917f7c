/*
 * Shows the members who still owe a membership fee and turns that list into a print preview, a
 * text or .xlsx export, or a PDF of reminder letters. A table model keeps the rows read from the
 * database beside the dues computed from them, and the dialog's fields supply the filters.
 * Printing, exporting and writing letters first check both dates and read the list again, so the
 * result follows the fields and not an older view. The working year's fees are taken at
 * construction; those of the year before are loaded by the first refresh that needs them and then
 * kept.
 */
#include "USenzaQuota.h"

#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/Sql.h"
#include "data/Statistiche.h"
#include "data/TestoAnsi.h"
#include "data/UFuncs.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "report/Renderer.h"
#include "ui/CampoData.h"

#include <QFontMetrics>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace SenzaQuota {

// The grid's rows: the plain rows of the list with what each member owes.
class Modello : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Works out each row's due once, so that data() and totale() only read ready results. Entry n
    // of m_dovuti belongs to row n of m_righe; both change between the same two reset calls, so a
    // view never sees them out of step.
    void imposta(std::vector<Riga> righe, const QuoteAnno& anno, const QuoteAnno& precedente)
    {
        beginResetModel();
        m_righe = std::move(righe);
        m_dovuti.clear();
        m_dovuti.reserve(m_righe.size());
        for (const Riga& r : m_righe)
            m_dovuti.push_back(DovutoDi(r, anno, precedente));
        endResetModel();
    }
    const std::vector<Riga>& righe() const { return m_righe; }
    // The sum of what is due, or nothing when some fee is not in the schedule.
    std::optional<Importo> totale() const
    {
        // One due without a figure voids the whole sum: dues of 30, none and 20 give nothing, not
        // 50. An empty list gives a zero amount, which is still a value.
        Importo t;
        for (const Dovuto& d : m_dovuti) {
            const auto v = d.totale();
            if (!v)
                return std::nullopt;
            t += *v;
        }
        return t;
    }

    int rowCount(const QModelIndex& p = {}) const override
    {
        // The table is flat: a valid parent is a cell, and a cell has no children.
        return p.isValid() ? 0 : int(m_righe.size());
    }
    int columnCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : int(std::size(kTitoli));
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override
    {
        // The range check keeps kTitoli from being read past its end; row headings and other roles
        // go to the base class.
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 &&
            sezione < columnCount())
            return QString::fromUtf16(kTitoli[sezione]);
        return QAbstractTableModel::headerData(sezione, o, ruolo);
    }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        // Guards both vectors at once, since they have the same length.
        if (!i.isValid() || size_t(i.row()) >= m_righe.size())
            return {};
        const Riga& r = m_righe[size_t(i.row())];
        const Dovuto& d = m_dovuti[size_t(i.row())];
        // The code and the two amount columns, 9 and 10, are aligned right; an empty answer leaves
        // the view's default for the others.
        if (ruolo == Qt::TextAlignmentRole)
            return i.column() == 0 || i.column() >= 9
                       ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                       : QVariant();
        // The tooltip repeats the cell's text, so a value cut off by a narrow column can still be
        // read.
        if (ruolo != Qt::DisplayRole && ruolo != Qt::ToolTipRole)
            return {};
        switch (i.column()) {
        case 0:
            return r.IDSocio;
        case 1:
            return r.Ditta;
        case 2:
            return r.NomeCognome;
        case 3:
            return r.Comune;
        case 4:
            return r.Prov;
        case 5:
            return Statistiche::NomeTipo(r.TipoSocio);
        case 6:
            return r.DataAdesione.isValid() ? r.DataAdesione.toString(u"dd/MM/yyyy"_s) : QString();
        case 7:
            return d.anni();
        case 8:
            return r.UltimoAnno;
        case 9:
            // Without a last year the amount stays blank, whatever UltimoImporto holds.
            return r.UltimoAnno.isEmpty() ? QString() : r.UltimoImporto.testo();
        case 10: {
            // A row showing "n.d." here is also what makes totale() return nothing.
            const auto t = d.totale();
            return t ? t->testo() : u"n.d."_s;
        }
        }
        return {};
    }

private:
    // The column order is shared with the switch in data(), the alignment test there and the width
    // table in the dialog's constructor: a column added or moved here must be changed in all of
    // them.
    static constexpr const char16_t* kTitoli[] = {
        u"Codice",   u"Ragione Sociale", u"Nominativo",  u"Comune",       u"Prov",  u"Tipologia",
        u"Data Ad.", u"Senza quota",     u"Ultimo pag.", u"Ultima quota", u"Dovuto"};
    std::vector<Riga> m_righe;
    std::vector<Dovuto> m_dovuti;
};

} // namespace SenzaQuota

// m_dati is kept as a reference, so the caller's data must outlive the window, while m_quote is
// filled from it once. The model is a child of the dialog and is deleted with it. The first
// Aggiorna comes near the end because it reads the filter fields and writes to the model and the
// total label.
TFSenzaQuota::TFSenzaQuota(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati),
      m_quote(SenzaQuota::QuoteDa(dati)), m_modello(new SenzaQuota::Modello(this))
{
    setObjectName(u"FSenzaQuota"_s);
    setWindowTitle(u"Associati senza quota"_s);
    const int anno = dati.AnnoSoc.toInt();
    auto* principale = new QVBoxLayout(this);

    auto* scelte = new QGroupBox(u"Scelta associati"_s, this);
    auto* griglia = new QGridLayout(scelte);
    auto* lbAnno =
        new QLabel(u"Anno di competenza: <b>"_s + dati.AnnoSoc.toHtmlEscaped() + u"</b>"_s, scelte);
    lbAnno->setObjectName(u"LbAnno"_s);
    griglia->addWidget(lbAnno, 0, 0, 1, 2);
    // The ampersand before the year makes its first digit the shortcut: in 2024 the label ends in
    // 2023 and Alt+2 toggles the box.
    ChkAnnoPrec = new QCheckBox(
        u"Anche chi non ha versato la quota del &"_s + QString::number(anno - 1), scelte);
    ChkAnnoPrec->setObjectName(u"ChkAnnoPrec"_s);
    griglia->addWidget(ChkAnnoPrec, 0, 2, 1, 4);

    CbTipo = new QComboBox(scelte);
    CbTipo->setObjectName(u"CbTipo"_s);
    // filtri() reads the number stored with each entry, not its position: 0 for "Tutte", 1 to 4
    // for the types named by NomeTipo.
    CbTipo->addItem(u"Tutte"_s, 0);
    for (int tipo = 1; tipo <= 4; ++tipo)
        CbTipo->addItem(Statistiche::NomeTipo(tipo), tipo);
    auto* lbTipo = new QLabel(u"&Tipologia"_s, scelte);
    lbTipo->setBuddy(CbTipo);
    griglia->addWidget(lbTipo, 1, 0);
    griglia->addWidget(CbTipo, 1, 1);

    CbComune = new QComboBox(scelte);
    CbComune->setObjectName(u"CbComune"_s);
    // A town may be typed as well as picked; NoInsert keeps typed text from being added to the
    // list on Enter.
    CbComune->setEditable(true);
    CbComune->setInsertPolicy(QComboBox::NoInsert);
    CbComune->setMinimumContentsLength(18);
    // The width follows the 18 characters set above, not the longest town, so filling the list
    // later does not stretch the dialog.
    CbComune->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbComune->lineEdit()->setPlaceholderText(u"tutti"_s);
    auto* lbComune = new QLabel(u"&Comune"_s, scelte);
    lbComune->setBuddy(CbComune);
    griglia->addWidget(lbComune, 1, 2);
    griglia->addWidget(CbComune, 1, 3);

    CbOrdine = new QComboBox(scelte);
    CbOrdine->setObjectName(u"CbOrdine"_s);
    // The position of each text is cast to SenzaQuota::Ordine in filtri(), so this order must
    // match the values of that enum.
    CbOrdine->addItems({u"Codice Associato"_s, u"Ragione Sociale"_s, u"Comune"_s});
    auto* lbOrdine = new QLabel(u"&Ordine"_s, scelte);
    lbOrdine->setBuddy(CbOrdine);
    griglia->addWidget(lbOrdine, 1, 4);
    griglia->addWidget(CbOrdine, 1, 5);

    DaData = new CampoData(scelte);
    DaData->setObjectName(u"DaData"_s);
    AData = new CampoData(scelte);
    AData->setObjectName(u"AData"_s);
    auto* lbDa = new QLabel(u"Adesione &dal"_s, scelte);
    lbDa->setBuddy(DaData);
    auto* lbA = new QLabel(u"&al"_s, scelte);
    lbA->setBuddy(AData);
    griglia->addWidget(lbDa, 2, 0);
    griglia->addWidget(DaData, 2, 1);
    griglia->addWidget(lbA, 2, 2);
    griglia->addWidget(AData, 2, 3);
    auto* aggiorna = new QPushButton(u"A&ggiorna"_s, scelte);
    aggiorna->setObjectName(u"BtnAggiorna"_s);
    griglia->addWidget(aggiorna, 2, 5);
    griglia->setColumnStretch(3, 1);
    principale->addWidget(scelte);

    Griglia = new QTableView(this);
    Griglia->setObjectName(u"GrigliaSenzaQuota"_s);
    Griglia->setModel(m_modello);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setAlternatingRowColors(true);
    Griglia->verticalHeader()->setDefaultSectionSize(Griglia->fontMetrics().height() + 6);
    Griglia->verticalHeader()->hide();
    // Each column as wide as its heading and its widest usual value (a date, an amount).
    const QFontMetrics fm = Griglia->fontMetrics();
    // The heading may use another font than the cells, so it is measured with its own metrics.
    const QFontMetrics fmTitolo = Griglia->horizontalHeader()->fontMetrics();
    const int car = fm.averageCharWidth();
    // Widths in average characters, one per column. The 0 for column 6 is not used, because the
    // date column is measured from a sample date. With 7 pixels a character, column 0 asks for 49;
    // if its heading needs only 40, the column gets 49 + 16 = 65.
    const int larghezze[] = {7, 30, 20, 13, 4, 16, 0, 5, 5, 9, 10};
    for (int c = 0; c < int(std::size(larghezze)); ++c) {
        const QString titolo = m_modello->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        const int valore = c == 6 ? fm.horizontalAdvance(u"00/00/0000"_s) : larghezze[c] * car;
        Griglia->setColumnWidth(c, std::max(valore, fmTitolo.horizontalAdvance(titolo)) + 16);
    }
    Griglia->horizontalHeader()->setStretchLastSection(true);
    principale->addWidget(Griglia, 1);

    auto* basso = new QHBoxLayout;
    LbTotale = new QLabel(this);
    LbTotale->setObjectName(u"LbTotale"_s);
    basso->addWidget(LbTotale, 1);
    auto* stampa = new QPushButton(u"&Stampa"_s, this);
    stampa->setObjectName(u"BtnStampa"_s);
    auto* esporta = new QPushButton(u"&Esporta Lista"_s, this);
    esporta->setObjectName(u"BtnEsporta"_s);
    auto* xlsx = new QPushButton(u"Esporta come &foglio di calcolo (.xlsx)"_s, this);
    xlsx->setObjectName(u"BtnEsportaXlsx"_s);
    auto* solleciti = new QPushButton(u"&Lettere di sollecito (PDF)"_s, this);
    solleciti->setObjectName(u"BtnSolleciti"_s);
    auto* chiudi = new QPushButton(u"C&hiudi"_s, this);
    chiudi->setObjectName(u"BtnChiudi"_s);
    // Push buttons in a dialog are auto-default, so Enter in a field could start a print or an
    // export. "Aggiorna" is not in this list and can still answer Enter.
    for (auto* b : {stampa, esporta, xlsx, solleciti, chiudi}) {
        b->setAutoDefault(false);
        basso->addWidget(b);
    }
    principale->addLayout(basso);

    connect(aggiorna, &QPushButton::clicked, this, &TFSenzaQuota::Aggiorna);
    connect(ChkAnnoPrec, &QCheckBox::toggled, this, &TFSenzaQuota::Aggiorna);
    // activated is sent only when the user chooses an entry, so filling the town list below does
    // not start a refresh.
    connect(CbTipo, &QComboBox::activated, this, &TFSenzaQuota::Aggiorna);
    connect(CbOrdine, &QComboBox::activated, this, &TFSenzaQuota::Aggiorna);
    connect(CbComune, &QComboBox::activated, this, &TFSenzaQuota::Aggiorna);
    connect(CbComune->lineEdit(), &QLineEdit::returnPressed, this, &TFSenzaQuota::Aggiorna);
    // editingFinished comes on Enter and on loss of focus; the list is read again only if the date
    // passes the check.
    connect(DaData, &QLineEdit::editingFinished, this, [this] {
        if (EsciData(DaData))
            Aggiorna();
    });
    connect(AData, &QLineEdit::editingFinished, this, [this] {
        if (EsciData(AData))
            Aggiorna();
    });
    connect(stampa, &QPushButton::clicked, this, &TFSenzaQuota::StampaClick);
    connect(esporta, &QPushButton::clicked, this, &TFSenzaQuota::EsportaClick);
    connect(xlsx, &QPushButton::clicked, this, &TFSenzaQuota::EsportaXlsxClick);
    connect(solleciti, &QPushButton::clicked, this, &TFSenzaQuota::SollecitiClick);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(ChkAnnoPrec, CbTipo);
    setTabOrder(CbTipo, CbComune);
    setTabOrder(CbComune, CbOrdine);
    setTabOrder(CbOrdine, DaData);
    setTabOrder(DaData, AData);
    setTabOrder(AData, aggiorna);
    setTabOrder(aggiorna, Griglia);

    try {
        // The blank first entry lets the user go back to no town filter. If reading the towns
        // fails, this entry remains and a town can still be typed.
        CbComune->addItem(QString());
        CbComune->addItems(SenzaQuota::Comuni(m_dm.soci()));
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
    }
    Aggiorna();
    resize(1100, 600);
}

// Hiding the dialog while it is destroyed takes the focus from the fields: their
// editingFinished must not reach a window already half gone.
TFSenzaQuota::~TFSenzaQuota()
{
    // The child fields are deleted by the base class destructors, after this class's own part is
    // gone, so the connections must be cut here.
    DaData->disconnect(this);
    AData->disconnect(this);
    CbComune->lineEdit()->disconnect(this);
}

// The reference points into the model, and the next Aggiorna replaces its contents: do not hold it
// across a refresh.
const std::vector<SenzaQuota::Riga>& TFSenzaQuota::righe() const
{
    return m_modello->righe();
}

// Checks one date, and on failure tells the user and puts the focus back in the field. Callers
// join two calls with ||, so a wrong first date stops them before the second is looked at and one
// message appears.
bool TFSenzaQuota::EsciData(CampoData* campo)
{
    if (DataValida(campo->testo()))
        return true;
    m_dialoghi.messaggio(u"Data formalmente errata."_s);
    campo->setFocus(Qt::OtherFocusReason);
    return false;
}

SenzaQuota::Filtri TFSenzaQuota::filtri() const
{
    SenzaQuota::Filtri f;
    f.anno = m_dati.AnnoSoc;
    f.ancheAnnoPrecedente = ChkAnnoPrec->isChecked();
    f.tipoSocio = CbTipo->currentData().toInt();
    // The text is read, not the chosen entry, so a typed town counts too; trimming makes a field
    // of blanks the same as an empty one.
    f.comune = CbComune->currentText().trimmed();
    f.daData = DaData->data();
    f.aData = AData->data();
    f.ordine = SenzaQuota::Ordine(CbOrdine->currentIndex());
    return f;
}

// A date that is not valid returns false without a message, because EsciData is the one that
// speaks; the old rows and total then stay on screen.
bool TFSenzaQuota::Aggiorna()
{
    if (!DataValida(DaData->testo()) || !DataValida(AData->testo()))
        return false;
    try {
        // The wait state is ended on both paths, and on failure before the error is shown.
        m_dialoghi.attesa(true);
        const SenzaQuota::Filtri f = filtri();
        // The fees of the year before come from that year's schedule, loaded on first need.
        if (f.ancheAnnoPrecedente && m_quotePrec.anno.isEmpty()) {
            // The year is changed on a copy, 2024 becoming 2023, so that loading the other
            // schedule leaves the shared m_dati on the working year.
            TDatiSys precedente = m_dati;
            precedente.AnnoSoc = QString::number(m_dati.AnnoSoc.toInt() - 1);
            Parametri parametri(m_dm.soci());
            CaricaQuote(parametri, precedente);
            // Assigned only after the load has succeeded: if it throws, anno stays empty and the
            // next refresh tries again.
            m_quotePrec = SenzaQuota::QuoteDa(precedente);
        }
        // Elenco runs before imposta is entered, so a database failure leaves the previous rows in
        // the model.
        m_modello->imposta(SenzaQuota::Elenco(m_dm.soci(), f), m_quote, m_quotePrec);
        m_dialoghi.attesa(false);
    } catch (const ErroreDb& e) {
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
        return false;
    }
    const auto totale = m_modello->totale();
    // The count is shown even when the total is not available.
    LbTotale->setText(u"Associati senza quota: "_s + QString::number(m_modello->rowCount()) +
                      u"    Totale dovuto: "_s +
                      (totale ? u"€ "_s + totale->testo() : u"n.d. (quote non impostate)"_s));
    return true;
}

void TFSenzaQuota::StampaClick()
{
    // EsciData goes first because Aggiorna alone would refuse a wrong date silently.
    if (!EsciData(DaData) || !EsciData(AData) || !Aggiorna())
        return;
    m_dialoghi.attesa(true);
    // Rows and titles are both taken after the refresh, so the headings describe the rows printed.
    const Report::Documento doc =
        SenzaQuota::StampaElenco(righe(), SenzaQuota::TitoliDi(filtri()), m_dati, m_quote,
                                 m_quotePrec, QDateTime::currentDateTime());
    m_dialoghi.attesa(false);
    m_dialoghi.anteprima(doc);
}

void TFSenzaQuota::EsportaClick()
{
    if (!EsciData(DaData) || !EsciData(AData) || !Aggiorna())
        return;
    const QString file = m_dialoghi.scegliFileDaSalvare(u"Esporta Associati senza quota"_s,
                                                        m_dm.percorso(SenzaQuota::NomeFileExport),
                                                        u"File Excel (*.xls)"_s);
    // An empty name means that no file was chosen: leave without a message.
    if (file.isEmpty())
        return;
    // "elenco" becomes "elenco.xls" and "ELENCO.XLS" is kept, but "elenco.csv" becomes
    // "elenco.csv.xls".
    const QString nome = file.endsWith(u".xls"_s, Qt::CaseInsensitive) ? file : file + u".xls"_s;
    QString errore;
    m_dialoghi.attesa(true);
    const bool ok = TestoAnsi::scriviFile(
        nome, SenzaQuota::TestoExport(righe(), m_quote, m_quotePrec), &errore);
    m_dialoghi.attesa(false);
    if (!ok) {
        // The reason already names the file.
        m_dialoghi.errore(errore);
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                         u"; potete aprirlo con Microsoft Excel o altri programmi in vostro "
                         u"possesso"_s);
}

void TFSenzaQuota::EsportaXlsxClick()
{
    if (!EsciData(DaData) || !EsciData(AData) || !Aggiorna())
        return;
    // The extension is replaced in a temporary string, so the shared export name keeps .xls for
    // EsportaClick.
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Esporta come foglio di calcolo"_s,
        m_dm.percorso(QString(SenzaQuota::NomeFileExport).replace(u".xls"_s, u".xlsx"_s)),
        u"Foglio di calcolo (*.xlsx)"_s);
    if (file.isEmpty())
        return;
    const QString nome =
        file.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? file : file + u".xlsx"_s;
    try {
        m_dialoghi.attesa(true);
        // Without a CodCst the section's name is used; otherwise "Sede Nord" with code 12 gives
        // "Sede Nord  (Cod.12)".
        const QString sezione =
            m_dati.CodCst.isEmpty() ? m_dati.NominativoSez
                                    : m_dati.NominativoCst + u"  (Cod."_s + m_dati.CodCst + u')';
        // Failure arrives here as an ErroreDb, not as a false result with a reason as in
        // EsportaClick, hence the try block.
        SenzaQuota::ScriviXlsx(righe(), m_quote, m_quotePrec, SenzaQuota::TitoliDi(filtri()),
                               sezione, QDateTime::currentDateTime(), nome);
        m_dialoghi.attesa(false);
    } catch (const ErroreDb& e) {
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                         u"; potete aprirlo con Microsoft Excel, LibreOffice Calc o altri "
                         u"programmi in vostro possesso"_s);
}

void TFSenzaQuota::SollecitiClick()
{
    if (!EsciData(DaData) || !EsciData(AData) || !Aggiorna())
        return;
    // Stops before a file name is asked for, so no PDF without letters is written.
    if (righe().empty()) {
        m_dialoghi.messaggio(u"Nessun associato senza quota con le scelte fatte."_s);
        return;
    }
    // The text returned is itself the error message, and empty means no fee is missing. Print and
    // exports go on with missing fees, but letters are refused.
    const QString mancanti = SenzaQuota::QuoteMancanti(righe(), m_quote, m_quotePrec);
    if (!mancanti.isEmpty()) {
        m_dialoghi.errore(mancanti);
        return;
    }
    QString testo;
    try {
        // The letter's wording is read before the file name is asked for, so a database failure
        // does not waste the user's choice.
        Parametri parametri(m_dm.soci());
        testo = SenzaQuota::TestoSollecito(parametri);
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Lettere di sollecito"_s,
        m_dm.percorso(u"Solleciti_quota_"_s + m_dati.AnnoSoc + u".pdf"_s), u"File PDF (*.pdf)"_s);
    if (file.isEmpty())
        return;
    const QString nome = file.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? file : file + u".pdf"_s;
    m_dialoghi.attesa(true);
    const Report::Documento doc =
        SenzaQuota::Solleciti(righe(), m_dati, testo, m_quote, m_quotePrec, QDate::currentDate());
    QString errore;
    const bool ok = Report::EsportaPdf(doc, nome, &errore);
    m_dialoghi.attesa(false);
    if (!ok) {
        // The path is added to the reason here, whereas EsportaClick shows its reason as it comes.
        m_dialoghi.errore(u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(nome) +
                          u": "_s + errore);
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                         u" con "_s + QString::number(righe().size()) +
                         (righe().size() == 1 ? u" lettera."_s : u" lettere."_s));
}
