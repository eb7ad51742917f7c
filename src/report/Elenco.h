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

#include "Documento.h"
#include "data/Importo.h"

#include <QHash>
#include <initializer_list>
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
    explicit Elenco(Documento& doc) : m_doc(doc) {}

    Banda testataPagina;       // top of every page
    Banda titolo;              // once, at the top of the first page, under the page header
    Banda intestazioneColonne; // every page, under the title (first page) or the page header
    Banda piedePagina;         // bottom of every page
    Banda riepilogo;           // once, after the last row
    // false: the summary follows the last row; true: it sits at the foot of the last page.
    // Either way it goes on a new page (with the page header and column header) when it does
    // not fit in what is left of the last one.
    bool riepilogoInFondo = false;

    // Adds one data row. The amounts named in `valori` add up into the column sums.
    void riga(const Banda& banda, std::initializer_list<std::pair<QString, Importo>> valori = {});
    void riga(const Banda& banda, const QHash<QString, Importo>& valori);
    // Sum of a column over the rows added so far (0 for a column never given).
    Importo somma(const QString& colonna) const { return m_somme.value(colonna); }
    int righe() const { return m_numeroRighe; }

    // Lays the bands out on new pages appended to the document. In the texts of every band
    // "[Pagina]" becomes the page number and "[Pagine]" the number of pages of the list.
    // Returns the number of pages made. Every band's texts are fitted first (Adatta.h: a
    // row grows with a text that wraps); a text that cannot be held sets the document's
    // `rifiuto`. The rows move onto the pages: a list is laid out once.
    int impagina();

private:
    void adatta(Banda& banda);
    QString m_campoRifiutato;
    Documento& m_doc;
    std::vector<Banda> m_righe;
    int m_numeroRighe = 0;
    QHash<QString, Importo> m_somme;
};

} // namespace Report
