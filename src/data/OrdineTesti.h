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
// connection is not SQLite's. A PostgreSQL database has the function, and `nocase`, the
// folding of A-Z alone that SQLite's NOCASE does, as functions of its schema (CreaFunzioni).
bool Registra(const QSqlDatabase& db);
void CreaFunzioni(const QSqlDatabase& db);
// An expression ordered and compared as the collation does: `colonna collate NOCASEIT` on
// SQLite, `nocaseit(colonna)` on a server (the value compared with it must be folded with
// Piega there; on SQLite folding it first changes nothing).
QString Chiave(const QSqlDatabase& db, const QString& colonna);
// An expression ordered as SQLite orders a NOCASE column (A-Z folded, then the codes):
// `colonna` on SQLite, whose schema says NOCASE, `nocase(colonna) collate "C"` on a server.
QString ChiaveNocase(const QSqlDatabase& db, const QString& colonna);
// Any text expression grouped and compared as SQLite's NOCASE does (A-Z alone folded):
// `espressione COLLATE NOCASE` on SQLite, `nocase(espressione) collate "C"` on a server, whose
// `nocase` collation would also take "Città" and "CITTÀ" for one.
QString Nocase(const QSqlDatabase& db, const QString& espressione);
// `espressione LIKE parametro` as SQLite's LIKE matches: A-Z without regard to case.
QString Simile(const QSqlDatabase& db, const QString& espressione, const QString& parametro);
// The other side of a comparison with Chiave: a bound value, folded on the server.
QString Valore(const QSqlDatabase& db, const QString& parametro);
bool Registra(sqlite3* db);

// The indexes of the program's own on `soci` (names and firm names in the grid's order),
// created when missing; and dropped, for a copy that leaves the program.
void CreaIndici(const QSqlDatabase& db);
void TogliIndici(const QSqlDatabase& db);

} // namespace OrdineTesti
