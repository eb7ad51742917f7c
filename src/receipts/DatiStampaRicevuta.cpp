/*
 * Turns a stored receipt into the texts its printout asks for by variable name. LeggiSocioStampa
 * fetches the member; CalcolaStampaRicevuta then combines that member, the receipt and the system
 * data without being handed a database. The stamp duty comes from CalcolaBollo, the same rule the
 * editor's totals use, so a change there alters reprints as well.
 */
#include "DatiStampaRicevuta.h"

#include "RegoleRicevute.h"
#include "data/SociDb.h"
#include "data/UFuncs.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

std::optional<SocioStampa> LeggiSocioStampa(const QSqlDatabase& db, int idsocio)
{
    const std::optional<QSqlRecord> socio = SociDb(db).leggi(idsocio);
    if (!socio)
        return std::nullopt;
    const QSqlRecord& r = *socio;
    SocioStampa s;
    // A Null column reads as 0 here and as empty text in the fields below.
    s.idsocio = r.value(u"IDSocio"_s).toInt();
    s.Ditta = r.value(u"Ditta"_s).toString();
    s.Via = r.value(u"Via"_s).toString();
    s.Num = r.value(u"Num"_s).toString();
    s.CAP = r.value(u"CAP"_s).toString();
    s.Comune = r.value(u"Comune"_s).toString();
    s.Prov = r.value(u"Prov"_s).toString();
    s.PIva = r.value(u"PIva"_s).toString();
    return s;
}

DatiStampaRicevuta CalcolaStampaRicevuta(const RecRicevuta& r, const SocioStampa& socio,
                                         const TDatiSys& d, const QString& note, bool nuovaRic)
{
    DatiStampaRicevuta out;
    out.ricevuta = r;
    out.socio = socio;
    // The two subtotals stay apart because CalcolaBollo weighs them differently by year. For 2018
    // with contributions 60,00, of which quotaass is 10,00, and partite 30,00, the base is 80,00:
    // the duty is 2,00 and the total 92,00.
    const Importo contributi = r.quotaass + r.quotaint + r.quotasupp + r.quotaASL + r.quotastraord;
    const Importo partite = r.quotavisto + r.quotaassev + r.quotaaltro;
    out.ImportoBollo = CalcolaBollo(r.Anno.trimmed().toInt(), r.quotaass, contributi, partite,
                                    r.Dataricev, nuovaRic);
    out.TotaleRicevuta = contributi + partite;
    out.Totale = out.TotaleRicevuta + out.ImportoBollo;

    auto& v = out.variabili;
    // Marks a line as present when its amount is not zero, so a negative amount would get the mark
    // too.
    const auto x = [](Importo i) { return i.zero() ? QString() : u"X"_s; };
    v[u"Associaz"_s] = d.Associaz;
    // The new description applies from the change date itself. The validity test is needed because
    // an unset date sorts before real ones and would otherwise select it.
    v[u"DescAssociaz"_s] = d.datacambioZepiDenom.isValid() && r.Dataricev >= d.datacambioZepiDenom
                               ? d.DescLungaNew
                               : d.DescLunga;
    QString indirizzo;
    IndirizzoAssociazione(d, u"ZEPI"_s, r.Dataricev, indirizzo);
    v[u"IndirAssociaz"_s] = indirizzo;
    v[u"CodFiscAssociaz"_s] = d.CodFisc;
    v[u"TelFaxAssociaz"_s] = u"Tel.: "_s + d.NumTel + u"  Fax:"_s + d.NumFax;
    v[u"CodSezStacc"_s] = d.CodSez;
    // One test drives the whole address block, so name, street, town and postal code come from the
    // same office.
    const bool cst = !d.CodCst.isEmpty();
    v[u"NominativoStrutt"_s] =
        cst ? d.NominativoCst + u"  (Cod."_s + d.CodCst + u")"_s : d.NominativoSez;
    v[u"IndirizzoStrutt"_s] = cst ? d.IndirCst : d.IndirCed;
    v[u"CittaStrutt"_s] = cst ? d.CittaCst : d.CittaCed;
    v[u"CapEProvStrutt"_s] =
        cst ? d.CapCst + u" - "_s + d.ProvCst : d.CapCed + u" - "_s + d.provCed;
    v[u"XQASS"_s] = x(r.quotaass);
    v[u"XQASSI"_s] = x(r.quotaint);
    v[u"XQASSSUPP"_s] = x(r.quotasupp);
    v[u"XQASSASL"_s] = x(r.quotaASL);
    v[u"XQASSST"_s] = x(r.quotastraord);
    v[u"XVISTO"_s] = x(r.quotavisto);
    v[u"XASSEV"_s] = x(r.quotaassev);
    v[u"XALTRO"_s] = x(r.quotaaltro);
    v[u"XBOLLO"_s] = x(out.ImportoBollo);
    v[u"MEMO"_s] = note;
    v[u"VALBOLLO"_s] = out.ImportoBollo.zero() ? QString() : out.ImportoBollo.testo();
    v[u"TOTALE"_s] = out.Totale.zero() ? QString() : out.Totale.testo();
    return out;
}
