#include "RicevuteDb.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Sql.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {
// The reads of a receipt the clerk may change and save select the row's version with it
// (`%1`, Dialetto::versioneRiga), which the update checks.
const QString kLeggi =
    u"select *, %1 as versione from ricevute where idsocio=:pCodSocio and  numricev=:pnumric "
    "and anno=:pannoSoc and idsezione=:pidsezione"_s;
// Year and number in the textual order of their columns, then the section for a number used
// in two (%2, %3, %4: Dialetto::ordine of each).
const QString kElencoSocio =
    u"select *, %1 as versione from ricevute where IdSocio=:CodSocio order by %2, %3, %4"_s;
// Numbers are digits kept as text: leading zeros do not make another number.
const QString kConNumero = u"select *, %1 as versione from ricevute where anno=:anno and "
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
// The tail of the update for a record read with its version.
const QString kAggiornaVersione = u" and %1 = :versione"_s;
const QString kElimina = u"delete from RICEVUTE where idsocio=:socio and Numricev=:nric and "
                         "Anno=:annosoc and DataRicev=:data"_s;
const QString kAzzeraVariati = u"update ricevute set flagvariato=0"_s;

// The year's highest number: only text of digits (spaces aside) of at most nine significant
// ones is a number, read as one only once known to be (a server refuses to cast other text).
const QString kNumeroMassimo =
    u"select max(case when trim(NumRicev) <> '' and ltrim(trim(NumRicev), '0123456789') = '' "
    "and length(ltrim(trim(NumRicev), '0')) <= 9 then cast(trim(NumRicev) as bigint) end) "
    "from ricevute where anno=:anno"_s;

// The year's list: the member's columns last, so that they win over any same-named receipt
// column for a reader that looks names up from the end. The order is one of these fragments,
// then the receipt's key, so that receipts equal in it come in one order on every engine.
const QString kElencoAnno =
    u"SELECT RICEVUTE.*, Soci.NomeCognome, Soci.Ditta, Soci.CodFisc, Soci.PIva FROM "
    u"RICEVUTE INNER JOIN Soci ON RICEVUTE.idsocio = Soci.IDSocio WHERE anno=:panno "
    u"ORDER BY "_s;
const QString kOrdiniAnno[] = {u"Ricevute.idSocio"_s, u"Soci.Ditta"_s, u"Soci.PIva"_s};
const QString kChiaveAnno[] = {u"Ricevute.idSocio"_s, u"Ricevute.NumRicev"_s,
                               u"Ricevute.IDSezione"_s};
// The columns of those that SQLite compares without regard to case.
bool nocase(const QString& colonna)
{
    return !colonna.endsWith(u"idSocio"_s);
}

QString testoElenco(const QSqlDatabase* db, RicevuteDb::Ordine ordine)
{
    QStringList termini{kOrdiniAnno[int(ordine)]};
    for (const QString& c : kChiaveAnno)
        if (!termini.contains(c))
            termini << c;
    if (db)
        for (QString& t : termini)
            t = Dialetto::ordine(*db, nocase(t) ? OrdineTesti::ChiaveNocase(*db, t) : t);
    return kElencoAnno + termini.join(u", "_s);
}

// Grouped by member code first so that the rows come in a stable order by member.
const QString kSommeVisti =
    u"SELECT r.idsocio, s.ditta, r.anno, Sum(r.quotaass) AS TotQA, Sum(r.quotaint) AS TotCI, "
    u"Sum(r.numsoci) AS TotSoci, Sum(r.quotavisto) AS TotVisti, Sum(r.quotaassev) AS TotAssev "
    u"FROM ricevute AS r INNER JOIN soci AS s ON r.idsocio = s.IDSocio "
    u"WHERE (((r.quotavisto)>0)) OR (((r.quotaassev)>0)) "
    u"GROUP BY r.idsocio, s.ditta, r.anno "
    u"HAVING (((r.anno)=:AnnoSoc)) ORDER BY r.idsocio;"_s;

RecRicevuta daRiga(const QSqlQuery& q)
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
    if (rec.contains(u"versione"_s))
        r.versione.testo = v("versione").toString();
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

std::optional<RecRicevuta> RicevuteDb::leggi(int idsocio, const QString& numero,
                                             const QString& anno, const QString& sezione) const
{
    QSqlQuery q = Sql::esegui(m_db, kLeggi.arg(Dialetto::versioneRiga(m_db)),
                              {{u":pCodSocio"_s, idsocio},
                               {u":pnumric"_s, numero},
                               {u":pannoSoc"_s, anno},
                               {u":pidsezione"_s, sezione}});
    if (!q.next())
        return std::nullopt;
    RecRicevuta r = daRiga(q);
    q.finish();
    return r;
}

std::optional<RecRicevuta> RicevuteDb::conNumero(const QString& numero, const QString& anno) const
{
    QString n = numero.trimmed();
    while (n.startsWith(u'0'))
        n.remove(0, 1);
    QSqlQuery q = Sql::esegui(m_db, kConNumero.arg(Dialetto::versioneRiga(m_db)),
                              {{u":anno"_s, anno}, {u":numero"_s, n}});
    if (!q.next())
        return std::nullopt;
    RecRicevuta r = daRiga(q);
    q.finish();
    return r;
}

QList<RecRicevuta> RicevuteDb::elencoSocio(int idsocio) const
{
    const auto termine = [this](const QString& colonna, bool crescente) {
        return Dialetto::ordine(m_db, OrdineTesti::ChiaveNocase(m_db, colonna), crescente);
    };
    const QString sql =
        kElencoSocio.arg(Dialetto::versioneRiga(m_db), termine(u"anno"_s, false),
                         termine(u"numricev"_s, false), termine(u"idsezione"_s, true));
    QSqlQuery q = Sql::esegui(m_db, sql, {{u":CodSocio"_s, idsocio}});
    QList<RecRicevuta> out;
    while (q.next())
        out.append(daRiga(q));
    return out;
}

void RicevuteDb::inserisci(const RecRicevuta& r) const
{
    QSqlQuery q = Sql::prepara(m_db, kInserisci);
    lega(q, r);
    Sql::esegui(q);
}

bool RicevuteDb::aggiorna(const RecRicevuta& r) const
{
    const bool versione = r.versione.testo.has_value();
    QSqlQuery q = Sql::prepara(
        m_db,
        kAggiorna + (versione ? kAggiornaVersione.arg(Dialetto::versioneRiga(m_db)) : QString()));
    lega(q, r);
    if (versione)
        q.bindValue(u":versione"_s, *r.versione.testo);
    Sql::esegui(q);
    return q.numRowsAffected() > 0;
}

int RicevuteDb::elimina(int idsocio, const QString& numero, const QString& anno,
                        const QDate& data) const
{
    QSqlQuery q = Sql::esegui(m_db, kElimina,
                              {{u":socio"_s, idsocio},
                               {u":nric"_s, numero},
                               {u":annosoc"_s, anno},
                               {u":data"_s, Sql::perDb(data)}});
    return q.numRowsAffected();
}

void RicevuteDb::azzeraVariati() const
{
    Sql::eseguiDiretto(m_db, kAzzeraVariati);
}

RicevuteDb::Inserimento::Inserimento(const QSqlDatabase& db) : m_q(Sql::prepara(db, kInserisci)) {}

void RicevuteDb::Inserimento::aggiungi(const RecRicevuta& r)
{
    lega(m_q, r);
    Sql::esegui(m_q);
}

QString RicevuteDb::testoElencoAnno(Ordine ordine)
{
    return testoElenco(nullptr, ordine);
}

QSqlQuery RicevuteDb::elencoAnno(const QString& anno, Ordine ordine, bool scorrevole) const
{
    QSqlQuery q(m_db);
    // Whole on a server, as Sql::prepara reads (a row-by-row result there ends at the next
    // statement on the connection).
    q.setForwardOnly(!scorrevole && !Dialetto::suServer(m_db));
    if (!q.prepare(testoElenco(&m_db, ordine)))
        throw ErroreDb(Sql::errore(q));
    q.bindValue(u":panno"_s, anno);
    Sql::esegui(q);
    return q;
}

std::vector<RicevuteDb::SommeVisti> RicevuteDb::sommeVisti(const QString& anno) const
{
    QSqlQuery q = Sql::esegui(m_db, kSommeVisti, {{u":AnnoSoc"_s, anno}});
    std::vector<SommeVisti> righe;
    while (q.next()) {
        SommeVisti r;
        r.idsocio = q.value(0).toLongLong();
        r.ditta = q.value(1).toString();
        r.anno = q.value(2).toString();
        r.TotQA = Importo::daDb(q.value(3));
        r.TotCI = Importo::daDb(q.value(4));
        r.TotSoci = q.value(5).toLongLong();
        r.TotVisti = Importo::daDb(q.value(6));
        r.TotAssev = Importo::daDb(q.value(7));
        righe.push_back(r);
    }
    return righe;
}

std::optional<qint64> RicevuteDb::numeroSuccessivo(const QString& anno) const
{
    if (!Dialetto::suServer(m_db))
        return std::nullopt;
    return Sql::valore(m_db, kNumeroMassimo, {{u":anno"_s, anno}}).toLongLong() + 1;
}
