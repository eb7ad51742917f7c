#pragma once

#include <QStringList>

// The command line for whoever installs and looks after workstations. Errors go to stderr
// with a non-zero exit code; it never asks questions.
class QTextStream;

namespace Amministrazione {
// The usage text (--help), made from the table of commands.
QString Uso();

// `argomenti` as the program receives them (the first is the program's name); the result is
// the exit code: 0 done, 1 wrong use or failure, 2 the new folder exists and is not empty.
int esegui(const QStringList& argomenti);
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err);
} // namespace Amministrazione
