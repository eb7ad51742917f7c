#pragma once

#include "Documento.h"

#include <QDialog>
#include <QPrinter>

class Dialoghi;
class QLabel;
class QSpinBox;
class QTimer;

namespace Report {

class VistaPagine;

// The preview window of a document: print (with the document's number of copies), zoom,
// page navigation, page setup and, when the document allows it, export to PDF. Modal: run it
// through Dialoghi::mostraModale (DialoghiQt::anteprima does): the result is Accepted when the
// user printed the document, Rejected when the window was closed without printing.
//
// It opens at once whatever the length of the document: only the pages in sight are painted,
// when they come into sight, and a few of them are kept; a list whose rows are still being
// read (Documento::sorgente) grows while it is shown. The document is not copied: it must
// outlive the window.
class Anteprima : public QDialog
{
    Q_OBJECT
public:
    Anteprima(const Documento& doc, Dialoghi& dialoghi, QWidget* parent = nullptr);
    ~Anteprima() override;

    // The file name proposed for a document's title: the characters a file name cannot hold
    // become "-"; "documento" for an empty title.
    static QString NomeFile(const QString& titolo);

    // The printer the window prints on (paper, margins and copies of the document).
    QPrinter* printer() { return &m_stampante; }

    // Writes the PDF after asking for the file name; false when cancelled or failed.
    bool esportaPdf();
    // Asks for the printer and prints; false when cancelled.
    bool stampa();

    // The page shown at the top of the window (0-based) and going to one.
    int paginaCorrente() const;
    void vaiAPagina(int indice);
    // Pages painted since the window opened (each page once per zoom while it stays cached).
    int pagineDisegnate() const;

    // False while a long list is still being read (Documento::sorgente).
    bool completo() const;

private:
    // Milliseconds of reading between two of the window's events.
    static constexpr int Fetta = 40;
    void aggiornaNavigazione();
    void prosegui(int millisecondi);
    bool finisci();

    const Documento& m_doc;
    Dialoghi& m_dialoghi;
    QPrinter m_stampante;
    VistaPagine* m_vista = nullptr;
    QSpinBox* m_pagina = nullptr;
    QLabel* m_totale = nullptr;
    QLabel* m_stato = nullptr;
    QTimer* m_costruzione = nullptr;
    bool m_rifiutato = false;
};

} // namespace Report
