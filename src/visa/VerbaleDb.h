#pragma once

#include "RegoleVerbale.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <span>

// The minutes row of a member for a membership year and section in `visticonf`.
struct ChiaveVerbale
{
    QString codSocio; // member code as typed (digits)
    QString annoSoc;
    QString codSez;
};

// The row's contents in the editor's form (dates as ddmmyyyy digits, `codistat` in
// `atecofin`); `lblDeleg` is left empty. No row: nullopt.
// The check boxes of the minutes: each control's name, which is also its column's, and its
// field.
struct CasellaVerbale
{
    const char16_t* nome;
    bool VerbaleValori::*campo;
};
std::span<const CasellaVerbale> CaselleVerbale();

std::optional<VerbaleValori> LeggiVerbale(const QSqlDatabase& db, const ChiaveVerbale& k);

// Writes the editor's values into the row, appending it (not a contract: Contr_stampato
// false) when missing; an empty DataStampa keeps the stored date. A date field holding an
// impossible date is refused with ErroreDb before anything is written.
void SalvaVerbale(const QSqlDatabase& db, const ChiaveVerbale& k, const VerbaleValori& v);
