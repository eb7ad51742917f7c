#pragma once

#include "data/Importo.h"
#include "data/RicevuteDb.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

struct TDatiSys;

// The yearly visas summary: one row per member whose receipts of the year carry a visa or
// attestation fee, the column sums, and what is still to hand over after what was paid.
namespace RiepVisti {

using Riga = RicevuteDb::SommeVisti;

// The four amounts already paid ("Quote Già Versate").
struct Versato
{
    Importo QA, CI, Visti, Assev;
};

struct Totali
{
    Importo S_QA, S_CI, S_VISTI, S_ASSEV;
    qint64 S_SOCI = 0;
    Importo IncQa, IncCI, TotAssoc, IncVisti, IncAssev, IncCAF, TotGenDaInc;
};

// The rows of the year (blanks around the text are ignored), in member-code order.
std::vector<Riga> Righe(const QSqlDatabase& db, const QString& anno);

Totali Calcola(const std::vector<Riga>& righe, const Versato& versato);

// `StpCAPeProvSez`: "CAP - prov" when both are given, else the two joined.
QString CapEProv(const TDatiSys& dati);

// An amount as printed: two decimals with the comma, blank when zero.
QString TestoImporto(const Importo& i);

} // namespace RiepVisti
