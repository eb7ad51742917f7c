#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// Order and search of names without regard to letter case, for the accented letters of
// Windows-1252 too (Italian firm names carry À È É Ì Ò Ù). SQLite's NOCASE folds A-Z only, so
// "Àncora" sorted after "Zeta" and "caffè" did not find "CAFFÈ". Here a letter counts as its
// small unaccented form: À, à and A are one letter, so is È with e; Æ, Œ, Ð and Þ count as
// their small forms. The stored schema keeps NOCASE (standard tools and the head office read
// the file): the folding is a collation and a function registered on each connection of the
// program, used by queries and by a few indexes of the program's own, which the head-office
// copy leaves out.
namespace OrdineTesti {

// Name of the collation and of the function that gives a text's folded form.
inline const QString Collazione = QStringLiteral("NOCASEIT");
inline const QString Funzione = QStringLiteral("nocaseit");

// The folded form of a text, as the collation compares it.
QString Piega(const QString& testo);

// Registers the collation and the function on an open SQLite connection; false when the
// connection is not SQLite's.
bool Registra(const QSqlDatabase& db);
bool Registra(sqlite3* db);

// The indexes of the program's own on `soci` (names and firm names in the grid's order),
// created when missing; and dropped, for a copy that leaves the program.
void CreaIndici(const QSqlDatabase& db);
void TogliIndici(const QSqlDatabase& db);

} // namespace OrdineTesti
