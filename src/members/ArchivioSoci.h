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
    // as their plain ones), as the database returns them; an empty text gives them all.
    QList<Titolare> CercaDitte(const QString& parte) const;

    // Another active member holding the form's fiscal code or VAT number.
    std::optional<Titolare> CercaDoppione(const SchedaSocio& s) const;

    // Writes the member and returns its code. A ceased member gets only FlagAttivo and
    // DataCess; otherwise the whole row is inserted or updated with the change mark, and the
    // note follows in the same transaction.
    int SalvaSocio(const SchedaSocio& s, const TDatiSys& dati) const;
    // The insert or full update of SalvaSocio (not a cessation) inside the caller's
    // transaction: a bulk import writes all its rows in one.
    // `codice` is the new member's code when the caller knows it (0: the next free one).
    int ScriviSocio(const SchedaSocio& s, const TDatiSys& dati, int codice = 0) const;

private:
    QSqlDatabase m_db;
    // Its statements are prepared once for this object's lifetime: a bulk import runs the
    // same few for every row.
    SociDb m_soci;
};

// True when no other active member has the form's identifiers, or when the form ceases its
// member; otherwise the holder is named in a plain message box.
bool ControllaDoppioni(const ArchivioSoci& archivio, Dialoghi& dialoghi, const SchedaSocio& s);
