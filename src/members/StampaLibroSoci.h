#pragma once

#include "LibroSoci.h"
#include "report/Documento.h"

// The register book: heading, one band per member, the last number listed at the foot of
// the last page. Throws ErroreDb. With `suRichiesta` the rows are read while the preview
// shows the first pages (as StampaListaAnag).
Report::Documento StampaLibroSoci(const QSqlDatabase& db, const LibroSoci::Query& query,
                                  const LibroSoci::Intestazione& intestazione,
                                  bool suRichiesta = false);
