#include "ArchivioRicevute.h"

#include "data/Sql.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace ArchivioRicevute {

namespace {
const QString kUnaRicev =
    u"select * from ricevute where idsocio=:pCodSocio and  numricev=:pnumric and "
    "anno=:pannoSoc and idsezione=:pidsezione"_s;
const QString kSelRic =
    u"select * from ricevute where IdSocio=:CodSocio order by anno desc, numricev desc"_s;
// Numbers are digits kept as text: leading zeros do not make another number.
const QString kConNumero = u"select * from ricevute where anno=:anno and "
                           "ltrim(trim(NumRicev), '0')=:numero limit 1"_s;
const QString kInserisci =
    u"insert into ricevute (idsocio, NumRicev, Anno, Dataricev, quotaass, quotaint, quotasupp, "
    "quotaASL, quotastraord, quotavisto, NumSoci, quotaassev, Altro, quotaaltro, AssevVolume, "
    "VCUnico, FlagVariato, IDSezione) values (:idsocio, :numricev, :anno, :dataricev, :qa, "
    ":qi, :qs, :qasl, :qst, :qv, :numsoci, :qassev, :altro, :qaltro, :assevvolume, :vcunico, "
    ":flagvariato, :idsezione)"_s;
const QString kAggiorna =
    u"update ricevute set Dataricev=:dataricev, quotaass=:qa, quotaint=:qi, quotasupp=:qs, "
    "quotaASL=:qasl, quotastraord=:qst, quotavisto=:qv, NumSoci=:numsoci, quotaassev=:qassev, "
    "Altro=:altro, quotaaltro=:qaltro, AssevVolume=:assevvolume, VCUnico=:vcunico, "
    "FlagVariato=:flagvariato where idsocio=:idsocio and numricev=:numricev and anno=:anno and "
    "idsezione=:idsezione"_s;
const QString kElimina = u"delete from RICEVUTE where idsocio=:socio and Numricev=:nric and "
                         "Anno=:annosoc and DataRicev=:data"_s;

RecRicevuta leggi(const QSqlQuery& q)
{
    const QSqlRecord rec = q.record();
    const auto v = [&](const char* nome) { return rec.value(QString::fromLatin1(nome)); };
    RecRicevuta r;
    r.idsocio = v("idsocio").toInt();
    r.NumRicev = v("NumRicev").toString();
    r.Anno = v("Anno").toString();
    r.Dataricev = Sql::data(v("Dataricev"));
    r.quotaass = Importo::daDb(v("quotaass"));
    r.quotaint = Importo::daDb(v("quotaint"));
    r.quotasupp = Importo::daDb(v("quotasupp"));
    r.quotaASL = Importo::daDb(v("quotaASL"));
    r.quotastraord = Importo::daDb(v("quotastraord"));
    r.quotavisto = Importo::daDb(v("quotavisto"));
    r.NumSoci = v("NumSoci").toInt();
    r.quotaassev = Importo::daDb(v("quotaassev"));
    r.Altro = v("Altro").toString();
    r.quotaaltro = Importo::daDb(v("quotaaltro"));
    r.AssevVolume = v("AssevVolume").isNull() ? -1 : v("AssevVolume").toInt();
    r.VCUnico = v("VCUnico").toInt() != 0;
    r.FlagVariato = v("FlagVariato").toInt() != 0;
    r.IDSezione = v("IDSezione").toString();
    return r;
}

void lega(QSqlQuery& q, const RecRicevuta& r)
{
    q.bindValue(u":idsocio"_s, r.idsocio);
    q.bindValue(u":numricev"_s, r.NumRicev);
    q.bindValue(u":anno"_s, r.Anno);
    q.bindValue(u":dataricev"_s, Sql::perDb(r.Dataricev));
    q.bindValue(u":qa"_s, r.quotaass.perDb());
    q.bindValue(u":qi"_s, r.quotaint.perDb());
    q.bindValue(u":qs"_s, r.quotasupp.perDb());
    q.bindValue(u":qasl"_s, r.quotaASL.perDb());
    q.bindValue(u":qst"_s, r.quotastraord.perDb());
    q.bindValue(u":qv"_s, r.quotavisto.perDb());
    q.bindValue(u":numsoci"_s, r.NumSoci);
    q.bindValue(u":qassev"_s, r.quotaassev.perDb());
    q.bindValue(u":altro"_s, r.Altro);
    q.bindValue(u":qaltro"_s, r.quotaaltro.perDb());
    q.bindValue(u":assevvolume"_s, r.AssevVolume);
    q.bindValue(u":vcunico"_s, r.VCUnico ? 1 : 0);
    q.bindValue(u":flagvariato"_s, r.FlagVariato ? 1 : 0);
    q.bindValue(u":idsezione"_s, r.IDSezione);
}
} // namespace

std::optional<RecRicevuta> cerca(const QSqlDatabase& db, int idsocio, const QString& numero,
                                 const QString& anno, const QString& sezione)
{
    QSqlQuery q = Sql::esegui(db, kUnaRicev,
                              {{u":pCodSocio"_s, idsocio},
                               {u":pnumric"_s, numero},
                               {u":pannoSoc"_s, anno},
                               {u":pidsezione"_s, sezione}});
    if (!q.next())
        return std::nullopt;
    RecRicevuta r = leggi(q);
    q.finish();
    return r;
}

std::optional<RecRicevuta> conNumero(const QSqlDatabase& db, const QString& numero,
                                     const QString& anno)
{
    QString n = numero.trimmed();
    while (n.startsWith(u'0'))
        n.remove(0, 1);
    QSqlQuery q = Sql::esegui(db, kConNumero, {{u":anno"_s, anno}, {u":numero"_s, n}});
    if (!q.next())
        return std::nullopt;
    RecRicevuta r = leggi(q);
    q.finish();
    return r;
}

void inserisci(const QSqlDatabase& db, const RecRicevuta& r)
{
    QSqlQuery q = Sql::prepara(db, kInserisci);
    lega(q, r);
    Sql::esegui(q);
}

bool aggiorna(const QSqlDatabase& db, const RecRicevuta& r)
{
    QSqlQuery q = Sql::prepara(db, kAggiorna);
    lega(q, r);
    Sql::esegui(q);
    return q.numRowsAffected() > 0;
}

EsitoSalvataggio salva(const QSqlDatabase& db, const RecRicevuta& r, bool nuova,
                       const std::function<bool()>& primaDiConfermare)
{
    Transazione t(db, Transazione::Modo::Scrittura);
    if (nuova) {
        if (conNumero(db, r.NumRicev, r.Anno))
            return EsitoSalvataggio::NumeroUsato;
        inserisci(db, r);
    } else if (!aggiorna(db, r)) {
        return EsitoSalvataggio::Sparita;
    }
    if (primaDiConfermare && !primaDiConfermare())
        return EsitoSalvataggio::Annullata;
    t.commit();
    return EsitoSalvataggio::Salvata;
}

QList<RecRicevuta> elenco(const QSqlDatabase& db, int idsocio)
{
    QSqlQuery q = Sql::esegui(db, kSelRic, {{u":CodSocio"_s, idsocio}});
    QList<RecRicevuta> out;
    while (q.next())
        out.append(leggi(q));
    return out;
}

int elimina(const QSqlDatabase& db, int idsocio, const QString& numero, const QString& anno,
            const QDate& data)
{
    QSqlQuery q = Sql::esegui(db, kElimina,
                              {{u":socio"_s, idsocio},
                               {u":nric"_s, numero},
                               {u":annosoc"_s, anno},
                               {u":data"_s, Sql::perDb(data)}});
    return q.numRowsAffected();
}

} // namespace ArchivioRicevute
