#pragma once

#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>

// The reference tables `ateco2007` and `ISA` are replaced as a whole from the reference files
// Ateco2007.csv and ISA.csv (UTF-8 CSV, header row with the table's column names).
namespace Riferimenti {
inline const QString FileAteco = QStringLiteral("Ateco2007.csv");
inline const QString FileIsa = QStringLiteral("ISA.csv");

// Reloads both tables from the files in `cartella`, in one transaction: on any failure
// (missing or unreadable file, a column the table lacks, a database error) the previous
// content stays and `errore` says why, in Italian.
bool Carica(const QSqlDatabase& db, const QString& cartella, QString* errore);

// The two steps of Carica, for a caller that changes the tables' shape in the same
// transaction. A file read and checked: its header and rows.
struct FileLetto
{
    QStringList colonne;
    QList<QStringList> righe;
};
// The column names of a table of `db`; empty when there is no such table.
QStringList Colonne(const QSqlDatabase& db, const QString& tabella);
// Reads both files; every header column must be one of the table's `colonne...`.
bool Leggi(const QString& cartella, const QStringList& colonneAteco,
           const QStringList& colonneIsa, FileLetto& ateco, FileLetto& isa, QString* errore);
// Replaces the rows of both tables, inside the caller's transaction. Throws ErroreDb.
void Sostituisci(const QSqlDatabase& db, const FileLetto& ateco, const FileLetto& isa);

// Writes both tables to the files in `cartella`.
bool Esporta(const QSqlDatabase& db, const QString& cartella, QString* errore);
} // namespace Riferimenti
