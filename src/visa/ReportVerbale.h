#pragma once

#include "RegoleVerbale.h"
#include "data/DatiSocio.h"
#include "report/Documento.h"

#include <QString>

struct TDatiSys;

// The minutes printout ("frxReportVerbale"): three A4 pages, the delegate's cover sheet, the
// ISA attestation and the closing with attachments and signatures.
struct DatiStampaVerbale
{
    VerbaleValori riga; // the row just saved, re-read
    QString delegato;   // the editor's delegate line
    QString ditta;      // the editor's firm line (or the private person's name)
};

Report::Documento VerbaleAsseverazione(const TDatiSys& dati, const DatiStampaVerbale& v);

// The PDF file name proposed for the minutes: "Verb_VC_", the year, "_" and the first of the
// member's VAT number, firm fiscal code, private fiscal code that is not empty.
QString NomePdfVerbale(const TDatiSys& dati, const DatiSocio& socio);
