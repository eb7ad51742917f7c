#pragma once

#include <QStringList>

class QTextStream;

// The administration verbs of the safety copies:
//   copia-sicurezza CARTELLA [--destinazione D]   a manual copy of the workstation's database
//   ripristina CARTELLA COPIA                      puts a copy in place of the working database
namespace CopieAdmin {
int copia(const QStringList& argomenti, QTextStream& out, QTextStream& err);
int ripristina(const QStringList& argomenti, QTextStream& out, QTextStream& err);
} // namespace CopieAdmin
