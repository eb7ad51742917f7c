/*
 * Reads the tables of figures from the database for one year and shows each as a chart beside a
 * grid, with exports of the page on view. Aggiorna is the centre: it fills m_tabelle, then hands
 * each table to creaGrafico and to the ModelloTabella of its grid. The exports work from m_tabelle
 * and do not query again; picture and PDF draw a new chart through immagine. One index, the
 * Grafico value, ties together the tabs, m_tabelle, m_viste, m_griglie and the two arrays of names
 * below, so all of them must keep the same order.
 */
#include "UStatistiche.h"

#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "report/Elenco.h"
#include "report/Renderer.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>

using namespace Qt::Literals::StringLiterals;
using Statistiche::Tabella;

namespace {

const char16_t* const kPagine[] = {u"&Tipologia", u"&Comuni", u"&Adesioni e cessazioni",
                                   u"&Riscossioni", u"&Visti e asseverazioni"};
// Used by nomeFile with the tab index, apart from kPagine because the tab titles carry mnemonics
// and blanks. A new chart needs an entry in both arrays, in the Grafico enum and in the reads of
// Aggiorna, at the same position.
const char16_t* const kFile[] = {u"tipologia", u"comuni", u"adesioni", u"riscossioni", u"visti"};

// The figures of one table in a grid: the label column, then one column per series; the
// total row in bold.
class ModelloTabella : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    void imposta(const Tabella& t)
    {
        // The assignment must stay between the two reset calls: row and column counts can both
        // change, and the reset makes the attached view drop its old indexes and ask again.
        beginResetModel();
        m_t = t;
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override
    {
        // The table is flat: a valid parent is a cell, and cells have no children.
        return p.isValid() ? 0 : int(m_t.righe.size());
    }
    int columnCount(const QModelIndex& p = {}) const override
    {
        // One more than the series, for the labels: three series make four columns, and column 1
        // shows series 0.
        return p.isValid() ? 0 : int(m_t.serie.size()) + 1;
    }
    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole)
            return s == 0 ? m_t.intestazione : m_t.serie.value(s - 1);
        return QAbstractTableModel::headerData(s, o, ruolo);
    }
    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid())
            return {};
        // The view asks for rows and columns within the counts above. Each row must hold a value
        // for each series, since the column picks the value without a check; creaGrafico and
        // documento rely on the same rule.
        const Tabella::Riga& r = m_t.righe[size_t(i.row())];
        switch (ruolo) {
        case Qt::DisplayRole:
            return i.column() == 0 ? r.etichetta : m_t.testo(r.valori[size_t(i.column() - 1)]);
        case Qt::TextAlignmentRole:
            return i.column() == 0 ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                   : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        case Qt::FontRole:
            if (r.totale) {
                // Starts from the application's default font, not from a font set on the grid.
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
        }
    }

private:
    Tabella m_t;
};

// The figure as the charts plot it. Tables with importi set hold amounts as integers that Importo
// converts to euro; in the others the integer is a plain count, so 12 is drawn as 12.
double valore(const Tabella& t, qint64 v)
{
    return t.importi ? Importo::daDecimillesimi(v).euro() : double(v);
}

QValueAxis* asseValori(const Tabella& t, double massimo)
{
    auto* a = new QValueAxis;
    // The floor keeps the axis usable when the figures are zero or tiny. A table of counts with
    // nothing in it gets 0 to 4 in steps of 1; a range of 0 to 1 would get fractional ticks, which
    // the whole-number labels below would print as repeated zeros and ones.
    a->setRange(0, std::max(massimo, t.importi ? 10.0 : 4.0));
    a->applyNiceNumbers();
    a->setLabelFormat(u"%.0f"_s);
    if (t.importi)
        a->setTitleText(u"euro"_s);
    return a;
}

// The chart of a table: horizontal bars for members by type and town, lines for joins and
// cessations, stacked bars for the receipts, grouped bars for the visas.
QChart* creaGrafico(int tipo, const Tabella& t)
{
    // The chart has no parent: the caller owns it until it passes it to a view with setChart.
    auto* c = new QChart;
    c->setAnimationOptions(QChart::NoAnimation);
    c->setTitle(t.titolo);
    c->legend()->setAlignment(Qt::AlignBottom);
    // A copy, so the reversal further down does not touch the order of the table shown in the
    // grid.
    std::vector<Tabella::Riga> righe = t.righeGrafico();
    QStringList categorie;
    double massimo = 0;

    if (tipo == TFStatistiche::Adesioni) {
        auto* asseX = new QBarCategoryAxis;
        for (const auto& r : righe)
            categorie << r.etichetta;
        asseX->append(categorie);
        c->addAxis(asseX, Qt::AlignBottom);
        std::vector<QLineSeries*> linee;
        for (int s = 0; s < t.serie.size(); ++s) {
            auto* l = new QLineSeries;
            l->setName(t.serie[s]);
            l->setPointsVisible(true);
            for (size_t i = 0; i < righe.size(); ++i) {
                const double v = valore(t, righe[i].valori[size_t(s)]);
                // The category axis places category i at position i, so the row number serves as
                // x: the third row is drawn at 2, above the third label.
                l->append(double(i), v);
                massimo = std::max(massimo, v);
            }
            // The series must be in the chart before an axis is attached to it, and the axis must
            // have been added first as well.
            c->addSeries(l);
            l->attachAxis(asseX);
            linee.push_back(l);
        }
        // The value axis needs the maximum over all the series, known only after the loop; that is
        // why the lines are kept in linee and attached to it in a second round.
        auto* asseY = asseValori(t, massimo);
        c->addAxis(asseY, Qt::AlignLeft);
        for (auto* l : linee)
            l->attachAxis(asseY);
        return c;
    }

    const bool orizzontale = tipo == TFStatistiche::Tipologia || tipo == TFStatistiche::Comuni;
    // Horizontal bars are drawn from the bottom up: the first row goes on top.
    if (orizzontale)
        std::reverse(righe.begin(), righe.end());
    QAbstractBarSeries* serie = nullptr;
    if (orizzontale)
        serie = new QHorizontalBarSeries;
    else if (tipo == TFStatistiche::Riscossioni)
        serie = new QStackedBarSeries;
    else
        serie = new QBarSeries;
    // Sum of each row over the series, that is, the height of a stacked bar.
    std::vector<double> pile(righe.size(), 0);
    for (int s = 0; s < t.serie.size(); ++s) {
        auto* set = new QBarSet(t.serie[s]);
        for (size_t i = 0; i < righe.size(); ++i) {
            const double v = valore(t, righe[i].valori[size_t(s)]);
            *set << v;
            pile[i] += v;
            massimo = std::max(massimo, v);
        }
        serie->append(set);
    }
    // Stacked bars reach the sum of their parts: with parts of 30 and 20 the largest single value
    // is 30, but the axis has to reach 50.
    if (tipo == TFStatistiche::Riscossioni)
        for (double p : pile)
            massimo = std::max(massimo, p);
    // Built after the reversal, so that labels and bars stay paired. The receipts keep three
    // letters ("Gennaio" becomes "Gen"). QBarCategoryAxis does not append a duplicate label, so
    // the shortened ones must still differ from each other.
    for (const auto& r : righe)
        categorie << (tipo == TFStatistiche::Riscossioni ? r.etichetta.left(3) : r.etichetta);
    c->addSeries(serie);
    auto* asseCategorie = new QBarCategoryAxis;
    asseCategorie->append(categorie);
    auto* asseY = asseValori(t, massimo);
    c->addAxis(asseCategorie, orizzontale ? Qt::AlignLeft : Qt::AlignBottom);
    c->addAxis(asseY, orizzontale ? Qt::AlignBottom : Qt::AlignLeft);
    serie->attachAxis(asseCategorie);
    serie->attachAxis(asseY);
    // With a single set there are no colours to tell apart, and the title already says what is
    // counted.
    if (serie->count() == 1)
        c->legend()->hide();
    return c;
}

} // namespace

// The dialog keeps references to dm, dialoghi and dati, so all three must outlive it; bollo is
// stored by value and used at each Aggiorna.
TFStatistiche::TFStatistiche(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                             Statistiche::CalcoloBollo bollo, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_dialoghi(dialoghi), m_dati(dati), m_bollo(std::move(bollo))
{
    setObjectName(u"FStatistiche"_s);
    setWindowTitle(u"Statistiche"_s);
    auto* principale = new QVBoxLayout(this);

    auto* alto = new QHBoxLayout;
    const QString sezione = dati.CodCst.isEmpty() ? dati.NominativoSez : dati.NominativoCst;
    auto* lbSezione = new QLabel(sezione, this);
    lbSezione->setObjectName(u"LbSezione"_s);
    // Without this a name containing something like a tag could be shown as rich text.
    lbSezione->setTextFormat(Qt::PlainText);
    alto->addWidget(lbSezione, 1);
    SpinAnno = new QSpinBox(this);
    SpinAnno->setObjectName(u"SpinAnno"_s);
    SpinAnno->setRange(2000, 2100);
    // A year that is not a number converts to 0 and so becomes 2000, the lower end of the range;
    // 1998 becomes 2000 too.
    SpinAnno->setValue(std::clamp(dati.AnnoSoc.toInt(), 2000, 2100));
    auto* lbAnno = new QLabel(u"A&nno"_s, this);
    lbAnno->setBuddy(SpinAnno);
    alto->addWidget(lbAnno);
    alto->addWidget(SpinAnno);
    principale->addLayout(alto);

    TabGrafici = new QTabWidget(this);
    TabGrafici->setObjectName(u"TabGrafici"_s);
    // Tabs, views and grids are added in the order of Grafico, which lets a tab index be used as a
    // Grafico value and the other way round.
    for (int g = 0; g < NumGrafici; ++g) {
        auto* divisore = new QSplitter(Qt::Horizontal, TabGrafici);
        auto* vista = new QChartView(divisore);
        vista->setObjectName(u"Grafico"_s + QString::number(g));
        vista->setRenderHint(QPainter::Antialiasing);
        vista->setMinimumWidth(320);
        auto* griglia = new QTableView(divisore);
        griglia->setObjectName(u"Tabella"_s + QString::number(g));
        // The grid is the parent of its model, so they are destroyed together. Aggiorna counts on
        // this exact class when it casts the model back.
        griglia->setModel(new ModelloTabella(griglia));
        griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
        griglia->verticalHeader()->hide();
        griglia->verticalHeader()->setDefaultSectionSize(griglia->fontMetrics().height() + 6);
        divisore->addWidget(vista);
        divisore->addWidget(griglia);
        divisore->setStretchFactor(0, 3);
        divisore->setStretchFactor(1, 2);
        TabGrafici->addTab(divisore, QString::fromUtf16(kPagine[g]));
        m_viste.push_back(vista);
        m_griglie.push_back(griglia);
    }
    principale->addWidget(TabGrafici, 1);

    auto* basso = new QHBoxLayout;
    basso->addStretch();
    auto* png = new QPushButton(u"Esporta &PNG"_s, this);
    png->setObjectName(u"BtnPng"_s);
    auto* pdf = new QPushButton(u"Esporta P&DF"_s, this);
    pdf->setObjectName(u"BtnPdf"_s);
    auto* testo = new QPushButton(u"Esporta t&esto"_s, this);
    testo->setObjectName(u"BtnTesto"_s);
    auto* xlsx = new QPushButton(u"Esporta come &foglio di calcolo (.xlsx)"_s, this);
    xlsx->setObjectName(u"BtnEsportaXlsx"_s);
    auto* chiudi = new QPushButton(u"C&hiudi"_s, this);
    chiudi->setObjectName(u"BtnChiudi"_s);
    for (auto* b : {png, pdf, testo, xlsx, chiudi}) {
        // In a dialog, Enter would otherwise press an auto-default button: confirming the year in
        // the box would also start an export.
        b->setAutoDefault(false);
        basso->addWidget(b);
    }
    principale->addLayout(basso);

    // editingFinished comes with Enter or when the box loses focus, so the database is not read at
    // each digit typed or step of the arrows.
    connect(SpinAnno, &QSpinBox::editingFinished, this, &TFStatistiche::Aggiorna);
    connect(png, &QPushButton::clicked, this, &TFStatistiche::EsportaPngClick);
    connect(pdf, &QPushButton::clicked, this, &TFStatistiche::EsportaPdfClick);
    connect(testo, &QPushButton::clicked, this, &TFStatistiche::EsportaTestoClick);
    connect(xlsx, &QPushButton::clicked, this, &TFStatistiche::EsportaXlsxClick);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::reject);

    // Comes after the loop over the tabs, because it fills the views and grids collected there and
    // reads the year from SpinAnno.
    Aggiorna();
    resize(1200, 660);
}

// Hiding the dialog while it is destroyed takes the focus from the year box: its
// editingFinished must not reach a window already half gone.
TFStatistiche::~TFStatistiche()
{
    SpinAnno->disconnect(this);
}

int TFStatistiche::corrente() const
{
    return TabGrafici->currentIndex();
}

void TFStatistiche::mostra(Grafico g)
{
    TabGrafici->setCurrentIndex(g);
}

bool TFStatistiche::Aggiorna()
{
    const int anno = SpinAnno->value();
    // The tables are collected here and replace m_tabelle only when all have been read: after a
    // database error the previous figures, charts and grids stay as they were and still match each
    // other.
    std::vector<Tabella> tabelle;
    try {
        m_dialoghi.attesa(true);
        const QSqlDatabase db = m_dm.soci();
        // The order of these calls is the order of Grafico. The tables by type and by town take no
        // year, so a new year changes only the arguments of the other three.
        tabelle.push_back(Statistiche::SociPerTipo(db));
        tabelle.push_back(Statistiche::SociPerComune(db));
        tabelle.push_back(Statistiche::AdesioniCessazioni(db, anno));
        tabelle.push_back(Statistiche::RiscossioniPerMese(db, QString::number(anno), m_bollo));
        tabelle.push_back(Statistiche::VistiPerAnno(db, anno));
        m_dialoghi.attesa(false);
    } catch (const ErroreDb& e) {
        // The wait is ended on both paths, and here before the error message appears.
        m_dialoghi.attesa(false);
        m_dialoghi.errore(e.testo());
        return false;
    }
    m_tabelle = std::move(tabelle);
    for (int g = 0; g < NumGrafici; ++g) {
        // setChart gives the previous chart back to the caller, which must delete it. It goes
        // after the swap, since until then the view still shows it; the first time it is the empty
        // chart the view was created with.
        QChart* vecchio = m_viste[size_t(g)]->chart();
        m_viste[size_t(g)]->setChart(creaGrafico(g, m_tabelle[size_t(g)]));
        delete vecchio;
        auto* griglia = m_griglie[size_t(g)];
        static_cast<ModelloTabella*>(griglia->model())->imposta(m_tabelle[size_t(g)]);
        // Must follow imposta, as the widths depend on the new contents.
        griglia->resizeColumnsToContents();
    }
    return true;
}

QImage TFStatistiche::immagine(Grafico g, const QSize& dimensione) const
{
    // A view of its own at the asked size, painted at twice the pixels for a sharp picture.
    QChartView vista;
    // Lets show() run the normal layout without a window appearing on the screen.
    vista.setAttribute(Qt::WA_DontShowOnScreen);
    vista.setRenderHint(QPainter::Antialiasing);
    vista.setChart(creaGrafico(g, m_tabelle[size_t(g)]));
    vista.resize(dimensione);
    vista.show();
    // The chart arranges itself in answer to the resize and show events, so these must be handled
    // before rendering. Other pending events of the application are handled here as well.
    QApplication::processEvents();
    // A request for 1200 x 700 gives 2400 x 1400 pixels; the ratio of 2 set below keeps the
    // nominal size at 1200 x 700.
    QImage img(dimensione * 2, QImage::Format_ARGB32);
    img.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels, so the background has to be painted first.
    img.fill(Qt::white);
    QPainter p(&img);
    vista.render(&p);
    // Painting must be finished before the image is handed to the caller.
    p.end();
    return img;
}

Report::Documento TFStatistiche::documento(Grafico g) const
{
    const Tabella& t = m_tabelle[size_t(g)];
    Report::Documento doc(t.titolo);
    doc.orientamento = QPageLayout::Landscape;
    Report::Elenco e(doc);
    const double w = doc.areaStampabile().width();
    const QString sezione = m_dati.CodCst.isEmpty() ? m_dati.NominativoSez : m_dati.NominativoCst;
    // Room for the title, the section and the chart: the picture starts at 14 and is 114 high, so
    // it ends at 128 and leaves 4 before the column headings.
    e.titolo.altezza = 132;
    e.titolo.testo({0, 0, w - 60, 6}, t.titolo, {u"Arial"_s, 14, true}).nome = u"Titolo"_s;
    e.titolo.testo(
        {w - 60, 0, 60, 5},
        QLocale(QLocale::Italian, QLocale::Italy).toString(QDate::currentDate(), u"d MMMM yyyy"_s),
        {u"Arial"_s, 10}, Qt::AlignRight | Qt::AlignTop);
    e.titolo.testo({0, 7, w, 5}, sezione, {u"Arial"_s, 11});
    // 1300 x 570 has the proportions of an area of 260 x 114; change the height of the picture and
    // this size together.
    e.titolo.immagine({0, 14, w, 114}, immagine(g, QSize(1300, 570)));

    // The table: the label column, then the series in equal columns up to 30 mm.
    const int n = int(t.serie.size());
    const double etichetta = 45;
    // For a width of 260, five series would get 43 each and are held to 30, while ten get 21.5.
    // The inner max avoids a division by zero for a table without series.
    const double colonna = std::min(30.0, (w - etichetta) / std::max(n, 1));
    auto& h = e.intestazioneColonne;
    h.altezza = 7;
    h.testo({0, 1, etichetta, 5}, t.intestazione, {u"Arial"_s, 9, true});
    // Each box is 1 narrower than its column, which keeps neighbouring names apart. With ritaglia
    // a name too long for its box loses the lines that fall outside instead of running over the
    // rule below.
    for (int s = 0; s < n; ++s)
        h.testo({etichetta + s * colonna, 1, colonna - 1, 5}, t.serie[s], {u"Arial"_s, 8, true},
                Qt::AlignRight | Qt::AlignTop)
            .ritaglia = true;
    h.linea({0, 6.5}, {etichetta + n * colonna, 6.5});
    e.piedePagina.altezza = 6;
    e.piedePagina.testo({w - 40, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {u"Arial"_s, 8},
                        Qt::AlignRight);
    for (const Tabella::Riga& r : t.righe) {
        Report::Banda b;
        b.altezza = 5;
        const Report::Carattere c{u"Arial"_s, 9, r.totale};
        b.testo({0, 0.5, etichetta, 4}, r.etichetta, c).ritaglia = true;
        // The figures are not clipped, unlike the label: one that is too wide stays on the paper,
        // and VerificaImpaginazione can report it.
        for (int s = 0; s < n; ++s)
            b.testo({etichetta + s * colonna, 0.5, colonna - 1, 4}, t.testo(r.valori[size_t(s)]), c,
                    Qt::AlignRight | Qt::AlignTop);
        e.riga(b);
    }
    // Comes last, once the title, headings, footer and all the rows have been given to the list.
    e.impagina();
    return doc;
}

QString TFStatistiche::nomeFile(const QString& estensione) const
{
    // On the towns page with 2024 in the box this proposes Statistica_comuni_2024.png, at the
    // place given by percorso.
    return m_dm.percorso(u"Statistica_"_s + QString::fromUtf16(kFile[corrente()]) + u'_' +
                         QString::number(SpinAnno->value()) + u'.' + estensione);
}

void TFStatistiche::EsportaPngClick()
{
    const QString file = m_dialoghi.scegliFileDaSalvare(u"Esporta PNG"_s, nomeFile(u"png"_s),
                                                        u"Immagini PNG (*.png)"_s);
    // An empty name ends the export without a message; the other exports do the same.
    if (file.isEmpty())
        return;
    // The extension is added only when it is not there in either case: "grafico" becomes
    // "grafico.png", "grafico.PNG" stays.
    const QString nome = file.endsWith(u".png"_s, Qt::CaseInsensitive) ? file : file + u".png"_s;
    const QImage img = immagine(Grafico(corrente()), QSize(1200, 700));
    if (!img.save(nome, "PNG")) {
        m_dialoghi.errore(u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(nome) +
                          u"."_s);
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome));
}

void TFStatistiche::EsportaPdfClick()
{
    const QString file =
        m_dialoghi.scegliFileDaSalvare(u"Esporta PDF"_s, nomeFile(u"pdf"_s), u"File PDF (*.pdf)"_s);
    if (file.isEmpty())
        return;
    const QString nome = file.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? file : file + u".pdf"_s;
    m_dialoghi.attesa(true);
    QString errore;
    const bool ok = Report::EsportaPdf(documento(Grafico(corrente())), nome, &errore);
    // The wait ends before the outcome is looked at, so neither message is shown during it.
    m_dialoghi.attesa(false);
    if (!ok) {
        m_dialoghi.errore(u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(nome) +
                          u": "_s + errore);
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome));
}

void TFStatistiche::EsportaTestoClick()
{
    const QString file = m_dialoghi.scegliFileDaSalvare(u"Esporta testo"_s, nomeFile(u"xls"_s),
                                                        u"File Excel (*.xls)"_s);
    if (file.isEmpty())
        return;
    const QString nome = file.endsWith(u".xls"_s, Qt::CaseInsensitive) ? file : file + u".xls"_s;
    QString errore;
    // The content is tab-separated text, although the file carries the .xls extension.
    if (!TestoAnsi::scriviFile(nome, m_tabelle[size_t(corrente())].TestoTsv(), &errore)) {
        // The reason already names the file.
        m_dialoghi.errore(errore);
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                         u"; potete aprirlo con Microsoft Excel o altri programmi in vostro "
                         u"possesso"_s);
}

void TFStatistiche::EsportaXlsxClick()
{
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Esporta come foglio di calcolo"_s, nomeFile(u"xlsx"_s), u"Foglio di calcolo (*.xlsx)"_s);
    if (file.isEmpty())
        return;
    const QString nome =
        file.endsWith(u".xlsx"_s, Qt::CaseInsensitive) ? file : file + u".xlsx"_s;
    // Unlike the other exports, which get a bool back, this one learns of a failure through an
    // ErroreDb exception; the success message is reached only without one.
    try {
        const QString sezione =
            m_dati.CodCst.isEmpty() ? m_dati.NominativoSez
                                    : m_dati.NominativoCst + u"  (Cod."_s + m_dati.CodCst + u')';
        m_tabelle[size_t(corrente())].ScriviXlsx(nome, sezione, QDateTime::currentDateTime());
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return;
    }
    m_dialoghi.messaggio(u"E' stato creato il file "_s + QDir::toNativeSeparators(nome) +
                         u"; potete aprirlo con Microsoft Excel, LibreOffice Calc o altri "
                         u"programmi in vostro possesso"_s);
}
