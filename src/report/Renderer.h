#pragma once

// The one renderer of the page model: the preview, the printer, PDF files and page pictures
// all paint through DisegnaPagina().

#include "Documento.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace Report {

// The installed font for a template's font: Arial -> Liberation Sans, Calibri -> Carlito,
// Courier New -> Liberation Mono, Arial Black -> DejaVu Sans Bold. Other families pass as
// they are. The same map is registered as font substitutions, so rich text naming these
// families finds them too.
QFont Font(const Carattere& carattere);

// Paints one page. The painter's origin is the top-left corner of the printable area and
// `puntiPerMm` the device units per millimetre (the device's dots per inch / 25.4).
void DisegnaPagina(QPainter& painter, const Pagina& pagina, double puntiPerMm);

// Called after each page painted, with the pages painted so far and the pages to paint: a
// long document's progress window repaints there.
using FunzioneAvanzamento = std::function<void(int fatte, int totale)>;

// Paints every page of the document on a paged device (QPrinter, QPdfWriter) whose page
// layout is already set, `copie` times over (collated). The painter must be active on it.
void DisegnaDocumento(QPainter& painter, QPagedPaintDevice& device, const Documento& doc,
                      int copie = 1, const FunzioneAvanzamento& avanzamento = {});

// Paints the document on a printer already set up (its page layout, copy count and range of
// pages as the preview or the printer dialog left them; the print system makes the copies).
void Stampa(const Documento& doc, QPrinter& stampante,
            const FunzioneAvanzamento& avanzamento = {});

// Writes the document to a PDF file (title and subject in its metadata). False with the
// message naming the file in `errore` when it cannot be written; the earlier file then stays.
bool EsportaPdf(const Documento& doc, const QString& file, QString* errore = nullptr,
                const FunzioneAvanzamento& avanzamento = {});

// One page as a picture at `dpi` dots per inch (whole sheet, white background).
QImage ImmaginePagina(const Documento& doc, int indice, double dpi = 96);

// Height in millimetres that a text box's text needs at its width (for boxes that grow).
// Text is measured once on a reference surface; every device paints that same layout.
double AltezzaTesto(const Testo& testo);
double AltezzaTesto(const TestoRicco& testo);
// Width of the widest line and height of all lines (the last one without its leading), in mm,
// without the inner padding.
QSizeF IngombroTesto(const Testo& testo);

// A laid-out line of a text box, in page millimetres, as it is painted: its text, the ink
// band of the line, the line's height with leading, and one rectangle per word.
struct RigaComposta
{
    QString testo;
    int inizio = 0; // position of the line's first character in the text ("\r\n" as "\n")
    QRectF rett;
    double altezzaRiga = 0;
    std::vector<QRectF> parole;
};
std::vector<RigaComposta> ComponiTesto(const Testo& testo);
// The laid-out lines of a rich text, in page millimetres.
std::vector<QRectF> RigheRicche(const TestoRicco& testo);

} // namespace Report
