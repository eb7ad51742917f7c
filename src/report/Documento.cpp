/*
 * Builds pages from positioned objects and hands them out by index, whether they are stored or
 * made on demand. The adding functions append to one deque of variants and return the new object
 * for the builder to adjust; the look-ups scan that deque in insertion order. A document numbers
 * its stored pages first and those of its source after them. Appending a document and collecting
 * texts first run the source to its end, since until then the page count can still rise.
 */
#include "Documento.h"

#include <utility>

#include <QTextDocument>
#include <QThread>

namespace Report {

// Appending to a deque leaves references to earlier objects valid, so a builder can keep this one
// while adding more. std::get cannot throw here: the variant was just built from a Testo.
Testo& Contenuto::testo(const QRectF& rett, const QString& testo, const Carattere& carattere,
                        Qt::Alignment allineamento)
{
    Testo t;
    t.rett = rett;
    t.testo = testo;
    t.carattere = carattere;
    t.allineamento = allineamento;
    return std::get<Testo>(m_oggetti.emplace_back(std::move(t)));
}

Cornice& Contenuto::cornice(const QRectF& rett, const Tratto& tratto)
{
    Cornice c;
    c.rett = rett;
    c.tratto = tratto;
    return std::get<Cornice>(m_oggetti.emplace_back(std::move(c)));
}

Linea& Contenuto::linea(const QPointF& da, const QPointF& a, const Tratto& tratto)
{
    Linea l;
    l.da = da;
    l.a = a;
    l.tratto = tratto;
    return std::get<Linea>(m_oggetti.emplace_back(std::move(l)));
}

Casella& Contenuto::casella(const QRectF& rett, bool spuntata)
{
    Casella c;
    c.rett = rett;
    c.spuntata = spuntata;
    return std::get<Casella>(m_oggetti.emplace_back(std::move(c)));
}

CodiceBarre& Contenuto::codiceBarre(const QRectF& rett, const QString& dati)
{
    CodiceBarre c;
    c.rett = rett;
    c.dati = dati;
    return std::get<CodiceBarre>(m_oggetti.emplace_back(std::move(c)));
}

Immagine& Contenuto::immagine(const QRectF& rett, const QImage& immagine)
{
    Immagine i;
    i.rett = rett;
    i.immagine = immagine;
    return std::get<Immagine>(m_oggetti.emplace_back(std::move(i)));
}

TestoRicco& Contenuto::testoRicco(const QRectF& rett, const QString& html, const Carattere& base)
{
    TestoRicco t;
    t.rett = rett;
    t.html = html;
    t.carattere = base;
    return std::get<TestoRicco>(m_oggetti.emplace_back(std::move(t)));
}

namespace {
// There is one overload per alternative of Oggetto, so a new kind of object does not compile until
// it is handled here. A line has two end points instead of a box, and both move to keep its length
// and slope.
struct Sposta
{
    QPointF d;
    void operator()(Testo& o) const { o.rett.translate(d); }
    void operator()(Cornice& o) const { o.rett.translate(d); }
    void operator()(Linea& o) const
    {
        o.da += d;
        o.a += d;
    }
    void operator()(Casella& o) const { o.rett.translate(d); }
    void operator()(CodiceBarre& o) const { o.rett.translate(d); }
    void operator()(Immagine& o) const { o.rett.translate(d); }
    void operator()(TestoRicco& o) const { o.rett.translate(d); }
};
} // namespace

void Contenuto::aggiungi(const Contenuto& altro, double dy, double dx)
{
    for (const auto& o : altro.m_oggetti) {
        // The copy is moved, not the source, so one band can be added to many pages.
        Oggetto copia = o;
        std::visit(Sposta{QPointF(dx, dy)}, copia);
        m_oggetti.push_back(std::move(copia));
    }
}

const Testo* Contenuto::testoDi(const QString& nome) const
{
    return trova<Testo>(nome);
}

Testo* Contenuto::testoDi(const QString& nome)
{
    for (auto& o : m_oggetti)
        if (Testo* t = std::get_if<Testo>(&o); t && t->nome == nome)
            return t;
    return nullptr;
}

QStringList Contenuto::testiVisibili() const
{
    QStringList out;
    for (const auto& o : m_oggetti) {
        if (const Testo* t = std::get_if<Testo>(&o); t && t->visibile) {
            out << t->testo;
        } else if (const TestoRicco* r = std::get_if<TestoRicco>(&o); r && r->visibile) {
            QTextDocument d;
            d.setHtml(r->html);
            out << d.toPlainText();
        }
    }
    return out;
}

const Testo* Contenuto::cerca(const QString& testo) const
{
    for (const auto& o : m_oggetti)
        if (const Testo* t = std::get_if<Testo>(&o); t && t->visibile && t->testo == testo)
            return t;
    return nullptr;
}

Pagina& Documento::nuovaPagina()
{
    return pagine.emplace_back();
}

QPageLayout Documento::impaginazione() const
{
    return QPageLayout(QPageSize(formato), orientamento, margini, QPageLayout::Millimeter);
}

QSizeF Documento::areaStampabile() const
{
    // A4 portrait with the default 10 mm margins gives 190 by 277 mm.
    return impaginazione().paintRect(QPageLayout::Millimeter).size();
}

void Documento::accoda(const Documento& altro)
{
    if (sorgente) {
        // Pages of another document cannot follow pages made on demand: ours are made now.
        completa();
        // With `sorgente` cleared, numeroPagine() counts stored pages only. The local pointer
        // keeps the source alive for the loop, and copies of the document that share it keep
        // theirs.
        const auto fatte = std::exchange(sorgente, {});
        for (int i = 0; i < fatte->pagine(); ++i)
            pagine.push_back(fatte->pagina(i));
    }
    altro.completa();
    for (int i = 0; i < altro.numeroPagine(); ++i)
        pagine.push_back(altro.pagina(i));
}

int Documento::numeroPagine() const
{
    return int(pagine.size()) + (sorgente ? sorgente->pagine() : 0);
}

Pagina Documento::pagina(int indice) const
{
    if (indice >= 0 && size_t(indice) < pagine.size())
        return pagine[size_t(indice)];
    // With 3 stored pages, index 5 is page 2 of the source.
    if (sorgente && indice >= 0 && indice < numeroPagine())
        return sorgente->pagina(indice - int(pagine.size()));
    return {};
}

void Documento::completa() const
{
    while (sorgente && !sorgente->prosegui(1000)) {
        // Rows sorted on another thread are not ready yet.
        const int righe = sorgente->righe();
        // A false from prosegui() may mean that its time ran out or that no row was available.
        // Only a second, short try that leaves the row count unchanged leads to the pause, so a
        // source that is producing rows is not slowed.
        if (!sorgente->prosegui(0) && sorgente->righe() == righe)
            QThread::msleep(2);
    }
}

QString Documento::motivoRifiuto() const
{
    if (!rifiuto.isEmpty() || !sorgente)
        return rifiuto;
    return sorgente->rifiuto();
}

QStringList Documento::testiVisibili() const
{
    completa();
    QStringList out;
    for (int i = 0; i < numeroPagine(); ++i)
        out << pagina(i).testiVisibili();
    return out;
}

} // namespace Report
