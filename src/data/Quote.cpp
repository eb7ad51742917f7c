#include "Quote.h"

#include "Parametri.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {
struct CampoQ
{
    const char* nome;
    Quota TDatiSys::*campo;
};

constexpr CampoQ kCampi[] = {
#define CORVALESI_VOCE(n) {#n, &TDatiSys::n},
    CORVALESI_CAMPI_QUOTE(CORVALESI_VOCE)
#undef CORVALESI_VOCE
};
static_assert(std::size(kCampi) == 57);

bool eMembership(const CampoQ& c)
{
    return c.campo == &TDatiSys::QuotaSocDI || c.campo == &TDatiSys::QuotaSocSP ||
           c.campo == &TDatiSys::QuotaSocSC || c.campo == &TDatiSys::QuotaSocCE;
}
} // namespace

Quota* CampoQuota(TDatiSys& dati, const QString& nome)
{
    for (const auto& c : kCampi)
        if (nome == QLatin1String(c.nome))
            return &(dati.*c.campo);
    return nullptr;
}

void CaricaQuote(Parametri& p, TDatiSys& d)
{
    const auto leggi = [&p](const QString& chiave, const QString& predefinito) {
        return p.ReaddbParam(chiave, u"STRING"_s, predefinito).toString();
    };
    const Quota soc = leggi(u"QUOTASOC"_s, QString(u""_s));
    d.QuotaSocDI = d.QuotaSocSP = d.QuotaSocSC = d.QuotaSocCE = soc;
    d.QuotaInt = leggi(u"QUOTAINT"_s, u""_s);
    d.QuotaVistoUnico = leggi(u"QUOTAVISTOUNICO"_s, u""_s);
    d.QuotaVistoNoUnico = leggi(u"QUOTAVISTONOUNICO"_s, u""_s);
    d.QuotaVSoci = leggi(u"QUOTAVSOCI"_s, u""_s);
    d.QuotaAssev0 = leggi(u"QUOTAASSEV0"_s, u""_s);
    d.QuotaAssev1 = leggi(u"QUOTAASSEV1"_s, u""_s);
    d.QuotaAssev2 = leggi(u"QUOTAASSEV2"_s, u""_s);
    d.QuotaAssev3 = leggi(u"QUOTAASSEV3"_s, u""_s);
    d.QuotaAssev4 = leggi(u"QUOTAASSEV4"_s, u""_s);
    d.QuotaAssev5 = leggi(u"QUOTAASSEV5"_s, u""_s);
    d.QuotaVistoTSC = leggi(u"QUOTAVISTOTSC"_s, u"300,00"_s);
    d.QuotaVistoNOTSC = leggi(u"QUOTAVISTONOTSC"_s, u"384,00"_s);
    d.QuotaVisto_Supp = leggi(u"QUOTAVISTO_SUPP"_s, u"100,00"_s);

    bool ok = false;
    const int anno = d.AnnoSoc.toInt(&ok);
    if (!ok || anno <= 2002)
        return;

    // Every key of the schedule read at once: one key at a time is some 1,400 reads for a
    // section in its twenty-fourth year, and each is a round trip to a server.
    QHash<QString, QString> salvate;
    for (const Parametri::Voce& v : p.conPrefisso(u"QUOTA"_s))
        salvate.insert(v.nome.toUpper(), v.valore);
    for (int y = 2003; y <= anno; ++y) {
        const QString suffisso = QString::number(y);
        // A year without its key keeps the value of the years before; so does a key that
        // holds "ERR", which has always read as a key not set.
        const auto anno_ = [&](const QString& chiave) -> std::optional<QString> {
            const auto v = salvate.constFind(chiave + suffisso);
            if (v == salvate.cend() || *v == u"ERR"_s)
                return std::nullopt;
            return *v;
        };
        if (y <= 2014) {
            if (const auto v = anno_(u"QUOTASOC"_s))
                d.QuotaSocDI = d.QuotaSocSP = d.QuotaSocSC = d.QuotaSocCE = Quota(*v);
        }
        for (const auto& c : kCampi) {
            if (y <= 2014 && eMembership(c))
                continue;
            if (const auto v = anno_(QString::fromLatin1(c.nome).toUpper()))
                d.*c.campo = *v;
        }
    }
}
