#pragma once

#include "Importo.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

class Parametri;

// Dues collection: the active members of the types that pay a membership fee (1 to 4) who
// have no receipt of the year holding the fee (`quotaass` not 0). The SQL of the list lives
// here; windows, documents and exports work on the plain rows. Throws ErroreDb.
namespace SenzaQuota {

enum class Ordine
{
    Codice,
    Ditta,
    Comune
};

struct Filtri
{
    QString anno{};                   // the working year, four digits
    bool ancheAnnoPrecedente = false; // also who has no fee receipt of the year before
    int tipoSocio = 0;                // 1 to 4; 0 every type that pays a fee
    QString comune{};                 // one town (any case); empty every town
    QDate daData{};                   // joining date range; an invalid date leaves it open
    QDate aData{};
    Ordine ordine = Ordine::Codice;
};

struct Riga
{
    int IDSocio = 0;
    QString Ditta, NomeCognome, Via, Num, CAP, Comune, Prov, CodFisc, PIva;
    int TipoSocio = 0;
    QDate DataAdesione;
    bool senzaAnno = false;       // no fee receipt of the working year
    bool senzaPrecedente = false; // no fee receipt of the year before (asked for, and a member
                                  // then already)
    QString UltimoAnno;           // latest year with a fee receipt; empty when none
    Importo UltimoImporto;        // fee paid in that year (all its receipts)

    bool operator==(const Riga&) const = default;
};

// The members without the fee, in the chosen order. With `ancheAnnoPrecedente` a member who
// joined before the working year is listed also when only the previous year's fee is missing.
std::vector<Riga> Elenco(const QSqlDatabase& db, const Filtri& filtri);

// The towns of the members the list may hold, in alphabetical order, without repeats.
QStringList Comuni(const QSqlDatabase& db);

// The text of the reminder letter, kept in the parameters and edited in the configuration
// window. "[Anno]" in it becomes the working year, "[Ditta]" the member's name.
inline const QString ChiaveTestoSollecito = QStringLiteral("TESTOSOLLECITO");
extern const QString TestoSollecitoPredefinito;
// Reads the text; a missing key is created with the default text.
QString TestoSollecito(Parametri& parametri);

} // namespace SenzaQuota
