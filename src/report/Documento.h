#pragma once

// The page model of our printed documents. A builder (one per document, beside the window that
// owns it) fills a Documento with pages of positioned objects; one renderer (Renderer.h) paints
// it on the preview, the printer or a PDF file.
//
// Units: millimetres, measured from the top-left corner of the printable area (the page minus
// its margins), exactly as the document layouts give them. Font sizes are in points.
//
//     Report::Documento doc(u"Scheda di adesione"_s);
//     Report::Pagina& p = doc.nuovaPagina();
//     p.testo({31, 2, 156, 5}, dati.Associaz, {u"Arial Black"_s, 12, true});
//     p.cornice({84, 24, 105, 27});
//     p.codiceBarre({20, 99, 34.7, 6}, socio.PIva);
//     auto& t = p.testo({2, 178, 177, 47}, dichiarazione, {u"Arial"_s, 10});
//     t.giustificato = true;           // references stay valid while the page grows
//
// Every object has a `nome` (empty unless the builder wants tests or later code to find it)
// and a `visibile` flag (an invisible object stays in the model and is not painted).

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

namespace Report {

// Colours the documents use. Grey is the "silver" of greyed-out texts and frames.
inline const QColor Nero = QColor(0, 0, 0);
inline const QColor Grigio = QColor(192, 192, 192);

// A font as the layouts name it: the family is the template's name ("Arial", "Calibri",
// "Courier New", "Arial Black"); Font() in Renderer.h maps it to an installed family.
struct Carattere
{
    QString famiglia = QStringLiteral("Arial");
    double punti = 10;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool operator==(const Carattere&) const = default;
};

enum class StileLinea
{
    Continua,
    Tratteggiata,
    Punteggiata,
    TrattoPunto,
    TrattoPuntoPunto
};

// Outline of a frame, a line or a box around a text. Thickness in millimetres (0.2 is "thin").
struct Tratto
{
    StileLinea stile = StileLinea::Continua;
    double spessore = 0.2;
    QColor colore = Nero;
    bool operator==(const Tratto&) const = default;
};

struct Base
{
    QString nome;
    bool visibile = true;
    // Page furniture (heading, footer, the frame of the whole page): a text that grows never
    // moves it, and it stays on its page when the content flows on to the next one.
    bool fisso = false;
    bool operator==(const Base&) const = default;
};

// What a text box does when its text does not fit it (Adatta() in Adatta.h applies it).
// Text that fits is left exactly where the layout puts it.
enum class Eccedenza
{
    Rifiuta,  // the document refuses to print, naming the field
    Cresce,   // wraps and grows: the box, its band and everything under it move down
    Riduce,   // the font shrinks, half a point at a time, down to `puntiMinimi`
    Prosegue, // the lines that do not fit continue on a page added after this one
};

// A text box. Without word wrap the text stays on one line per '\n'; with it, lines break at
// blanks within the width. `giustificato` spreads every line of a paragraph but its last
// over the width. Text longer than its box does what `eccedenza` says (Adatta.h); `ritaglia`
// clips what is painted to the box.
struct Testo : Base
{
    QRectF rett;
    QString testo;
    Carattere carattere;
    Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop;
    bool aCapo = true;
    bool giustificato = false;
    QColor colore = Nero;
    bool bordo = false; // a frame around the box, drawn with `tratto`
    Tratto tratto;
    double rientro = 0; // inner padding on every side, mm
    bool ritaglia = false;
    Eccedenza eccedenza = Eccedenza::Rifiuta;
    double puntiMinimi = 7;
    QString campo; // the field named when the document refuses to print (default: `nome`)

    Testo& riduce(double minimi = 7)
    {
        eccedenza = Eccedenza::Riduce;
        puntiMinimi = minimi;
        return *this;
    }
    Testo& cresce()
    {
        eccedenza = Eccedenza::Cresce;
        return *this;
    }
    Testo& prosegue()
    {
        eccedenza = Eccedenza::Prosegue;
        return *this;
    }
    bool operator==(const Testo&) const = default;
};

// A rectangle, optionally filled, optionally with a drop shadow at the bottom-right.
struct Cornice : Base
{
    QRectF rett;
    Tratto tratto;
    QColor riempimento; // invalid: not filled
    bool ombra = false;
    double scostamentoOmbra = 1.5; // mm
    bool operator==(const Cornice&) const = default;
};

struct Linea : Base
{
    QPointF da;
    QPointF a;
    Tratto tratto;
    bool operator==(const Linea&) const = default;
};

// A check box: a square, framed unless `cornice` is false, with a tick when `spuntata`.
struct Casella : Base
{
    QRectF rett;
    bool spuntata = false;
    bool cornice = true;
    Tratto tratto;
    bool operator==(const Casella&) const = default;
};

// A Code 39 bar code stretched over its box, without human-readable text. `rapporto` is the
// wide-to-narrow ratio of bars and spaces (2 to 3).
struct CodiceBarre : Base
{
    QRectF rett;
    QString dati;
    double rapporto = 2.0;
    bool operator==(const CodiceBarre&) const = default;
};

// A picture scaled into its box (keeping its proportions when `proporzioni`).
struct Immagine : Base
{
    QRectF rett;
    QImage immagine;
    bool proporzioni = true;
    bool operator==(const Immagine&) const = default;
};

// Rich text: a small HTML subset (Qt's rich text: <b>, <i>, <p>, <ul>/<li>, <br>, font
// families and sizes in pt) laid out in the box's width; the base font applies where the HTML
// sets none. Like Testo, it is not clipped.
struct TestoRicco : Base
{
    QRectF rett;
    QString html;
    Carattere carattere = {QStringLiteral("Calibri"), 9};
    QColor colore = Nero;
    // As for Testo; Riduce shrinks the base font (sizes the HTML sets stay).
    Eccedenza eccedenza = Eccedenza::Rifiuta;
    double puntiMinimi = 7;
    QString campo;

    TestoRicco& riduce(double minimi = 7)
    {
        eccedenza = Eccedenza::Riduce;
        puntiMinimi = minimi;
        return *this;
    }
    TestoRicco& cresce()
    {
        eccedenza = Eccedenza::Cresce;
        return *this;
    }
    bool operator==(const TestoRicco&) const = default;
};

using Oggetto = std::variant<Testo, Cornice, Linea, Casella, CodiceBarre, Immagine, TestoRicco>;

// A set of positioned objects: a page, or a band of a banded list (Elenco.h). The adding
// functions return a reference to the new object, valid for the container's lifetime.
class Contenuto
{
public:
    Testo& testo(const QRectF& rett, const QString& testo, const Carattere& carattere = {},
                 Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignTop);
    Cornice& cornice(const QRectF& rett, const Tratto& tratto = {});
    Linea& linea(const QPointF& da, const QPointF& a, const Tratto& tratto = {});
    Casella& casella(const QRectF& rett, bool spuntata);
    CodiceBarre& codiceBarre(const QRectF& rett, const QString& dati);
    Immagine& immagine(const QRectF& rett, const QImage& immagine);
    TestoRicco& testoRicco(const QRectF& rett, const QString& html,
                           const Carattere& base = {QStringLiteral("Calibri"), 9});
    void aggiungi(const Oggetto& o) { m_oggetti.push_back(o); }
    // Appends every object of `altro` moved down by `dy` and right by `dx` millimetres.
    void aggiungi(const Contenuto& altro, double dy, double dx = 0);

    const std::deque<Oggetto>& oggetti() const { return m_oggetti; }
    std::deque<Oggetto>& oggetti() { return m_oggetti; }
    bool vuoto() const { return m_oggetti.empty(); }

    // Look-ups for tests and later code: the first object with this name (nullptr when none).
    const Testo* testoDi(const QString& nome) const;
    Testo* testoDi(const QString& nome);
    template <typename T> const T* trova(const QString& nome) const
    {
        for (const auto& o : m_oggetti)
            if (const T* t = std::get_if<T>(&o); t && t->nome == nome)
                return t;
        return nullptr;
    }
    // The visible texts (plain texts and rich texts as plain text), in the order added.
    QStringList testiVisibili() const;
    // The first visible plain text equal to `testo` (nullptr when none).
    const Testo* cerca(const QString& testo) const;

private:
    std::deque<Oggetto> m_oggetti;
};

class Pagina : public Contenuto
{
};

// Pages made when they are needed: a long list keeps its rows compact and lays out a page
// only to show, print or export it. It may still be growing (its rows read a slice at a
// time while the preview shows the first pages): prosegui() does one slice.
class SorgentePagine
{
public:
    virtual ~SorgentePagine() = default;
    // Pages ready so far (all of them once the source is complete).
    virtual int pagine() const = 0;
    virtual Pagina pagina(int indice) const = 0;
    virtual bool completa() const = 0;
    // Builds for about `millisecondi`; true once complete.
    virtual bool prosegui(int millisecondi) = 0;
    // Rows read so far (for the progress shown while it grows).
    virtual int righe() const = 0;
    // The message of a document that cannot print (a text that cannot be held, a read that
    // failed); empty otherwise.
    virtual QString rifiuto() const = 0;
};

// A document: its pages, paper and margins, and what the preview, the printer and the PDF
// need to know about it.
class Documento
{
public:
    explicit Documento(const QString& titoloDocumento = {}) : titolo(titoloDocumento) {}

    QString titolo;   // window caption, printer job name, PDF title
    QString soggetto; // PDF subject
    QPageSize::PageSizeId formato = QPageSize::A4;
    QPageLayout::Orientation orientamento = QPageLayout::Portrait;
    QMarginsF margini = QMarginsF(10, 10, 10, 10); // mm
    int copie = 1;                                 // copies proposed when printing
    bool esportabile = true;                       // the preview offers the PDF export
    // Set by Adatta() when a text cannot be held: the message shown instead of printing.
    QString rifiuto;
    // Pages added for content that flows on (a text that continues, objects pushed off the
    // page by a text that grew) start with these objects (heading, footer) and hold the
    // content from `inizioSeguito` to `fineSeguito` mm. With `inizioSeguito` 0 nothing flows:
    // a page that overflows refuses to print.
    Contenuto seguito;
    double inizioSeguito = 0;
    double fineSeguito = 0; // 0: the bottom of the printable area

    std::vector<Pagina> pagine;
    // Pages made on demand, after `pagine` (Elenco with `suRichiesta`). Shared by copies of
    // the document: a long list is never held twice.
    std::shared_ptr<SorgentePagine> sorgente;

    Pagina& nuovaPagina();
    // Every page, those made on demand included (what is ready so far while it grows).
    int numeroPagine() const;
    // A page by index over all of them: a copy of `pagine[i]`, or one made on demand.
    Pagina pagina(int indice) const;
    // Reads what is left of a growing document (printing and the export need every page).
    void completa() const;
    // `rifiuto`, or the reason the pages made on demand cannot print.
    QString motivoRifiuto() const;
    // Width and height of the printable area in millimetres.
    QSizeF areaStampabile() const;
    QPageLayout impaginazione() const;
    // Appends the pages of another document (a second copy of a form, for example).
    void accoda(const Documento& altro);
    // Every visible text of every page (for tests); completes a growing document first.
    QStringList testiVisibili() const;
};

} // namespace Report
