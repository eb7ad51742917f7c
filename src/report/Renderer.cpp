#include "Renderer.h"

#include "Code39.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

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
    static const bool registrate = [] {
        for (const auto& f : mappa)
            QFont::insertSubstitution(f.modello, f.installata);
        return true;
    }();
    Q_UNUSED(registrate);
    for (const auto& f : mappa)
        if (nome.compare(f.modello, Qt::CaseInsensitive) == 0)
            return f;
    static thread_local Famiglia altra;
    altra = {nome, nome, false};
    return altra;
}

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

// Lays out the paragraphs of a text box at the device's resolution and returns the height
// in device units; paints them when `painter` is given.
double componi(const Testo& t, QPaintDevice* device, double ppm, QPainter* painter)
{
    const QFont f(Font(t.carattere), device);
    const QRectF r =
        mm(t.rett, ppm)
            .adjusted(t.rientro * ppm, t.rientro * ppm, -t.rientro * ppm, -t.rientro * ppm);
    QTextOption opzioni;
    Qt::Alignment orizz = t.allineamento & Qt::AlignHorizontal_Mask;
    if (t.giustificato)
        orizz = Qt::AlignJustify;
    opzioni.setAlignment(orizz ? orizz : Qt::AlignLeft);
    opzioni.setWrapMode(t.aCapo ? QTextOption::WordWrap : QTextOption::NoWrap);

    std::vector<std::unique_ptr<QTextLayout>> paragrafi;
    double altezza = 0;
    QString testo = t.testo;
    testo.replace(u"\r\n"_s, u"\n"_s);
    const QStringList righe = testo.split(u'\n');
    for (const QString& par : righe) {
        auto l = std::make_unique<QTextLayout>(par, f, device);
        l->setTextOption(opzioni);
        l->beginLayout();
        for (;;) {
            QTextLine line = l->createLine();
            if (!line.isValid())
                break;
            line.setLeadingIncluded(true);
            line.setLineWidth(r.width());
            line.setPosition(QPointF(0, altezza));
            altezza += line.height();
        }
        l->endLayout();
        paragrafi.push_back(std::move(l));
    }
    if (painter) {
        double dy = 0;
        if (t.allineamento & Qt::AlignBottom)
            dy = r.height() - altezza;
        else if (t.allineamento & Qt::AlignVCenter)
            dy = (r.height() - altezza) / 2;
        painter->setPen(t.colore);
        painter->setFont(f);
        for (const auto& l : paragrafi)
            l->draw(painter, QPointF(r.x(), r.y() + dy));
    }
    return altezza;
}

void preparaRicco(QTextDocument& d, const TestoRicco& t, QPaintDevice* device, double larghezza)
{
    d.documentLayout()->setPaintDevice(device);
    d.setDefaultFont(QFont(Font(t.carattere), device));
    d.setDocumentMargin(0);
    d.setHtml(t.html);
    d.setTextWidth(larghezza);
}

QImage superficieDiMisura(double dpi)
{
    QImage misura(8, 8, QImage::Format_RGB32);
    misura.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    misura.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return misura;
}

struct Pittore
{
    QPainter& p;
    double ppm;

    void operator()(const Testo& t) const
    {
        if (t.bordo) {
            p.setPen(penna(t.tratto, ppm));
            p.setBrush(Qt::NoBrush);
            p.drawRect(mm(t.rett, ppm));
        }
        if (t.ritaglia) {
            p.save();
            p.setClipRect(mm(t.rett, ppm), Qt::IntersectClip);
        }
        componi(t, p.device(), ppm, &p);
        if (t.ritaglia)
            p.restore();
    }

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
        p.setBrush(Qt::NoBrush);
        if (c.cornice) {
            p.setPen(penna(c.tratto, ppm));
            p.drawRect(r);
        }
        if (c.spuntata) {
            QPen pen(c.tratto.colore);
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

    void operator()(const CodiceBarre& c) const
    {
        const BarreCode39 b = CodificaCode39(c.dati, c.rapporto);
        if (b.barre.empty() || b.larghezza <= 0)
            return;
        const QRectF r = mm(c.rett, ppm);
        const double modulo = r.width() / b.larghezza;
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
        if (i.proporzioni) {
            QSizeF s = QSizeF(i.immagine.size()).scaled(r.size(), Qt::KeepAspectRatio);
            r = QRectF(r.topLeft() + QPointF((r.width() - s.width()) / 2, 0), s);
        }
        p.drawImage(r, i.immagine);
    }

    void operator()(const TestoRicco& t) const
    {
        const QRectF r = mm(t.rett, ppm);
        QTextDocument d;
        preparaRicco(d, t, p.device(), r.width());
        p.save();
        p.translate(r.topLeft());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette.setColor(QPalette::Text, t.colore);
        d.documentLayout()->draw(&p, ctx);
        p.restore();
    }
};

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

} // namespace

QFont Font(const Carattere& c)
{
    const Famiglia& f = famiglia(c.famiglia);
    QFont font(f.installata);
    font.setPointSizeF(c.punti > 0 ? c.punti : 10);
    font.setBold(c.grassetto || f.grassetto);
    font.setItalic(c.corsivo);
    font.setUnderline(c.sottolineato);
    // No ligatures: PDF readers (and the search in a viewer) lose the letters of a ligature
    // such as Carlito's "ti"; the templates' fonts were not kerned either.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

void DisegnaPagina(QPainter& painter, const Pagina& pagina, double puntiPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const Pittore pittore{painter, puntiPerMm};
    for (const auto& o : pagina.oggetti()) {
        const bool visibile = std::visit([](const auto& x) { return x.visibile; }, o);
        if (visibile)
            std::visit(pittore, o);
    }
    painter.restore();
}

void DisegnaDocumento(QPainter& painter, QPagedPaintDevice& device, const Documento& doc, int copie)
{
    const double ppm = device.logicalDpiX() / 25.4;
    bool prima = true;
    for (int c = 0; c < std::max(copie, 1); ++c) {
        for (const auto& pagina : doc.pagine) {
            if (!prima)
                device.newPage();
            prima = false;
            DisegnaPagina(painter, pagina, ppm);
        }
    }
}

void Stampa(const Documento& doc, QPrinter& stampante)
{
    if (stampante.docName().isEmpty())
        stampante.setDocName(doc.titolo);
    QPainter painter;
    if (!painter.begin(&stampante))
        return;
    DisegnaDocumento(painter, stampante, doc);
    painter.end();
}

bool EsportaPdf(const Documento& doc, const QString& file, QString* errore)
{
    QFile f(file);
    // The clerk is told which file could not be written, and why.
    const auto motivo = [&](const QString& perche) {
        if (errore)
            *errore = u"Impossibile scrivere il file PDF "_s + QDir::toNativeSeparators(file) +
                      u": "_s + perche;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        motivo(f.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&f);
        pdf.setResolution(1200);
        pdf.setTitle(doc.titolo);
        pdf.setCreator(u"Corvalesi"_s);
        pdf.setDocumentXmpMetadata(metadatiXmp(doc));
        pdf.setPageLayout(doc.impaginazione());
        QPainter painter;
        if (!painter.begin(&pdf)) {
            motivo(u"il file non si lascia scrivere."_s);
            return false;
        }
        DisegnaDocumento(painter, pdf, doc);
        painter.end();
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        motivo(f.errorString());
        return false;
    }
    return true;
}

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
    if (indice < 0 || indice >= int(doc.pagine.size()))
        return img;
    QPainter painter(&img);
    const QRectF area = layout.paintRect(QPageLayout::Millimeter);
    painter.translate(area.left() * ppm, area.top() * ppm);
    DisegnaPagina(painter, doc.pagine[size_t(indice)], ppm);
    return img;
}

double AltezzaTesto(const Testo& testo)
{
    // Measured at a fine resolution so that the result does not depend on the screen.
    QImage misura = superficieDiMisura(600);
    const double ppm = 600 / 25.4;
    return componi(testo, &misura, ppm, nullptr) / ppm + 2 * testo.rientro;
}

double AltezzaTesto(const TestoRicco& testo)
{
    QImage misura = superficieDiMisura(600);
    const double ppm = 600 / 25.4;
    QTextDocument d;
    preparaRicco(d, testo, &misura, testo.rett.width() * ppm);
    return d.size().height() / ppm;
}

} // namespace Report
