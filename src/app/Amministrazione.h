#pragma once

#include <QStringList>

// The command line for whoever installs and looks after workstations. Errors go to stderr
// with a non-zero exit code; it never asks questions.
namespace Amministrazione {
int esegui(const QStringList& argomenti);
} // namespace Amministrazione
