#pragma once

#include "data/DatiSocio.h"
#include "report/Documento.h"

#include <QDate>
#include <QHash>
#include <QString>

struct TDatiSys;

// The service contract ("frxReportContrattoUt"): one A4 page binding the member firm to the
// CAF, with the section as the firm's data-processing centre.

// Texts the template carries as they stand. They are placeholders: the head office's own
// data replace them in the template of a real installation.
namespace TestiModelloContratto {
inline const QString Presidente = QStringLiteral("Sig. Presidente Segnaposto, Ragioniere");
inline const QString ResidenzaPresidente = QStringLiteral("Città Immaginaria (XX)");
inline const QString SitoWeb = QStringLiteral("www.caf-esempio.invalid");
} // namespace TestiModelloContratto

// The report variables, computed for the contract dated `dataContratto`.
QHash<QString, QString> VariabiliContratto(const TDatiSys& dati, const DatiSocio& socio,
                                           const QDate& dataContratto);

Report::Documento ContrattoUtenza(const TDatiSys& dati, const DatiSocio& socio,
                                  const QDate& dataContratto);
