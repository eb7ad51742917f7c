#pragma once

#include "dialoghi/Dialoghi.h"
#include "report/Documento.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The dialog service of the tests: records every box with its text, answers questions and
// file dialogs from queues the test fills, and hands modal windows to a handler instead of
// running a nested event loop.
class DialoghiScriptati : public Dialoghi
{
public:
    struct Evento
    {
        QString tipo; // "messaggio", "errore", "avviso", "domanda", "apri", "salva", "modale",
                      // "desktop"
        QString testo;
        QString titolo;
        bool inAttesa = false; // shown while the busy cursor was on
    };

    QList<Evento> eventi;
    QList<bool> risposte;             // answers to domanda(), in order
    QList<Risposta> risposte3;        // answers to domandaSiNoAnnulla(); Annulla when empty
    int attese = 0;                   // depth of the busy cursor
    bool rispostaPredefinita = false; // when the queue is empty
    QStringList fileScelti;           // answers to the file dialogs; empty means cancelled
    // Receives each modal window (already shown); returns its result code.
    std::function<int(QDialog&)> gestoreModale;
    // Copies of the documents shown in the preview (event "anteprima" with their title), and
    // the answer anteprima() gives (true: "the user printed it").
    QList<Report::Documento> documenti;
    bool anteprimaStampata = false;

    void messaggio(const QString& testo) override;
    void errore(const QString& testo) override;
    void avviso(const QString& testo) override;
    bool domanda(const QString& testo, const QString& titolo) override;
    QString scegliFileDaAprire(const QString& titolo, const QString& cartella,
                               const QString& filtro) override;
    QString scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                const QString& filtro) override;
    int mostraModale(QDialog& finestra) override;
    void apriConDesktop(const QString& percorso) override;
    Risposta domandaSiNoAnnulla(const QString& testo, const QString& titolo) override;
    void attesa(bool inCorso) override { attese += inCorso ? 1 : -1; }
    bool anteprima(const Report::Documento& documento) override;

    // Texts of the events of one kind, in order.
    QStringList testi(const QString& tipo) const;
    QStringList tutti() const; // every text, in order
    void azzera() { eventi.clear(); }

private:
    void registra(const QString& tipo, const QString& testo, const QString& titolo);
};
