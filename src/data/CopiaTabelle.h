#pragma once

#include <QByteArray>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// The whole database from one connection into another, on either engine: moving a section
// between a file and a server, and the head-office copy of a database on a server. What is
// copied is checked table by table before it counts.
namespace CopiaTabelle {

// The six tables of the schema, in the order they are copied.
const QStringList& Tabelle();

// A table's rows and a checksum that both engines give alike for the same rows: SHA-256 over
// the sorted SHA-256 digests of the rows, each row its data columns as text (a NULL distinct
// from an empty text) in the schema's order. The server's own `rowid` is left out.
struct Impronta
{
    qint64 righe = 0;
    QByteArray sha;
    bool operator==(const Impronta&) const = default;
};
Impronta Calcola(const QSqlDatabase& db, const QString& tabella);

// The database as it was at the first read, until destroyed (rolled back: it only reads).
class Istantanea
{
public:
    explicit Istantanea(const QSqlDatabase& db);
    ~Istantanea();
    Istantanea(const Istantanea&) = delete;
    Istantanea& operator=(const Istantanea&) = delete;

private:
    QSqlDatabase m_db;
};

// Every table of `da` into `a`, which must hold no table yet: the schema as CreaSchema makes
// it, the rows in key order, reference tables and parameters included, all in one transaction
// of `a` that is committed only when every table has the same rows and checksum on both
// sides (with Verifica::Righe, the same number of rows: the head-office copy, read from one
// snapshot, would spend as long again reading both sides for the checksum). `da` is read as
// it stands: hold it in an Istantanea for a consistent copy. Throws ErroreDb naming the table
// at fault; `a` is then left as it was. `avanzamento` is told each table before it is copied.
// Gives each table's rows.
enum class Verifica
{
    Impronta,
    Righe
};
QList<std::pair<QString, qint64>> Copia(
    const QSqlDatabase& da, const QSqlDatabase& a,
    const std::function<void(const QString& tabella)>& avanzamento = {},
    Verifica verifica = Verifica::Impronta);

// Drops the six tables of a copy that is not to be used after all (the server's functions of
// the text order stay: CreaSchema makes them again over themselves).
void TogliTabelle(const QSqlDatabase& db);

// The head-office copy: a new SQLite file with the database as one consistent snapshot saw
// it; afterwards the change marks are cleared on the rows that went into it. On a server,
// where other workstations go on saving meanwhile, a row changed after the snapshot keeps
// its mark for the next copy.
class CopiaSede
{
public:
    // Writes `file`, which must not exist; a failure leaves no file. Throws ErroreDb.
    void scrivi(const QSqlDatabase& db, const QString& file);
    // Clears the marks, in the caller's transaction on `db`. Throws ErroreDb.
    void azzeraVariati(const QSqlDatabase& db) const;

private:
    bool m_perVersione = false;
    // Per table, the marked rows the snapshot saw: their place and version, as the server
    // writes them.
    QHash<QString, QStringList> m_luoghi;
    QHash<QString, QStringList> m_versioni;
};

} // namespace CopiaTabelle
