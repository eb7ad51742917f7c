/*
 * Builds and runs the read-only SQL behind one sorted and filtered list of soci. The constructor
 * turns the chosen order into a plain column and a comparison key, and each WHERE clause goes
 * through dove(), which adds the state filter, so counts, pages and lookups agree on which rows
 * belong to the list. primoDa() and chiaveDi() yield the sort value that righe() and contaPrima()
 * take, with the code, to read or count around a row. Statements run through primaRiga() stay
 * prepared in m_preparate; the others are prepared at each call.
 */
#include "GrigliaSociDb.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Sql.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {
// Same order as enum Colonna, since rows are read by position: Ditta is fourth here because CDitta
// is 3. A column added in one place must be added at the same place in the other.
const QString kColonne = u"IDSocio, FlagAttivo, FlagVariato, Ditta, NomeCognome, Comune, Prov, "
                         "Via, Num, CAP, CodFisc, PIva"_s;
} // namespace

GrigliaSociDb::GrigliaSociDb(const QSqlDatabase& db, OrdineSoci ordine, StatoSoci stato)
    : m_db(db), m_ordine(ordine), m_stato(stato)
{
    switch (ordine) {
    case OrdineSoci::Ditta:
        m_colonna = u"ditta"_s;
        break;
    case OrdineSoci::Nome:
        m_colonna = u"nomecognome"_s;
        break;
    case OrdineSoci::Codice:
        m_colonna = u"idsocio"_s;
        break;
    }
    // Names compared by the program's collation, which its indexes on soci use: NOCASE of
    // the schema folds A-Z only.
    m_chiave = perCodice() ? m_colonna : OrdineTesti::Chiave(db, m_colonna);
}

GrigliaSociDb::Colonna GrigliaSociDb::colonnaOrdine() const
{
    switch (m_ordine) {
    case OrdineSoci::Ditta:
        return CDitta;
    case OrdineSoci::Nome:
        return CNomeCognome;
    case OrdineSoci::Codice:
        break;
    }
    return CIDSocio;
}

// The result starts with a space, or is empty when there is nothing to filter, so callers append
// it straight after the table name.
QString GrigliaSociDb::dove(const QString& condizione) const
{
    QString filtro;
    switch (m_stato) {
    case StatoSoci::Attivi:
        filtro = u"Flagattivo=1"_s;
        break;
    case StatoSoci::NonAttivi:
        filtro = u"Flagattivo=0"_s;
        break;
    case StatoSoci::Tutti:
        break;
    }
    if (filtro.isEmpty() && condizione.isEmpty())
        return {};
    if (filtro.isEmpty())
        return u" where "_s + condizione;
    if (condizione.isEmpty())
        return u" where "_s + filtro;
    // The parentheses keep the condition a single term beside the state filter, even if it holds
    // an "or" at its top level.
    return u" where "_s + filtro + u" and ("_s + condizione + u')';
}

// The SQL text is the cache key, so values must travel as bound parameters: text built into the
// statement would add an entry for each value. Returns an empty list when no row matches.
QList<QVariant> GrigliaSociDb::primaRiga(
    const QString& sql, std::initializer_list<std::pair<QString, QVariant>> valori) const
{
    const auto esegui = [&](QSqlQuery& q) {
        for (const auto& [nome, valore] : valori)
            q.bindValue(nome, valore);
        Sql::esegui(q);
    };
    auto it = m_preparate.find(sql);
    if (it == m_preparate.end()) {
        // Stored before it runs: if this first run throws, the next call finds the entry and takes
        // the branch that can prepare it again.
        it = m_preparate.insert(sql, Sql::prepara(m_db, sql));
        esegui(*it);
    } else {
        // Only one retry: a failure of the newly prepared statement reaches the caller.
        try {
            esegui(*it);
        } catch (const ErroreDb&) {
            // A connection closed and opened again meanwhile lets go of its statements.
            *it = Sql::prepara(m_db, sql);
            esegui(*it);
        }
    }
    // A reference, so that finish() below resets the cached statement itself.
    QSqlQuery& q = *it;
    QList<QVariant> riga;
    if (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            riga.append(q.value(c));
    // No statement left open: an unfinished read would hold the file's snapshot.
    q.finish();
    return riga;
}

int GrigliaSociDb::contaDove(const QString& condizione,
                             std::initializer_list<std::pair<QString, QVariant>> valori) const
{
    const QList<QVariant> riga =
        primaRiga(u"select count(*) from soci"_s + dove(condizione), valori);
    // count(*) gives a row even when nothing matches, so the 0 is only a fallback.
    return riga.isEmpty() ? 0 : riga.front().toInt();
}

// The direction flips both the sort column and the code, so a descending read is the exact reverse
// of an ascending one. With rows (A,1), (B,2), (B,5), (C,3) and segno (B,5), Prima descending with
// a limit of 2 gives (B,2), then (A,1): the nearest rows come first.
QSqlQuery GrigliaSociDb::righe(Da da, bool crescente, const Segno* segno, int quante,
                               int salta) const
{
    const QString& col = m_chiave;
    // The code is the key and never empty: ordered as it stands, which the key's index gives
    // on a server too (a placement of empty values would cost a sort of every row).
    const QString ordine =
        perCodice() ? (crescente ? u" order by idsocio"_s : u" order by idsocio desc"_s)
                    : u" order by "_s + Dialetto::ordine(m_db, col, crescente) +
                          (crescente ? u", idsocio"_s : u", idsocio desc"_s);
    // On SQLite this is the bare placeholder, as the collation written on the column rules the
    // comparison; on PostgreSQL both sides must pass through the same folding function.
    const QString chiave = OrdineTesti::Valore(m_db, u":chiave"_s);
    // Rows before and from a known (value, code) pair. On SQLite spelled out rather than as a
    // row value, which it does not match to an index of a collated column; a server matches
    // the row value to its index as a whole, where the spelled-out test would fold every
    // row's name again.
    const bool coppia = Dialetto::suServer(m_db);
    // Pairs compare left to right, so the code decides only between equal names.
    const QString perCoppia = u"(%1, idsocio) %2 (%3, :id)"_s;
    QString condizione;
    if (perCodice())
        condizione = da == Da::Prima ? u"idsocio < :id"_s
                     : da == Da::Dopo ? u"idsocio >= :id"_s
                                      : QString();
    else if (da == Da::Prima)
        condizione = coppia ? perCoppia.arg(col, u"<"_s, chiave)
                            : col + u" <= "_s + chiave + u" and ("_s + col + u" < "_s + chiave +
                                  u" or idsocio < :id)"_s;
    else if (da == Da::Dopo)
        condizione = coppia ? perCoppia.arg(col, u">="_s, chiave)
                            : col + u" >= "_s + chiave + u" and ("_s + col + u" > "_s + chiave +
                                  u" or idsocio >= :id)"_s;
    // A query of its own rather than one from m_preparate: the caller is still iterating it when
    // other methods run.
    QSqlQuery q = Sql::prepara(m_db, u"select "_s + kColonne + u" from soci"_s + dove(condizione) +
                                         ordine + u" limit :quante offset :salta"_s);
    // With Inizio the statement has neither :chiave nor :id, so segno is ignored. By code there is
    // no :chiave either.
    if (da != Da::Inizio && segno) {
        if (!perCodice())
            q.bindValue(u":chiave"_s, segno->chiave);
        q.bindValue(u":id"_s, segno->id);
    }
    q.bindValue(u":quante"_s, quante);
    q.bindValue(u":salta"_s, salta);
    Sql::esegui(q);
    return q;
}

QString GrigliaSociDb::testoPiegato() const
{
    return perCodice() ? u":testo"_s : OrdineTesti::Valore(m_db, u":testo"_s);
}

int GrigliaSociDb::conta() const
{
    return contaDove({}, {});
}

// Two kinds of nothing: nullopt means the member is absent or excluded by the state filter, while
// a null QVariant inside the optional is a listed member with an empty sort value. contaPrima()
// expects the latter as it stands.
std::optional<QVariant> GrigliaSociDb::chiaveDi(qint64 idSocio) const
{
    QSqlQuery q =
        Sql::esegui(m_db, u"select "_s + m_colonna + u" from soci"_s + dove(u"idsocio = :id"_s),
                    {{u":id"_s, idSocio}});
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

int GrigliaSociDb::contaPrima(const QVariant& chiave, qint64 idSocio) const
{
    if (perCodice())
        return contaDove(u"idsocio < :id"_s, {{u":id"_s, idSocio}});
    // Empty sort values come first.
    if (chiave.isNull())
        return contaDove(m_colonna + u" is null and idsocio < :id"_s, {{u":id"_s, idSocio}});
    // Adds the empty values, the smaller names and the equal names with a smaller code. With
    // (null,7), (A,1), (B,2), (B,5), the pair (B,5) gives 1 + 1 + 1 = 3, its position counted from
    // zero. Empty values need their own count because "<" is never true for null.
    QSqlQuery q =
        Sql::esegui(m_db,
                    u"select (select count(*) from soci"_s + dove(m_colonna + u" is null"_s) +
                        u") + (select count(*) from soci"_s + dove(m_chiave + u" < "_s + OrdineTesti::Valore(m_db, u":chiave"_s)) +
                        u") + (select count(*) from soci"_s +
                        dove(m_chiave + u" = "_s + OrdineTesti::Valore(m_db, u":chiave2"_s) +
                             u" and idsocio < :id"_s) + u')',
                    {{u":chiave"_s, chiave}, {u":chiave2"_s, chiave}, {u":id"_s, idSocio}});
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<GrigliaSociDb::Segno> GrigliaSociDb::primoDa(const QString& testo) const
{
    // By the index of the column.
    const QList<QVariant> riga =
        primaRiga(u"select "_s + m_colonna + u", idsocio from soci"_s +
                      dove(m_chiave + u" >= "_s + testoPiegato()) +
                      (perCodice() ? u" order by idsocio"_s
                                   : u" order by "_s + Dialetto::ordine(m_db, m_chiave) +
                                         u", idsocio"_s) +
                      u" limit 1"_s,
                  {{u":testo"_s, testo}});
    if (riga.size() < 2)
        return std::nullopt;
    // The stored value, not its folded form; righe() and contaPrima() fold it again when
    // comparing.
    return Segno{riga[0], riga[1].toLongLong()};
}

int GrigliaSociDb::contaVuoti() const
{
    return contaDove(m_colonna + u" is null"_s, {});
}

// For a non-null text, contaVuoti(), contaPrimaDi() and contaDa() split the list without overlap:
// null satisfies neither "<" nor ">=".
int GrigliaSociDb::contaPrimaDi(const QString& testo) const
{
    return contaDove(m_chiave + u" < "_s + testoPiegato(), {{u":testo"_s, testo}});
}

int GrigliaSociDb::contaDa(const QString& testo) const
{
    return contaDove(m_chiave + u" >= "_s + testoPiegato(), {{u":testo"_s, testo}});
}

// The end is excluded, so adjoining ranges never count a row twice: from "b" to "c" takes in "B"
// and "bz" but not "C".
int GrigliaSociDb::contaTra(const QString& da, const QString& a) const
{
    return contaDove(m_chiave + u" >= "_s + OrdineTesti::Valore(m_db, u":da"_s) + u" and "_s +
                         m_chiave + u" < "_s + OrdineTesti::Valore(m_db, u":a"_s),
                     {{u":da"_s, da}, {u":a"_s, a}});
}
