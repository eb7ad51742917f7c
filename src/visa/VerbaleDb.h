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

// The version of the row the editor read (Dialetto::versioneRiga); nothing when it found no row.
using VersioneVerbale = std::optional<QString>;

// `versione`, when given, receives the row's version (nothing when there is no row).
std::optional<VerbaleValori> LeggiVerbale(const QSqlDatabase& db, const ChiaveVerbale& k,
                                          VersioneVerbale* versione = nullptr);

enum class EsitoVerbale
{
    Salvato,
    Modificato // another workstation changed the row, or made it, since it was read
};
// Writes the editor's values into the row, appending it (not a contract: Contr_stampato
// false) when missing; an empty DataStampa keeps the stored date. A date field holding an
// impossible date is refused with ErroreDb before anything is written. The row must still be
// as the editor read it (`versione`): else nothing is written and the outcome says so. Once
// saved, `versione` is the row's new one, for the next save.
EsitoVerbale SalvaVerbale(const QSqlDatabase& db, const ChiaveVerbale& k, const VerbaleValori& v,
                          VersioneVerbale& versione);
