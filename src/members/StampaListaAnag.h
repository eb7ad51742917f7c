#pragma once

#include "ListaAnagSoci.h"
#include "report/Documento.h"

#include <QDateTime>

// The member list: headings of the choices, one band per member. Throws ErroreDb. With
// `suRichiesta` the rows are read while the preview shows the first pages (Report::Elenco::
// Progressivo); the query then stays open as long as the document.
Report::Documento StampaListaAnag(const QSqlDatabase& db, const ListaAnag::Query& query,
                                  const TDatiSys& dati, const QDateTime& adesso,
                                  bool suRichiesta = false);
