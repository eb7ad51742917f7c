#include "ArchivioSoci.h"

#include "data/DatiSys.h"
#include "data/OrdineTesti.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "dialoghi/Dialoghi.h"

#include <QElapsedTimer>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {
// "+flagattivo" keeps the planner on the fiscal-code and VAT indexes: by the state index it
// would read every active member.
const QString kDoppioneCf =
    u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where codfisc=:cdf and "
    u"idsocio<>:codsocio and +flagattivo=true"_s;
const QString kDoppioneCfPiva = u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where "
                                "( codfisc=:cdf or Piva=:PartIva ) "
                                "and idsocio<>:codsocio and +flagattivo=true"_s;
const QString kDoppionePiva =
    u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where Piva=:PartIva and "
    u"idsocio<>:codsocio and +flagattivo=true"_s;

// Today's date for the rows written. Asking the system is slow (it reads the time zone
// each time) and an import writes thousands of rows: asked again after a second at most.
QDate oggi()
{
    thread_local QElapsedTimer letto;
    thread_local QDate data;
    if (!letto.isValid() || letto.elapsed() > 1000) {
        data = QDate::currentDate();
        letto.start();
    }
    return data;
}

const QString kCessazione = u"UPDATE SOCI SET FLAGATTIVO=:flagattivo, DATACESS=:pdatacess "
                            " WHERE IDSOCIO =:idsocio"_s;

const QString kAggiorna =
    u"UPDATE SOCI SET IDASSOCIAZ=:idassociaz, IDSEZIONE=:idsezione, "
    "NOMECOGNOME=:nomecognome, NATOA=:natoa, NATOIL=:natoil, DITTA=:ditta, COMUNE=:comune, "
    "PROV=:prov, VIA=:via, NUM=:num, CAP=:cap, CODFISC=:codfisc, "
    "PIVA=:piva, ATECO2007=:pcodATECO2007, ATTIVITA=:attivita, TIPOSOCIO=:tiposocio, "
    "DATAADESIONE=:dataadesione, "
    "DATAULTAGG=:dataultagg, FLAGATTIVO=:flagattivo, "
    "FLAGVARIATO=:flagvariato, FLAGPRIVATO=:flagprivato, IDDITTARIF=:iddittarif, "
    "DATACESS=:datacess, CONSENSOPRIVACY=:pConsenso "
    "WHERE IDSOCIO =:idsocio"_s;

const QString kInserisci =
    u"INSERT INTO SOCI ( IDSOCIO, IDASSOCIAZ, IDSEZIONE, NOMECOGNOME, "
    "NATOA, NATOIL, DITTA, COMUNE, PROV, VIA, NUM, CAP, CODFISC, PIVA, ATECO2007, "
    "ATTIVITA, TIPOSOCIO, DATAADESIONE, DATAULTAGG, "
    "FLAGATTIVO, FLAGVARIATO, FLAGPRIVATO, IDDITTARIF, DATACESS, CONSENSOPRIVACY ) "
    "VALUES ( :idsocio, :idassociaz, :idsezione, :nomecognome, "
    ":natoa, :natoil, :ditta, :comune, :prov, :via, :num, :cap, :codfisc, :piva, "
    ":pcodATECO2007, "
    ":attivita, :tiposocio, :dataadesione, :dataultagg, "
    ":flagattivo, :flagvariato, :flagprivato, :iddittarif, :datacess, :pConsenso ) "_s;

const QString kNota = u"update soci set Note=:note where IDSocio=:idsocio"_s;

QString testo(const QSqlQuery& q, const char16_t* colonna)
{
    return q.value(QString::fromUtf16(colonna)).toString();
}
} // namespace

QStringList ArchivioSoci::ListaTipi() const
{
    // Val(Right(pname,1)): the numeric value of the key's last character.
    QSqlQuery q = Sql::esegui(m_db,
                              u"select PValue from parametri where PName like :prefisso "
                              "order by cast(substr(PName, -1) as integer)"_s,
                              {{u":prefisso"_s, u"TIPOLSA%"_s}});
    QStringList tipi;
    while (q.next())
        tipi << q.value(0).toString();
    return tipi;
}

int ArchivioSoci::NuovoCodiceSocio() const
{
    const QVariant v = Sql::valore(m_db, u"select max(idsocio) from soci"_s);
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

std::optional<RigaSocio> ArchivioSoci::Leggi(int idSocio) const
{
    QSqlQuery q =
        Sql::esegui(m_db, u"select * from soci where IDSocio=:id"_s, {{u":id"_s, idSocio}});
    if (!q.next())
        return std::nullopt;
    RigaSocio r;
    r.IDSocio = q.value(u"IDSocio"_s).toInt();
    r.TipoSocio = q.value(u"TipoSocio"_s).toInt();
    r.FlagAttivo = q.value(u"FlagAttivo"_s).toBool();
    r.FlagPrivato = q.value(u"FlagPrivato"_s).toBool();
    r.ConsensoPrivacy = q.value(u"ConsensoPrivacy"_s).toBool();
    r.DataCess = Sql::data(q.value(u"DataCess"_s));
    r.NatoIl = Sql::data(q.value(u"NatoIl"_s));
    r.DataAdesione = Sql::data(q.value(u"DataAdesione"_s));
    r.NomeCognome = testo(q, u"NomeCognome");
    r.NatoA = testo(q, u"NatoA");
    r.CodFisc = testo(q, u"CodFisc");
    r.Via = testo(q, u"Via");
    r.Num = testo(q, u"Num");
    r.Comune = testo(q, u"Comune");
    r.CAP = testo(q, u"CAP");
    r.Prov = testo(q, u"Prov");
    r.Note = testo(q, u"Note");
    r.Ditta = testo(q, u"Ditta");
    r.PIva = testo(q, u"PIva");
    r.Ateco2007 = testo(q, u"Ateco2007");
    r.CodISTAT = testo(q, u"CodISTAT");
    r.AtecoFIN = testo(q, u"AtecoFIN");
    r.Attivita = q.value(u"Attivita"_s).toInt();
    r.IdDittaRif = q.value(u"IdDittaRif"_s).toInt();
    return r;
}

std::optional<QString> ArchivioSoci::CercaDittaRif(const QString& codice) const
{
    if (codice.isEmpty())
        return QString();
    const QVariant v = Sql::valore(m_db,
                                   u"select ditta from soci where idsocio=:socio and "
                                   "flagprivato=false and flagattivo=true"_s,
                                   {{u":socio"_s, codice}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QList<ArchivioSoci::Titolare> ArchivioSoci::CercaDitte(const QString& parte) const
{
    // Both sides folded: letter case is ignored for accented letters too.
    QSqlQuery q = Sql::esegui(m_db,
                              u"select idsocio,ditta "
                              "from soci "
                              "where "_s + OrdineTesti::Funzione +
                                  u"(ditta) like :socio and flagprivato=false and "
                                  "flagattivo=true"_s,
                              {{u":socio"_s, QString(u'%' + OrdineTesti::Piega(parte) + u'%')}});
    QList<Titolare> out;
    while (q.next())
        out.append({q.value(1).toString(), q.value(0).toInt()});
    return out;
}

QSqlQuery& ArchivioSoci::preparata(const QString& sql) const
{
    auto i = m_preparate.find(&sql);
    if (i == m_preparate.end())
        i = m_preparate.emplace(&sql, Sql::prepara(m_db, sql)).first;
    return i->second;
}

std::optional<ArchivioSoci::Titolare> ArchivioSoci::CercaDoppione(const SchedaSocio& s) const
{
    const TRecSocio& f = s.campi;
    const int codsocio = f.IDSOCIO.trimmed().toInt();
    const auto cerca = [&](const QString& sql,
                           std::initializer_list<std::pair<QString, QVariant>> valori)
        -> std::optional<Titolare> {
        QSqlQuery& q = preparata(sql);
        for (const auto& [nome, valore] : valori)
            q.bindValue(nome, valore);
        Sql::esegui(q);
        std::optional<Titolare> t;
        if (q.next()) {
            const bool privato = q.value(u"FlagPrivato"_s).toBool();
            t = Titolare{(privato ? testo(q, u"NomeCognome") : testo(q, u"Ditta")).trimmed(),
                         q.value(u"IDSocio"_s).toInt()};
        }
        q.finish(); // no read left open across the caller's writes
        return t;
    };
    if (f.FLAGPRIVATO)
        return cerca(kDoppioneCf, {{u":cdf"_s, f.EdCodFiscP}, {u":codsocio"_s, codsocio}});
    if (!f.EdCodFiscNP.isEmpty() && !f.EdPivaNP.isEmpty())
        return cerca(kDoppioneCfPiva, {{u":cdf"_s, f.EdCodFiscNP},
                                       {u":PartIva"_s, f.EdPivaNP},
                                       {u":codsocio"_s, codsocio}});
    if (!f.EdCodFiscNP.isEmpty())
        return cerca(kDoppioneCf, {{u":cdf"_s, f.EdCodFiscNP}, {u":codsocio"_s, codsocio}});
    return cerca(kDoppionePiva, {{u":PartIva"_s, f.EdPivaNP}, {u":codsocio"_s, codsocio}});
}

int ArchivioSoci::SalvaSocio(const SchedaSocio& s, const TDatiSys& dati) const
{
    const TRecSocio& f = s.campi;
    if (s.cessato()) {
        const int id = f.IDSOCIO.trimmed().toInt();
        Sql::esegui(m_db, kCessazione,
                    {{u":flagattivo"_s, false},
                     {u":pdatacess"_s, Sql::perDb(DataDaTesto(f.DataCess))},
                     {u":idsocio"_s, id}});
        return id;
    }

    // The row and its note are written together: a failed note never leaves a member
    // without it.
    Transazione t(m_db);
    const int id = ScriviSocio(s, dati);
    t.commit();
    return id;
}

int ArchivioSoci::ScriviSocio(const SchedaSocio& s, const TDatiSys& dati, int codice) const
{
    const TRecSocio& f = s.campi;
    const bool p = f.FLAGPRIVATO;
    const QVariant nullo(QMetaType::fromType<QString>());
    const int id = s.inModifica ? f.IDSOCIO.trimmed().toInt()
                                : codice > 0 ? codice : NuovoCodiceSocio();
    int idDittaRif = 0;
    if (p) {
        bool ok = false;
        const int n = f.EdIdDittaRifP.trimmed().toInt(&ok);
        idDittaRif = ok ? n : 0;
    }
    QSqlQuery& q = preparata(s.inModifica ? kAggiorna : kInserisci);
    q.bindValue(u":idsocio"_s, id);
    q.bindValue(u":idassociaz"_s, dati.CodAss);
    q.bindValue(u":idsezione"_s, dati.CodSez);
    q.bindValue(u":nomecognome"_s, p ? f.EdNomeP : f.EdNomeNP);
    q.bindValue(u":natoa"_s, p ? f.EdNatoP : f.EdNatoNP);
    q.bindValue(u":natoil"_s, Sql::perDb(DataDaTesto(p ? f.MaskEdNatoP : f.MaskEdNatoNP)));
    q.bindValue(u":ditta"_s, p ? QString(u""_s) : f.EdDittaNP);
    q.bindValue(u":comune"_s, p ? f.EdDomicP : f.EdDomicNP);
    q.bindValue(u":prov"_s, p ? f.EdProvP : f.EdProvNP);
    q.bindValue(u":via"_s, p ? f.EdViaP : f.EdViaNP);
    q.bindValue(u":num"_s, p ? f.EdNumP : f.EdNumNP);
    q.bindValue(u":cap"_s, p ? f.EdCapP : f.EdCapNP);
    q.bindValue(u":codfisc"_s, p ? f.EdCodFiscP : f.EdCodFiscNP);
    q.bindValue(u":piva"_s, p ? QString(u""_s) : f.EdPivaNP);
    q.bindValue(u":pcodATECO2007"_s, p ? QString(u""_s) : CodiceAtecoDaCampo(f.MaskEdATECO));
    q.bindValue(u":attivita"_s, p ? -1 : f.cbAttivita);
    q.bindValue(u":tiposocio"_s, f.TIPOSOCIO);
    q.bindValue(u":dataadesione"_s, Sql::perDb(DataDaTesto(p ? f.DataAdP : f.DataAdNP)));
    q.bindValue(u":dataultagg"_s, Sql::perDb(oggi()));
    q.bindValue(u":flagattivo"_s, f.FLAGATTIVO);
    q.bindValue(u":flagvariato"_s, true);
    q.bindValue(u":flagprivato"_s, p);
    q.bindValue(u":iddittarif"_s, idDittaRif);
    q.bindValue(u":datacess"_s, nullo);
    q.bindValue(u":pConsenso"_s, f.privacy == 0);
    Sql::esegui(q);

    // An emptied note is not written: the stored one stays.
    const QString nota = p ? f.MemNoteP : f.MemNoteNP;
    if (!nota.isEmpty())
    {
        QSqlQuery& n = preparata(kNota);
        n.bindValue(u":note"_s, nota);
        n.bindValue(u":idsocio"_s, id);
        Sql::esegui(n);
    }
    return id;
}

bool ControllaDoppioni(const ArchivioSoci& archivio, Dialoghi& dialoghi, const SchedaSocio& s)
{
    // Ceasing a member ends a clash rather than making one.
    if (s.cessato())
        return true;
    const auto titolare = archivio.CercaDoppione(s);
    if (!titolare)
        return true;
    dialoghi.messaggio(MessaggioDoppione(titolare->nome, titolare->idSocio));
    return false;
}
