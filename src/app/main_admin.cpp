/*
 * Runs Amministrazione::esegui on the command-line arguments, without windows, returning its exit
 * code.
 */
#include "app/Amministrazione.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return Amministrazione::esegui(QCoreApplication::arguments());
}
