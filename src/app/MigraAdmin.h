#pragma once

#include <QStringList>

class QTextStream;

// Moving a workstation's database between its SQLite file and a PostgreSQL server:
//   migra CARTELLA --postgres "PARAMETRI"   the file into an empty server database
//   migra CARTELLA --sqlite                 the server database into a new file of the folder
// Every table is copied and checked (rows and checksum) before the data-link file is
// rewritten; a failed step changes nothing.
namespace MigraAdmin {
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err);
} // namespace MigraAdmin
