#pragma once

#include "data/RicevuteDb.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// The receipt windows' access to the receipts: the save's rules over the statements of
// RicevuteDb. Database failures throw ErroreDb.
namespace ArchivioRicevute {

// The receipt of a member by number, year and section (`UnaRicev`).
std::optional<RecRicevuta> cerca(const QSqlDatabase& db, int idsocio, const QString& numero,
                                 const QString& anno, const QString& sezione);
// A receipt of the year that holds the number, compared as a number ("057" is 57), whatever
// its member or section; nothing when the number is free in that year.
std::optional<RecRicevuta> conNumero(const QSqlDatabase& db, const QString& numero,
                                     const QString& anno);
// A new row with every column.
void inserisci(const QSqlDatabase& db, const RecRicevuta& r);
// Rewrites amounts, NumSoci, AssevVolume, VCUnico, Altro, FlagVariato and Dataricev of the row
// found by member, number, year and section, when still at the version `r` was read at; false
// when no row matches.
bool aggiorna(const QSqlDatabase& db, const RecRicevuta& r);
// A member's receipts, newest first: year and number in the textual order of their columns.
QList<RecRicevuta> elenco(const QSqlDatabase& db, int idsocio);

enum class EsitoSalvataggio
{
    Salvata,
    NumeroUsato,    // a new receipt whose number another receipt of the year holds
    Sparita,        // an existing receipt whose row is no longer there
    Modificata,     // an existing receipt another workstation changed since it was read
    NumeriEsauriti, // the year's next number would not fit six digits
    Annullata       // `primaDiConfermare` refused: nothing was stored
};
// Stores a receipt in one transaction that holds the write lock from the start, so that
// another copy of the program cannot take the same number in between. A new receipt (`nuova`)
// is inserted unless its number is used in its year (`conNumero`); an existing one is
// rewritten (`aggiorna`). Once the row is written, `primaDiConfermare` (when given) runs
// before the commit: false rolls everything back.
EsitoSalvataggio salva(const QSqlDatabase& db, const RecRicevuta& r, bool nuova,
                       const std::function<bool()>& primaDiConfermare = {});

// Where the database numbers the receipts (RicevuteDb::numeroSuccessivo): the number to
// propose for a new receipt of the year. Nothing where the workstation's counter does.
std::optional<qint64> numeroSuccessivo(const QSqlDatabase& db, const QString& anno);
// A new receipt numbered by the database: as `salva`, with the year's next number taken
// inside the transaction and written into `r.NumRicev`, whatever was proposed before.
EsitoSalvataggio salvaNumerata(const QSqlDatabase& db, RecRicevuta& r,
                               const std::function<bool()>& primaDiConfermare = {});
// Deletes the receipt matched by member, number, year and date; the rows deleted.
int elimina(const QSqlDatabase& db, int idsocio, const QString& numero, const QString& anno,
            const QDate& data);

} // namespace ArchivioRicevute
