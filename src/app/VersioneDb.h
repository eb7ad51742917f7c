#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class Dialoghi;
class Parametri;
class TDMSoci;
struct TDatiSys;

// The two version numbers read at start-up under the keys ParVersion and DbVersion.
struct VersioniDb
{
    int ParVersion = 0;
    int DbVersion = 275;
};

// What the version check and upgrade work on.
struct ContestoVersioni
{
    TDMSoci& dm;
    Parametri& parametri;
    const TDatiSys& dati;
    Dialoghi& dialoghi;
    VersioniDb& versioni;
};

// What a version check ends with: go on; a database too old for an automatic upgrade (the
// loader shows its message); or a failure already told to the clerk (no safety copy, a
// failed step). The start-up ends on either of the last two.
enum class EsitoVersioni
{
    Ok,
    TroppoVecchia,
    Fallita
};

// The database version check and upgrade, called by the start-up loader at its two points:
// the parameters version right after both versions are read, the database version (with the
// upgrade of older structures) once the system data are loaded.
EsitoVersioni ControllaVersioneParametri(ContestoVersioni& contesto);
EsitoVersioni VerificaVersioneDb(ContestoVersioni& contesto);

// The upgrade steps a database at `dbVersion` needs, in order ({"600", "611"} from 500);
// none once it is at the current version or at one the check leaves as it is.
QStringList PassiAggiornamento(int dbVersion);

// The steps behind the two calls above. First half (ControllaVersioneParametri): refuses a
// database too old and brings the parameters version up. Second half (VerificaVersioneDb):
// runs the upgrade steps that the stored database version needs, after a verified safety
// copy of the database (CopiaSicurezza); without it nothing is upgraded. Both answer false
// when the program must end; the "too old" message is the caller's, every other message is
// shown here.
class VersioneDb
{
public:
    VersioneDb(const QSqlDatabase& db, const QString& cartella, Parametri& parametri,
               Dialoghi& dialoghi);

    static inline const QString FileLog = QStringLiteral("ATECO_LOG.txt");

    // The versions as the caller read them; without this call they are read here.
    void impostaVersioni(int parVersion, int dbVersion);
    bool ControllaVersioneParametri(int parametriRichiesti);
    bool VerificaVersioneDb();

    int parVersion() const { return m_parVersion; }
    int dbVersion() const { return m_dbVersion; }
    // The last false answer came from the version conditions, not from a failure.
    bool troppoVecchia() const { return m_troppoVecchia; }
    // Steps run by the last VerificaVersioneDb, e.g. {"541", "611"}.
    const QStringList& passi() const { return m_passi; }

    // The steps, each from the version before it.
    void AggiornaDb541();
    void AggiornaDb600();
    // False (after its message) when the reference tables could not be reloaded: the
    // version stays below 611 so that the step runs again at the next start.
    bool AggiornaDb611();
    // Writes ATECO_LOG.txt with the members whose code is no leaf of the classification and
    // opens it; nothing when every member's code is valid.
    void ControllaAteco();

private:
    bool copiaDiSicurezza();
    // Writes a version key; a key stored with another type word keeps its value, told.
    void scriviVersione(const QString& chiave, int versione);

    QSqlDatabase m_db;
    QString m_cartella;
    Parametri& m_parametri;
    Dialoghi& m_dialoghi;
    int m_parVersion = 0;
    int m_dbVersion = 0;
    bool m_letto = false;
    bool m_troppoVecchia = false;
    QStringList m_passi;
};
