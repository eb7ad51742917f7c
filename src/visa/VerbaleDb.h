#pragma once

#include "RegoleVerbale.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The minutes row of a member for a membership year and section in `visticonf`.
struct ChiaveVerbale
{
    QString codSocio; // member code as typed (digits)
    QString annoSoc;
    QString codSez;
};

// The row's contents in the editor's form (dates as ddmmyyyy digits, `codistat` in
// `atecofin`); `lblDeleg` is left empty. No row: nullopt.
std::optional<VerbaleValori> LeggiVerbale(const QSqlDatabase& db, const ChiaveVerbale& k);

// Writes the editor's values into the row, appending it (not a contract: Contr_stampato
// false) when missing; an empty DataStampa keeps the stored date. A date field holding an
// impossible date is refused with ErroreDb before anything is written.
void SalvaVerbale(const QSqlDatabase& db, const ChiaveVerbale& k, const VerbaleValori& v);
