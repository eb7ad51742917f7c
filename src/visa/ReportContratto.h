#pragma once

#include "data/DatiSocio.h"
#include "report/Documento.h"

#include <QDate>
#include <QHash>
#include <QString>

struct TDatiSys;

// The service contract ("frxReportContrattoUt"): one A4 page binding the member firm to the
// CAF, with the section as the firm's data-processing centre.

// The report variables, computed for the contract dated `dataContratto`.
QHash<QString, QString> VariabiliContratto(const TDatiSys& dati, const DatiSocio& socio,
                                           const QDate& dataContratto);

// The contract. Without the CAF's chairman, his residence or its web site (parameters
// CAAFPRESIDENTE, CAAFRESIDPRES, CAAFSITOWEB) the document refuses to print, naming the
// missing parameter.
Report::Documento ContrattoUtenza(const TDatiSys& dati, const DatiSocio& socio,
                                  const QDate& dataContratto);
