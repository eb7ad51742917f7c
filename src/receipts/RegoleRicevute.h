#pragma once

#include "data/DatiSys.h"
#include "data/Importo.h"

#include <QDate>
#include <QString>
#include <optional>

struct RecRicevuta;

// Rules of a receipt that need no window: membership fee by member type, stamp duty, totals,
// the visa's year and supplement, what refuses a save. The editor asks them and shows their
// messages.

inline const QString MsgQuotaAssociativaMancante = QStringLiteral(
    "ERRORE: non è sato possibile recuperare l'importo associativo per l'anno e l'Associato "
    "..contattare l'assistenza.");
inline const QString MsgVistoAnno = QStringLiteral(
    "Le ricevute per apposizione V.Conformità si possono emettre solo per l'anno in corso; "
    "cambiare l'anno di competenza in \"manutenzione dati sezione\"");
inline const QString MsgNumeroNonNumerico =
    QStringLiteral("Errore! - Il numero ricevuta deve essere numerico");
inline const QString MsgDataErrata = QStringLiteral("Data formalmente errata.");
inline const QString MsgOttoRighe = QStringLiteral("Non è possibile scrivere più di otto righe..");
inline const QString MsgNumeroUsato = QStringLiteral(
    "Numero ricevuta già usato per l'anno in corso, non posso stampare questa ricevuta... "
    "verificare il numero e riprovare... ");
inline const QString MsgRicevutaSparita =
    QStringLiteral("La ricevuta non è più presente in archivio: nessuna modifica è stata salvata.");
// Where the database numbers the receipts, its next number of the year is too long.
inline const QString MsgNumeriEsauriti = QStringLiteral(
    "Le ricevute dell'anno sono arrivate al numero 999999: il numero successivo non sta nelle "
    "sei cifre del numero ricevuta. Scrivere a mano il numero della nuova ricevuta.");

// The notes are printed, never stored: at most this many lines.
inline constexpr int RigheNoteMassime = 8;

// The membership fee of a member type (1 to 4); nothing for the types that pay no
// membership fee (private, CST, no type). A fee not set for the year, or not an amount, has
// no `importo()`, so that it stops what needs it instead of counting 0.
std::optional<Quota> QuotaAssociativa(const TDatiSys& dati, int tipoSocio);

// The error shown when an amount of the schedule is not set or not a number.
QString MsgImportoNonValido(const QString& testo);
// The attestation's fee for a turnover band (0 to 5); a fee not set for any other.
Quota QuotaAsseverazione(const TDatiSys& dati, int volume);

// The visa of compliance is charged only in the current year: the working year must be it.
bool VistoAmmesso(const QString& annoSoc, int annoCorrente);
// The workstation's current year, today's when it holds no number.
int AnnoCorrente(const QString& annoCorr, const QDate& oggi);
// The supplementary contribution after the visa box changed: the visa's supplement rides on
// a visa charged above 0, added when such a visa is ticked and taken off when it is unticked.
// `visto` is the visa's amount, the new one when ticked, the one taken off when not; nothing
// when the line stays as it is (a visa of 0 or less).
std::optional<Importo> SupplettivoDopoVisto(Importo supplettivo, Importo supplemento, bool spuntato,
                                            Importo visto);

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
    QString altro;        // EdAltro, what the other item is
    bool vcUnico = false; // the visa's kind, as the fee dialog chose it
    int assevVolume = -1; // the attestation's turnover band, -1 none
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

// Why a receipt cannot be saved, and the field to mend: a wrong number or date is told
// with a message and takes the focus, a negative amount is an error.
struct RifiutoRicevuta
{
    enum class Campo
    {
        Numero,
        Data,
        Importi
    };
    Campo campo;
    QString testo;

    bool operator==(const RifiutoRicevuta&) const = default;
};
// A receipt number is digits only (leading and trailing blanks aside).
bool NumeroRicevutaValido(const QString& numero);
// The first reason in the editor's order (number, date, amounts) that refuses the save;
// nothing when the receipt may be stored. `cifreData` is the date field's ddmmyyyy digits.
std::optional<RifiutoRicevuta> ControllaRicevuta(const VociRicevuta& voci, const QString& numero,
                                                 const QString& cifreData, const QString& annoSoc,
                                                 bool nuovaRic);

// The editor's lines written over a receipt row: the amounts, the visa's kind and the
// attestation's band (each kept only with its line charged), the other item and the date;
// NumSoci 0 and marked as changed for the head office. The row's key is left as it is.
void ScriviVoci(RecRicevuta& riga, const VociRicevuta& voci, const QDate& data);
