/*
 * Holds the arithmetic and the checks of a receipt, working only on the values passed in.
 * RicalcolaTotali adds up the lines and asks CalcolaBollo for the stamp duty. ControllaRicevuta
 * checks number and date first, then recalculates and refuses negative amounts. ScriviVoci copies
 * the lines into the record to be stored and checks nothing itself, so ControllaRicevuta has to
 * come before it.
 */
#include "RegoleRicevute.h"

#include "ArchivioRicevute.h"
#include "data/UFuncs.h"

using namespace Qt::Literals::StringLiterals;

// An unknown member type gives nothing, which differs from a known type whose fee is blank: that
// one returns a Quota with no amount in it.
std::optional<Quota> QuotaAssociativa(const TDatiSys& dati, int tipoSocio)
{
    switch (tipoSocio) {
    case 1:
        return dati.QuotaSocDI;
    case 2:
        return dati.QuotaSocSP;
    case 3:
        return dati.QuotaSocSC;
    case 4:
        return dati.QuotaSocCE;
    default:
        return std::nullopt;
    }
}

QString MsgImportoNonValido(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return u"La quota non è impostata nei parametri per l'anno di competenza: non posso "
               "calcolare l'importo. Contattare l'assistenza."_s;
    return u"'"_s + testo + u"' non è un importo valido: controllare le quote nei parametri."_s;
}

Quota QuotaAsseverazione(const TDatiSys& dati, int volume)
{
    const Quota* quote[] = {&dati.QuotaAssev0, &dati.QuotaAssev1, &dati.QuotaAssev2,
                            &dati.QuotaAssev3, &dati.QuotaAssev4, &dati.QuotaAssev5};
    // A volume outside 0 to 5 gives an empty Quota; this includes the -1 that ScriviVoci stores
    // when there is no such fee.
    if (volume < 0 || volume >= int(std::size(quote)))
        return Quota();
    return *quote[volume];
}

bool VistoAmmesso(const QString& annoSoc, int annoCorrente)
{
    // Compared as text after trimming, so " 2024 " matches 2024 but "02024" does not.
    return annoSoc.trimmed() == QString::number(annoCorrente);
}

int AnnoCorrente(const QString& annoCorr, const QDate& oggi)
{
    bool ok = false;
    const int a = annoCorr.trimmed().toInt(&ok);
    // Today's year stands in when the configured one is blank or not a number.
    return ok ? a : oggi.year();
}

std::optional<Importo> SupplettivoDopoVisto(Importo supplettivo, Importo supplemento, bool spuntato,
                                            Importo visto)
{
    // Without a positive visa amount there is nothing to adjust, and the empty result tells the
    // caller so. Otherwise ticking adds the supplement and unticking takes the same amount off:
    // 10,00 with a supplement of 5,00 goes to 15,00 and back.
    if (!(visto > Importo()))
        return std::nullopt;
    return spuntato ? supplettivo + supplemento : supplettivo - supplemento;
}

std::optional<QString> ImportoNegativo(const VociRicevuta& v, Importo totale)
{
    // The total comes last, so a negative line is reported by its own name before the total it may
    // have dragged down. The flags in `v` are not consulted: an amount is checked even if its line
    // is switched off.
    const std::pair<const char*, Importo> righe[] = {
        {"Quota Associativa", v.quotaAss},
        {"Contributo Ass.vo Integrativo", v.quotaInt},
        {"Contributo Ass.vo Supplettivo", v.quotaSupp},
        {"Contributo Ass.vo assistenza sindacale e lavoro", v.quotaASL},
        {"Contributo Ass.vo Straordinario", v.quotaStraord},
        {"Visto Confor. X CAF", v.quotaVisto},
        {"Asseverazione Studi di Settore", v.quotaAssev},
        {"Altro", v.quotaAltro},
        {"Totale", totale},
    };
    for (const auto& [voce, importo] : righe)
        if (importo < Importo())
            return u"La riga \""_s + QString::fromUtf8(voce) + u"\" vale "_s + importo.testo() +
                   u": una ricevuta non può avere importi negativi. Correggere l'importo e "
                   "riprovare."_s;
    return std::nullopt;
}

Importo CalcolaBollo(int anno, Importo quotaAss, Importo totContributi, Importo totPartiteGiro,
                     const QDate& dataRicevuta, bool nuovaRic)
{
    Importo base;
    // The taxable base depends on the year. With contributions 100,00, of which quotaAss is 30,00,
    // and partite 50,00, an existing receipt of 2015 has a base of 50,00 and pays nothing, while a
    // new one has 120,00 and pays. A new receipt follows the latest rule whatever its year.
    if (nuovaRic || anno >= 2017)
        base = totContributi + totPartiteGiro - quotaAss;
    else if (anno >= 2010)
        base = totPartiteGiro;
    else
        base = totContributi + totPartiteGiro;

    // Exactly 77,47 is still exempt; 77,48 pays.
    if (base <= Importo::daCentesimi(7747))
        return Importo();
    // The rate follows the receipt's date, not its year field. Each change date already belongs to
    // the new rate: 1 June 2005 pays 1,81 and 26 June 2013 pays 2,00.
    if (dataRicevuta < QDate(2005, 6, 1))
        return Importo::daCentesimi(129);
    if (dataRicevuta < QDate(2013, 6, 26))
        return Importo::daCentesimi(181);
    return Importo::daCentesimi(200);
}

TotaliRicevuta RicalcolaTotali(const VociRicevuta& v, const QString& annoSoc, const QString& numero,
                               const QString& cifreData, bool nuovaRic)
{
    TotaliRicevuta t;
    // Only these four lines depend on a flag; the others count whenever they hold an amount.
    if (v.qa)
        t.TotContributi += v.quotaAss;
    if (v.cai)
        t.TotContributi += v.quotaInt;
    t.TotContributi += v.quotaSupp + v.quotaASL + v.quotaStraord;

    if (v.visto)
        t.TotPartiteGiro += v.quotaVisto;
    if (v.assev)
        t.TotPartiteGiro += v.quotaAssev;
    t.TotPartiteGiro += v.quotaAltro;

    QDate data = DataDaTesto(cifreData);
    // While the date is incomplete a fixed early one is used, so the duty shown is 1,29 if any is
    // due, until a valid date is entered.
    if (!data.isValid())
        data = QDate(1999, 1, 1);
    // A year that is not a number becomes 0, which selects the oldest base unless the receipt is
    // new.
    const int anno = annoSoc.trimmed().toInt();
    t.ImportoBollo =
        CalcolaBollo(anno, v.quotaAss, t.TotContributi, t.TotPartiteGiro, data, nuovaRic);
    // This total includes the stamp duty, unlike the field of the same name in DatiStampaRicevuta.
    t.TotaleRicevuta = t.TotContributi + t.TotPartiteGiro + t.ImportoBollo;
    // Asks only that number and date are filled in; whether they are valid is left to
    // ControllaRicevuta.
    t.stampaAbilitata =
        !t.TotaleRicevuta.zero() && !numero.trimmed().isEmpty() && !cifreData.trimmed().isEmpty();
    return t;
}

bool NumeroRicevutaValido(const QString& numero)
{
    const QString t = numero.trimmed();
    if (t.isEmpty())
        return false;
    // Accepts the ASCII digits alone, so signs, separators and digits of other scripts are
    // refused, while "057" passes. Length is not limited here.
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<RifiutoRicevuta> ControllaRicevuta(const VociRicevuta& v, const QString& numero,
                                                 const QString& cifreData, const QString& annoSoc,
                                                 bool nuovaRic)
{
    using Campo = RifiutoRicevuta::Campo;
    // The first failure wins and names the field concerned. The date must be checked before the
    // totals, because RicalcolaTotali would silently replace an invalid one.
    if (!NumeroRicevutaValido(numero))
        return RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico};
    if (!DataDaTesto(cifreData).isValid())
        return RifiutoRicevuta{Campo::Data, MsgDataErrata};
    const TotaliRicevuta t = RicalcolaTotali(v, annoSoc, numero, cifreData, nuovaRic);
    if (const auto negativo = ImportoNegativo(v, t.TotaleRicevuta))
        return RifiutoRicevuta{Campo::Importi, *negativo};
    return std::nullopt;
}

// Member, number, year and section are left as they are, so the caller must have set them in `r`.
void ScriviVoci(RecRicevuta& r, const VociRicevuta& v, const QDate& data)
{
    r.quotaass = v.quotaAss;
    r.quotaint = v.quotaInt;
    r.NumSoci = 0;
    r.quotasupp = v.quotaSupp;
    r.quotaASL = v.quotaASL;
    r.quotastraord = v.quotaStraord;
    r.quotaaltro = v.quotaAltro;
    r.quotaassev = v.quotaAssev;
    // Details of a fee that is zero are reset, so that no volume or visa flag stays behind on a
    // receipt without that fee.
    r.AssevVolume = v.quotaAssev.zero() ? -1 : v.assevVolume;
    r.quotavisto = v.quotaVisto;
    r.VCUnico = v.quotaVisto.zero() ? false : v.vcUnico;
    r.Altro = v.altro;
    r.FlagVariato = true;
    r.Dataricev = data;
}
