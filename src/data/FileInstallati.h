#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The files a workstation folder receives from the installation: the reference files with
// their provenance, and the help texts. A package upgrade installs newer ones in the
// installation's folder; the workstation's copies follow them at the next start, before the
// database upgrade reads them.
namespace FileInstallati {

// Suffix of the copy kept beside a replaced file until the database upgrade has succeeded.
inline const QString SuffissoPrecedente = QStringLiteral(".precedente");

struct File
{
    QString installato; // in the installation's resources folder
    QString postazione; // its place in the workstation folder
};

// The files of the installation in `risorse` (the two reference files always, the others as
// far as it holds them), with their places in `cartella`.
QList<File> Elenco(const QString& risorse, const QString& cartella);

// Copies an installed file into the workstation folder, atomically, with the installed
// file's modification time: an untouched copy is then never newer than its source.
bool Copia(const QString& da, const QString& a, QString* errore);

struct Esito
{
    QStringList aggiunti;   // missing in the folder: copied
    QStringList sostituiti; // older than the installed one: replaced, the old copy kept beside
    QStringList tenuti;     // different and newer than the installed one: placed by hand
    QStringList errori;     // one Italian message per file that could not be brought up to date
};

// Brings the workstation folder's copies up to date with the installation (a file the
// installation lacks is left alone): a missing file is
// copied; a copy whose content differs and that is older than the installed file is replaced,
// its old version kept beside it with SuffissoPrecedente (an older kept copy is not
// overwritten); a different file that is newer than the installed one stays.
Esito Aggiorna(const QString& risorse, const QString& cartella);

// Removes the old versions kept by Aggiorna (once the upgrade that reads the new files has
// succeeded).
void RimuoviPrecedenti(const QString& risorse, const QString& cartella);

} // namespace FileInstallati
