/*
 * Works out where each visible text of a laid-out page lands on paper and compares those
 * rectangles with the text's own box, the printable area, other texts and later opaque boxes.
 * VerificaImpaginazione goes over a page twice: first it reports lines out of bounds and gathers
 * word rectangles in object order, then it looks for collisions among them. TestoStampato applies
 * the same clipping test to plain texts, so both agree on which of their lines are printed.
 */
#include "Verifica.h"

#include "Renderer.h"

#include <QRegularExpression>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

// Slack on each side, so that a tiny excess is not a fault: with a box ending at 100, a line
// ending at 100.2 passes and one ending at 100.4 does not.
constexpr double Tolleranza = 0.3; // mm

struct Parola
{
    // Index in the page's oggetti(): it identifies the owner of the word and its place in the
    // painting order.
    size_t oggetto;
    QRectF rett;
    QString testo;
};

QString etichetta(const Oggetto& o)
{
    if (const auto* t = std::get_if<Testo>(&o))
        return t->nome.isEmpty() ? t->testo.left(30) : t->nome;
    if (const auto* r = std::get_if<TestoRicco>(&o))
        return r->nome.isEmpty() ? u"testo"_s : r->nome;
    return {};
}

bool dentro(const QRectF& fuori, const QRectF& r)
{
    return r.left() >= fuori.left() - Tolleranza && r.right() <= fuori.right() + Tolleranza &&
           r.top() >= fuori.top() - Tolleranza && r.bottom() <= fuori.bottom() + Tolleranza;
}

// Painted words overlap when they share more than a hair (anti-aliasing, italic overhang).
bool sovrapposte(const QRectF& a, const QRectF& b)
{
    // Rectangles that do not meet give an empty intersection, hence width 0. Both sides must
    // exceed 0.2: lines sharing 20 mm in width but 0.1 in height do not count.
    const QRectF i = a.intersected(b);
    return i.width() > 0.2 && i.height() > 0.2;
}

QString blanchi(QString s)
{
    s.remove(QRegularExpression(u"\\s+"_s));
    return s;
}

} // namespace

QStringList VerificaImpaginazione(const Documento& doc)
{
    QStringList difetti;
    const QSizeF a = doc.areaStampabile();
    const QRectF area(0, 0, a.width(), a.height());
    for (size_t np = 0; np < doc.pagine.size(); ++np) {
        const auto& oggetti = doc.pagine[np].oggetti();
        const QString pag = u"pagina %1: "_s.arg(np + 1);
        std::vector<Parola> parole;
        for (size_t i = 0; i < oggetti.size(); ++i) {
            if (const auto* t = std::get_if<Testo>(&oggetti[i]); t && t->visibile) {
                for (const RigaComposta& r : ComponiTesto(*t)) {
                    const bool ritagliata = t->ritaglia && !dentro(t->rett, r.rett);
                    if (ritagliata)
                        continue; // not on paper: TestoStampato() misses it
                    if (!dentro(t->rett, r.rett))
                        difetti << pag + u"«%1» esce dalla sua casella"_s.arg(etichetta(oggetti[i]));
                    if (!dentro(area, r.rett))
                        difetti << pag + u"«%1» esce dai margini"_s.arg(etichetta(oggetti[i]));
                    for (const QRectF& w : r.parole)
                        parole.push_back({i, w, r.testo});
                }
            } else if (const auto* rt = std::get_if<TestoRicco>(&oggetti[i]); rt && rt->visibile) {
                for (const QRectF& r : RigheRicche(*rt)) {
                    if (!dentro(rt->rett, r))
                        difetti << pag + u"«%1» esce dalla sua casella"_s.arg(etichetta(oggetti[i]));
                    if (!dentro(area, r))
                        difetti << pag + u"«%1» esce dai margini"_s.arg(etichetta(oggetti[i]));
                    // A rich text adds whole lines, not words, so a text that falls in a gap
                    // between its words counts as overlapping too.
                    parole.push_back({i, r, {}});
                }
            }
        }
        // y starts after x, so a pair is tested once. The first hit ends the search for this word:
        // a second text under the same word is not named through it.
        for (size_t x = 0; x < parole.size(); ++x) {
            for (size_t y = x + 1; y < parole.size(); ++y)
                if (parole[x].oggetto != parole[y].oggetto &&
                    sovrapposte(parole[x].rett, parole[y].rett)) {
                    difetti << pag + u"«%1» sopra «%2»"_s.arg(etichetta(oggetti[parole[x].oggetto]),
                                                             etichetta(oggetti[parole[y].oggetto]));
                    break;
                }
            // An opaque box painted after a text hides it.
            for (size_t j = parole[x].oggetto + 1; j < oggetti.size(); ++j)
                if (const auto* c = std::get_if<Cornice>(&oggetti[j]);
                    c && c->visibile && c->riempimento.isValid() &&
                    sovrapposte(c->rett, parole[x].rett)) {
                    difetti << pag + u"«%1» sotto un riquadro opaco"_s.arg(
                                         etichetta(oggetti[parole[x].oggetto]));
                    break;
                }
        }
    }
    // Several words of one text can hit the same neighbour and repeat the same line. The line
    // holds the page number, so equal faults on different pages both stay.
    difetti.removeDuplicates();
    return difetti;
}

QString TestoStampato(const Documento& doc, const QString& nome)
{
    QString out;
    for (const auto& p : doc.pagine)
        for (const auto& o : p.oggetti()) {
            if (const auto* t = std::get_if<Testo>(&o);
                t && t->visibile && (nome.isEmpty() || t->nome == nome)) {
                for (const RigaComposta& r : ComponiTesto(*t))
                    if (!t->ritaglia || dentro(t->rett, r.rett))
                        out += blanchi(r.testo);
            } else if (const auto* rt = std::get_if<TestoRicco>(&o);
                       rt && rt->visibile && (nome.isEmpty() || rt->nome == nome)) {
                // Rich text is taken whole, with no clipping test; the document strips the HTML
                // tags before the blanks go.
                QTextDocument d;
                d.setHtml(rt->html);
                out += blanchi(d.toPlainText());
            }
        }
    return out;
}

} // namespace Report
