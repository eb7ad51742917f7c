#include "Elenco.h"

#include "Adatta.h"

using namespace Qt::Literals::StringLiterals;

namespace Report {

namespace {

// Moves a band's objects onto the page, `dy` mm down: a long list is not held twice.
void sposta(Banda& banda, Pagina& pagina, double dy)
{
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
    std::deque<Oggetto>().swap(banda.oggetti());
}

} // namespace

void Elenco::adatta(Banda& banda)
{
    const QString campo = AdattaContenuto(banda, &banda.altezza);
    if (!campo.isEmpty() && m_campoRifiutato.isEmpty())
        m_campoRifiutato = campo;
}

void Elenco::riga(const Banda& banda, std::initializer_list<std::pair<QString, Importo>> valori)
{
    m_righe.push_back(banda);
    ++m_numeroRighe;
    adatta(m_righe.back());
    for (const auto& [colonna, valore] : valori)
        m_somme[colonna] += valore;
}

void Elenco::riga(const Banda& banda, const QHash<QString, Importo>& valori)
{
    m_righe.push_back(banda);
    ++m_numeroRighe;
    adatta(m_righe.back());
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        m_somme[it.key()] += it.value();
}

int Elenco::impagina()
{
    for (Banda* b : {&testataPagina, &titolo, &intestazioneColonne, &piedePagina, &riepilogo})
        adatta(*b);
    if (!m_campoRifiutato.isEmpty() && m_doc.rifiuto.isEmpty())
        m_doc.rifiuto = MessaggioRifiuto(m_doc, m_campoRifiutato);
    const double altezzaPagina = m_doc.areaStampabile().height();
    const double limite = altezzaPagina - piedePagina.altezza;
    const size_t primaPagina = m_doc.pagine.size();
    double y = 0;
    double inizioCorpo = 0;

    const auto nuovaPagina = [&](bool conTitolo) {
        Pagina& p = m_doc.nuovaPagina();
        y = 0;
        p.aggiungi(testataPagina, y);
        y += testataPagina.altezza;
        if (conTitolo) {
            p.aggiungi(titolo, y);
            y += titolo.altezza;
        }
        p.aggiungi(intestazioneColonne, y);
        y += intestazioneColonne.altezza;
        inizioCorpo = y;
    };
    const auto pagina = [&]() -> Pagina& { return m_doc.pagine.back(); };

    nuovaPagina(true);
    for (Banda& r : m_righe) {
        // A row taller than the whole body still goes on a page of its own rather than looping.
        if (y + r.altezza > limite && y > inizioCorpo)
            nuovaPagina(false);
        const double altezza = r.altezza;
        sposta(r, pagina(), y);
        y += altezza;
    }
    std::vector<Banda>().swap(m_righe);
    if (!riepilogo.vuoto() || riepilogo.altezza > 0) {
        if (y + riepilogo.altezza > limite && y > inizioCorpo)
            nuovaPagina(false);
        const double dove = riepilogoInFondo ? std::max(y, limite - riepilogo.altezza) : y;
        pagina().aggiungi(riepilogo, dove);
    }

    const int fatte = int(m_doc.pagine.size() - primaPagina);
    for (size_t i = primaPagina; i < m_doc.pagine.size(); ++i) {
        Pagina& p = m_doc.pagine[i];
        p.aggiungi(piedePagina, limite);
        for (auto& o : p.oggetti()) {
            if (auto* t = std::get_if<Testo>(&o)) {
                t->testo.replace(u"[Pagina]"_s, QString::number(i - primaPagina + 1));
                t->testo.replace(u"[Pagine]"_s, QString::number(fatte));
            }
        }
    }
    return fatte;
}

} // namespace Report
