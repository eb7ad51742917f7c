#pragma once

#include "Documento.h"

#include <QPrintPreviewDialog>

class Dialoghi;
class QPrinter;

namespace Report {

// The preview window of a document: print (with the document's number of copies), zoom,
// page navigation, page setup and, when the document allows it, export to PDF. Modal: run it
// through Dialoghi::mostraModale (DialoghiQt::anteprima does): the result is Accepted when the
// user printed the document, Rejected when the window was closed without printing.
class Anteprima : public QPrintPreviewDialog
{
    Q_OBJECT
public:
    Anteprima(const Documento& doc, Dialoghi& dialoghi, QWidget* parent = nullptr);
    ~Anteprima() override;

    // The file name proposed for a document's title: the characters a file name cannot hold
    // become "-"; "documento" for an empty title.
    static QString NomeFile(const QString& titolo);

    // Writes the PDF after asking for the file name; false when cancelled or failed.
    bool esportaPdf();

private:
    void disegna(QPrinter* stampante);

    Documento m_doc;
    Dialoghi& m_dialoghi;
};

} // namespace Report
