/*
 * Makes the texts of a built document fit their boxes. For each page in turn, Adatta has
 * AdattaContenuto grow, shrink or refuse single texts, then moves what ended up past the page
 * limit to an inserted page, or else splits a continuing text in two. An inserted page lands right
 * after the current one, so the same loop fits it next. A refusal stops the work midway and leaves
 * the earlier changes in the document.
 */
#include "Adatta.h"

#include "Renderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

// Half a line's leading: a line's box may be this much shorter than the line itself.
constexpr double Tolleranza = 0.3; // mm

// Falls back to the first 40 characters of the text itself. A text that fails to fit is not empty,
// so neither is its name, which matters because callers of AdattaContenuto read an empty name as
// success.
QString nomeCampo(const Testo& t)
{
    if (!t.campo.isEmpty())
        return t.campo;
    if (!t.nome.isEmpty())
        return t.nome;
    return t.testo.left(40);
}

QString nomeCampo(const TestoRicco& t)
{
    return !t.campo.isEmpty() ? t.campo : t.nome;
}

// Compares the height alone, unlike Entra, which can also fail on the width. A 20 mm box accepts
// rich text up to 20.3 mm high.
bool entraRicco(const TestoRicco& t)
{
    return t.html.isEmpty() || AltezzaTesto(t) <= t.rett.height() + Tolleranza;
}

double alto(const Oggetto& o)
{
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Linea>)
                return std::min(x.da.y(), x.a.y());
            else
                return x.rett.top();
        },
        o);
}

double basso(const Oggetto& o)
{
    return std::visit(
        [](const auto& x) -> double {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, Linea>)
                return std::max(x.da.y(), x.a.y());
            else
                return x.rett.bottom();
        },
        o);
}

// Moves down what lies under a box that grew from `fondo` by `delta`, and stretches what
// surrounds it (frames, vertical lines).
void scorri(Contenuto& c, const Oggetto* cresciuto, double cima, double fondo, double delta)
{
    constexpr double e = 0.01;
    for (auto& o : c.oggetti()) {
        if (&o == cresciuto || std::visit([](const auto& x) { return x.fisso; }, o))
            continue;
        // `cima` and `fondo` are the edges from before the growth. When a box from 10 to 15 grows
        // by 4, a text starting at 15 moves to 19, and a frame from 8 to 20 becomes 8 to 24. A
        // text beside the box, also from 10 to 15, passes the second test but is neither a Cornice
        // nor a Linea, so it stays as it is.
        if (alto(o) >= fondo - e) {
            std::visit(
                [delta](auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, Linea>) {
                        x.da.ry() += delta;
                        x.a.ry() += delta;
                    } else {
                        x.rett.translate(0, delta);
                    }
                },
                o);
        } else if (alto(o) <= cima + e && basso(o) >= fondo - e) {
            if (auto* f = std::get_if<Cornice>(&o))
                f->rett.setBottom(f->rett.bottom() + delta);
            else if (auto* l = std::get_if<Linea>(&o)) {
                (l->da.y() > l->a.y() ? l->da : l->a).ry() += delta;
            }
        }
    }
}

// Keeps the first size that fits, going down half a point at a time: from 10 with a minimum of 8
// it tries 9.5, 9, 8.5 and 8. The original size comes back when none of them fits.
template <typename T, typename F> bool riduci(T& t, F entra)
{
    const double originali = t.carattere.punti;
    for (double punti = originali - 0.5; punti >= t.puntiMinimi - 1e-9; punti -= 0.5) {
        t.carattere.punti = punti;
        if (entra(t))
            return true;
    }
    t.carattere.punti = originali;
    return false;
}

} // namespace

bool Entra(const Testo& t)
{
    if (t.testo.isEmpty())
        return true;
    const double w = t.rett.width() - 2 * t.rientro + Tolleranza;
    const double h = t.rett.height() - 2 * t.rientro + Tolleranza;
    // One line that is plainly shorter than its box needs no layout (long lists have many).
    if (!t.testo.contains(u'\n')) {
        static thread_local QImage riferimento = [] {
            QImage img(8, 8, QImage::Format_RGB32);
            img.setDotsPerMeterX(23622); // 600 dpi
            img.setDotsPerMeterY(23622);
            return img;
        }();
        // A list has few fonts and many rows: their metrics are made once.
        static thread_local QHash<QString, QFontMetricsF> metriche;
        const Carattere& c = t.carattere;
        // Font settings that change the metrics must be part of the key, or two different fonts
        // would share one entry.
        const QString chiave = c.famiglia + QString::number(c.punti) + QChar(u'0' + c.grassetto) +
                               QChar(u'0' + c.corsivo) + QChar(u'0' + c.sottolineato);
        auto it = metriche.constFind(chiave);
        if (it == metriche.cend())
            it = metriche.insert(chiave, QFontMetricsF(Font(c), &riferimento));
        const double ppm = 600 / 25.4;
        // This shortcut can only answer yes. It wants 1 mm to spare in width and 0.1 mm in height;
        // a closer case goes on to the full measurement below, which decides.
        if (it->horizontalAdvance(t.testo) / ppm < w - 1 && it->lineSpacing() / ppm < h - 0.1)
            return true;
    }
    const QSizeF s = IngombroTesto(t);
    return s.width() <= w && s.height() <= h;
}

QString AdattaContenuto(Contenuto& c, double* altezza)
{
    auto& oggetti = c.oggetti();
    std::vector<size_t> ordine(oggetti.size());
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    // Top to bottom: a text that grows moves those under it before they are looked at.
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](size_t a, size_t b) { return alto(oggetti[a]) < alto(oggetti[b]); });
    // The old edges are saved before the height changes, because scorri compares the other objects
    // with them. A box is not made smaller here: a needed height below the present one changes
    // nothing.
    const auto cresci = [&](size_t i, QRectF& rett, double serve) {
        const double delta = serve - rett.height();
        if (delta <= 0)
            return;
        const double cima = rett.top(), fondo = rett.bottom();
        rett.setHeight(serve);
        scorri(c, &oggetti[i], cima, fondo, delta);
        if (altezza)
            *altezza += delta;
    };
    for (size_t i : ordine) {
        if (auto* r = std::get_if<TestoRicco>(&oggetti[i])) {
            if (!r->visibile || entraRicco(*r))
                continue;
            // Rich text can grow or shrink; with another setting, Prosegue included, a misfit is a
            // refusal.
            if (r->eccedenza == Eccedenza::Cresce)
                cresci(i, r->rett, AltezzaTesto(*r));
            else if (r->eccedenza != Eccedenza::Riduce || !riduci(*r, entraRicco))
                return nomeCampo(*r);
            continue;
        }
        auto* t = std::get_if<Testo>(&oggetti[i]);
        if (!t || !t->visibile || Entra(*t))
            continue;
        switch (t->eccedenza) {
        case Eccedenza::Rifiuta:
            return nomeCampo(*t);
        case Eccedenza::Riduce:
            if (!riduci(*t, [](const Testo& x) { return Entra(x); }))
                return nomeCampo(*t);
            break;
        case Eccedenza::Cresce:
            // Set before measuring, so that AltezzaTesto sees the flag when it works out the
            // height.
            t->aCapo = true;
            cresci(i, t->rett, AltezzaTesto(*t));
            break;
        case Eccedenza::Prosegue:
            break;
        }
    }
    return {};
}

QString MessaggioRifiuto(const Documento& doc, const QString& campo)
{
    // One arg() call with both values replaces the markers in a single pass, so a title containing
    // "%2" is printed as it is instead of taking the field's name.
    return u"Impossibile stampare \"%1\": il campo \"%2\" è troppo lungo per lo spazio che ha "
           u"nel modulo e verrebbe tagliato. Accorciatelo e ripetete la stampa."_s.arg(doc.titolo,
                                                                                      campo);
}

bool Adatta(Documento& doc)
{
    const QSizeF area = doc.areaStampabile();
    const double fineSeguito = doc.fineSeguito > 0 ? doc.fineSeguito : area.height();
    const bool scorre = doc.inizioSeguito > 0;
    const auto rifiuta = [&](const QString& campo) {
        doc.rifiuto = MessaggioRifiuto(doc, campo);
        return false;
    };
    // The insertion can move the pages in memory: a reference to a page or its objects taken
    // before this call must not be used after it.
    const auto nuovaPagina = [&](size_t dopo) -> Pagina& {
        Pagina seguito;
        seguito.aggiungi(doc.seguito, 0);
        return *doc.pagine.insert(doc.pagine.begin() + std::ptrdiff_t(dopo) + 1,
                                  std::move(seguito));
    };
    for (size_t i = 0; i < doc.pagine.size(); ++i) {
        // Looked up before AdattaContenuto runs, since afterwards the grown texts fit and can no
        // longer be told apart. The last one found is named in a refusal below.
        QString campoCresciuto;
        for (const auto& o : doc.pagine[i].oggetti()) {
            if (const auto* t = std::get_if<Testo>(&o);
                t && t->visibile && t->eccedenza == Eccedenza::Cresce && !Entra(*t))
                campoCresciuto = nomeCampo(*t);
            else if (const auto* r = std::get_if<TestoRicco>(&o);
                     r && r->visibile && r->eccedenza == Eccedenza::Cresce && !entraRicco(*r))
                campoCresciuto = nomeCampo(*r);
        }
        if (const QString campo = AdattaContenuto(doc.pagine[i]); !campo.isEmpty())
            return rifiuta(campo);

        // What a growing text pushed under the page's end flows on to a page added next, from
        // the first object that no longer fits.
        if (!campoCresciuto.isEmpty() || scorre) {
            const double limite = (scorre ? fineSeguito : area.height()) + Tolleranza;
            double taglio = std::numeric_limits<double>::max();
            for (const auto& o : doc.pagine[i].oggetti())
                if (std::visit([](const auto& x) { return x.visibile && !x.fisso; }, o) &&
                    basso(o) > limite)
                    taglio = std::min(taglio, alto(o));
            if (taglio != std::numeric_limits<double>::max()) {
                // An object that already starts at the top of the continuation area and still runs
                // over would do so again on the next page, without end, so it is refused.
                if (!scorre || taglio <= doc.inizioSeguito + Tolleranza)
                    return rifiuta(campoCresciuto.isEmpty() ? doc.titolo : campoCresciuto);
                Pagina& seguito = nuovaPagina(i);
                auto& qui = doc.pagine[i].oggetti();
                Contenuto spostati;
                for (auto it = qui.begin(); it != qui.end();) {
                    if (!std::visit([](const auto& x) { return x.fisso; }, *it) &&
                        alto(*it) >= taglio - 0.01) {
                        spostati.aggiungi(*it);
                        it = qui.erase(it);
                    } else {
                        ++it;
                    }
                }
                // The shift brings the cut to the start of the continuation area. With an area
                // from 40 to 250, a text from 245 to 255 puts the cut at 245 and moves by -205, to
                // 40 to 50; what lay under it keeps its distance.
                seguito.aggiungi(spostati, doc.inizioSeguito - taglio);
                continue;
            }
        }

        // Text that continues: the lines that fit stay, the others go to a page added next.
        auto& oggetti = doc.pagine[i].oggetti();
        for (auto& o : oggetti) {
            auto* t = std::get_if<Testo>(&o);
            if (!t || !t->visibile || t->eccedenza != Eccedenza::Prosegue || Entra(*t))
                continue;
            const std::vector<RigaComposta> righe = ComponiTesto(*t);
            const double limite = t->rett.bottom() - t->rientro + Tolleranza;
            size_t tengo = 0;
            while (tengo < righe.size() &&
                   righe[tengo].rett.top() + righe[tengo].altezzaRiga <= limite)
                ++tengo;
            // When not even one line fits, the whole text moves on, unless its box already starts
            // where the continuation area does: the next page would offer no better place.
            if (!scorre || (tengo == 0 && t->rett.top() <= doc.inizioSeguito + Tolleranza))
                return rifiuta(nomeCampo(*t));
            QString testo = t->testo;
            testo.replace(u"\r\n"_s, u"\n"_s);
            const int taglio = tengo < righe.size() ? righe[tengo].inizio : int(testo.size());
            Testo resto = *t;
            resto.testo = testo.mid(taglio);
            t->testo = testo.left(taglio);
            while (t->testo.endsWith(u'\n'))
                t->testo.chop(1);
            // The rest keeps its horizontal place and its Prosegue setting but gets the full
            // height of the continuation area, so it can split again on the page after.
            resto.rett = QRectF(t->rett.x(), doc.inizioSeguito, t->rett.width(),
                                fineSeguito - doc.inizioSeguito);
            nuovaPagina(i).aggiungi(resto);
            break; // the new page is fitted in its turn (references into pages are now stale)
        }
    }

    // Page numbers wait until here because insertions shift the pages and change their count. The
    // search covers Testo objects, whose fit was measured with the placeholder still in the text.
    const QString totale = QString::number(doc.pagine.size());
    for (size_t i = 0; i < doc.pagine.size(); ++i)
        for (auto& o : doc.pagine[i].oggetti())
            if (auto* t = std::get_if<Testo>(&o); t && t->testo.contains(u'[')) {
                t->testo.replace(u"[Pagina]"_s, QString::number(i + 1));
                t->testo.replace(u"[Pagine]"_s, totale);
            }
    return true;
}

} // namespace Report
