#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

// A database error that no rule handles: it carries the driver's text up to the window's
// action handler, which shows it in the standard error box.
class ErroreDb : public std::runtime_error
{
public:
    explicit ErroreDb(const QString& testo)
        : std::runtime_error(testo.toStdString()), m_testo(testo)
    {
    }
    const QString& testo() const { return m_testo; }

private:
    QString m_testo;
};

namespace Sql {
// What the clerk reads when a save is refused because another workstation changed the row
// after it was opened (a shared database only).
inline const QString MessaggioModificato = QStringLiteral(
    "Il record è stato modificato da un'altra postazione dopo che è stato aperto: le modifiche "
    "non sono state salvate.\nI dati vengono ricaricati: ripetere le modifiche e salvare di "
    "nuovo.");

// The driver's words for an error: the database's own text when it gave one.
QString testoDriver(const QSqlError& e);
// The Italian reason for a driver text that reports a fault of the disk or the file (full,
// read-only, locked, damaged), empty for any other text. The one place that reads the
// driver's English.
QString motivo(const QString& testo);
// The text shown to the clerk: for those faults the Italian reason with the file's name and
// the driver's words as detail; any other text as it stands.
QString spiega(const QString& testo, const QString& file);
QString spiega(const QSqlError& e, const QString& file);
// The same for the last error of a connection (opening, transaction) or of a statement
// (the file is the one the statement's connection has open).
QString errore(const QSqlDatabase& db);
QString errore(const QSqlQuery& q);
// Prepares the statement on the connection; throws ErroreDb on failure.
QSqlQuery prepara(const QSqlDatabase& db, const QString& sql);
// Runs a prepared query; throws ErroreDb with the driver's text on failure.
void esegui(QSqlQuery& q);
// Prepares, binds the named values and runs.
QSqlQuery esegui(const QSqlDatabase& db, const QString& sql,
                 std::initializer_list<std::pair<QString, QVariant>> valori = {});
// Runs a statement without parameters (DDL, update); throws on failure.
void eseguiDiretto(const QSqlDatabase& db, const QString& sql);
// First column of the first row, or an invalid QVariant when there is no row.
QVariant valore(const QSqlDatabase& db, const QString& sql,
                std::initializer_list<std::pair<QString, QVariant>> valori = {});

// The name of a query's column i as the schema spells it (a server gives names in small
// letters), for what shows names: headers of exports and lists, lookups by name.
QString nomeCampo(const QSqlQuery& q, int i);
// The positions of a query's columns that are the table's data: all of them, but the row
// number a server's table has of its own (`rowid`, see Dialetto::restituisciRiga).
QList<int> colonneDati(const QSqlQuery& q);

// Dates are stored as YYYY-MM-DD text; Null and malformed text read as an invalid date.
QDate data(const QVariant& v);
QVariant perDb(const QDate& d); // Null for an invalid date
} // namespace Sql

// A scoped transaction: commit() makes the work permanent; leaving the scope without it
// (an exception, an early return) rolls everything back.
class Transazione
{
public:
    // Scrittura takes the write lock at the start (BEGIN IMMEDIATE): what is read inside
    // stays true until the commit, even with another program writing the same file.
    enum class Modo
    {
        Normale,
        Scrittura
    };
    explicit Transazione(const QSqlDatabase& db, Modo modo = Modo::Normale);
    ~Transazione();
    Transazione(const Transazione&) = delete;
    Transazione& operator=(const Transazione&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_aperta = false;
};

// Values read for the exports.
namespace Sql {
// Column i of the query's current row as the exports read it, alike on both engines: an empty
// value (NULL) is a null text, as SQLite gives it; a server gives a null of the column's type,
// which an integer column would write as 0.
QVariant campo(const QSqlQuery& q, int i);
} // namespace Sql
