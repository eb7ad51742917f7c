#pragma once

#include <QStringList>

class QTextStream;

// importa-soci CARTELLA FILE [--mappa M] [--separatore S] [--prova]: members from a
// spreadsheet file. Every row is checked and reported; with --prova nothing is written,
// otherwise the new and changed members are written in one transaction after a safety copy.
namespace ImportaSociAdmin {
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err);
}
