#pragma once

#include <QString>

class QDialog;
namespace Report {
class Documento;
}

// The one funnel for what the user is told or asked: message boxes, questions, file dialogs,
// modal windows, opening a file with the desktop. Core code receives it by reference; the
// program passes the real one, tests a scripted one that records and answers.
class Dialoghi
{
public:
    virtual ~Dialoghi() = default;

    // Plain box with an OK button (caption: the program's title).
    virtual void messaggio(const QString& testo) = 0;
    // Error box (validation failures, database errors).
    virtual void errore(const QString& testo) = 0;
    // Warning box.
    virtual void avviso(const QString& testo) = 0;
    // Yes/No question; true for Yes.
    virtual bool domanda(const QString& testo, const QString& titolo) = 0;
    // Yes/No/Cancel question (Sì / No / Annulla); Esc answers Annulla.
    enum class Risposta
    {
        Si,
        No,
        Annulla
    };
    virtual Risposta domandaSiNoAnnulla(const QString& testo, const QString& titolo)
    {
        return domanda(testo, titolo) ? Risposta::Si : Risposta::No;
    }

    // File dialogs: the chosen path, or an empty text when cancelled.
    virtual QString scegliFileDaAprire(const QString& titolo, const QString& cartella,
                                       const QString& filtro) = 0;
    virtual QString scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                        const QString& filtro) = 0;

    // Runs a window modally and returns its result code (QDialog::Accepted/Rejected).
    virtual int mostraModale(QDialog& finestra) = 0;

    // Opens a file with the desktop's associated program.
    virtual void apriConDesktop(const QString& percorso) = 0;

    // Busy cursor around long work. Boxes and modal windows shown meanwhile suspend it.
    virtual void attesa(bool inCorso) = 0;

    // Shows a document in the modal print preview (print, zoom, pages, page setup, PDF
    // export when the document allows it). True when the user printed it from there.
    // A service without windows (the command line) shows nothing.
    virtual bool anteprima(const Report::Documento&) { return false; }
};
