#pragma once

// Banded lists (member list, register book, visas summary): bands of objects placed one
// under the other and flowed over as many pages as they need.
//
//     Report::Documento doc(u"Libro Associati"_s);
//     Report::Elenco e(doc);
//     e.titolo.altezza = 51;            // positions inside a band are relative to its top
//     e.titolo.testo({21, 1, 60, 6}, dati.Associaz, {u"Arial"_s, 14, true});
//     e.intestazioneColonne.altezza = 10;
//     e.piedePagina.altezza = 6;
//     e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {}, Qt::AlignRight);
//     for (each row) {
//         Report::Banda r;
//         r.altezza = 15;
//         r.testo({0, 1, 19, 4}, QString::number(progr));
//         e.riga(r, {{u"TotQA"_s, totQA}});
//     }
//     e.riepilogo.altezza = 7;
//     e.riepilogo.testo({22, 0, 60, 4}, e.somma(u"TotQA"_s).testo());
//     e.riepilogoInFondo = true;        // at the foot of the last page
//     e.impagina();                     // appends the pages to doc
//
// Rows are kept compact: a row keeps its texts and its height, and the objects around the
// texts (fonts, boxes, frames) are kept once for all the rows alike. With `suRichiesta` a
// page is laid out only when it is shown, printed or exported; Elenco::Progressivo() also
// reads the rows a slice at a time, so a preview shows the first page of a long list at once.

#include "Documento.h"
#include "data/Importo.h"

#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Report {

// A band: objects positioned from the band's top-left corner, and the band's height in mm.
struct Banda : Contenuto
{
    double altezza = 0;
};

class Elenco
{
public:
    explicit Elenco(Documento& doc);
    ~Elenco();
    Elenco(const Elenco&) = delete;
    Elenco& operator=(const Elenco&) = delete;

    Banda testataPagina;       // top of every page
    Banda titolo;              // once, at the top of the first page, under the page header
    Banda intestazioneColonne; // every page, under the title (first page) or the page header
    Banda piedePagina;         // bottom of every page
    Banda riepilogo;           // once, after the last row
    // false: the summary follows the last row; true: it sits at the foot of the last page.
    // Either way it goes on a new page (with the page header and column header) when it does
    // not fit in what is left of the last one.
    bool riepilogoInFondo = false;
    // true: impagina() leaves the pages to be made when they are needed (Documento::sorgente)
    // instead of appending them all to the document.
    bool suRichiesta = false;

    // Adds one data row. The amounts named in `valori` add up into the column sums.
    void riga(const Banda& banda, std::initializer_list<std::pair<QString, Importo>> valori = {});
    void riga(const Banda& banda, const QHash<QString, Importo>& valori);
    // Sum of a column over the rows added so far (0 for a column never given).
    Importo somma(const QString& colonna) const { return m_somme.value(colonna); }
    int righe() const { return int(m_righe.size()); }
    // Stops a list whose rows cannot all be read: the document refuses to print with
    // `messaggio` rather than print part of the list.
    void interrompi(const QString& messaggio);

    // Lays the bands out on new pages appended to the document. In the texts of every band
    // "[Pagina]" becomes the page number and "[Pagine]" the number of pages of the list.
    // Returns the number of pages made. Every band's texts are fitted first (Adatta.h: a
    // row grows with a text that wraps); a text that cannot be held sets the document's
    // `rifiuto`.
    int impagina();

    // A long list read while its preview is open. The bands but the summary are set on `e`; `prossima` adds the next row and
    // answers false when there is none left (true without a row: none is ready yet, ask
    // again later); `fine` then sets the summary. The document gets
    // a source of pages (Documento::sorgente) that reads the rows a slice at a time (the
    // preview drives it; printing and the export finish it first).
    using Prossima = std::function<bool(Elenco&)>;
    static void Progressivo(std::unique_ptr<Elenco> e, Prossima prossima,
                            std::function<void(Elenco&)> fine = {});

private:
    class Pagine;
    struct Riga
    {
        double altezza;    // once its texts are fitted
        quint32 blocco;    // where its texts are kept
        quint32 inizio;
        quint32 forma;     // its objects without their texts
    };

    void adattaBande(bool conRiepilogo);
    void colloca(size_t indice);
    void chiudi();
    Banda banda(size_t indice) const;
    Pagina pagina(int indice, bool completa) const;
    int pagineFatte(bool completa) const
    {
        return int(m_inizi.size()) - (completa ? 0 : 1);
    }

    Documento* m_doc = nullptr;
    QString m_titoloDoc;
    double m_limite = 0;
    QString m_campoRifiutato;
    QString m_interruzione;
    QHash<QString, Importo> m_somme;

    // The rows: texts in blocks of characters, each one preceded by its length (two
    // characters); the shared objects; the first row of each page.
    std::vector<Banda> m_forme;
    std::vector<QString> m_blocchi;
    std::vector<Riga> m_righe;
    std::vector<size_t> m_inizi;
    double m_y = 0;
    double m_inizioCorpo = 0;
    bool m_chiuso = false;
    int m_paginaRiepilogo = -1;
    double m_yRiepilogo = 0;
};

} // namespace Report
