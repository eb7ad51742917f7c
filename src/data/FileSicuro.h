#pragma once

#include <QByteArray>
#include <QString>

// Writing a file so that it is either complete on disk or not there at all: the content
// goes to a new file beside the target, every write and the sync are checked, and only a
// complete file is renamed over the target. On any failure the earlier file stays as it
// was, the partial one is removed, and the reason names the file in Italian.
namespace FileSicuro {

// The Italian reason for a system error code (ENOSPC, EROFS, EACCES...).
QString motivo(int codice);
// "Impossibile scrivere il file PATH: REASON."
QString messaggio(const QString& percorso, int codice);

// Writes the content in one go; false with the message in *errore.
bool scrivi(const QString& percorso, const QByteArray& contenuto, QString* errore = nullptr);

// Syncs a folder so that a rename or a new entry in it survives a power cut.
bool sincronizzaCartella(const QString& cartella, QString* errore = nullptr);
// Syncs an existing file's data to disk.
bool sincronizzaFile(const QString& percorso, QString* errore = nullptr);

// The same for content written in pieces (large exports): aggiungi() as often as needed,
// then conferma(). Destroyed without conferma() it removes the partial file.
class Scrittura
{
public:
    explicit Scrittura(const QString& percorso);
    ~Scrittura();
    Scrittura(const Scrittura&) = delete;
    Scrittura& operator=(const Scrittura&) = delete;

    bool apri();
    bool aggiungi(const QByteArray& dati);
    bool conferma();
    void annulla();
    const QString& errore() const { return m_errore; }
    const QString& percorso() const { return m_percorso; }

private:
    bool fallisci(int codice);

    QString m_percorso;
    QString m_temporaneo;
    int m_fd = -1;
    QString m_errore;
};

} // namespace FileSicuro
