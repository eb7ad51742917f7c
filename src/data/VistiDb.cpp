/*
 * Reads and writes the rows of visticonf, which hold both a member's yearly record and the print
 * state of the contract. Rows have no key of their own, so lookups hand out the row number and
 * later updates name the row by it. A record is read together with a version text; passing that
 * text back to an update makes the write happen only if the row still has that version. Column
 * names given by callers are matched against the table's list before they enter a statement, and
 * bulk inserts reuse one prepared statement.
 */
#include "VistiDb.h"

#include "Dialetto.h"
#include "Sql.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// `rowid` is SQLite's own row number, a column of the server's table: the table has no key
// of its own to name a row by.
// `%1`: the row's version (Dialetto::versioneRiga), taken out of the record it gives.
const QString kVerbale = u"select rowid as riga, %1 as versione, * from visticonf where "
                         u"idsocio=:CodSocio and anno=:annoSoc and idsezione=:idsezione "
                         u"order by rowid"_s;
const QString kVersione = u"select %1 from visticonf where rowid=:riga"_s;
const QString kInserisciVerbale =
    u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato) "
    u"values (:idsocio, :anno, :idsezione, 0)"_s;
// The contract lookup: the member's rows of the section, latest print date first; rows
// without a date come after every dated row.
const QString kContratto =
    u"select rowid as riga, Contr_stampato, contr_prn_date from visticonf "
    u"where idsocio=:CodSocio and idsezione=:idsezione "
    u"order by (contr_prn_date is null or contr_prn_date = ''), contr_prn_date desc, rowid"_s;
const QString kSegnaStampato =
    u"update visticonf set Contr_stampato=1, contr_prn_date=:data, flagvariato=1 "
    u"where rowid=:riga"_s;
const QString kInserisciContratto =
    u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, "
    u"contr_prn_date, criteriorimanenze, rgss, rgcongrua, rgcoerente, "
    u"rgadeguamento, flagvariato) values (:idsocio, :anno, :idsezione, 1, :data, "
    u"-1, -1, -1, -1, -1, 1)"_s;
const QString kAzzeraVariati = u"update visticonf set flagvariato=0"_s;

// The table's spelling of a column name; ErroreDb for a name the table does not have.
const QString& colonna(const QString& nome)
{
    // Statements are built from the list's own spelling, not from the caller's text. The returned
    // reference stays valid because the list is static.
    for (const QString& c : VistiDb::colonne())
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    throw ErroreDb(u"La tabella visticonf non ha la colonna \"%1\"."_s.arg(nome));
}
} // namespace

const QStringList& VistiDb::colonne()
{
    // Must agree with the visticonf table in the schema: a column added there but not here is
    // refused by colonna(). rowid is left out, so it cannot be written through these methods.
    static const QStringList c =
        u"idsocio anno idsezione Contr_stampato contr_prn_date flagvariato it_acuradi "
        u"annotazioni Luogo DataStampa rgVisto PrimaAnnD1 PrimaAnnD2 PrimaAnnD3 UltimaAnnD1 "
        u"UltimaAnnD2 UltimaAnnD3 AggiornD1 AggiornD2 AggiornD3 lgregvidim lgregvidimsempl "
        u"daticontannotati librocespiti annolibroinventari libroionventari libroinventarisempl "
        u"criteriorimanenze corrdich corrscritt sidocritacc assdocritacc sidocpagonded "
        u"assdocpagonded siattversacc Assattversacc siDichunico assDichunico sicopiaricevpost "
        u"asscopiaricevpost Ammritacc detrazcalc deduzredd detraznoecc crednoecc rgss codistat "
        u"codss rgcongrua rgcoerente rgadeguamento CostVend ElencoSpese BeniStrumentali "
        u"DatiContExtracont RicaviCongrui mem_rnc_causogg mem_rnc_cauogg CoerEcon "
        u"mem_nce_causogg mem_nce_cauogg RelAlleg calcss attmancrispss"_s.split(u' ');
    return c;
}

std::optional<QSqlRecord> VistiDb::verbale(const QString& idsocio, const QString& anno,
                                           const QString& sezione, QString* versione) const
{
    QSqlQuery q =
        Sql::esegui(m_db, kVerbale.arg(Dialetto::versioneRiga(m_db)),
                    {{u":CodSocio"_s, idsocio}, {u":annoSoc"_s, anno}, {u":idsezione"_s, sezione}});
    // If several rows match, the one with the lowest row number is used, as the query orders by
    // it.
    if (!q.next())
        return std::nullopt;
    QSqlRecord r = q.record();
    const int i = r.indexOf(u"versione"_s);
    if (versione)
        *versione = r.value(i).toString();
    // The version is handed over separately, so the record keeps `riga` and the table's columns
    // only.
    r.remove(i);
    return r;
}

qint64 VistiDb::inserisciVerbale(qint64 idsocio, const QString& anno, const QString& sezione) const
{
    // The dialect's suffix makes the insert give back the new row's number where the engine needs
    // it, so rigaInserita must read it from this same query.
    QSqlQuery q =
        Sql::esegui(m_db, kInserisciVerbale + Dialetto::restituisciRiga(m_db),
                    {{u":idsocio"_s, idsocio}, {u":anno"_s, anno}, {u":idsezione"_s, sezione}});
    return Dialetto::rigaInserita(q);
}

namespace {
// The update of the named columns of a row, at a version when one is given; the rows written.
int scrivi(const QSqlDatabase& db, qint64 riga, const QList<std::pair<QString, QVariant>>& valori,
           const std::optional<QString>& versione)
{
    QStringList assegna;
    // An unknown name throws here, before anything is prepared or written. `valori` must hold at
    // least one pair, or the SET clause would be empty and the statement invalid.
    for (const auto& v : valori)
        assegna << colonna(v.first) + u"=?"_s;
    QSqlQuery q = Sql::prepara(
        db, u"update visticonf set "_s + assegna.join(u", "_s) + u" where rowid=?"_s +
                (versione ? u" and "_s + Dialetto::versioneRiga(db) + u" = ?"_s : QString()));
    // Markers are bound by position, in the order they appear: with two values, they take 0 and 1,
    // the row number 2 and the version, when given, 3.
    int n = 0;
    for (const auto& v : valori)
        q.bindValue(n++, v.second);
    q.bindValue(n++, riga);
    if (versione)
        q.bindValue(n, *versione);
    Sql::esegui(q);
    return q.numRowsAffected();
}
} // namespace

void VistiDb::aggiorna(qint64 riga, const QList<std::pair<QString, QVariant>>& valori) const
{
    // No version is checked and the count is dropped: the last writer wins, and a row that no
    // longer exists is passed over silently.
    scrivi(m_db, riga, valori, std::nullopt);
}

std::optional<QString> VistiDb::aggiorna(qint64 riga,
                                         const QList<std::pair<QString, QVariant>>& valori,
                                         const std::optional<QString>& versione) const
{
    // No row written means that the row is gone or, when a version was given, that it has changed
    // since it was read; the caller gets nothing back and its values are not stored.
    if (scrivi(m_db, riga, valori, versione) == 0)
        return std::nullopt;
    // The update has changed the row's version, so it is read again; the caller passes this one to
    // its next update.
    return Sql::valore(m_db, kVersione.arg(Dialetto::versioneRiga(m_db)), {{u":riga"_s, riga}})
        .toString();
}

std::optional<VistiDb::Contratto> VistiDb::contratto(const QString& idsocio,
                                                     const QString& sezione) const
{
    QSqlQuery q =
        Sql::esegui(m_db, kContratto, {{u":CodSocio"_s, idsocio}, {u":idsezione"_s, sezione}});
    // Only the first row counts: with print dates 2023-05-01, none and 2024-02-10, it is the one
    // of 2024-02-10.
    if (!q.next())
        return std::nullopt;
    // Values are read by position, so they depend on the column order of kContratto: row number,
    // printed flag, print date.
    return Contratto{q.value(0).toLongLong(), q.value(1).toBool(), Sql::data(q.value(2))};
}

void VistiDb::segnaStampato(qint64 riga, const QDate& data) const
{
    Sql::esegui(m_db, kSegnaStampato, {{u":data"_s, Sql::perDb(data)}, {u":riga"_s, riga}});
}

void VistiDb::inserisciContratto(qint64 idsocio, const QString& anno, const QString& sezione,
                                 const QDate& data) const
{
    Sql::esegui(m_db, kInserisciContratto,
                {{u":idsocio"_s, idsocio},
                 {u":anno"_s, anno},
                 {u":idsezione"_s, sezione},
                 {u":data"_s, Sql::perDb(data)}});
}

void VistiDb::azzeraVariati() const
{
    // Clears the mark on every row of the table. segnaStampato and inserisciContratto set it
    // themselves, while aggiorna changes it only if the caller lists flagvariato among the values.
    Sql::eseguiDiretto(m_db, kAzzeraVariati);
}

VistiDb::Inserimento::Inserimento(const QSqlDatabase& db, const QStringList& colonne)
    : m_colonne(colonne.size())
{
    QStringList nomi;
    for (const QString& c : colonne)
        nomi << colonna(c);
    // Three columns give "values (?, ?, ?)". Preparing once here lets each call of aggiungi only
    // bind and run, which pays off when many rows are copied.
    m_q = Sql::prepara(db, u"insert into visticonf ("_s + nomi.join(u", "_s) + u") values ("_s +
                               QStringList(colonne.size(), u"?"_s).join(u", "_s) + u')');
}

void VistiDb::Inserimento::aggiungi(const QVariantList& valori)
{
    // Checked before the first binding, so a row of the wrong length is refused whole. The values
    // must come in the order of the columns given to the constructor.
    if (valori.size() != m_colonne)
        throw ErroreDb(u"Inserimento in visticonf: %1 valori per %2 colonne."_s.arg(valori.size())
                           .arg(m_colonne));
    for (qsizetype n = 0; n < valori.size(); ++n)
        m_q.bindValue(int(n), valori[n]);
    Sql::esegui(m_q);
}
