#pragma once

#include "DatiSys.h"

#include <QString>

class Parametri;

// Loads the fee schedule into `dati` for its working year `AnnoSoc`: the unsuffixed keys with
// their defaults (created when missing), then each year from 2003 to the working year, a year
// key overriding what came before.
void CaricaQuote(Parametri& parametri, TDatiSys& dati);

// Field of the fee schedule by name ("QuotaVistoTSCL2"); nullptr for an unknown name.
Quota* CampoQuota(TDatiSys& dati, const QString& nome);
