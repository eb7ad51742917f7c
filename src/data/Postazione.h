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

// The contents of a data-link file we read: the engine and where its database is. An SQLite
// link names a file (`Data Source`); a PostgreSQL link names a server and a database, or a
// libpq service, and never a password (libpq's password file or service file holds it).
struct DataLink
{
    enum class Motore
    {
        SQLite,
        PostgreSQL
    };
    Motore motore = Motore::SQLite;
    QString provider;
    QString dataSource; // SQLite: the database file
    // PostgreSQL: libpq's connection keywords, empty when not given.
    QString host;
    QString porta;
    QString database;
    QString utente;
    QString sslMode;
    QString servizio;

    bool suServer() const { return motore == Motore::PostgreSQL; }
    // Where the database is, for the clerk's messages: the file, or database@host.
    QString descrizione() const;
};
std::optional<DataLink> leggiUdl(const QString& percorso, QString* errore = nullptr);
bool scriviUdl(const QString& percorso, const QString& dataSource, QString* errore = nullptr);
bool scriviUdl(const QString& percorso, const DataLink& link, QString* errore = nullptr);
// A PostgreSQL link from a libpq connection string of keywords (`host=… dbname=… user=…`,
// values optionally single-quoted); nullopt, with the reason, for a keyword we do not
// handle or a password.
std::optional<DataLink> linkDaConninfo(const QString& conninfo, QString* errore = nullptr);

// Folder of the resources shipped with the program (help texts, reference CSVs, pictures,
// default parameters): $CORVALESI_RISORSE, else share/corvalesi beside the program's bin
// folder; a development build run from its build tree falls back to the source tree.
QString cartellaRisorse();

} // namespace Postazione
