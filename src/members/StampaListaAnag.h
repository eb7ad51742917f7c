#pragma once

#include "ListaAnagSoci.h"
#include "report/Documento.h"

#include <QDateTime>

// The member list: headings of the choices, one band per member. Throws ErroreDb.
Report::Documento StampaListaAnag(const QSqlDatabase& db, const ListaAnag::Query& query,
                                  const TDatiSys& dati, const QDateTime& adesso);
