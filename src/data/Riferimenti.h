#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

// The reference tables `ateco2007` and `ISA` are replaced as a whole from the reference files
// Ateco2007.csv and ISA.csv (UTF-8 CSV, header row with the table's column names).
namespace Riferimenti {
inline const QString FileAteco = QStringLiteral("Ateco2007.csv");
inline const QString FileIsa = QStringLiteral("ISA.csv");

// Reloads both tables from the files in `cartella`, in one transaction: on any failure
// (missing or unreadable file, a column the table lacks, a database error) the previous
// content stays and `errore` says why, in Italian.
bool Carica(const QSqlDatabase& db, const QString& cartella, QString* errore);

// What Carica does, inside the caller's transaction (for a caller that also changes the
// tables' shape): throws ErroreDb with the reason, and the transaction undoes it all.
// `respiro` is called every thousand rows or so: the caller lets its windows paint.
void Sostituisci(const QSqlDatabase& db, const QString& cartella,
                 const std::function<void()>& respiro = {});

// Writes both tables to the files in `cartella`.
bool Esporta(const QSqlDatabase& db, const QString& cartella, QString* errore);
} // namespace Riferimenti
