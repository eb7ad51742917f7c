/*
 * Builds and runs the SQL on the soci table. Each public method takes a constant statement or
 * assembles its text, binds the values by name and runs it through the Sql helpers. Statements
 * likely to be repeated stay prepared in the object, through preparata; texts composed at run time
 * are prepared again at each call. An edit starts from leggiPerModifica, whose version goes back
 * to aggiorna or cessa so that a row changed meanwhile is left alone. Numbering the register book
 * takes bloccoNumerazione first, then reads ultimoProgrLibro and daNumerare, then calls numera for
 * each member.
 */
#include "SociDb.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kUnSocio = u"select * from soci where IDSocio=:id"_s;

// "+flagattivo" keeps the planner on the fiscal-code and VAT indexes: by the state index it
// would read every active member.
const QString kDoppioneCf =
    u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where codfisc=:cdf and "
    u"idsocio<>:codsocio and +flagattivo=1"_s;
// The parentheses around the OR are needed: AND binds tighter, so without them a match on the
// fiscal code alone would skip the exclusion of the member's own row and the active test.
const QString kDoppioneCfPiva = u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where "
                                "( codfisc=:cdf or Piva=:PartIva ) "
                                "and idsocio<>:codsocio and +flagattivo=1"_s;
const QString kDoppionePiva =
    u"Select IDSocio, FlagPrivato, NomeCognome, Ditta from soci where Piva=:PartIva and "
    u"idsocio<>:codsocio and +flagattivo=1"_s;

// Ends with its WHERE condition, as kAggiorna does, so that seInvariata can append the version
// test.
const QString kCessazione = u"UPDATE SOCI SET FLAGATTIVO=:flagattivo, DATACESS=:pdatacess "
                            " WHERE IDSOCIO =:idsocio"_s;

// Numbering the register book, across the workstations of a server ("CorVLibr").
constexpr qint64 kChiaveLibro = 0x436F72564C696272;

// The update of a row opened by a window: only while it has the version read then.
QString seInvariata(const QSqlDatabase& db, const QString& sql)
{
    // The text given must end inside its WHERE clause, with no semicolon. Comparison and write are
    // then one statement, with no gap in which another workstation could change the row. The
    // caller binds :versione.
    return sql + u" AND "_s + Dialetto::versioneRiga(db) + u"=:versione"_s;
}

// legaComuni binds every placeholder of this text, so a column added here needs its bindValue
// there, and its place in kInserisci too.
const QString kAggiorna =
    u"UPDATE SOCI SET IDASSOCIAZ=:idassociaz, IDSEZIONE=:idsezione, "
    "NOMECOGNOME=:nomecognome, NATOA=:natoa, NATOIL=:natoil, DITTA=:ditta, COMUNE=:comune, "
    "PROV=:prov, VIA=:via, NUM=:num, CAP=:cap, CODFISC=:codfisc, "
    "PIVA=:piva, ATECO2007=:ateco2007, ATTIVITA=:attivita, TIPOSOCIO=:tiposocio, "
    "DATAADESIONE=:dataadesione, "
    "DATAULTAGG=:dataultagg, FLAGATTIVO=:flagattivo, "
    "FLAGVARIATO=:flagvariato, FLAGPRIVATO=:flagprivato, IDDITTARIF=:iddittarif, "
    "DATACESS=:datacess, CONSENSOPRIVACY=:consenso "
    "WHERE IDSOCIO =:idsocio"_s;

// Columns and placeholders pair up by position in the two lists: a name added to one must go at
// the same place in the other. Five of them are not in legaComuni and are bound by inserisci.
const QString kInserisci =
    u"insert into soci (IDSocio, IDAssociaz, IDSezione, NomeCognome, NatoA, NatoIl, Ditta, "
    "Comune, Prov, Via, Num, CAP, CodFisc, PIva, CodISTAT, AtecoFIN, Ateco2007, Attivita, "
    "TipoSocio, DataAdesione, DataUltAgg, DataCess, FlagAttivo, FlagPrivato, FlagVariato, "
    "IdDittaRif, ProgrLibro, DataStampa, Note, ConsensoPrivacy) values (:idsocio, "
    ":idassociaz, :idsezione, :nomecognome, :natoa, :natoil, :ditta, :comune, :prov, :via, "
    ":num, :cap, :codfisc, :piva, :codistat, :atecofin, :ateco2007, :attivita, :tiposocio, "
    ":dataadesione, :dataultagg, :datacess, :flagattivo, :flagprivato, :flagvariato, "
    ":iddittarif, :progrlibro, :datastampa, :note, :consenso)"_s;

const QString kNota = u"update soci set Note=:note where IDSocio=:idsocio"_s;

const QString kNumera = u"update soci set ProgrLibro=:progr, DataStampa=:data where IDSocio=:id"_s;

// The flags are integer columns: a truth is bound as 1 or 0 (a server refuses a boolean
// there).
QVariant flag(const QVariant& v)
{
    // Only a variant that holds a bool is converted; an integer or an untyped Null passes as it
    // is, so a Null still leaves the column empty.
    return v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v;
}

// The columns of both the insert and the update, bound by the same names.
void legaComuni(QSqlQuery& q, const SociDb::Riga& r)
{
    q.bindValue(u":idsocio"_s, r.IDSocio);
    q.bindValue(u":idassociaz"_s, r.IDAssociaz);
    q.bindValue(u":idsezione"_s, r.IDSezione);
    q.bindValue(u":nomecognome"_s, r.NomeCognome);
    q.bindValue(u":natoa"_s, r.NatoA);
    q.bindValue(u":natoil"_s, r.NatoIl);
    q.bindValue(u":ditta"_s, r.Ditta);
    q.bindValue(u":comune"_s, r.Comune);
    q.bindValue(u":prov"_s, r.Prov);
    q.bindValue(u":via"_s, r.Via);
    q.bindValue(u":num"_s, r.Num);
    q.bindValue(u":cap"_s, r.CAP);
    q.bindValue(u":codfisc"_s, r.CodFisc);
    q.bindValue(u":piva"_s, r.PIva);
    q.bindValue(u":ateco2007"_s, r.Ateco2007);
    q.bindValue(u":attivita"_s, r.Attivita);
    q.bindValue(u":tiposocio"_s, r.TipoSocio);
    q.bindValue(u":dataadesione"_s, r.DataAdesione);
    q.bindValue(u":dataultagg"_s, r.DataUltAgg);
    q.bindValue(u":flagattivo"_s, flag(r.FlagAttivo));
    q.bindValue(u":flagvariato"_s, flag(r.FlagVariato));
    q.bindValue(u":flagprivato"_s, flag(r.FlagPrivato));
    q.bindValue(u":iddittarif"_s, r.IdDittaRif);
    q.bindValue(u":datacess"_s, r.DataCess);
    q.bindValue(u":consenso"_s, flag(r.ConsensoPrivacy));
}

// Firm names compared folded on both sides: letter case is ignored for accented letters too.
QString dittaContiene(const QSqlDatabase& db)
{
    // The column is folded here and the text by motivoDitta: whoever uses this condition must bind
    // :socio with that pattern, or the two sides would not be comparable.
    return OrdineTesti::Simile(db, OrdineTesti::Funzione + u"(ditta)"_s, u":socio"_s);
}
QString motivoDitta(const QString& parte)
{
    // The percent signs on both sides let the text stand anywhere in the name; an empty text gives
    // "%%".
    return u'%' + OrdineTesti::Piega(parte) + u'%';
}

// The paged firm list: an empty text matches every name that is there, which the plain test
// says without folding each one.
QString condizioneDitte(const QSqlDatabase& db, const QString& parte)
{
    // The :socio placeholder is in the statement only when the text is not empty, so contaDitte
    // and paginaDitte bind it under the same test.
    return u" from soci where flagprivato=0 and flagattivo=1 and "_s +
           (parte.isEmpty() ? u"ditta is not null"_s : dittaContiene(db));
}

// Returns the WHERE and ORDER BY of the book's list and fills `valori` with just the placeholders
// that the text holds. elencoLibro and codiciLibro share it, which keeps their rows and order
// alike.
QString libroDove(const SociDb::FiltriLibro& f, std::vector<std::pair<QString, QVariant>>& valori)
{
    // A listing date takes precedence: the other four dates are then ignored, and so are the tests
    // on number and type.
    if (f.dataStampa.isValid()) {
        valori.emplace_back(u":pdatastampa"_s, Sql::perDb(f.dataStampa));
        return u"where (datastampa=:pdatastampa) order by Progrlibro;"_s;
    }
    // The first test drops members with number 0 or NULL, the two forms that daNumerare takes as
    // not yet numbered. The second drops a NULL type as well as 6, since NULL<>6 is not true in
    // SQL.
    QString sql = u"where (progrlibro>0) and (TipoSocio<>6)"_s;
    // Adds condition and value together, so no placeholder is left without its value.
    const auto limite = [&](const QDate& d, const QString& condizione, const QString& nome) {
        if (!d.isValid())
            return;
        sql += condizione;
        valori.emplace_back(nome, Sql::perDb(d));
    };
    // Once a bound is set, a member whose date is NULL leaves the list, because the comparison is
    // not true for it.
    limite(f.daAdesione, u" and (dataadesione>=:pdadata)"_s, u":pdadata"_s);
    limite(f.aAdesione, u" and (dataadesione<=:padata)"_s, u":padata"_s);
    limite(f.daStampa, u" and (datastampa>=:pdadatast)"_s, u":pdadatast"_s);
    limite(f.aStampa, u" and (datastampa<=:padatast)"_s, u":padatast"_s);
    return sql + u" order by progrlibro;"_s;
}

// Gives back a query already run and still before its first row: the caller starts with next().
QSqlQuery apri(const QSqlDatabase& db, const QString& sql,
               const std::vector<std::pair<QString, QVariant>>& valori)
{
    QSqlQuery q = Sql::prepara(db, sql);
    for (const auto& [nome, valore] : valori)
        q.bindValue(nome, valore);
    Sql::esegui(q);
    return q;
}
} // namespace

// The key is the address of the text, not its content: pass only the constants of this file, which
// live as long as the program. The address of a temporary could come back with another text and
// find the wrong statement. The reference stays good when others are added, as unordered_map does
// not move its elements. Values of the previous run may remain bound, so each caller binds every
// placeholder again.
QSqlQuery& SociDb::preparata(const QString& sql) const
{
    auto i = m_preparate.find(&sql);
    if (i == m_preparate.end())
        i = m_preparate.emplace(&sql, Sql::prepara(m_db, sql)).first;
    return i->second;
}

std::optional<QSqlRecord> SociDb::leggi(qint64 idSocio) const
{
    QSqlQuery q = Sql::esegui(m_db, kUnSocio, {{u":id"_s, idSocio}});
    if (!q.next())
        return std::nullopt;
    return q.record();
}

std::optional<SociDb::PerModifica> SociDb::leggiPerModifica(qint64 idSocio) const
{
    QSqlQuery q = Sql::esegui(m_db,
                              u"select *, "_s + Dialetto::versioneRiga(m_db) +
                                  u" as versioneriga from soci where IDSocio=:id"_s,
                              {{u":id"_s, idSocio}});
    if (!q.next())
        return std::nullopt;
    PerModifica m{q.record(), QString()};
    // The version was selected after "*", so it is the last column: with 30 columns in the table
    // the count is 31 and its index 30. It is read and then removed, leaving in the row only the
    // table's own columns.
    const int v = m.riga.count() - 1;
    m.versione = m.riga.value(v).toString();
    m.riga.remove(v);
    return m;
}

// Uses the same expression as leggiPerModifica and gives it as text too, so the two results can be
// compared directly.
QString SociDb::versione(qint64 idSocio) const
{
    return Sql::valore(m_db,
                       u"select "_s + Dialetto::versioneRiga(m_db) +
                           u" from soci where IDSocio=:id"_s,
                       {{u":id"_s, idSocio}})
        .toString();
}
void SociDb::azzeraVariati() const
{
    // There is no WHERE: the whole table is updated, ceased members included.
    Sql::eseguiDiretto(m_db, u"update soci set flagvariato=0"_s);
}

int SociDb::nuovoCodice() const
{
    // On an empty table max() gives one row with NULL, hence the test: NULL gives 1, a maximum of
    // 41 gives 42. Nothing is reserved: until a member is inserted the next call gives the same
    // code.
    const QVariant v = Sql::valore(m_db, u"select max(idsocio) from soci"_s);
    return (v.isNull() ? 0 : v.toInt()) + 1;
}

std::optional<SociDb::Titolare> SociDb::doppione(const std::optional<QString>& codFisc,
                                                 const std::optional<QString>& pIva,
                                                 int escluso) const
{
    // Both identifiers select the OR statement, one alone its own. With neither, the VAT statement
    // would run without a value for :PartIva from this call, so the caller must give at least one.
    QSqlQuery& q = preparata(codFisc && pIva ? kDoppioneCfPiva
                             : codFisc       ? kDoppioneCf
                                             : kDoppionePiva);
    if (codFisc)
        q.bindValue(u":cdf"_s, *codFisc);
    if (pIva)
        q.bindValue(u":PartIva"_s, *pIva);
    q.bindValue(u":codsocio"_s, escluso);
    Sql::esegui(q);
    std::optional<Titolare> t;
    // Only the first match is taken; the statements have no order, so with several holders any of
    // them may be returned.
    if (q.next())
        t = Titolare{q.value(0).toInt(), q.value(1).toBool(), q.value(2).toString(),
                     q.value(3).toString()};
    q.finish(); // no read left open across the caller's writes
    return t;
}

std::optional<QString> SociDb::dittaAttiva(const QString& codice) const
{
    // A code that is not a number names no member (a server refuses to compare it).
    bool numero = false;
    // Spaces around the code are accepted: " 12 " is read as 12, while "12a" and an empty text
    // give nothing.
    const qint64 id = codice.trimmed().toLongLong(&numero);
    if (!numero)
        return std::nullopt;
    const QVariant v = Sql::valore(m_db,
                                   u"select ditta from soci where idsocio=:socio and "
                                   "flagprivato=0 and flagattivo=1"_s,
                                   {{u":socio"_s, id}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void SociDb::inserisci(const Riga& r) const
{
    QSqlQuery& q = preparata(kInserisci);
    legaComuni(q, r);
    // These columns are written here but not by aggiorna. For an existing member the number and
    // listing date change through numera, and the note through salvaNota.
    q.bindValue(u":codistat"_s, r.CodISTAT);
    q.bindValue(u":atecofin"_s, r.AtecoFIN);
    q.bindValue(u":progrlibro"_s, r.ProgrLibro);
    q.bindValue(u":datastampa"_s, r.DataStampa);
    q.bindValue(u":note"_s, r.Note);
    Sql::esegui(q);
}

bool SociDb::aggiorna(const Riga& r, const std::optional<QString>& versione) const
{
    // Without a version the result is true even if no row has that code: it does not prove that
    // something was written.
    if (!versione) {
        QSqlQuery& q = preparata(kAggiorna);
        legaComuni(q, r);
        Sql::esegui(q);
        return true;
    }
    // The text is composed at each call, so it has no lasting address to serve as a key for
    // preparata.
    QSqlQuery q = Sql::prepara(m_db, seInvariata(m_db, kAggiorna));
    legaComuni(q, r);
    q.bindValue(u":versione"_s, *versione);
    Sql::esegui(q);
    // IDSocio picks the member and the version its state: zero rows means that one of the two no
    // longer matched.
    return q.numRowsAffected() > 0;
}

void SociDb::salvaNota(qint64 idSocio, const QString& nota) const
{
    QSqlQuery& q = preparata(kNota);
    q.bindValue(u":note"_s, nota);
    q.bindValue(u":idsocio"_s, idSocio);
    Sql::esegui(q);
}

bool SociDb::cessa(qint64 idSocio, const QDate& dataCess,
                   const std::optional<QString>& versione) const
{
    QSqlQuery q = Sql::prepara(m_db, versione ? seInvariata(m_db, kCessazione) : kCessazione);
    q.bindValue(u":flagattivo"_s, 0);
    q.bindValue(u":pdatacess"_s, Sql::perDb(dataCess));
    q.bindValue(u":idsocio"_s, idSocio);
    if (versione)
        q.bindValue(u":versione"_s, *versione);
    Sql::esegui(q);
    // The affected rows count only when a version was given; otherwise the answer is true, as in
    // aggiorna.
    return !versione || q.numRowsAffected() > 0;
}

QList<SociDb::Ditta> SociDb::ditteAttive(const QString& parte) const
{
    // Unlike the paged list, an empty text still goes through the folded comparison here, with the
    // pattern "%%".
    QSqlQuery q = Sql::esegui(m_db,
                              u"select idsocio,ditta from soci where "_s + dittaContiene(m_db) +
                                  u" and flagprivato=0 and flagattivo=1 order by idsocio"_s,
                              {{u":socio"_s, motivoDitta(parte)}});
    QList<Ditta> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

int SociDb::contaDitte(const QString& parte) const
{
    // Shares its conditions with paginaDitte, so the total agrees with the pages.
    QSqlQuery q = Sql::prepara(m_db, u"select count(*)"_s + condizioneDitte(m_db, parte));
    if (!parte.isEmpty())
        q.bindValue(u":socio"_s, motivoDitta(parte));
    Sql::esegui(q);
    return q.next() ? q.value(0).toInt() : 0;
}

// With firms 3, 5, 8 and 12, code 8 and two rows: Avanti gives 12, AvantiCompreso 8 and 12,
// Indietro 5 and 3. Going back, the rows come nearest first, and a caller that shows them
// ascending must reverse them.
QList<SociDb::Ditta> SociDb::paginaDitte(const QString& parte, Verso verso,
                                         std::optional<int> codice, int quante, int salta) const
{
    QString sql = u"select idsocio, ditta"_s + condizioneDitte(m_db, parte);
    // Without a code there is no starting point and the direction only sets the order: Avanti and
    // AvantiCompreso then give the same rows.
    if (codice)
        sql += verso == Verso::AvantiCompreso ? u" and idsocio >= :codice"_s
               : verso == Verso::Avanti       ? u" and idsocio > :codice"_s
                                              : u" and idsocio < :codice"_s;
    sql += verso == Verso::Indietro ? u" order by idsocio desc"_s : u" order by idsocio"_s;
    // The offset is counted from the starting code in the direction of the order, after the other
    // conditions have been applied.
    sql += u" limit :quante offset :salta"_s;
    QSqlQuery q = Sql::prepara(m_db, sql);
    if (!parte.isEmpty())
        q.bindValue(u":socio"_s, motivoDitta(parte));
    if (codice)
        q.bindValue(u":codice"_s, *codice);
    q.bindValue(u":quante"_s, quante);
    q.bindValue(u":salta"_s, salta);
    Sql::esegui(q);
    QList<Ditta> righe;
    righe.reserve(quante);
    while (q.next())
        righe.append({q.value(0).toInt(), q.value(1).toString()});
    return righe;
}

SociDb::Istruzione SociDb::istruzioneAnagrafica(const FiltriAnagrafica& f, const QSqlDatabase& db)
{
    using F = FiltriAnagrafica;
    Istruzione i;
    QString& sql = i.sql;
    // "1=1" is there so that each later condition can begin with AND, whichever comes first. The
    // LEFT JOIN keeps members whose ATECO code has no description.
    sql = u"SELECT Soci.*, Ateco2007.Descrizione FROM Soci LEFT JOIN Ateco2007 ON "
          u"Soci.Ateco2007 = Ateco2007.Codice WHERE (1=1) "_s;
    switch (f.stato) {
    case F::Stato::Attivi:
        sql += u"AND (flagattivo=1) "_s;
        break;
    case F::Stato::Cessati:
        sql += u" AND (flagattivo=0) "_s;
        break;
    case F::Stato::Tutti:
        break;
    }
    switch (f.tipologia) {
    case F::Tipologia::Privati:
        sql += u" AND (flagprivato=1) "_s;
        break;
    case F::Tipologia::NonPrivati:
        sql += u" AND (flagprivato=0) "_s;
        break;
    case F::Tipologia::Tutti:
        break;
    }
    // The test is on the presence of the bound, not on the validity of its date; in libroDove,
    // instead, an invalid date means no bound.
    if (f.da) {
        sql += u" AND (dataadesione>=:pdadata) "_s;
        i.valori.emplace_back(u":pdadata"_s, Sql::perDb(*f.da));
    }
    if (f.a) {
        sql += u" AND (dataadesione<=:padata) "_s;
        i.valori.emplace_back(u":padata"_s, Sql::perDb(*f.a));
    }
    // A member with a NULL type is left out too, since the comparison with NULL is not true.
    sql += u" AND (TipoSocio<>6) "_s;
    switch (f.ordine) {
    case F::Ordine::Codice:
        sql += u" order by idsocio;"_s;
        break;
    // Equal names in code order, on both engines.
    case F::Ordine::Ditta:
        sql += u" order by "_s + Dialetto::ordine(db, OrdineTesti::ChiaveNocase(db, u"ditta"_s)) +
               u", idsocio;"_s;
        break;
    case F::Ordine::RapprLegale:
        sql += u" order by "_s +
               Dialetto::ordine(db, OrdineTesti::ChiaveNocase(db, u"nomecognome"_s)) +
               u", idsocio;"_s;
        break;
    }
    return i;
}

QSqlQuery SociDb::elencoAnagrafica(const FiltriAnagrafica& f) const
{
    const Istruzione i = istruzioneAnagrafica(f, m_db);
    return apri(m_db, i.sql, i.valori);
}

int SociDb::ultimoProgrLibro() const
{
    // With no number in the book max() is NULL, which toInt turns into 0, so that numbering can
    // start from 1.
    return Sql::valore(m_db, u"select max(progrlibro) as ultimosocio from soci;"_s).toInt();
}

Dialetto::BloccoCondiviso SociDb::bloccoNumerazione() const
{
    // Take it before reading ultimoProgrLibro: two workstations that read the same maximum would
    // hand out the same numbers.
    return Dialetto::BloccoCondiviso(m_db, kChiaveLibro);
}

std::vector<qint64> SociDb::daNumerare(const QDate& dataStampa) const
{
    // The order of this list decides the numbers: if the last one is 120 and the codes come as 7,
    // 3, member 7 gets 121 and member 3 gets 122. The code settles equal adhesion dates.
    QSqlQuery q = Sql::esegui(
        m_db,
        u"select idsocio from soci where ( DataAdesione<=:pdata ) and ( (progrlibro=0) OR "
        u"(progrlibro is null) ) and ( TipoSocio<>6 ) order by DataAdesione,idsocio;"_s,
        {{u":pdata"_s, Sql::perDb(dataStampa)}});
    // The codes are gathered before returning, so the calls to numera do not change the rows of a
    // read still in progress.
    std::vector<qint64> codici;
    while (q.next())
        codici.push_back(q.value(0).toLongLong());
    return codici;
}

// Overwrites whatever number the member has: that it has none yet is ensured by taking the codes
// from daNumerare.
void SociDb::numera(qint64 idSocio, int progr, const QDate& dataStampa) const
{
    QSqlQuery& q = preparata(kNumera);
    q.bindValue(u":progr"_s, progr);
    q.bindValue(u":data"_s, Sql::perDb(dataStampa));
    q.bindValue(u":id"_s, idSocio);
    Sql::esegui(q);
}

QSqlQuery SociDb::elencoLibro(const FiltriLibro& f) const
{
    std::vector<std::pair<QString, QVariant>> valori;
    const QString dove = libroDove(f, valori);
    return apri(m_db, u"select * from soci "_s + dove, valori);
}

std::vector<qint64> SociDb::codiciLibro(const FiltriLibro& f) const
{
    std::vector<std::pair<QString, QVariant>> valori;
    const QString dove = libroDove(f, valori);
    QSqlQuery q = apri(m_db, u"select IDSocio from soci "_s + dove, valori);
    std::vector<qint64> id;
    while (q.next())
        id.push_back(q.value(0).toLongLong());
    // next() returns false both at the end and on a fault; without this test a list cut short
    // would pass for a complete one.
    if (q.lastError().isValid())
        throw ErroreDb(Sql::errore(q));
    return id;
}

QSqlQuery SociDb::preparaPerCodice() const
{
    // The query belongs to the caller and is not kept by preparata, so a long print has its own
    // statement. Its placeholder :r is the one that leggiPerCodice binds.
    return Sql::prepara(m_db, u"select * from soci where IDSocio = :r"_s);
}

// Only runs the query: the caller still calls next() to reach the row, and a true result does not
// say that the member exists. A fault is returned, not thrown as elsewhere in the class.
bool SociDb::leggiPerCodice(QSqlQuery& q, qint64 idSocio)
{
    q.bindValue(u":r"_s, idSocio);
    return q.exec();
}
