#pragma once

#include "RiepVisti.h"
#include "report/Documento.h"

#include <QDateTime>

// The visas summary: heading, one band per member, column sums, what was paid and what is
// left to collect at the foot. With `suRichiesta` the pages are laid out when they are shown
// or printed (the preview).
Report::Documento StampaRiepVisti(const std::vector<RiepVisti::Riga>& righe,
                                  const RiepVisti::Versato& versato, const TDatiSys& dati,
                                  const QDateTime& adesso, bool suRichiesta = false);
