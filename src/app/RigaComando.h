#pragma once

#include <QString>
#include <QStringList>

// The desktop program's command line: corvalesi [--cartella CARTELLA] [FILE]. A file given
// is a parameter file from the head office, imported as from the menu once the program has
// started (the file manager opens such files with the program).
namespace RigaComando {

struct Argomenti
{
    bool aiuto = false;    // --help, -h: the usage on standard output, exit 0
    bool versione = false; // --version: the version on standard output, exit 0
    QString fileParametri; // absolute path, resolved against the current directory
    QString errore;        // wrong use, in Italian; empty when the line is right
};

// `argomenti` as the program receives them (the first is the program's name). The first
// --help or --version ends the reading: what follows it does not matter.
Argomenti Analizza(const QStringList& argomenti);

QString UsoCorvalesi();
// "<programma> 6.1.1" and the licence, as GNU programs print it.
QString Versione(const QString& programma);

} // namespace RigaComando
