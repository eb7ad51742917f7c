#pragma once

#include "RiepVisti.h"
#include "report/Documento.h"

#include <QDateTime>

// The visas summary: heading, one band per member, column sums, what was paid and what is
// left to collect at the foot.
Report::Documento StampaRiepVisti(const std::vector<RiepVisti::Riga>& righe,
                                  const RiepVisti::Versato& versato, const TDatiSys& dati,
                                  const QDateTime& adesso);
