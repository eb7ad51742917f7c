/*
 * Prices a visa from the tax credit and the kind of visa. fascia picks a pair of tables, bounds
 * and fields, and scegli finds the band; quota then reads that field from the system data. Below
 * the top band the field is a fixed fee handed on as text. Above the last bound it is a rate,
 * which quotaAliquota multiplies out. Tables are paired by position, so a change to the bounds
 * needs the same change in the fields of both CST kinds.
 */
#include "QuoteVisto.h"

#include <array>
#include <span>

using namespace Qt::Literals::StringLiterals;

namespace QuoteVisto {

namespace {
// Pairs a field's name, for display or lookup, with the pointer that reads it from a TDatiSys.
struct Voce
{
    const char* nome;
    Quota TDatiSys::*campo;
};
// Produces the name and the member pointer from one token, so the two cannot drift apart.
#define V(n)                                                                                       \
    Voce                                                                                           \
    {                                                                                              \
#n, &TDatiSys::n                                                                           \
    }

// Upper bounds in whole euro and the field of each band; the last field is the top rate.
constexpr std::array<qint64, 5> kLimitiAnnuale{50000, 75000, 100000, 125000, 150000};
// The quarterly schedule splits the low credits further: 12000 falls in QuotaVistoTRTSCL2 here,
// but in the first band of the annual and horizontal schedules.
constexpr std::array<qint64, 7> kLimitiTrimestrale{10000,  15000,  50000, 75000,
                                                   100000, 125000, 150000};
constexpr std::array<qint64, 6> kLimitiOrizzontali{15000, 50000, 75000, 100000, 125000, 150000};

const std::array<Voce, 6> kTSC{V(QuotaVistoTSC),   V(QuotaVistoTSCL2), V(QuotaVistoTSCL3),
                               V(QuotaVistoTSCL4), V(QuotaVistoTSCL5), V(QuotaVistoTSCL6P)};
const std::array<Voce, 8> kTRTSC{V(QuotaVistoTRTSC),   V(QuotaVistoTRTSCL2), V(QuotaVistoTRTSCL3),
                                 V(QuotaVistoTRTSCL4), V(QuotaVistoTRTSCL5), V(QuotaVistoTRTSCL6),
                                 V(QuotaVistoTRTSCL7), V(QuotaVistoTRTSCL8P)};
const std::array<Voce, 7> kORTSC{V(QuotaVistoORTSC),   V(QuotaVistoORTSCL2), V(QuotaVistoORTSCL3),
                                 V(QuotaVistoORTSCL4), V(QuotaVistoORTSCL5), V(QuotaVistoORTSCL6),
                                 V(QuotaVistoORTSCL7P)};
const std::array<Voce, 6> kNOTSC{V(QuotaVistoNOTSC),   V(QuotaVistoNOTSCL2), V(QuotaVistoNOTSCL3),
                                 V(QuotaVistoNOTSCL4), V(QuotaVistoNOTSCL5), V(QuotaVistoNOTSCL6P)};
const std::array<Voce, 8> kTRNOTSC{V(QuotaVistoTRNOTSC),   V(QuotaVistoTRNOTSCL2),
                                   V(QuotaVistoTRNOTSCL3), V(QuotaVistoTRNOTSCL4),
                                   V(QuotaVistoTRNOTSCL5), V(QuotaVistoTRNOTSCL6),
                                   V(QuotaVistoTRNOTSCL7), V(QuotaVistoTRNOTSCL8P)};
const std::array<Voce, 7> kORNOTSC{
    V(QuotaVistoORNOTSC),   V(QuotaVistoORNOTSCL2), V(QuotaVistoORNOTSCL3), V(QuotaVistoORNOTSCL4),
    V(QuotaVistoORNOTSCL5), V(QuotaVistoORNOTSCL6), V(QuotaVistoORNOTSCL7P)};
#undef V

// `voci` must hold exactly one entry more than `limiti`, because the entry after the last bound is
// read as the top rate.
Fascia scegli(std::span<const qint64> limiti, std::span<const Voce> voci, Importo credito)
{
    // Bounds ascend, so the first one not exceeded decides. With the annual table 50000,00 takes
    // QuotaVistoTSC, 50000,01 takes QuotaVistoTSCL2 and 120000 takes QuotaVistoTSCL4. Zero or
    // negative credits land in the first band.
    for (std::size_t i = 0; i < limiti.size(); ++i)
        if (credito <= Importo::daCentesimi(limiti[i] * 100))
            return {QString::fromLatin1(voci[i].nome), voci[i].campo, false};
    const Voce& ultima = voci[limiti.size()];
    return {QString::fromLatin1(ultima.nome), ultima.campo, true};
}

// "976,00", "183,0012": at least two decimals, at most four.
QString testoDecimale(Importo v)
{
    // Works on ten-thousandths: 9760000 has the decimals "0000", cut to "00", giving "976,00";
    // 1830012 keeps "0012". The sign is taken off first so that the remainder is not negative.
    const qint64 d = v.decimillesimi();
    const qint64 a = d < 0 ? -d : d;
    QString decimali = QString::number(a % 10000).rightJustified(4, u'0');
    while (decimali.size() > 2 && decimali.endsWith(u'0'))
        decimali.chop(1);
    return (d < 0 ? u"-"_s : QString()) + QString::number(a / 10000) + u',' + decimali;
}
} // namespace

// The position of each text is its Tipo value, so reordering the list would price another kind of
// visa.
QStringList testiTipi()
{
    return {u"CST Tenutari scritture contabili - Iva Annuale"_s,
            u"CST Tenutari scritture contabili - Iva Trimestrale"_s,
            u"CST Tenutari scritture contabili - Visti Orrizontali"_s,
            u"CST NON Tenutari scritture contabili - Iva Annuale"_s,
            u"CST NON Tenutari scritture contabili - Iva Trimestrale"_s,
            u"CST NON Tenutari scritture contabili - Visti Orrizontali"_s};
}

Fascia fascia(int tipo, Importo credito)
{
    switch (tipo) {
    case TenutariAnnuale:
        return scegli(kLimitiAnnuale, kTSC, credito);
    case TenutariTrimestrale:
        return scegli(kLimitiTrimestrale, kTRTSC, credito);
    case TenutariOrizzontali:
        return scegli(kLimitiOrizzontali, kORTSC, credito);
    case NonTenutariAnnuale:
        return scegli(kLimitiAnnuale, kNOTSC, credito);
    case NonTenutariTrimestrale:
        return scegli(kLimitiTrimestrale, kTRNOTSC, credito);
    case NonTenutariOrizzontali:
        return scegli(kLimitiOrizzontali, kORNOTSC, credito);
    default:
        // An unknown kind yields a null field pointer, which quota tests before using it.
        return {};
    }
}

std::optional<Importo> quotaAliquota(Importo credito, const QString& aliquota)
{
    // Splits the rate into digits before and after the decimal separator, so that the computation
    // stays in integers. A negative rate is refused.
    const auto c = Importo::cifre(aliquota);
    if (!c || c->negativo)
        return std::nullopt;
    const QString intera = c->intere;
    const QString decimali = c->decimali;
    // Eighteen digits still fit in 64 bits, so the conversion to a number below cannot overflow.
    if (intera.size() + decimali.size() > 18 || decimali.size() > 15)
        return std::nullopt;
    // rate = n / 10^scala; fee = credit * n * 122 / (10^scala * 100), in cents of the
    // ten-thousandths: the fee is charged to the cent, rounded half away from zero.
    __extension__ typedef __int128 Intero;
    const Intero n = QString(intera + decimali).toLongLong();
    // One factor of 100 belongs to the 122 percent, the other turns ten-thousandths into cents.
    // With 15 decimals the divisor reaches 10^19, more than a signed 64-bit integer holds.
    Intero divisore = 100 * 100;
    for (qsizetype i = 0; i < decimali.size(); ++i)
        divisore *= 10;
    const Intero prodotto = Intero(credito.decimillesimi()) * n * 122;
    const Intero a = prodotto < 0 ? -prodotto : prodotto;
    // For a credit of 200000 at "0,004" the product is 2000000000 x 4 x 122 and the divisor 10^7:
    // 97600 cents, or 976,00. Adding half the divisor rounds, so 750,305002 becomes 750,31. The
    // absolute value makes negative credits round the same way, since integer division truncates
    // towards zero.
    Intero q = (a + divisore / 2) / divisore * 100;
    if (prodotto < 0)
        q = -q;
    return Importo::daDecimillesimi(qint64(q));
}

std::optional<QString> quota(const TDatiSys& dati, int tipo, Importo credito)
{
    const Fascia f = fascia(tipo, credito);
    if (!f.valore)
        return std::nullopt;
    // The band holds only a pointer to the field; the fee itself comes from the `dati` passed in,
    // so other system data gives another price for the same band.
    const Quota& q = dati.*f.valore;
    if (!f.aliquota) {
        // A band whose fee is not set is not a free visa.
        if (!q.importo())
            return std::nullopt;
        return q.testo();
    }
    const auto v = quotaAliquota(credito, q.testo());
    if (!v)
        return std::nullopt;
    return testoDecimale(*v);
}

} // namespace QuoteVisto
