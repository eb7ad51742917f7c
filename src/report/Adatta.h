#pragma once

// Texts that do not fit their boxes. Each text box declares what it may do (Testo::eccedenza);
// Adatta() applies it once the document is built, so no text is ever cut or printed over
// another: it grows, shrinks, continues on a following page, or the document refuses to print.

#include "Documento.h"

namespace Report {

// True when the text fits its box (its padding included) as it stands.
bool Entra(const Testo& testo);

// Fits the texts of a band or page. A growing text moves down whatever lies under it and
// stretches the frames around it; `altezza` (a band's height, or nullptr) grows with it.
// Returns the field of the first text that cannot be held (empty when every text fits).
// Texts that continue on another page are left to Adatta(Documento&).
QString AdattaContenuto(Contenuto& contenuto, double* altezza = nullptr);

// Fits every page of the document, adds the continuation pages, then numbers the pages
// ("[Pagina]", "[Pagine]" in any text). When a text cannot be held, `rifiuto` gets the
// message naming it and the result is false.
bool Adatta(Documento& doc);

// The message of a document that refuses to print because of `campo`.
QString MessaggioRifiuto(const Documento& doc, const QString& campo);

} // namespace Report
