/*
 * Turns the page model into paint calls and measurements, so that the preview, printer, PDF and
 * page pictures agree. Text boxes are laid out by componi() in reference dots and rich texts by
 * preparaRicco(); painting scales the result to the device and the measuring functions scale it to
 * millimetres. DisegnaPagina() sends the visible objects of a page to Pittore in their stored
 * order. Printing and PDF export first call completa() on the document, then go through
 * disegnaPagine(). For a PDF, QPdfWriter writes into ScritturaPdf, which passes the bytes to a
 * FileSicuro write and keeps the tail readable for the information appended before the file is
 * confirmed.
 */
#include "Renderer.h"

#include "Code39.h"
#include "data/FileSicuro.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

// Pairs a family named in the templates with the installed one that stands in for it. `grassetto`
// forces bold whatever the text asks for, which is how DejaVu Sans replaces Arial Black.
struct Famiglia
{
    QString modello;
    QString installata;
    bool grassetto;
};

// The one place where the templates' fonts meet the installed ones.
const Famiglia& famiglia(const QString& nome)
{
    static const Famiglia mappa[] = {
        {u"Arial"_s, u"Liberation Sans"_s, false},
        {u"Calibri"_s, u"Carlito"_s, false},
        {u"Courier New"_s, u"Liberation Mono"_s, false},
        {u"Arial Black"_s, u"DejaVu Sans"_s, true},
    };
    // Runs once, at the first call, so the substitutions exist from the first font built through
    // Font().
    static const bool registrate = [] {
        for (const auto& f : mappa)
            QFont::insertSubstitution(f.modello, f.installata);
        return true;
    }();
    Q_UNUSED(registrate);
    for (const auto& f : mappa)
        if (nome.compare(f.modello, Qt::CaseInsensitive) == 0)
            return f;
    // One slot per thread, overwritten by the next family not in the map: the returned reference
    // must be used before another call, as Font() does.
    static thread_local Famiglia altra;
    altra = {nome, nome, false};
    return altra;
}

// Builds the pen for a line style at `ppm` device units per millimetre. Thickness has a floor of
// 0.05 mm, because Qt takes a width of 0 as a cosmetic pen, one pixel wide at any scale.
QPen penna(const Tratto& t, double ppm)
{
    QPen p(t.colore);
    const double w = std::max(t.spessore, 0.05) * ppm;
    p.setWidthF(w);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    // Dash patterns in millimetres, turned into pen widths so they look alike at any thickness.
    auto schema = [&](std::initializer_list<double> mm) {
        QList<qreal> v;
        // Qt counts dashes in pen widths: on a 0.5 mm line a 1.5 mm dash becomes 3. The divisor
        // needs the same 0.05 floor as the width, or the dashes of very thin lines would change
        // length.
        for (double x : mm)
            v << x / std::max(t.spessore, 0.05);
        p.setDashPattern(v);
    };
    switch (t.stile) {
    case StileLinea::Continua:
        break;
    case StileLinea::Tratteggiata:
        schema({1.5, 0.8});
        break;
    case StileLinea::Punteggiata:
        schema({0.3, 0.6});
        break;
    case StileLinea::TrattoPunto:
        schema({1.8, 0.6, 0.3, 0.6});
        break;
    case StileLinea::TrattoPuntoPunto:
        schema({1.8, 0.6, 0.3, 0.6, 0.3, 0.6});
        break;
    }
    return p;
}

QRectF mm(const QRectF& r, double ppm)
{
    return QRectF(r.x() * ppm, r.y() * ppm, r.width() * ppm, r.height() * ppm);
}

// Text is laid out once, on a reference surface of fixed resolution, and painted scaled: the
// preview, the printer and the PDF then break lines and place words in the same spots.
constexpr double DpiRiferimento = 600;
// About 23.62 reference dots per millimetre; dividing by it takes a layout measure back to
// millimetres.
constexpr double PpmRiferimento = DpiRiferimento / 25.4;

// The image is never painted on: only its resolution counts, because fonts and layouts bound to it
// take their metrics from there. Being static, its address stays valid for every layout that
// refers to it.
QPaintDevice* superficieRiferimento()
{
    static QImage misura = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        img.setDotsPerMeterX(int(std::lround(DpiRiferimento / 0.0254)));
        img.setDotsPerMeterY(int(std::lround(DpiRiferimento / 0.0254)));
        return img;
    }();
    return &misura;
}

// The paragraphs of a text box laid out at the reference resolution (units: reference dots,
// origin at the top-left corner of the box's inner area).
struct Composizione
{
    // Held by pointer because a QTextLayout can be neither copied nor moved.
    std::vector<std::unique_ptr<QTextLayout>> paragrafi;
    QFont font;
    double altezza = 0;
    double larghezza = 0; // the widest line's natural width
    double interlinea = 0; // the last line's leading (space under the ink)
    double dy = 0;        // vertical offset from the alignment
};

// Lays out a text box, both for painting and for measuring, which is why a measured height matches
// what is painted. The width available is the box less the padding on both sides: 60 mm with
// `rientro` 1 leaves 58 mm, about 1370 dots.
Composizione componi(const Testo& t)
{
    Composizione c;
    c.font = QFont(Font(t.carattere), superficieRiferimento());
    const double ppm = PpmRiferimento;
    const QRectF r =
        mm(t.rett, ppm)
            .adjusted(t.rientro * ppm, t.rientro * ppm, -t.rientro * ppm, -t.rientro * ppm);
    QTextOption opzioni;
    Qt::Alignment orizz = t.allineamento & Qt::AlignHorizontal_Mask;
    if (t.giustificato)
        orizz = Qt::AlignJustify;
    // An alignment carrying only vertical flags has no horizontal part, and falls back to the
    // left.
    opzioni.setAlignment(orizz ? orizz : Qt::AlignLeft);
    opzioni.setWrapMode(t.aCapo ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                : QTextOption::NoWrap);

    QString testo = t.testo;
    // Done before splitting so that no carriage return is left inside a paragraph. Positions
    // reported by ComponiTesto() therefore count "\r\n" as one character.
    testo.replace(u"\r\n"_s, u"\n"_s);
    // Empty parts are kept, and an empty paragraph still yields one line: blank lines take up
    // height, and an empty text measures one line rather than zero.
    const QStringList righe = testo.split(u'\n');
    for (const QString& par : righe) {
        auto l = std::make_unique<QTextLayout>(par, c.font, superficieRiferimento());
        l->setTextOption(opzioni);
        l->beginLayout();
        for (;;) {
            QTextLine line = l->createLine();
            if (!line.isValid())
                break;
            // Must come before height() is read, so that the leading counts in the distance to the
            // next line.
            line.setLeadingIncluded(true);
            // Padding wider than the box would make the width negative; one dot is the least a
            // line gets.
            line.setLineWidth(std::max(r.width(), 1.0));
            // `altezza` runs on across the paragraphs instead of restarting, so all the layouts
            // can be drawn from one common origin and still stack.
            line.setPosition(QPointF(0, c.altezza));
            c.altezza += line.height();
            c.interlinea = line.leading();
            c.larghezza = std::max(c.larghezza, line.naturalTextWidth());
        }
        l->endLayout();
        c.paragrafi.push_back(std::move(l));
    }
    // The offset is negative when the text is taller than the box: bottom-aligned text then sticks
    // out above, and centred text sticks out equally above and below.
    if (t.allineamento & Qt::AlignBottom)
        c.dy = r.height() - c.altezza;
    else if (t.allineamento & Qt::AlignVCenter)
        c.dy = (r.height() - c.altezza) / 2;
    return c;
}

// Paints a layout made by componi() for the same text. The painter is scaled from reference dots
// to device units, by 2 at 1200 dpi, so every position here must be in reference dots; `dy`
// already is, while the box and its padding are converted.
void dipingi(const Testo& t, const Composizione& c, QPainter& painter, double ppm)
{
    painter.save();
    painter.scale(ppm / PpmRiferimento, ppm / PpmRiferimento);
    const QPointF origine((t.rett.x() + t.rientro) * PpmRiferimento,
                          (t.rett.y() + t.rientro) * PpmRiferimento + c.dy);
    painter.setPen(t.colore);
    painter.setFont(c.font);
    for (const auto& l : c.paragrafi)
        l->draw(&painter, origine);
    painter.restore();
}

// Sets up a rich text the way componi() does a plain one. The paint device comes first so that
// everything is measured at the reference resolution, and Font() registers the family
// substitutions before the HTML is read. The default document margin is removed because it would
// shift the text and add to the measured height.
void preparaRicco(QTextDocument& d, const TestoRicco& t)
{
    d.documentLayout()->setPaintDevice(superficieRiferimento());
    d.setDefaultFont(QFont(Font(t.carattere), superficieRiferimento()));
    d.setDocumentMargin(0);
    d.setHtml(t.html);
    d.setTextWidth(t.rett.width() * PpmRiferimento);
}

// Visitor with one overload for each kind of page object. Pen and brush carry over from one object
// to the next, so each overload that draws shapes sets what it depends on.
struct Pittore
{
    QPainter& p;
    double ppm;

    void operator()(const Testo& t) const
    {
        // The border goes before the clip: half of its thickness lies outside the box and would be
        // cut off.
        if (t.bordo) {
            p.setPen(penna(t.tratto, ppm));
            p.setBrush(Qt::NoBrush);
            p.drawRect(mm(t.rett, ppm));
        }
        if (t.ritaglia) {
            p.save();
            p.setClipRect(mm(t.rett, ppm), Qt::IntersectClip);
        }
        dipingi(t, componi(t), p, ppm);
        if (t.ritaglia)
            p.restore();
    }

    // The shadow is two strips that meet without overlapping. For a 40 x 20 box at the origin with
    // offset 1, the right one covers x 40 to 41 and y 1 to 21, the lower one x 1 to 40 and y 20 to
    // 21.
    void operator()(const Cornice& c) const
    {
        const QRectF r = mm(c.rett, ppm);
        if (c.ombra) {
            const double s = c.scostamentoOmbra * ppm;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(96, 96, 96));
            p.drawRect(QRectF(r.right(), r.top() + s, s, r.height()));
            p.drawRect(QRectF(r.left() + s, r.bottom(), r.width() - s, s));
        }
        p.setPen(penna(c.tratto, ppm));
        // An invalid colour means no fill, so whatever was painted earlier shows through the
        // frame.
        p.setBrush(c.riempimento.isValid() ? QBrush(c.riempimento) : QBrush(Qt::NoBrush));
        p.drawRect(r);
    }

    void operator()(const Linea& l) const
    {
        p.setPen(penna(l.tratto, ppm));
        p.drawLine(l.da * ppm, l.a * ppm);
    }

    void operator()(const Casella& c) const
    {
        const QRectF r = mm(c.rett, ppm);
        // Needed for the tick as well as the frame: drawPath() would fill the open tick with a
        // brush left by an earlier object.
        p.setBrush(Qt::NoBrush);
        if (c.cornice) {
            p.setPen(penna(c.tratto, ppm));
            p.drawRect(r);
        }
        if (c.spuntata) {
            QPen pen(c.tratto.colore);
            // The tick's thickness follows the box and not the frame's line: 12% of the longer
            // side, so 0.48 mm in a 4 mm box.
            pen.setWidthF(std::max(r.width(), r.height()) * 0.12);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            p.setPen(pen);
            QPainterPath segno;
            segno.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52);
            segno.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.76);
            segno.lineTo(r.left() + r.width() * 0.82, r.top() + r.height() * 0.24);
            p.drawPath(segno);
        }
    }

    // Stretches the code to the full width of its rectangle: bar positions and widths are in the
    // units of `b.larghezza`, and `modulo` is the size of one such unit on the device. Data that
    // gives no bars paints nothing, which also avoids dividing by zero.
    void operator()(const CodiceBarre& c) const
    {
        const BarreCode39 b = CodificaCode39(c.dati, c.rapporto);
        if (b.barre.empty() || b.larghezza <= 0)
            return;
        const QRectF r = mm(c.rett, ppm);
        const double modulo = r.width() / b.larghezza;
        // An outline would widen the bars and narrow the gaps between them.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (const auto& barra : b.barre)
            p.drawRect(
                QRectF(r.left() + barra.x * modulo, r.top(), barra.larghezza * modulo, r.height()));
    }

    void operator()(const Immagine& i) const
    {
        if (i.immagine.isNull())
            return;
        QRectF r = mm(i.rett, ppm);
        // The picture is fitted inside the box, centred across and kept at the top. A 100 x 200
        // picture in a 40 x 40 mm box is painted 20 x 40 mm, starting 10 mm from the left. Without
        // `proporzioni` it is stretched to the whole box.
        if (i.proporzioni) {
            QSizeF s = QSizeF(i.immagine.size()).scaled(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.topLeft() + QPointF((r.width() - s.width()) / 2, 0), s);
        }
        p.drawImage(r, i.immagine);
    }

    // The document is built and laid out again at each painting. Nothing clips it, so a text
    // taller than its box runs on below it.
    void operator()(const TestoRicco& t) const
    {
        const QRectF r = mm(t.rett, ppm);
        QTextDocument d;
        preparaRicco(d, t);
        p.save();
        p.translate(r.topLeft());
        p.scale(ppm / PpmRiferimento, ppm / PpmRiferimento);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // Only the default colour: a colour set in the HTML takes precedence.
        ctx.palette.setColor(QPalette::Text, t.colore);
        d.documentLayout()->draw(&p, ctx);
        p.restore();
    }
};

// The XMP packet given to QPdfWriter. Title and subject are escaped because a plain "&" or "<"
// would make the XML malformed.
QByteArray metadatiXmp(const Documento& doc)
{
    const auto esc = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
    return "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
           "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
           "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
           "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
           "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
           "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
           esc(doc.titolo) +
           "</rdf:li></rdf:Alt></dc:title>\n"
           "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
           esc(doc.soggetto) +
           "</rdf:li></rdf:Alt></dc:description>\n"
           "<xmp:CreatorTool>Corvalesi</xmp:CreatorTool>\n"
           "<pdf:Producer>Corvalesi</pdf:Producer>\n"
           "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
}

// Encodes a string as a PDF hexadecimal string in UTF-16, big end first, after the byte order
// mark: "Aè" gives <FEFF004100E8>. In this form brackets and backslashes need no escaping.
QByteArray testoPdf(const QString& s)
{
    QByteArray out = "<FEFF";
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// QPdfWriter puts only the title and the creator in the standard document information. The
// subject goes in by an incremental update, as PDF provides: a new information dictionary,
// a cross-reference section for it and a trailer pointing back to the previous one.
bool aggiungiInformazioni(QIODevice& f, const Documento& doc)
{
    const qint64 fine = f.size();
    // The trailer is looked for in the last 4096 bytes only, or in the whole file when it is
    // shorter. ScritturaPdf must keep at least that much readable, or this seek fails.
    if (!f.seek(std::max<qint64>(0, fine - 4096)))
        return false;
    const QByteArray coda = f.read(4096);
    static const QRegularExpression trailer(
        u"trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m;
    // The last match is kept, as the trailer nearest the end is the one in force. Latin-1 maps
    // each byte to one character, so binary data ahead of the trailer does no harm.
    for (auto it = trailer.globalMatch(QString::fromLatin1(coda)); it.hasNext();)
        m = it.next();
    if (!m.hasMatch())
        return false;
    const QString diz = m.captured(1);
    const auto voce = [&](const QString& re) {
        return QRegularExpression(re).match(diz).captured(1).toLatin1();
    };
    const QByteArray dimensione = voce(u"/Size\\s+(\\d+)"_s);
    const QByteArray radice = voce(u"/Root\\s+(\\d+\\s+\\d+\\s+R)"_s);
    // Without these two entries a valid trailer cannot be written; the caller then treats the
    // export as failed.
    if (dimensione.isEmpty() || radice.isEmpty())
        return false;
    // /Size is one more than the highest object number, hence the first free number: with /Size 42
    // the new object is 42 and the new /Size 43.
    const int nuovo = dimensione.toInt();
    const QByteArray oggetto =
        QByteArray::number(nuovo) + " 0 obj\n<<\n/Title " + testoPdf(doc.titolo) + "\n/Subject " +
        testoPdf(doc.soggetto) + "\n/Creator " + testoPdf(u"Corvalesi"_s) + "\n/Producer " +
        testoPdf(u"Corvalesi"_s) + "\n/CreationDate (D:" +
        QDateTime::currentDateTimeUtc().toString(u"yyyyMMddHHmmss"_s).toLatin1() +
        "Z)\n>>\nendobj\n";
    // The extra 1 is the newline that opens `aggiunta`. If the file has 1000 bytes and the object
    // 300, the object starts at 1001 and the xref section at 1301. Any text added before either of
    // them must be counted here.
    const qint64 posOggetto = fine + 1;
    const qint64 posXref = posOggetto + oggetto.size();
    // A cross-reference entry must be exactly 20 bytes, which the ten padded digits and the
    // trailing space before the newline ensure. /Prev carries the old startxref value, through
    // which readers find the other objects.
    const QByteArray aggiunta =
        "\n" + oggetto + "xref\n" + QByteArray::number(nuovo) + " 1\n" +
        QByteArray::number(posOggetto).rightJustified(10, '0') + " 00000 n \ntrailer\n<<\n/Size " +
        QByteArray::number(nuovo + 1) + "\n/Root " + radice + "\n/Info " + QByteArray::number(nuovo) +
        " 0 R\n/Prev " + m.captured(2).toLatin1() + "\n>>\nstartxref\n" +
        QByteArray::number(posXref) + "\n%%EOF\n";
    // Reading moved the position, and ScritturaPdf accepts writes only at the end.
    return f.seek(fine) && f.write(aggiunta) == aggiunta.size();
}

// What QPdfWriter writes, passed on to a checked write as it comes; the last few kilobytes
// stay readable, for the document information added at the end.
class ScritturaPdf : public QIODevice
{
public:
    // Keeps a reference only: the write must outlive this device, hence the order of declarations
    // in EsportaPdf().
    explicit ScritturaPdf(FileSicuro::Scrittura& scrittura) : m_scrittura(scrittura) {}
    // A sequential device would not allow the seeks that aggiungiInformazioni() makes.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_totale; }
    bool seek(qint64 pos) override
    {
        // Only the kept tail can be reached. With 100000 bytes written and 9000 kept, positions
        // from 91000 to 100000 are accepted.
        if (pos > m_totale || pos < m_totale - m_coda.size())
            return false;
        return QIODevice::seek(pos);
    }
    // Hands the pending bytes to the checked write. writeData() calls it only when enough has
    // gathered, so it must be called once more at the end or the remainder would be lost. After a
    // failure the pending bytes are dropped and the answer stays false.
    bool scarica()
    {
        if (!m_fallito && !m_attesa.isEmpty())
            m_fallito = !m_scrittura.aggiungi(m_attesa);
        m_attesa.clear();
        return !m_fallito;
    }

protected:
    qint64 readData(char* dati, qint64 massimo) override
    {
        // Offset of the current position within the tail, whose first byte stands at `m_totale -
        // m_coda.size()` in the file.
        const qint64 da = pos() - (m_totale - m_coda.size());
        if (da < 0)
            return -1;
        const qint64 n = std::min(massimo, m_coda.size() - da);
        std::memcpy(dati, m_coda.constData() + da, size_t(n));
        return n;
    }
    qint64 writeData(const char* dati, qint64 n) override
    {
        // Append only: bytes already handed on cannot be changed.
        if (m_fallito || pos() != m_totale)
            return -1;
        m_attesa.append(dati, n);
        m_coda.append(dati, n);
        // Trimming waits until the tail has doubled, so small writes do not shift it each time. At
        // least the last 8192 bytes stay readable, or the whole file while it is shorter.
        if (m_coda.size() > 2 * Coda)
            m_coda.remove(0, m_coda.size() - Coda);
        m_totale += n;
        // Bytes go on in lots of 1 MiB or more, which bounds the memory used however long the
        // document is.
        if (m_attesa.size() >= (1 << 20) && !scarica())
            return -1;
        return n;
    }

private:
    // Must not fall below the 4096 bytes that aggiungiInformazioni() reads back.
    static constexpr qint64 Coda = 8192;
    FileSicuro::Scrittura& m_scrittura;
    QByteArray m_attesa;
    QByteArray m_coda;
    qint64 m_totale = 0;
    bool m_fallito = false;
};

} // namespace

QFont Font(const Carattere& c)
{
    const Famiglia& f = famiglia(c.famiglia);
    QFont font(f.installata);
    // Qt does not accept a size of zero or less; such a size becomes 10 points.
    font.setPointSizeF(c.punti > 0 ? c.punti : 10);
    font.setBold(c.grassetto || f.grassetto);
    font.setItalic(c.corsivo);
    font.setUnderline(c.sottolineato);
    // No ligatures: PDF readers (and the search in a viewer) lose the letters of a ligature
    // such as Carlito's "ti"; the templates' fonts were not kerned either.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    // Hinting would fit glyphs to each device's pixel grid and change the widths between the
    // screen, the printer and the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Objects are painted in the order the page holds them, so later ones cover earlier ones. The
// painter's state is restored at the end, leaving the caller's translation as it was.
void DisegnaPagina(QPainter& painter, const Pagina& pagina, double puntiPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const Pittore pittore{painter, puntiPerMm};
    for (const auto& o : pagina.oggetti()) {
        // Read through a generic visitor: every type the page can hold must have a `visibile`
        // field, or this does not compile.
        const bool visibile = std::visit([](const auto& x) { return x.visibile; }, o);
        if (visibile)
            std::visit(pittore, o);
    }
    painter.restore();
}

namespace {

// Paints pages `da` up to but not including `a`, the whole range once per copy. Two copies of
// three pages come out as 1 2 3 1 2 3, with progress counted up to 6.
void disegnaPagine(QPainter& painter, QPagedPaintDevice& device, const Documento& doc, int da,
                   int a, int copie, const FunzioneAvanzamento& avanzamento)
{
    // The horizontal resolution serves for both directions.
    const double ppm = device.logicalDpiX() / 25.4;
    const int totale = std::max(a - da, 0) * std::max(copie, 1);
    int fatte = 0;
    for (int c = 0; c < std::max(copie, 1); ++c) {
        for (int i = da; i < a; ++i) {
            // An active painter already has its first page open; asking for a new one there would
            // leave a blank sheet in front.
            if (fatte > 0)
                device.newPage();
            DisegnaPagina(painter, doc.pagina(i), ppm);
            ++fatte;
            if (avanzamento)
                avanzamento(fatte, totale);
        }
    }
}

} // namespace

void DisegnaDocumento(QPainter& painter, QPagedPaintDevice& device, const Documento& doc,
                      int copie, const FunzioneAvanzamento& avanzamento)
{
    // Before numeroPagine() is read: a list loaded in slices does not have its final number of
    // pages until all its rows are in.
    doc.completa();
    disegnaPagine(painter, device, doc, 0, doc.numeroPagine(), copie, avanzamento);
}

void Stampa(const Documento& doc, QPrinter& stampante, const FunzioneAvanzamento& avanzamento)
{
    if (stampante.docName().isEmpty())
        stampante.setDocName(doc.titolo);
    doc.completa();
    // The range the print dialog left on the printer (pages counted from 1).
    const int n = doc.numeroPagine();
    int da = 0;
    int a = n;
    // Turns the dialog's inclusive range, counted from 1, into a half-open one counted from 0:
    // pages 3 to 5 become `da` 2 and `a` 5. A last page below the first prints the first alone,
    // and a range starting past the end comes out empty.
    if (stampante.printRange() == QPrinter::PageRange && stampante.fromPage() > 0) {
        da = std::clamp(stampante.fromPage() - 1, 0, n);
        a = std::clamp(std::max(stampante.toPage(), stampante.fromPage()), da, n);
    }
    QPainter painter;
    if (!painter.begin(&stampante))
        return;
    disegnaPagine(painter, stampante, doc, da, a, 1, avanzamento);
    painter.end();
}

bool EsportaPdf(const Documento& doc, const QString& file, QString* errore,
                const FunzioneAvanzamento& avanzamento)
{
    doc.completa();
    // Asked only after completa(), since reading the remaining rows can still stop the list.
    // Nothing has been written to disk at this point.
    if (const QString rifiuto = doc.motivoRifiuto(); !rifiuto.isEmpty()) {
        if (errore)
            *errore = rifiuto;
        return false;
    }
    // The clerk is told that it was the PDF, which file, and why.
    const auto motivo = [&](QString perche) {
        // Turns "Impossibile scrivere il file X" into "Impossibile scrivere il file PDF X"; a
        // message with another beginning passes unchanged. The result is false in every case, so
        // callers return it directly.
        static const QString kInizio = u"Impossibile scrivere il file "_s;
        if (perche.startsWith(kInizio))
            perche.insert(kInizio.size(), u"PDF "_s);
        if (errore)
            *errore = perche;
        return false;
    };
    // Written beside the target and renamed over it once complete, so that a full disk
    // leaves the earlier file (or none) instead of a PDF without its trailer; a long list
    // goes to the disk as it is painted rather than being held in memory.
    FileSicuro::Scrittura scrittura(file);
    if (!scrittura.apri())
        return motivo(scrittura.errore());
    ScritturaPdf uscita(scrittura);
    uscita.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    bool disegnato = false;
    {
        // The inner block ends the writer's life before anything is appended: the information must
        // follow the complete PDF, trailer included.
        QPdfWriter pdf(&uscita);
        pdf.setResolution(1200);
        pdf.setTitle(doc.titolo);
        pdf.setCreator(u"Corvalesi"_s);
        pdf.setDocumentXmpMetadata(metadatiXmp(doc));
        pdf.setPageLayout(doc.impaginazione());
        QPainter painter;
        if (painter.begin(&pdf)) {
            DisegnaDocumento(painter, pdf, doc, 1, avanzamento);
            disegnato = painter.end();
        }
    }
    // The document information is added once Qt has written the PDF.
    if (disegnato && !doc.soggetto.isEmpty() && uscita.size() > 0)
        disegnato = aggiungiInformazioni(uscita, doc);
    // The last flush comes after the information is appended, as those bytes too wait in `uscita`.
    // An empty output counts as a failure.
    disegnato = disegnato && uscita.size() > 0 && uscita.scarica();
    // No error from the write means that the painting or the added information failed: the write
    // is cancelled and the message is made here. Write errors go through `motivo` below.
    if (!disegnato && scrittura.errore().isEmpty()) {
        scrittura.annulla();
        if (errore)
            *errore = u"Impossibile creare il documento PDF per il file "_s +
                      QDir::toNativeSeparators(file) + u'.';
        return false;
    }
    // conferma() is reached only with a complete PDF, since it is the step that puts the new file
    // in the place of the earlier one.
    if (!disegnato || !scrittura.conferma())
        return motivo(scrittura.errore());
    return true;
}

// Sizes are rounded up so that the sheet's edge is not cut: A4 at 96 dpi gives 794 x 1123 pixels.
// Unlike printing and export, this does not call completa().
QImage ImmaginePagina(const Documento& doc, int indice, double dpi)
{
    const QPageLayout layout = doc.impaginazione();
    const QSizeF foglio = layout.fullRect(QPageLayout::Millimeter).size();
    const double ppm = dpi / 25.4;
    QImage img(QSize(int(std::ceil(foglio.width() * ppm)), int(std::ceil(foglio.height() * ppm))),
               QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(ppm * 1000)));
    img.setDotsPerMeterY(int(std::lround(ppm * 1000)));
    img.fill(Qt::white);
    // An index outside the document gives a blank white sheet instead of a null image.
    if (indice < 0 || indice >= doc.numeroPagine())
        return img;
    QPainter painter(&img);
    const QRectF area = layout.paintRect(QPageLayout::Millimeter);
    // Page objects are measured from the printable area, while the picture covers the whole sheet.
    painter.translate(area.left() * ppm, area.top() * ppm);
    DisegnaPagina(painter, doc.pagina(indice), ppm);
    return img;
}

// Adds the top and bottom padding that componi() took away, so the result can serve directly as
// the box's height. The last line's leading is included, unlike in IngombroTesto().
double AltezzaTesto(const Testo& testo)
{
    return componi(testo).altezza / PpmRiferimento + 2 * testo.rientro;
}

double AltezzaTesto(const TestoRicco& testo)
{
    QTextDocument d;
    preparaRicco(d, testo);
    return d.size().height() / PpmRiferimento;
}

QSizeF IngombroTesto(const Testo& testo)
{
    // The last line's leading is blank space: a box that holds the ink holds the text.
    const Composizione c = componi(testo);
    return QSizeF(c.larghezza, c.altezza - c.interlinea) / PpmRiferimento;
}

// Repeats the layout used for painting and converts it to page millimetres. `k` applies to the
// values from the layout, `dy` among them; the box and its padding are in millimetres already.
std::vector<RigaComposta> ComponiTesto(const Testo& t)
{
    std::vector<RigaComposta> out;
    const Composizione c = componi(t);
    const double k = 1 / PpmRiferimento;
    const QPointF origine(t.rett.x() + t.rientro, t.rett.y() + t.rientro + c.dy * k);
    int inizioParagrafo = 0;
    for (const auto& l : c.paragrafi) {
        const QString testo = l->text();
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            RigaComposta r;
            r.testo = testo.mid(line.textStart(), line.textLength());
            r.inizio = inizioParagrafo + line.textStart();
            const double alto = origine.y() + line.y() * k;
            // Ascent and descent only, so the band stops above the leading, which `altezzaRiga`
            // includes.
            const double basso = alto + (line.ascent() + line.descent()) * k;
            r.rett = QRectF(QPointF(origine.x() + line.x() * k, alto),
                            QPointF(origine.x() + (line.x() + line.naturalTextWidth()) * k,
                                    basso));
            r.altezzaRiga = line.height() * k;
            // Words: runs of non-blank characters, from their cursor positions.
            int p = line.textStart();
            const int fine = line.textStart() + line.textLength();
            // Alternates between skipping blanks and taking a word: "uno due" gives the ranges 0
            // to 3 and 4 to 7. Trailing blanks leave `q` equal to `p` and add nothing.
            while (p < fine) {
                while (p < fine && testo.at(p).isSpace())
                    ++p;
                int q = p;
                while (q < fine && !testo.at(q).isSpace())
                    ++q;
                if (q > p) {
                    // In right-to-left text the end of a word lies to the left of its start, hence
                    // the ordering by minimum and maximum.
                    const double x1 = line.cursorToX(p), x2 = line.cursorToX(q);
                    r.parole.push_back(QRectF(QPointF(origine.x() + std::min(x1, x2) * k, alto),
                                              QPointF(origine.x() + std::max(x1, x2) * k, basso)));
                }
                p = q;
            }
            out.push_back(std::move(r));
        }
        // The 1 stands for the newline removed by the split: in "ab\ncd" the second paragraph
        // starts at 3.
        inizioParagrafo += int(testo.size()) + 1;
    }
    return out;
}

std::vector<QRectF> RigheRicche(const TestoRicco& t)
{
    std::vector<QRectF> out;
    QTextDocument d;
    preparaRicco(d, t);
    const double k = 1 / PpmRiferimento;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* l = b.layout();
        // Line rectangles are relative to their block, so the block's position in the document
        // must be added.
        const QPointF pos = d.documentLayout()->blockBoundingRect(b).topLeft();
        for (int i = 0; l && i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            // Empty lines are left out, so the result can have fewer entries than there are lines
            // on the page.
            if (line.textLength() == 0)
                continue;
            const QRectF r = line.naturalTextRect().translated(pos);
            out.push_back(QRectF(t.rett.x() + r.x() * k, t.rett.y() + r.y() * k, r.width() * k,
                                 r.height() * k));
        }
    }
    return out;
}

} // namespace Report
