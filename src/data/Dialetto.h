// No table of its own: the statements only SQLite speaks (compaction, the catalogue, pragmas,
// insert-when-missing, the native handle), for the stores and the verbs that pack the file.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

class QSqlDriver;

// The one place for SQL of the engine in use: a second engine adds its own forms here
// instead of in every store. Every function throws ErroreDb with the text the clerk is shown
// (Sql::spiega) unless it says otherwise.
namespace Dialetto {

// Rewrites the database file compactly.
void compatta(const QSqlDatabase& db);
// A compact, consistent copy of the database in a new file (it must not exist).
void compattaIn(const QSqlDatabase& db, const QString& file);

// How many tables, views and indexes the database holds. A file that is not a database
// opens lazily and fails here: the probe at opening time.
int contaOggetti(const QSqlDatabase& db);

// The connection's settings: durable commits (throws when the file refuses them) and a
// larger page cache (best effort).
void impostaConnessione(const QSqlDatabase& db);
// Waits up to `millisecondi` for another connection's lock instead of failing at once.
// Best effort: a connection that cannot take it fails on the lock as before.
void attendiBlocchi(const QSqlDatabase& db, int millisecondi);
// Deleted rows have their pages overwritten with zeros from now on, on this connection.
void cancellazioneSicura(const QSqlDatabase& db);

// The database file a driver has open, from the engine's own handle; empty when the driver
// cannot tell. Never throws.
QString file(const QSqlDriver* driver);

// True when a statement of this connection is still stepping (a query left open by its
// holder): its read lock keeps another connection from compacting the file. False on a
// driver whose handle cannot be asked.
bool haLettureAperte(const QSqlDatabase& db);

// An insert that leaves the table alone when the row clashes with a unique key: values are
// bound by the column names, as `:colonna` in lower case.
QString inserimentoSeManca(const QString& tabella, const QStringList& colonne);

// One insert run row after row on the engine's own handle, values bound as text (an empty
// text as null): for reloading tens of thousands of rows, where the driver's conversion of
// every value would cost more than the insert. A false answer leaves the reason in
// ultimoErrore().
class InserimentoRipetuto
{
public:
    // Throws ErroreDb when the connection's driver has no native handle of this engine.
    explicit InserimentoRipetuto(const QSqlDatabase& db);
    ~InserimentoRipetuto();
    InserimentoRipetuto(const InserimentoRipetuto&) = delete;
    InserimentoRipetuto& operator=(const InserimentoRipetuto&) = delete;

    [[nodiscard]] bool prepara(const QString& sql);
    [[nodiscard]] bool esegui(const QStringList& valori);

    // The engine's text for its last error.
    QString ultimoErrore() const;

private:
    struct Stato;
    std::unique_ptr<Stato> m_stato;
};

} // namespace Dialetto
