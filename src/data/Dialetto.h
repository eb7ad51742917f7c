// No table of its own: the statements only SQLite speaks (compaction, the catalogue, pragmas,
// insert-when-missing, the native handle), for the stores and the verbs that pack the file.
#pragma once

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <memory>

class QSqlDriver;

// The one place for SQL of the engine in use: a second engine adds its own forms here
// instead of in every store. Every function throws ErroreDb with the text the clerk is shown
// (Sql::spiega) unless it says otherwise.
namespace Dialetto {

enum class Motore
{
    SQLite,
    PostgreSQL
};
Motore motore(const QSqlDatabase& db);
inline bool suServer(const QSqlDatabase& db) { return motore(db) == Motore::PostgreSQL; }

// Begins a transaction that writes: on SQLite it takes the file's write lock at once (BEGIN
// IMMEDIATE); on a server every such transaction of every workstation takes one lock of the
// database, so what is read inside stays true until the commit there too.
void iniziaScrittura(const QSqlDatabase& db);

// One term of an ORDER BY: empty values (NULL) before all others when ascending and after
// them when descending, as SQLite orders them (a server does the opposite by default).
QString ordine(const QSqlDatabase& db, const QString& espressione, bool crescente = true);

// The tables without a key of their own (visticonf, the reference tables) name a row by
// `rowid`: SQLite's row number, a column of the server's copy of those tables only.
// An insert's tail that gives the new row's number back, and that number after the run.
QString restituisciRiga(const QSqlDatabase& db);
qint64 rigaInserita(QSqlQuery& q);

// The version of a row, to select with it and to compare in the WHERE of its update: an
// update that finds the row changed by another workstation since it was read matches no
// row. On a server the row's xmin, as text; on SQLite a constant (one workstation per file).
// `alias` names the table in a statement that joins.
QString versioneRiga(const QSqlDatabase& db, const QString& alias = {});

// A lock for a long task that runs once at a time across the workstations of a database
// (numbering the register book, the head-office package): on a server a session lock of the
// key, not waited for; on SQLite always taken (the workstation lock keeps a second program
// off the file). Held until destroyed.
class BloccoCondiviso
{
public:
    BloccoCondiviso(const QSqlDatabase& db, qint64 chiave);
    ~BloccoCondiviso();
    BloccoCondiviso(const BloccoCondiviso&) = delete;
    BloccoCondiviso& operator=(const BloccoCondiviso&) = delete;
    bool preso() const { return m_preso; }

private:
    QSqlDatabase m_db;
    qint64 m_chiave;
    bool m_preso = false;
};

// The columns of a table (an empty record when it has none): a server keeps unquoted names
// in small letters and finds them so only.
QSqlRecord colonne(const QSqlDatabase& db, const QString& tabella);

// Rewrites the database file compactly. Nothing on a server: its autovacuum reclaims the space
// of deleted rows as it goes, and a VACUUM of the whole section at every package would only
// keep the clerk waiting.
void compatta(const QSqlDatabase& db);
// A compact, consistent copy of the database in a new file (it must not exist). SQLite only.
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
// Deleted rows have their pages overwritten with zeros from now on, on this connection
// (a server's files are its own: nothing to do there).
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
QString inserimentoSeManca(const QSqlDatabase& db, const QString& tabella,
                           const QStringList& colonne);

// One insert run row after row on the engine's own handle, values bound as text (an empty
// text as null): for reloading tens of thousands of rows, where the driver's conversion of
// every value would cost more than the insert. A false answer leaves the reason in
// ultimoErrore().
class InserimentoRipetuto
{
public:
    // Throws ErroreDb when the connection's driver is neither SQLite's nor PostgreSQL's.
    explicit InserimentoRipetuto(const QSqlDatabase& db);
    ~InserimentoRipetuto();
    InserimentoRipetuto(const InserimentoRipetuto&) = delete;
    InserimentoRipetuto& operator=(const InserimentoRipetuto&) = delete;

    [[nodiscard]] bool prepara(const QString& sql);
    [[nodiscard]] bool esegui(const QStringList& valori);
    // The values bound as they are: null, integer, real, bytes or text (a copy of rows).
    [[nodiscard]] bool eseguiValori(const QVariantList& valori);

    // The engine's text for its last error.
    QString ultimoErrore() const;

private:
    struct Stato;
    std::unique_ptr<Stato> m_stato;
};

// A term kept off the indexes: SQLite's unary plus, which a server's planner does not need
// (and its text columns do not take).
QString senzaIndice(const QSqlDatabase& db, const QString& espressione);
// An expression compared code by code, whatever the collation of its column (SQLite's
// BINARY, the server's "C").
QString binario(const QSqlDatabase& db, const QString& espressione);

} // namespace Dialetto

// Copies of a whole database (CopiaTabelle).
namespace Dialetto {
// Begins a transaction that only reads and sees the database as it was at its first
// statement until it ends, whatever other connections commit meanwhile (REPEATABLE READ on a
// server; SQLite's read transaction keeps writers off the file until it ends).
void iniziaIstantanea(const QSqlDatabase& db);
} // namespace Dialetto
