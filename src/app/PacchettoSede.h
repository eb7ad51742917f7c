#pragma once

#include "data/Impostazioni.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <exception>
#include <functional>

namespace CopiaTabelle {
class CopiaSede;
}
class Dialoghi;
class InvioSede;
class TDMSoci;

// The transfer credentials are stored enciphered: each Windows-1252 byte shifted by the byte
// of the key at the same position (modulo the key's length), modulo 256.
namespace CifraturaSede {
// The key: the setting "Sede/ChiaveCifratura" of the per-user settings, else the one the
// head office has always used.
QByteArray chiave(const Impostazioni& impostazioni);
inline const QString ChiavePredefinita = QStringLiteral("QUERCIAFILOVENTO");

QString decodifica(const QString& cifrato, const QByteArray& chiave);
QString codifica(const QString& testo, const QByteArray& chiave);
// The byte form of a text as the cipher sees it. The five bytes Windows-1252 leaves
// unassigned map to the C1 control characters of the same value, so every byte survives a
// round trip.
QByteArray byteDaTesto(const QString& testo);
QString testoDaByte(const QByteArray& byte);
} // namespace CifraturaSede

// Compacts a database in place (SQLite VACUUM). An error is shown as
// "Exception message = " followed by its text, and the result is false.
bool CompattaDb(const QSqlDatabase& db, Dialoghi& dialoghi);

// "Preparazione File per Sede": a consistent copy of the working database without the
// reference tables, compacted and packed in the section's ZIP archive; then the change marks
// are cleared and, when the user agrees, the archive is uploaded.
class PacchettoSede
{
public:
    // `impostazioni` hold the key of the stored credentials.
    PacchettoSede(TDMSoci& dm, Dialoghi& dialoghi, InvioSede& invio, Impostazioni impostazioni);

    // CodCst + "XSEDE.ZIP" when the service-centre code is set, else CodSez + "XSEDE.ZIP".
    static QString nomeArchivio(const QString& codCst, const QString& codSez);
    static inline const QString VoceArchivio = QStringLiteral("DBSOCIVAR.sqlite");

    enum class Esito
    {
        Annullato,      // No to the first question, or refused: nothing changed
        ErroreArchivio, // the archive could not be built: the marks are kept
        Creato,         // archive built, marks cleared, no upload asked
        InvioAvviato,   // archive built, marks cleared, upload running
        InvioNonAvviato // archive built, marks cleared, the transfer tool did not start
    };

    // The whole command. With `chiedi` false (unattended) no question is asked and the
    // upload always starts.
    Esito esegui(const QString& codCst, const QString& codSez, bool chiedi = true);

    // Called before the working database is copied and compacted, so that whoever holds
    // open queries on it can let them go; and after the marks are cleared, to show them.
    std::function<void()> rilascia;
    std::function<void()> aggiorna;
    // Progress of the build: step 0..passiTotali, with its description.
    std::function<void(int passo, const QString& descrizione)> avanzamento;
    static constexpr int PassiTotali = 5;

    // Full path of the archive of the last run.
    const QString& archivio() const { return m_archivio; }

    static inline const QString TestoDomanda =
        QStringLiteral("Procedo con la generazione del file dati per la sede?");
    static inline const QString TitoloDomanda = QStringLiteral("Attenzione !");
    static inline const QString TestoErroreZip = QStringLiteral(
        "Errore in fase di creazione ZIP per la sede..contattare l'assistenza tecnica.");
    static inline const QString TestoInvioInCorso = QStringLiteral(
        "L'invio precedente alla sede è ancora in corso: attendere che sia concluso prima di "
        "preparare un nuovo file per la sede.");
    static inline const QString TestoAltraPostazione = QStringLiteral(
        "Il file dati per la sede è in preparazione su un'altra postazione: riprovare quando "
        "sarà concluso.");
    // The lock that keeps the package to one workstation at a time.
    static constexpr qint64 ChiaveBlocco = 0x436F725653656465; // "CorVSede"
    static QString testoConferma(const QString& cartella, const QString& nomeArchivio);

private:
    // Tells the clerk about archives kept after a failed upload, before a new one is built.
    void avvisaNonInviati(const QString& archivio);
    // What the build on the second thread leaves: an error that stops the package, the
    // compaction's failure (told, not fatal) or a database exception to pass on.
    struct Lavoro
    {
        QString errore;
        QString avvisoCompattazione;
        std::exception_ptr eccezione;
    };
    // The copy, its emptied reference tables, the compaction, the archive and the cleared
    // marks, on connections of its own; `passo` tells which step runs.
    Lavoro costruisci(const QSqlDatabase& principale, const QString& copia,
                      std::atomic<int>& passo);
    static bool creaCopia(const QSqlDatabase& db, const QString& copia,
                          CopiaTabelle::CopiaSede& sede, QString* errore);
    static bool svuotaRiferimentiCopia(const QString& copia, QString* errore);
    static bool creaZip(const QString& archivio, const QString& copia, QString* errore);
    bool avviaInvio();
    void passo(int n, const QString& descrizione);

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    InvioSede& m_invio;
    Impostazioni m_impostazioni;
    QString m_archivio;
};
