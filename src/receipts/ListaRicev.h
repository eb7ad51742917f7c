#pragma once

#include "data/RicevuteDb.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// Receipts of one year with the member's names and identifiers, and their export to the
// tab-separated file a spreadsheet opens.
namespace ListaRicev {

using Ordine = RicevuteDb::Ordine;

// Columns of the list in order: field names, and their titles (the field names but the first).
extern const QStringList Colonne;
extern const QStringList Titoli;

// The years offered: 2000 to `annoCorrente`, ascending.
QStringList Anni(int annoCorrente);

inline const QString NomeFile = QStringLiteral("ricev_x_anno.xls");

// The whole file text: the titles line, then one line per receipt of `anno` in the order,
// each value followed by a tab; CR LF line ends. Values are quoted (inner quotes doubled),
// Null is nothing; the fiscal code and VAT number, and any text a spreadsheet would turn
// into a number or a formula, are written as a formula yielding the text. Throws ErroreDb.
QString TestoExport(const QSqlDatabase& db, const QString& anno, Ordine ordine);

// The same bytes as Scrivi(TestoExport(...)), written to the file row by row as the statement
// gives them, so that memory stays flat however many receipts the year holds; the file is
// written beside the target and renamed over it only when complete, the earlier file kept on
// any failure. `avanzamento` hears the rows written so far (in all: 0, unknown) and may let
// the windows repaint. Throws ErroreDb with the reason naming the file; returns the warning
// for rows whose text the code page cannot hold.
QString Esporta(const QSqlDatabase& db, const QString& anno, Ordine ordine,
                const QString& percorso,
                const std::function<void(qint64, qint64)>& avanzamento = {});

// The same list as a spreadsheet file with typed cells: codes and receipt numbers as text,
// the date as a date, amounts as numbers with two decimals, flags as "Sì"/"No"; the section,
// the year and the time in the document's properties. Throws ErroreDb with the reason
// (naming the file) when it cannot be written; the earlier file then stays. `avanzamento`
// hears the rows written so far.
void ScriviXlsx(const QSqlDatabase& db, const QString& anno, Ordine ordine,
                const QString& percorso, const QString& sezione, const QDateTime& quando,
                const std::function<void(qint64, qint64)>& avanzamento = {});

// Writes it in Windows-1252, the earlier file kept on failure; throws ErroreDb with the
// reason when the file cannot be written. Returns the warning for rows whose text the code
// page cannot hold (empty when every row was written exactly).
QString Scrivi(const QString& percorso, const QString& testo);

} // namespace ListaRicev
