#pragma once

#include <QString>
#include <QStringList>

// Reading back the PDFs our documents write, with the command-line tools of poppler-utils
// and zbar-tools. An empty result (and a message in `errore`) when a tool is missing or fails.
namespace StrumentiPdf {
// Text of one page (1-based; 0 = every page) as pdftotext reads it, in reading order.
QString testo(const QString& pdf, int pagina = 0, QString* errore = nullptr);
// Number of pages (pdfinfo).
int pagine(const QString& pdf);
// Metadata field of pdfinfo ("Title") or of its XMP output (-meta) when `xmp` is set.
QString info(const QString& pdf, const QString& campo);
QString xmp(const QString& pdf);
// The Code 39 bar codes zbarimg decodes on one page rendered at `dpi` (1-based page).
QStringList codiciBarre(const QString& pdf, int pagina, int dpi = 600, QString* errore = nullptr);
} // namespace StrumentiPdf
