#pragma once

#include "RegoleSocio.h"
#include "data/SociDb.h"

#include <QSqlDatabase>
#include <optional>

class Dialoghi;
struct TDatiSys;

// What the member window and the import read and write of the members, through SociDb.
class ArchivioSoci
{
public:
    explicit ArchivioSoci(const QSqlDatabase& db) : m_db(db), m_soci(db) {}

    // The texts of the member types (parameters TIPOLSA0..9), by the key's last digit.
    QStringList ListaTipi() const;

    // The largest member code plus one; 1 for an empty table.
    int NuovoCodiceSocio() const;

    // The row of a member, or nothing when the code is not in the table.
    std::optional<RigaSocio> Leggi(int idSocio) const;

    // The active firm (not private) with this code: its name, or nothing when there is none.
    // An empty code counts as found, with an empty name.
    std::optional<QString> CercaDittaRif(const QString& codice) const;

    struct Titolare
    {
        QString nome; // NomeCognome of a private member, Ditta of a firm, trimmed
        int idSocio = 0;
    };

    // The active firms whose name contains `parte` (any position, any case, accented letters
    // as their plain ones), in code order; an empty text gives them all.
    QList<Titolare> CercaDitte(const QString& parte) const;

    // Another active member holding the form's fiscal code or VAT number.
    std::optional<Titolare> CercaDoppione(const SchedaSocio& s) const;

    struct Salvataggio
    {
        // False: another workstation changed the member after the form read it (its
        // version differs) and nothing was written.
        bool salvato = false;
        int idSocio = 0;
        QString versione; // the row's version after the save
    };
    // Writes the member under the write lock. A ceased member gets only FlagAttivo and
    // DataCess; otherwise the whole row is inserted or updated with the change mark, and the
    // note follows in the same transaction. A new member takes the next free code there, so
    // two workstations saving at once never take the same one.
    Salvataggio SalvaSocio(const SchedaSocio& s, const TDatiSys& dati) const;
    // The insert or full update of SalvaSocio (not a cessation) inside the caller's
    // transaction: a bulk import writes all its rows in one.
    // `codice` is the new member's code when the caller knows it (0: the next free one).
    int ScriviSocio(const SchedaSocio& s, const TDatiSys& dati, int codice = 0) const;

private:
    // ScriviSocio comparing the version when one is given: nothing when the row changed.
    std::optional<int> scrivi(const SchedaSocio& s, const TDatiSys& dati, int codice,
                              const std::optional<QString>& versione) const;

    QSqlDatabase m_db;
    // Its statements are prepared once for this object's lifetime: a bulk import runs the
    // same few for every row.
    SociDb m_soci;
};

// True when no other active member has the form's identifiers, or when the form ceases its
// member; otherwise the holder is named in a plain message box.
bool ControllaDoppioni(const ArchivioSoci& archivio, Dialoghi& dialoghi, const SchedaSocio& s);
