/*
 * Walks a classification stored flat in one table: a row carries the codes of the levels above it
 * in its own columns, and it is a node of a level when its code equals that level's column, so no
 * recursion is needed. The tree lookups pick a fixed statement, by level where one is given, and
 * share one private runner that turns rows into code and description pairs. Other lookups return
 * plain strings or hand back an executed query for the caller to step through. For a reload, the
 * caller empties a table, then prepares the insert text built here and runs it per row.
 */
#include "RiferimentiDb.h"

#include "Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Grouping folds rows that repeat both code and description into one; a code stored with two
// different descriptions still gives two entries.
const QString kSezioni = u"select codice,descrizione from ateco2007 where codice=sezione "
                         u"group by codice,descrizione order by codice"_s;
const QString kSottocategorie =
    u"select codice,descrizione from ateco2007 where codice=sottocategoria "
    u"group by codice,descrizione order by codice"_s;

// The nodes of the next level under a node of each level, by level.
const char16_t* const kFigli[] = {
    u"select codice,descrizione from ateco2007 where codice=divisione and sezione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=gruppo and divisione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=classe and gruppo=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=categoria and classe=:p "
    u"group by codice,descrizione order by codice",
};

// The sub-categories under a node of each level, by level.
const char16_t* const kFoglie[] = {
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and sezione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and divisione=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and gruppo=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and classe=:p "
    u"group by codice,descrizione order by codice",
    u"select codice,descrizione from ateco2007 where codice=sottocategoria and categoria=:p "
    u"group by codice,descrizione order by codice",
};

// No filter, grouping or order: one value per row, repeats included.
const QString kColonnaSottocategoria = u"select SottoCategoria from ateco2007"_s;
const QString kCodiciSottocategoria =
    u"select Codice from ateco2007 where Codice=SottoCategoria order by Codice"_s;
const QString kDescrizione = u"select Descrizione from Ateco2007 where sottocategoria=:psottocat"_s;

// The inner join drops ISA rows whose code is absent from Ateco2007, and repeats them when the
// code is there more than once: 3 ISA rows against 2 matching rows give 6.
const QString kIsaDiAteco = u"SELECT ISA.*, Ateco2007.Descrizione \n"
                            u"FROM Ateco2007 INNER JOIN ISA ON Ateco2007.Codice = "
                            u"ISA.codiceateco \n"
                            u"WHERE ISA.codiceateco=:pcodatt\n"
                            u"ORDER BY Anno DESC;"_s;

// Private members (no code) and ceased members are listed too.
const QString kSociSenzaSottocategoria =
    u"SELECT Soci.IDSocio, Soci.Ditta, Soci.Ateco2007, Ateco2007.SottoCategoria FROM Soci "
    u"LEFT JOIN Ateco2007 ON Soci.Ateco2007 = Ateco2007.SottoCategoria "
    u"WHERE Ateco2007.SottoCategoria = '' OR Ateco2007.SottoCategoria IS NULL "
    u"ORDER BY Soci.IDSocio"_s;
} // namespace

// Columns are read by position, so a statement passed here must select the code first and the
// description second.
QList<VoceAteco> RiferimentiDb::voci(const QString& sql, const QString* codice) const
{
    QSqlQuery q = Sql::prepara(m_db, sql);
    // A null pointer means the statement has no `:p` to bind.
    if (codice)
        q.bindValue(u":p"_s, *codice);
    Sql::esegui(q);
    QList<VoceAteco> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

QList<VoceAteco> RiferimentiDb::sezioni() const
{
    return voci(kSezioni);
}

QList<VoceAteco> RiferimentiDb::figli(Livello livello, const QString& codice) const
{
    // `kFigli` has four entries, indexed 0 to 3, and Categoria is 4: without this return the
    // lookup would read past the end. For Divisione and "01", entry 1 lists the groups whose
    // `divisione` is "01".
    if (livello == Categoria)
        return {};
    return voci(QString::fromUtf16(kFigli[livello]), &codice);
}

QList<VoceAteco> RiferimentiDb::sottocategorie() const
{
    return voci(kSottocategorie);
}

QList<VoceAteco> RiferimentiDb::sottocategorie(Livello livello, const QString& codice) const
{
    // `kFoglie` has an entry for Categoria too, so no guard is needed; both arrays must stay in
    // the order of `Livello`.
    return voci(QString::fromUtf16(kFoglie[livello]), &codice);
}

QStringList RiferimentiDb::colonnaSottocategoria() const
{
    QSqlQuery q = Sql::esegui(m_db, kColonnaSottocategoria);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

QStringList RiferimentiDb::codiciSottocategoria() const
{
    QSqlQuery q = Sql::esegui(m_db, kCodiciSottocategoria);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

std::optional<QString> RiferimentiDb::descrizione(const QString& sottocategoria) const
{
    const QVariant v = Sql::valore(m_db, kDescrizione, {{u":psottocat"_s, sottocategoria}});
    // Only an invalid value counts as not found: a null description is still valid and comes back
    // as an empty string.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

QSqlQuery RiferimentiDb::isaDiAteco(const QString& ateco) const
{
    // Not forward-only: a list model walks the rows back and forth.
    QSqlQuery q(m_db);
    if (!q.prepare(kIsaDiAteco))
        throw ErroreDb(Sql::errore(q));
    q.bindValue(u":pcodatt"_s, ateco);
    Sql::esegui(q);
    return q;
}

QSqlQuery RiferimentiDb::sociSenzaSottocategoria() const
{
    // The left join keeps members whose code has no match, with a null sub-category; the test for
    // an empty one also keeps those whose empty code joins a row with an empty sub-category.
    return Sql::esegui(m_db, kSociSenzaSottocategoria);
}

// The name is joined into SQL text, since a table name cannot be a bound parameter.
QString RiferimentiDb::nome(Tabella t)
{
    return t == Tabella::Ateco ? u"ateco2007"_s : u"ISA"_s;
}

// Two separate deletes: if the second fails, the first is undone only by a transaction the caller
// holds.
void RiferimentiDb::svuota()
{
    svuota(Tabella::Ateco);
    svuota(Tabella::Isa);
}

void RiferimentiDb::svuota(Tabella t)
{
    Sql::eseguiDiretto(m_db, u"delete from "_s + nome(t));
}

// For Isa with columns anno and codiceateco the text is "insert into ISA (anno,codiceateco) values
// (?,?)". Names go in unquoted, and an empty list would give invalid SQL.
QString RiferimentiDb::inserimento(Tabella t, const QStringList& colonne)
{
    return u"insert into "_s + nome(t) + u" ("_s + colonne.join(u',') + u") values ("_s +
           QStringList(colonne.size(), u"?"_s).join(u',') + u')';
}

QSqlQuery RiferimentiDb::tutte(Tabella t) const
{
    // The tables have no key of their own: SQLite's row number keeps the file's order.
    // Another engine needs a column for it.
    return Sql::esegui(m_db, u"select * from "_s + nome(t) + u" order by rowid"_s);
}
