#pragma once

#include "data/DatiSys.h"
#include "data/Importo.h"

#include <QDate>
#include <QString>
#include <optional>

// Rules of a receipt that need no window: membership fee by member type, stamp duty, totals.

inline const QString MsgQuotaAssociativaMancante = QStringLiteral(
    "ERRORE: non è sato possibile recuperare l'importo associativo per l'anno e l'Associato "
    "..contattare l'assistenza.");

// The fee-schedule text of the membership fee of a member type (1 to 4); nothing for the
// types that pay no membership fee (private, CST, no type).
std::optional<QString> TestoQuotaAssociativa(const TDatiSys& dati, int tipoSocio);

// An amount of the fee schedule: nothing when the text is empty (the fee is not set for the
// year) or cannot be read, so that a missing fee stops what needs it instead of counting 0.
std::optional<Importo> ImportoDaQuota(const QString& testo);
// The error shown when an amount of the schedule is not set or not a number.
QString MsgImportoNonValido(const QString& testo);


// Stamp duty of a receipt. `totContributi` is the five associative amounts (membership fee
// included), `totPartiteGiro` visa + attestation + other. A new receipt, or any receipt from
// 2017, is taxed on everything but the membership fee; older receipts from 2010 on the
// pass-through items only, before 2010 on everything.
Importo CalcolaBollo(int anno, Importo quotaAss, Importo totContributi, Importo totPartiteGiro,
                     const QDate& dataRicevuta, bool nuovaRic);

// The lines of the editor as amounts, with the state of the four boxes.
struct VociRicevuta
{
    bool qa = false;      // membership fee ticked
    bool cai = false;     // integrative contribution ticked
    bool visto = false;   // compliance visa ticked
    bool assev = false;   // attestation ticked
    Importo quotaAss;     // JvVEQA
    Importo quotaInt;     // JvVECAI
    Importo quotaSupp;    // JvVECAS
    Importo quotaASL;     // JvVECAASL
    Importo quotaStraord; // JvVECASt
    Importo quotaVisto;   // JvVEVisti
    Importo quotaAssev;   // JvVEAssev
    Importo quotaAltro;   // JvVEAltro
};

struct TotaliRicevuta
{
    Importo TotContributi;
    Importo TotPartiteGiro;
    Importo ImportoBollo;
    Importo TotaleRicevuta;
    bool stampaAbilitata = false;
};

// The subtotals, stamp duty and total of the editor, and whether "Stampa Ricevuta" may be
// pressed (total not 0, number and date filled). An empty or invalid date counts as
// 01/01/1999 for the stamp duty; the year is the working year.
TotaliRicevuta RicalcolaTotali(const VociRicevuta& voci, const QString& annoSoc,
                               const QString& numero, const QString& cifreData, bool nuovaRic);

// The first line of a receipt whose amount is below 0, as the message that refuses the
// receipt; nothing when every line and the total are 0 or more.
std::optional<QString> ImportoNegativo(const VociRicevuta& voci, Importo totale);
