#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The member's service contract with the CAF, as recorded in `visticonf`: a contract printed
// on a day is valid through 31 December of that year plus two (three fiscal years).

// Last day of validity of a contract printed on `stampa`.
QDate ScadenzaContratto(const QDate& stampa);

// What the visa window keeps of the member's current contract (the row of that member and
// section with the latest print date).
struct StatoContratto
{
    bool valido = false;
    bool stampato = false;
    QDate data;         // print date; today when the member has no row
    QDate validoFinoAl; // last day of validity; today when the member has no row
};

// Looks the current contract up and fills `stato`; returns whether it is valid on `oggi`.
// A row not marked printed leaves the two dates as they were.
bool VerificaContratto(const QSqlDatabase& db, const QString& codSocio, const QString& codSez,
                       const QDate& oggi, StatoContratto& stato);

// What recording a contract print did.
enum class Registrazione
{
    Aggiornata,
    Inserita,
    Invariata
};
struct EsitoRegistrazione
{
    Registrazione tipo = Registrazione::Invariata;
    QDate data;         // print date of the contract now current
    QDate validoFinoAl; // and its last day of validity
};

// Records one contract print on `oggi`: marks the current row printed when it has no date or
// is valid but unmarked, inserts a new row (year `annoSoc`) when the member has none or the
// current one has expired, and leaves a valid printed contract untouched. Throws ErroreDb
// (also for a member code that is not a whole number when a row must be inserted).
EsitoRegistrazione RegistraStampaContratto(const QSqlDatabase& db, const QString& codSocio,
                                           const QString& annoSoc, const QString& codSez,
                                           const QDate& oggi);

// The member code of the member window as an integer; ErroreDb when it is not a whole number.
qint64 CodiceSocioIntero(const QString& codSocio);

// State line of the visa window.
namespace TestiContratto {
QString Valido(const QDate& data, const QDate& validoFinoAl);
inline const QString NonValido = QStringLiteral(
    "Non è stato trovato un contratto d'utenza valido, procedere per crearne uno...");
inline const QString Privato =
    QStringLiteral("L'utente, in quanto privato, compila solo il verbale");
inline const QString Ristampa = QStringLiteral(
    "Il contratto d'utenza per l'anno in corso è già stato stampato; Vuoi ristamparlo?");
} // namespace TestiContratto
