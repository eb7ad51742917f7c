/*
 * Implements Dialoghi with Qt windows, so code holding only that interface can reach the clerk.
 * Calls that wait for an answer show the arrow cursor meanwhile; attesa() pushes and pops the busy
 * one, so its calls must be paired.
 */
#pragma once

#include "dialoghi/Dialoghi.h"

class QWidget;

// The real dialog service: Qt message boxes and file dialogs over the active window.
class DialoghiQt : public Dialoghi
{
public:
    void messaggio(const QString& testo) override;
    void errore(const QString& testo) override;
    void avviso(const QString& testo) override;
    bool domanda(const QString& testo, const QString& titolo) override;
    Risposta domandaSiNoAnnulla(const QString& testo, const QString& titolo) override;
    QString scegliFileDaAprire(const QString& titolo, const QString& cartella,
                               const QString& filtro) override;
    QString scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                const QString& filtro) override;
    int mostraModale(QDialog& finestra) override;
    void apriConDesktop(const QString& percorso) override;
    void attesa(bool inCorso) override;
    // A document with a reason for refusal gives an error box and false; otherwise true means the
    // preview was accepted.
    bool anteprima(const Report::Documento& documento) override;
};
