#include "LibroSoci.h"

#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace LibroSoci {

const QString DomandaConferma =
    u"Confermi la stampa del libro soci? \r\rQuesta operazione assegnerà ad ogni Associato che "
    u"non è ancora stato stampato\rnel libro soci e che ha aderito all'associazione entro la "
    u"data specificata\rcome parametro, un progressivo e genererà la stampa solo di questi "
    u"ultimi"_s;

bool DataStampaAccettabile(const QDate& dataStampa, const QDate& oggi)
{
    return dataStampa.isValid() && dataStampa <= oggi;
}

Numerazione Numera(const QSqlDatabase& db, const QDate& dataStampa,
                   const std::function<void(int fatti, int totale)>& avanzamento)
{
    Numerazione n;
    // The highest number is read under the write lock: another program numbering at the
    // same time waits, and no number is given twice.
    Transazione t(db, Transazione::Modo::Scrittura);
    n.ultimoPrecedente =
        Sql::valore(db, u"select max(progrlibro) as ultimosocio from soci;"_s).toInt();

    QSqlQuery da = Sql::esegui(
        db,
        u"select idsocio from soci where ( DataAdesione<=:pdata ) and ( (progrlibro=0) OR "
        u"(progrlibro is null) ) and ( TipoSocio<>6 ) order by DataAdesione,idsocio;"_s,
        {{u":pdata"_s, Sql::perDb(dataStampa)}});
    std::vector<qint64> codici;
    while (da.next())
        codici.push_back(da.value(0).toLongLong());
    da.finish();

    QSqlQuery agg = Sql::prepara(
        db, u"update soci set ProgrLibro=:progr, DataStampa=:data where IDSocio=:id"_s);
    const QVariant data = Sql::perDb(dataStampa);
    int progr = n.ultimoPrecedente;
    const int totale = int(codici.size());
    for (const qint64 id : codici) {
        agg.bindValue(u":progr"_s, ++progr);
        agg.bindValue(u":data"_s, data);
        agg.bindValue(u":id"_s, id);
        Sql::esegui(agg);
        if (avanzamento && (progr - n.ultimoPrecedente) % 256 == 0)
            avanzamento(progr - n.ultimoPrecedente, totale);
    }
    t.commit();
    n.assegnati = int(codici.size());
    return n;
}

Query QueryStampa(const QDate& dataStampa)
{
    return {u"select * from soci where (datastampa=:pdatastampa) order by Progrlibro;"_s,
            {{u":pdatastampa"_s, Sql::perDb(dataStampa)}}};
}

Query QueryRistampa(const FiltriRistampa& f)
{
    Query q;
    q.sql = u"select * from soci where (progrlibro>0) and (TipoSocio<>6)"_s;
    const auto limite = [&q](const QDate& d, const QString& condizione, const QString& nome) {
        if (!d.isValid())
            return;
        q.sql += condizione;
        q.valori.emplace_back(nome, Sql::perDb(d));
    };
    limite(f.daAdesione, u" and (dataadesione>=:pdadata)"_s, u":pdadata"_s);
    limite(f.aAdesione, u" and (dataadesione<=:padata)"_s, u":padata"_s);
    limite(f.daStampa, u" and (datastampa>=:pdadatast)"_s, u":pdadatast"_s);
    limite(f.aStampa, u" and (datastampa<=:padatast)"_s, u":padatast"_s);
    q.sql += u" order by progrlibro;"_s;
    return q;
}

Intestazione CalcolaIntestazione(const TDatiSys& d, bool ristampa, const QDate& dataStampa,
                                 const QDate& oggi)
{
    Intestazione i;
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
        i.StpDescLunga = (!d.datacambioZepiDenom.isValid() || dataStampa >= d.datacambioZepiDenom)
                             ? d.DescLungaNew
                             : d.DescLunga;
        IndirizzoAssociazione(d, u"ZEPI"_s, dataStampa, i.StpIndirSede);
    }
    return i;
}

} // namespace LibroSoci
