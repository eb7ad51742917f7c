#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

class TDMSoci;

// Safety copies of the working database: a consistent snapshot taken through SQLite's online
// backup on the open connection, compressed (gzip, readable by standard tools), named with
// date, time and database version, and counted only once it has been verified. Restore puts a
// verified copy in place of the working database atomically. Nothing here shows a message:
// failures are thrown as CopiaSicurezza::Errore with the clerk's Italian text.
namespace CopiaSicurezza {

// Kinds of failure, so that callers and tests can tell them apart.
enum class Genere
{
    Destinazione, // the copies' folder cannot be made or written
    Scrittura,    // a file could not be written (disk full, read-only medium)
    Sorgente,     // the working database cannot be read
    Verifica,     // the copy just made did not pass its checks (it was deleted)
    Illeggibile,  // restore: the file is not a copy, or it is damaged or truncated
    Versione,     // restore: the copy is of a newer database version
    Sezione,      // restore: the copy is of another section
    Sostituzione  // restore: the working database could not be replaced (it is unchanged)
};

class Errore : public std::runtime_error
{
public:
    Errore(Genere genere, const QString& testo)
        : std::runtime_error(testo.toStdString()), m_genere(genere), m_testo(testo)
    {
    }
    Genere genere() const { return m_genere; }
    const QString& testo() const { return m_testo; }

private:
    Genere m_genere;
    QString m_testo;
};

enum class Tipo
{
    Automatica, // before bulk work or at the first start of the day; the oldest are removed
    Manuale     // asked by the clerk; never removed by the program
};

// Where copies go and how many automatic ones are kept: the file "corvalesi.ini" of the
// workstation folder (outside the database, so that it survives the database it protects).
struct Impostazioni
{
    QString destinazione; // empty: the folder "copie" of the workstation folder
    int conserva = 30;    // automatic copies kept in the destination
};
inline const QString FileImpostazioni = QStringLiteral("corvalesi.ini");
inline constexpr int ConservaPredefinita = 30;
Impostazioni LeggiImpostazioni(const QString& cartellaPostazione);
// False when the file cannot be written.
bool ScriviImpostazioni(const QString& cartellaPostazione, const Impostazioni& impostazioni);
// The destination folder as an absolute path.
QString CartellaCopie(const QString& cartellaPostazione, const Impostazioni& impostazioni);
// Makes the folder when missing and checks that it takes files: empty when it does, else the
// message for the clerk.
QString ControllaDestinazione(const QString& cartella);

// What a copy says about itself (stored in its gzip header, readable without unpacking it).
struct InfoCopia
{
    QString percorso;
    QDateTime creata;
    int versione = 0;  // DBVERSION of the copied database
    QString codSez;    // CODSEZ of the copied database
    Tipo tipo = Tipo::Automatica;
    QString motivo;    // why it was taken ("aggiornamento del database", ...)
    QList<QPair<QString, qint64>> conteggi; // rows of every table
    qint64 byteDb = 0; // size of the database unpacked

    qint64 righe(const QString& tabella) const; // -1 when the table is not listed
};

// Progress of a long copy or restore, 0..100, with what is being done; called on the thread
// that started the work, so that a window can repaint and stay responsive.
using Avanzamento = std::function<void(int percento, const QString& fase)>;

struct Richiesta
{
    Tipo tipo = Tipo::Automatica;
    QString motivo;
    QString destinazione; // empty: the workstation's setting
};

// True when the working database is a file of the workstation that these copies copy; a
// database on a server is kept by the server's own backups (pg_dump, its copies of the
// cluster), which the office's administrator runs.
bool DelFile(const QSqlDatabase& db);
// Why a database on a server has no copies of the program's.
inline const QString TestoSuServer = QStringLiteral(
    "Il database di lavoro è su un server PostgreSQL: le sue copie di sicurezza si fanno sul "
    "server (pg_dump), a cura di chi lo amministra.");

// Takes, verifies and stores a copy of the open working database `db` of the workstation
// `cartellaPostazione`; for an automatic copy then removes the automatic copies beyond the
// number kept. Throws Errore; nothing half-written is left counted as a copy.
InfoCopia Crea(const QSqlDatabase& db, const QString& cartellaPostazione,
               const Richiesta& richiesta, const Avanzamento& avanzamento = {});

// The copies of a folder, newest first. Files that are not complete copies are left out.
QList<InfoCopia> Elenca(const QString& cartellaCopie);
// The header of one copy; throws Errore (Illeggibile) when the file is not a copy.
InfoCopia LeggiInfo(const QString& file);
// True when the folder holds a copy taken on that day.
bool CopiaDelGiorno(const QString& cartellaCopie, const QDate& giorno);
// Removes the oldest automatic copies beyond `conserva`; manual copies stay. Returns how
// many were removed.
int Sfoltisci(const QString& cartellaCopie, int conserva);

// Unpacks a copy into `destinazione` and checks it: the stream is whole, the database
// passes its integrity check, and its version, section and row counts are those the header
// promises. Throws Errore (Illeggibile) and removes `destinazione` on any failure.
InfoCopia Estrai(const QString& fileCopia, const QString& destinazione,
                 const Avanzamento& avanzamento = {});

struct EsitoRipristino
{
    InfoCopia ripristinata;
    // The copy of the database as it was before the restore; absent when that database
    // could not be read, and `conservato` then names the file kept aside instead.
    std::optional<InfoCopia> copiaPrecedente;
    QString conservato;
};

// Restores a copy on the workstation of `dm`: checks the copy (Estrai), refuses a copy of a
// database version above `versioneMassima` or of another section, takes a copy of the current
// database, then replaces the working database atomically (written beside it, flushed,
// renamed over it) and reopens the data module's connection when it was open. Throws Errore;
// on any failure the working database is left as it was.
EsitoRipristino Ripristina(TDMSoci& dm, const QString& fileCopia, int versioneMassima,
                           const Avanzamento& avanzamento = {});

// Texts shown by the windows and the command line.
QString DescriviTipo(Tipo tipo);
QString DescriviConteggi(const InfoCopia& info);

} // namespace CopiaSicurezza
