/*
 * Collects the rows of a list, works out which row opens each page and builds pages from that.
 * riga() keeps a row's texts in shared blocks and its layout once per shape; banda() joins the two
 * again when a page is made. colloca() advances a vertical position and records page starts, and
 * chiudi() places the summary. impagina() does this over rows already present, while Progressivo()
 * sets up a source whose prosegui() reads rows in slices. Bands above and below the rows must be
 * fitted before any row is placed, because their heights bound the body.
 */
#include "Elenco.h"

#include "Adatta.h"

#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

// Characters per block of row texts: rows are added without moving the earlier ones.
constexpr qsizetype Blocco = 1 << 16;

// Moves a band's objects onto the page, `dy` mm down.
void sposta(Banda& banda, Pagina& pagina, double dy)
{
    // The objects are moved out, so `banda` must be a copy that is not drawn again.
    for (auto& o : banda.oggetti()) {
        std::visit(
            [dy](auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, Linea>) {
                    x.da.ry() += dy;
                    x.a.ry() += dy;
                } else {
                    x.rett.translate(0, dy);
                }
            },
            o);
        pagina.oggetti().push_back(std::move(o));
    }
}

// The same objects but for the texts of the plain text boxes (`forma` has them empty).
bool stessaForma(const Banda& forma, const Banda& b)
{
    const auto& x = forma.oggetti();
    const auto& y = b.oggetti();
    if (forma.altezza != b.altezza || x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i].index() != y[i].index())
            return false;
        // Clearing the text on a copy lets the default comparison cover position, font, name and
        // the other fields. Objects of other kinds must match in full, so rows with different bar
        // code data have different shapes.
        if (const Testo* t = std::get_if<Testo>(&x[i])) {
            Testo senza = std::get<Testo>(y[i]);
            senza.testo.clear();
            if (!(senza == *t))
                return false;
        } else if (!(x[i] == y[i])) {
            return false;
        }
    }
    return true;
}

bool haContenuto(const Banda& b)
{
    return !b.vuoto() || b.altezza > 0;
}

} // namespace

// The pages of a list, made when asked for; while rows are still to be read, each call of
// prosegui() reads a slice of them.
class Elenco::Pagine : public SorgentePagine
{
public:
    Pagine(std::unique_ptr<Elenco> elenco, Prossima prossima, std::function<void(Elenco&)> fine)
        : m_e(std::move(elenco)), m_prossima(std::move(prossima)), m_fine(std::move(fine))
    {
    }
    int pagine() const override { return m_e->pagineFatte(m_e->m_chiuso); }
    Pagina pagina(int indice) const override { return m_e->pagina(indice, m_e->m_chiuso); }
    bool completa() const override { return m_e->m_chiuso; }
    int righe() const override { return m_e->righe(); }
    QString rifiuto() const override
    {
        if (!m_e->m_interruzione.isEmpty())
            return m_e->m_interruzione;
        // The list no longer points to its document by now, so a temporary one carries the title
        // into the message.
        if (!m_e->m_campoRifiutato.isEmpty())
            return MessaggioRifiuto(Documento(m_e->m_titoloDoc), m_e->m_campoRifiutato);
        return {};
    }
    // Even with 0 milliseconds a batch of up to 16 rows is tried, because the clock is checked
    // after it. Documento::completa() relies on this for its short second try.
    bool prosegui(int millisecondi) override
    {
        if (m_e->m_chiuso)
            return true;
        QElapsedTimer tempo;
        tempo.start();
        do {
            // The clock is read every few rows: a row takes some microseconds.
            for (int i = 0; i < 16; ++i) {
                const size_t prima = m_e->m_righe.size();
                // An interruption, a missing reader or a reader returning false ends the list. The
                // final callback runs before chiudi() because it may set the summary, whose height
                // decides the last page; after an interruption it is skipped.
                if (!m_e->m_interruzione.isEmpty() || !m_prossima || !m_prossima(*m_e)) {
                    if (m_fine && m_e->m_interruzione.isEmpty())
                        m_fine(*m_e);
                    m_prossima = {};
                    m_fine = {};
                    m_e->chiudi();
                    return true;
                }
                if (m_e->m_righe.size() == prima)
                    return false; // the rows are not ready yet: the window's turn
            }
        } while (tempo.elapsed() < millisecondi);
        return false;
    }

private:
    std::unique_ptr<Elenco> m_e;
    Prossima m_prossima;
    std::function<void(Elenco&)> m_fine;
};

Elenco::Elenco(Documento& doc)
    : m_doc(&doc), m_titoloDoc(doc.titolo), m_limite(doc.areaStampabile().height())
{
}

Elenco::~Elenco() = default;

void Elenco::riga(const Banda& banda, std::initializer_list<std::pair<QString, Importo>> valori)
{
    // The explicit empty hash selects the other overload, which stores the row and leaves the
    // totals alone. They are added here from the list, so a column named twice counts twice, which
    // a hash could not express.
    riga(banda, QHash<QString, Importo>());
    for (const auto& [colonna, valore] : valori)
        m_somme[colonna] += valore;
}

void Elenco::riga(const Banda& banda, const QHash<QString, Importo>& valori)
{
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        m_somme[it.key()] += it.value();

    // The row's height once its texts are fitted; the fitted objects are not kept (a page
    // fits them again when it is made).
    Banda adattata = banda;
    double altezza = banda.altezza;
    // The first field that does not fit is remembered, and the row is stored all the same.
    if (const QString campo = AdattaContenuto(adattata, &altezza);
        !campo.isEmpty() && m_campoRifiutato.isEmpty())
        m_campoRifiutato = campo;

    qsizetype serve = 0;
    for (const auto& o : banda.oggetti())
        if (const Testo* t = std::get_if<Testo>(&o))
            serve += 2 + t->testo.size();
    // A new block starts when the row would outgrow the reserved capacity, so appending does not
    // reallocate and a row never spans two blocks. A row needing more than 65536 characters gets a
    // block reserved to its own size.
    if (m_blocchi.empty() || m_blocchi.back().size() + serve > m_blocchi.back().capacity()) {
        m_blocchi.emplace_back();
        m_blocchi.back().reserve(std::max(Blocco, serve));
    }
    QString& blocco = m_blocchi.back();
    const auto inizio = quint32(blocco.size());
    for (const auto& o : banda.oggetti())
        if (const Testo* t = std::get_if<Testo>(&o)) {
            // The length is split over two 16-bit units ahead of the text: 70000 is stored as 1
            // and 4464, since 65536 + 4464 = 70000.
            const auto n = quint32(t->testo.size());
            blocco.append(QChar(char16_t(n >> 16)));
            blocco.append(QChar(char16_t(n & 0xFFFF)));
            blocco.append(t->testo);
        }

    // Rows of a list share few shapes (a firm's row, a private member's row): the latest
    // ones are looked at first.
    quint32 forma = quint32(m_forme.size());
    // Looking back over at most 16 shapes bounds the cost of a row. An older match is missed and
    // stored again, which takes memory but changes no page.
    for (size_t k = m_forme.size(), visti = 0; k > 0 && visti < 16; --k, ++visti)
        if (stessaForma(m_forme[k - 1], banda)) {
            forma = quint32(k - 1);
            break;
        }
    if (forma == m_forme.size()) {
        Banda nuova = banda;
        for (auto& o : nuova.oggetti())
            if (Testo* t = std::get_if<Testo>(&o))
                t->testo.clear();
        m_forme.push_back(std::move(nuova));
    }
    m_righe.push_back({altezza, quint32(m_blocchi.size() - 1), inizio, forma});
    // m_inizi is empty until pagination begins: rows added before then wait for impagina() or
    // Progressivo(), later ones are placed at once.
    if (!m_inizi.empty())
        colloca(m_righe.size() - 1);
}

void Elenco::interrompi(const QString& messaggio)
{
    if (m_interruzione.isEmpty())
        m_interruzione = messaggio;
}

Banda Elenco::banda(size_t indice) const
{
    const Riga& r = m_righe[indice];
    Banda b = m_forme[r.forma];
    const QString& blocco = m_blocchi[r.blocco];
    qsizetype pos = r.inizio;
    // Texts are read back in the order riga() wrote them, so the objects of a stored shape must
    // keep their order. The band returned is not fitted yet.
    for (auto& o : b.oggetti())
        if (Testo* t = std::get_if<Testo>(&o)) {
            const qsizetype n = (qsizetype(blocco[pos].unicode()) << 16) | blocco[pos + 1].unicode();
            t->testo = blocco.mid(pos + 2, n);
            pos += 2 + n;
        }
    return b;
}

// Run this once per list, as each call takes the footer's height off m_limite. The summary is left
// out while its content is still to be set.
void Elenco::adattaBande(bool conRiepilogo)
{
    for (Banda* b : {&testataPagina, &titolo, &intestazioneColonne, &piedePagina, &riepilogo}) {
        if (b == &riepilogo && !conRiepilogo)
            continue;
        if (const QString campo = AdattaContenuto(*b, &b->altezza);
            !campo.isEmpty() && m_campoRifiutato.isEmpty())
            m_campoRifiutato = campo;
    }
    m_limite -= piedePagina.altezza;
}

// With a limit of 270 and m_y at 265, a row of 10 mm would end at 275, so it opens the next page.
// The body of later pages starts without the title's height, since only the first page has that
// band.
void Elenco::colloca(size_t indice)
{
    const double altezza = m_righe[indice].altezza;
    // A row taller than the whole body still goes on a page of its own rather than looping.
    if (m_y + altezza > m_limite && m_y > m_inizioCorpo) {
        m_inizi.push_back(indice);
        m_y = m_inizioCorpo = testataPagina.altezza + intestazioneColonne.altezza;
    }
    m_y += altezza;
}

void Elenco::chiudi()
{
    if (m_chiuso)
        return;
    if (haContenuto(riepilogo)) {
        if (m_y + riepilogo.altezza > m_limite && m_y > m_inizioCorpo) {
            // This page starts past the last row, so it shows the summary and no rows.
            m_inizi.push_back(m_righe.size());
            m_y = m_inizioCorpo = testataPagina.altezza + intestazioneColonne.altezza;
        }
        m_paginaRiepilogo = int(m_inizi.size()) - 1;
        // At the foot, a limit of 270 and a summary of 20 mm give 250, or m_y if that is further
        // down.
        m_yRiepilogo = riepilogoInFondo ? std::max(m_y, m_limite - riepilogo.altezza) : m_y;
    }
    m_chiuso = true;
}

Pagina Elenco::pagina(int indice, bool completa) const
{
    Pagina p;
    if (indice < 0 || indice >= pagineFatte(completa))
        return p;
    double y = 0;
    p.aggiungi(testataPagina, y);
    y += testataPagina.altezza;
    if (indice == 0) {
        p.aggiungi(titolo, y);
        y += titolo.altezza;
    }
    p.aggiungi(intestazioneColonne, y);
    y += intestazioneColonne.altezza;
    const size_t fine = size_t(indice) + 1 < m_inizi.size() ? m_inizi[size_t(indice) + 1]
                                                            : m_righe.size();
    for (size_t r = m_inizi[size_t(indice)]; r < fine; ++r) {
        Banda b = banda(r);
        // The row is fitted again as riga() did to measure it, and y advances by the height stored
        // then, so rows land where colloca() counted them.
        AdattaContenuto(b, &b.altezza);
        sposta(b, p, y);
        y += m_righe[r].altezza;
    }
    if (completa && indice == m_paginaRiepilogo)
        p.aggiungi(riepilogo, m_yRiepilogo);
    // m_limite already excludes the footer's height, so the footer begins exactly there.
    p.aggiungi(piedePagina, m_limite);
    // Until the last row is read the number of pages is not known.
    const QString totale = completa ? QString::number(pagineFatte(true)) : u"…"_s;
    // The replacement works on the page's own copies, so the bands keep their placeholders for the
    // next page.
    for (auto& o : p.oggetti())
        if (auto* t = std::get_if<Testo>(&o); t && t->testo.contains(u'[')) {
            t->testo.replace(u"[Pagina]"_s, QString::number(indice + 1));
            t->testo.replace(u"[Pagine]"_s, totale);
        }
    return p;
}

int Elenco::impagina()
{
    adattaBande(true);
    m_inizi.push_back(0);
    m_y = m_inizioCorpo = testataPagina.altezza + titolo.altezza + intestazioneColonne.altezza;
    for (size_t i = 0; i < m_righe.size(); ++i)
        colloca(i);
    chiudi();
    Documento& doc = *m_doc;
    if (!m_campoRifiutato.isEmpty() && doc.rifiuto.isEmpty())
        doc.rifiuto = MessaggioRifiuto(doc, m_campoRifiutato);
    const int fatte = pagineFatte(true);
    if (!suRichiesta) {
        doc.pagine.reserve(doc.pagine.size() + size_t(fatte));
        for (int i = 0; i < fatte; ++i)
            doc.pagine.push_back(pagina(i, true));
        return fatte;
    }
    // The rows move to a list that lives as long as the document's pages.
    auto resto = std::make_unique<Elenco>(doc);
    // Swapping hands over the rows without copying them and leaves this list without them. The
    // limit moved below already has the footer taken off, so the new list must not be fitted
    // again. The totals in m_somme are not swapped and stay here.
    for (Banda Elenco::*b : {&Elenco::testataPagina, &Elenco::titolo,
                             &Elenco::intestazioneColonne, &Elenco::piedePagina,
                             &Elenco::riepilogo})
        std::swap((*resto).*b, this->*b);
    resto->riepilogoInFondo = riepilogoInFondo;
    std::swap(resto->m_limite, m_limite);
    std::swap(resto->m_campoRifiutato, m_campoRifiutato);
    std::swap(resto->m_interruzione, m_interruzione);
    std::swap(resto->m_forme, m_forme);
    std::swap(resto->m_blocchi, m_blocchi);
    std::swap(resto->m_righe, m_righe);
    std::swap(resto->m_inizi, m_inizi);
    std::swap(resto->m_y, m_y);
    std::swap(resto->m_inizioCorpo, m_inizioCorpo);
    std::swap(resto->m_chiuso, m_chiuso);
    std::swap(resto->m_paginaRiepilogo, m_paginaRiepilogo);
    std::swap(resto->m_yRiepilogo, m_yRiepilogo);
    // The source is shared by copies of the document and may outlive this one, so it keeps no
    // pointer to it.
    resto->m_doc = nullptr;
    // chiudi() has already run, so prosegui() returns true at once and the empty reader is never
    // called.
    doc.sorgente = std::make_shared<Pagine>(std::move(resto), Prossima(), nullptr);
    return fatte;
}

void Elenco::Progressivo(std::unique_ptr<Elenco> e, Prossima prossima,
                         std::function<void(Elenco&)> fine)
{
    e->adattaBande(false);
    e->m_inizi.push_back(0);
    e->m_y = e->m_inizioCorpo =
        e->testataPagina.altezza + e->titolo.altezza + e->intestazioneColonne.altezza;
    // Rows added before this call are placed now, against the heights just fitted.
    for (size_t i = 0; i < e->m_righe.size(); ++i)
        e->colloca(i);
    Documento& doc = *std::exchange(e->m_doc, nullptr);
    // The summary is fitted once it is set, when the rows are over.
    auto chiudi = [fine = std::move(fine)](Elenco& x) {
        if (fine)
            fine(x);
        if (const QString campo = AdattaContenuto(x.riepilogo, &x.riepilogo.altezza);
            !campo.isEmpty() && x.m_campoRifiutato.isEmpty())
            x.m_campoRifiutato = campo;
    };
    // No row is read here; reading starts when prosegui() is called on the source.
    doc.sorgente = std::make_shared<Pagine>(std::move(e), std::move(prossima), std::move(chiudi));
}

} // namespace Report
