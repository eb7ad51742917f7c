#pragma once

#include "VersioneDb.h"

#include <QString>

class Dialoghi;
class TDMSoci;
struct TDatiSys;

// Texts of the failed start-up checks (each shown once; the program then ends).
namespace MessaggiAvvio {
extern const QString Connessione;
extern const QString VersioneVecchia;
} // namespace MessaggiAvvio

// The start-up loader: opens the working connection, checks the table `parametri`, reads the
// two versions and runs their check, loads the system data (creating every missing key with
// its default) and the fee schedule, then runs the database version check and upgrade.
// A failed step shows its message once and gives false: the program must end.
bool CaricaDatiSys(TDMSoci& dm, Dialoghi& dialoghi, TDatiSys& dati, VersioniDb& versioni);

// Before the start-up loader: the workstation folder's copies of the reference files and help
// texts follow the installation in `risorse` (a package upgrade brings newer ones). A file
// that could not be brought up to date is told; the start goes on with the copy there is.
void AggiornaFileInstallati(const QString& risorse, const QString& cartella, Dialoghi& dialoghi);
// After it: the old copies kept by that refresh go once no upgrade step is pending.
void ConcludiFileInstallati(const QString& risorse, const QString& cartella,
                            const VersioniDb& versioni);

// The main window's caption for the loaded system data.
QString TitoloPrincipale(const TDatiSys& dati);

// The program block: translations and locale, workstation folder as current directory,
// splash window, data module and main window, start-up, message loop. Returns the exit code.
int EseguiCorvalesi(int argc, char** argv);
