/*
 * Numbers the members not yet in the register book and prepares what its prints need: the filter
 * of members to list and the heading. Numera does the only writing, under a numbering lock shared
 * between workstations and inside a write transaction. A first print then selects its members by
 * the same listing date through QueryStampa, while a reprint selects by ranges through
 * QueryRistampa. CalcolaIntestazione only reads the association's record and follows the same
 * split between first print and reprint.
 */
#include "LibroSoci.h"

#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"

using namespace Qt::Literals::StringLiterals;

namespace LibroSoci {

const QString DomandaConferma =
    u"Confermi la stampa del libro soci? \r\rQuesta operazione assegnerà ad ogni Associato che "
    u"non è ancora stato stampato\rnel libro soci e che ha aderito all'associazione entro la "
    u"data specificata\rcome parametro, un progressivo e genererà la stampa solo di questi "
    u"ultimi"_s;

QString MsgNumerazioneAltrove(const QString& database)
{
    return u"Un'altra postazione sta numerando il libro soci del database \""_s + database +
           u"\".\nNessun associato è stato numerato: riprovare quando avrà terminato."_s;
}

bool DataStampaAccettabile(const QDate& dataStampa, const QDate& oggi)
{
    // The validity test is needed because an invalid QDate compares as earlier than any valid one
    // and would pass the second condition.
    return dataStampa.isValid() && dataStampa <= oggi;
}

Numerazione Numera(const QSqlDatabase& db, const QDate& dataStampa,
                   const std::function<void(int fatti, int totale)>& avanzamento)
{
    Numerazione n;
    const SociDb soci(db);
    // Held until the book is numbered, across the transaction: a second workstation is told
    // at once instead of waiting behind the write lock and then numbering a second batch.
    const Dialetto::BloccoCondiviso blocco = soci.bloccoNumerazione();
    // This return comes before the transaction is opened, so nothing is read or written. The lock
    // is declared before the transaction and is therefore released after it has ended.
    if (!blocco.preso()) {
        n.inCorsoAltrove = true;
        return n;
    }
    // The highest number is read under the write lock: another program numbering at the
    // same time waits, and no number is given twice.
    Transazione t(db, Transazione::Modo::Scrittura);
    n.ultimoPrecedente = soci.ultimoProgrLibro();
    const std::vector<qint64> codici = soci.daNumerare(dataStampa);
    // With 120 as the highest number and three members to add, they get 121, 122 and 123, and
    // assegnati becomes 3.
    int progr = n.ultimoPrecedente;
    const int totale = int(codici.size());
    for (const qint64 id : codici) {
        soci.numera(id, ++progr, dataStampa);
        // Counts within the batch, not by book number: 600 members give calls at 256 and 512, and
        // none at the end. The calls happen while the transaction is still open.
        if (avanzamento && (progr - n.ultimoPrecedente) % 256 == 0)
            avanzamento(progr - n.ultimoPrecedente, totale);
    }
    t.commit();
    n.assegnati = int(codici.size());
    return n;
}

Query QueryStampa(const QDate& dataStampa)
{
    Query q;
    q.dataStampa = dataStampa;
    return q;
}

Query QueryRistampa(const FiltriRistampa& f)
{
    Query q;
    q.daAdesione = f.daAdesione;
    q.aAdesione = f.aAdesione;
    q.daStampa = f.daStampa;
    q.aStampa = f.aStampa;
    return q;
}

Intestazione CalcolaIntestazione(const TDatiSys& d, bool ristampa, const QDate& dataStampa,
                                 const QDate& oggi)
{
    Intestazione i;
    // One flag picks both name and address, so the heading cannot mix the CST's name with the
    // section's address.
    const bool cst = !d.CodCst.isEmpty();
    i.StpNomeSez = cst ? d.NominativoCst + u"  (Cod."_s + d.CodCst + u')'
                       : d.NominativoSez + u"  (Cod."_s + d.CodSez + u')';
    i.StpSedeSez =
        cst ? d.IndirCst + u' ' + d.CapCst + u'-' + d.CittaCst + u" ("_s + d.ProvCst + u')'
            : d.IndirCed + u' ' + d.CapCed + u'-' + d.CittaCed + u" ("_s + d.provCed + u')';
    i.StpAssociaz = d.Associaz;
    i.StpCdf = d.CodFisc;
    if (ristampa) {
        i.StpUsoInteno = u"Stampa ad uso Inteno"_s;
        i.StpDescLunga = d.DescLungaNew;
        IndirizzoAssociazione(d, u"ZEPI"_s, oggi, i.StpIndirSede);
    } else {
        // Without a valid change date the new name is used. A reprint ignores dataStampa and takes
        // the new name and today's address.
        i.StpDescLunga = (!d.datacambioZepiDenom.isValid() || dataStampa >= d.datacambioZepiDenom)
                             ? d.DescLungaNew
                             : d.DescLunga;
        IndirizzoAssociazione(d, u"ZEPI"_s, dataStampa, i.StpIndirSede);
    }
    return i;
}

} // namespace LibroSoci
