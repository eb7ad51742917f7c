#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The workstation folder holds the database, the data-link files, help texts, reference
// files, packages, exports and the log; the program runs with it as current directory.
namespace Postazione {

// --cartella DIR, else $CORVALESI_CARTELLA, else the executable's folder when it holds
// dbvelmoran.udl (a portable install), else $XDG_DATA_HOME/corvalesi.
QString risolvi(const QStringList& argomenti);
QString cartellaPredefinita();

// The contents of a data-link file we read: the provider and the file it names.
struct DataLink
{
    QString provider;
    QString dataSource;
};
std::optional<DataLink> leggiUdl(const QString& percorso, QString* errore = nullptr);
bool scriviUdl(const QString& percorso, const QString& dataSource, QString* errore = nullptr);

// Folder of the resources shipped with the program (help texts, reference CSVs, pictures,
// default parameters): $CORVALESI_RISORSE, else share/corvalesi beside the program's bin
// folder; a development build run from its build tree falls back to the source tree.
QString cartellaRisorse();

} // namespace Postazione
