#pragma once

#include "DatiStampaRicevuta.h"
#include "report/Documento.h"

// The receipt document: one A4 page, three copies proposed when printing.
Report::Documento CostruisciReportRicevuta(const DatiStampaRicevuta& dati);
