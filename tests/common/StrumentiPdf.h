#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// Reading back the PDFs our documents write, with the command-line tools of poppler-utils
// and zbar-tools. An empty result (and a message in `errore`) when a tool is missing or fails.
namespace StrumentiPdf {
// Text of one page (1-based; 0 = every page) as pdftotext reads it, in reading order.
QString testo(const QString& pdf, int pagina = 0, QString* errore = nullptr);
// Every word of the document with its page (1-based) and box in millimetres from the sheet's
// top-left corner (pdftotext -bbox), in reading order.
struct Parola
{
    int pagina;
    QString testo;
    QRectF rett;
};
QList<Parola> parole(const QString& pdf, QString* errore = nullptr);
// Number of pages (pdfinfo).
int pagine(const QString& pdf);
// Metadata field of pdfinfo ("Title") or of its XMP output (-meta) when `xmp` is set.
QString info(const QString& pdf, const QString& campo);
QString xmp(const QString& pdf);
// The Code 39 bar codes zbarimg decodes on one page rendered at `dpi` (1-based page).
QStringList codiciBarre(const QString& pdf, int pagina, int dpi = 600, QString* errore = nullptr);
} // namespace StrumentiPdf
