#pragma once

#include "data/DatiSys.h"
#include "data/Importo.h"

#include <QString>
#include <QStringList>
#include <optional>

// The visa fee by kind of CST and visa and by the amount of the tax credit.
namespace QuoteVisto {

// The six kinds, in the order of the dialog's choices.
enum Tipo
{
    TenutariAnnuale = 0,
    TenutariTrimestrale = 1,
    TenutariOrizzontali = 2,
    NonTenutariAnnuale = 3,
    NonTenutariTrimestrale = 4,
    NonTenutariOrizzontali = 5,
};
QStringList testiTipi();

// The fee-schedule field that prices a credit: a band's fee, or above 150000 the rate of the
// top band. Bands are closed at their upper bound.
struct Fascia
{
    QString campo; // name of the TDatiSys field ("QuotaVistoTSCL2")
    Quota TDatiSys::*valore = nullptr;
    bool aliquota = false; // true above the last bound: fee = credit x rate x 1,22
};
Fascia fascia(int tipo, Importo credito);

// The fee as the dialog hands it to the editor: a band's text unchanged, or the top band's
// product in the decimal-comma form. Nothing when the band's fee or rate is not set or cannot
// be read.
std::optional<QString> quota(const TDatiSys& dati, int tipo, Importo credito);

// credit x rate x 1,22 rounded to the cent (half away from zero), so that what is stored,
// exported and summed is what the receipt prints. The rate is read as every amount is
// ("0,004", "0.004"); nothing when it cannot be read.
std::optional<Importo> quotaAliquota(Importo credito, const QString& aliquota);

} // namespace QuoteVisto
