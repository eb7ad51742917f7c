#pragma once

#include "ArchivioRicevute.h"
#include "data/DatiSys.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The member's registry fields printed on a receipt (`UnSocio`).
struct SocioStampa
{
    int idsocio = 0;
    QString Ditta, Via, Num, CAP, Comune, Prov, PIva;
};
// The member by code; nothing when there is no such row. Throws ErroreDb.
std::optional<SocioStampa> LeggiSocioStampa(const QSqlDatabase& db, int idsocio);

// Everything the receipt printout shows, computed from the stored receipt: the variables of
// the report by name, the stamp duty and the total computed again from the stored amounts.
struct DatiStampaRicevuta
{
    RecRicevuta ricevuta;
    SocioStampa socio;
    Importo ImportoBollo;   // VALBOLLO
    Importo TotaleRicevuta; // the eight stored amounts
    Importo Totale;         // TOTALE: amounts plus stamp duty
    QMap<QString, QString> variabili;

    QString variabile(const QString& nome) const { return variabili.value(nome); }
};

// The report's value handler: answers each variable from the receipt, the member, the
// system data, the editor's notes and its new-receipt flag.
DatiStampaRicevuta CalcolaStampaRicevuta(const RecRicevuta& ricevuta, const SocioStampa& socio,
                                         const TDatiSys& dati, const QString& note, bool nuovaRic);
