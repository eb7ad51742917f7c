/*
 * Moves a database's whole content between two connections inside one transaction of the
 * destination, and measures both sides before committing. Rows stream from a reader that hides how
 * each engine fetches, pass through a repeated insert, and are then counted or hashed again over
 * the same list of columns. The head-office copy builds on this: on a server it notes the marked
 * rows and copies the tables under one snapshot, and the object keeps those notes. Writing must
 * therefore come before clearing the marks, on the same object.
 */
#include "CopiaTabelle.h"

#include "Dialetto.h"
#include "RicevuteDb.h"
#include "SociDb.h"
#include "Sql.h"
#include "UdmSoci.h"
#include "VistiDb.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlRecord>
#include <algorithm>
#include <atomic>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace CopiaTabelle {

namespace {
struct Tabella
{
    QString nome;
    QString chiave; // the order rows are copied in
};

// The tables without a key of their own keep their rows' order through the row number.
const QList<Tabella>& elenco()
{
    // Row numbers serve only as the reading order: their values are not among the columns copied,
    // so rowids 3, 7 and 9 arrive as three new rows in that sequence. The names go unquoted into
    // the SQL, so each engine applies its own rule on letter case.
    static const QList<Tabella> t{
        {u"parametri"_s, u"PName"_s},          {u"soci"_s, u"IDSocio"_s},
        {u"ricevute"_s, u"idsocio, Anno, NumRicev"_s}, {u"visticonf"_s, u"rowid"_s},
        {u"ateco2007"_s, u"rowid"_s},           {u"ISA"_s, u"rowid"_s},
    };
    return t;
}

// The table's data columns as the database names them.
QStringList colonne(const QSqlDatabase& db, const QString& tabella)
{
    // The impossible condition yields no row, but the result still describes its columns.
    QSqlQuery q = Sql::esegui(db, u"select * from "_s + tabella + u" where 1 = 0"_s);
    QStringList c;
    for (const int i : Sql::colonneDati(q))
        c << q.record().fieldName(i);
    return c;
}

// The rows of a statement read once forwards. A server's driver fetches a forward-only
// query one row per message: there the rows come a block at a time through a cursor, which
// reads the snapshot of the transaction it is declared in (outside one, the cursor is held
// as the statement saw the data).
class Lettore
{
public:
    Lettore(const QSqlDatabase& db, const QString& sql) : m_db(db), m_q(db)
    {
        m_server = Dialetto::suServer(db);
        if (!m_server) {
            m_q.setForwardOnly(true);
            if (!m_q.prepare(sql) || !m_q.exec())
                throw ErroreDb(Sql::errore(m_q));
            return;
        }
        // A held cursor belongs to the connection, not to a transaction, so its name must not meet
        // one that is still open. The counter gives corvalesi_lettura_1, then corvalesi_lettura_2,
        // without repeats across threads.
        m_cursore = u"corvalesi_lettura_"_s + QString::number(++s_progressivo);
        Sql::eseguiDiretto(db, u"declare "_s + m_cursore + u" no scroll cursor with hold for "_s +
                                   sql);
        // The destructor does not run for an object whose constructor throws, so the cursor has to
        // be closed by hand here.
        try {
            blocco();
        } catch (const ErroreDb&) {
            chiudi(); // a held cursor would outlive the copy on the connection
            throw;
        }
        m_aperto = true;
    }
    ~Lettore()
    {
        if (m_aperto)
            chiudi();
    }
    Lettore(const Lettore&) = delete;
    Lettore& operator=(const Lettore&) = delete;

    bool next()
    {
        if (m_q.next())
            return true;
        // A false from next() means either the end or a failure, and only the error tells them
        // apart. Taking a failure for the end would cut the table short.
        if (m_q.lastError().isValid())
            throw ErroreDb(Sql::errore(m_q));
        // A block shorter than kBlocco is the last. With 12000 rows the blocks hold 5000, 5000 and
        // 2000, and the third ends the reading without another fetch; with exactly 5000 rows a
        // second, empty block ends it.
        if (!m_server || m_q.size() < kBlocco)
            return false;
        blocco();
        return m_q.next();
    }
    QVariant value(int i) const { return m_q.value(i); }

private:
    static constexpr int kBlocco = 5000;
    void chiudi()
    {
        // The block's result is released before its cursor is closed. The outcome of the close is
        // ignored, since the destructor comes through here and must not throw.
        m_q.clear();
        if (m_db.isOpen())
            QSqlQuery(m_db).exec(u"close "_s + m_cursore);
    }
    void blocco()
    {
        m_q = QSqlQuery(m_db);
        if (!m_q.exec(u"fetch forward "_s + QString::number(kBlocco) + u" from "_s + m_cursore))
            throw ErroreDb(Sql::errore(m_q));
    }

    static inline std::atomic<int> s_progressivo{0};
    QSqlDatabase m_db;
    QSqlQuery m_q;
    QString m_cursore;
    bool m_server = false;
    bool m_aperto = false;
};

// Sorting the digests makes the result independent of the order in which an engine returns the
// rows, so the select needs no order by; duplicate rows each count. Only a 32-byte digest per row
// stays in memory. An empty table gives 0 rows and the digest of no data.
Impronta impronta(const QSqlDatabase& db, const QString& tabella, const QStringList& cols)
{
    Lettore q(db, u"select "_s + cols.join(u", "_s) + u" from "_s + tabella);
    QList<QByteArray> righe;
    while (q.next()) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                // The leading byte separates the two cases: NULL is a lone 0, an empty text is a 1
                // followed by a length of 0.
                h.addData(QByteArrayView("\0", 1));
                continue;
            }
            const QByteArray t = v.toString().toUtf8();
            // Without the length, the fields "ab", "c" and "a", "bc" would feed the same text to
            // the digest.
            const qint64 n = t.size();
            h.addData(QByteArrayView("\1", 1));
            h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
            h.addData(t);
        }
        righe << h.result();
    }
    std::sort(righe.begin(), righe.end());
    QCryptographicHash tutto(QCryptographicHash::Sha256);
    for (const QByteArray& r : righe)
        tutto.addData(r);
    return {righe.size(), tutto.result()};
}

void copiaRighe(const QSqlDatabase& da, const QSqlDatabase& a, const Tabella& t,
                const QStringList& cols)
{
    const auto fallito = [&](const QString& motivo) {
        return ErroreDb(u"Impossibile copiare la tabella "_s + t.nome + u": "_s + motivo);
    };
    // Optional so that the reader can be built inside the try, where its errors gain the table's
    // name, and still live through the loop below.
    std::optional<Lettore> sorgente;
    try {
        sorgente.emplace(da, u"select "_s + cols.join(u", "_s) + u" from "_s + t.nome +
                                 u" order by "_s + t.chiave);
    } catch (const ErroreDb& e) {
        throw fallito(e.testo());
    }
    QStringList segnaposto;
    for (qsizetype i = 0; i < cols.size(); ++i)
        segnaposto << u"?"_s;
    // On the engine's own handle: the driver's binding of every value by position would cost
    // more than the insert.
    Dialetto::InserimentoRipetuto ins(a);
    if (!ins.prepara(u"insert into "_s + t.nome + u" ("_s + cols.join(u", "_s) + u") values ("_s +
                     segnaposto.join(u", "_s) + u')'))
        throw fallito(ins.ultimoErrore());
    const auto altra = [&] {
        try {
            return sorgente->next();
        } catch (const ErroreDb& e) {
            throw fallito(e.testo());
        }
    };
    QVariantList riga(cols.size());
    while (altra()) {
        // Values are matched by position: the select, the insert and this buffer all follow the
        // order of cols.
        for (int i = 0; i < cols.size(); ++i)
            riga[i] = sorgente->value(i);
        if (!ins.eseguiValori(riga))
            throw fallito(ins.ultimoErrore());
    }
}
} // namespace

const QStringList& Tabelle()
{
    // Derived from elenco() once, at the first call, so the public order cannot drift from the one
    // the copy uses.
    static const QStringList t = [] {
        QStringList n;
        for (const Tabella& x : elenco())
            n << x.nome;
        return n;
    }();
    return t;
}

Impronta Calcola(const QSqlDatabase& db, const QString& tabella)
{
    return impronta(db, tabella, colonne(db, tabella));
}

Istantanea::Istantanea(const QSqlDatabase& db) : m_db(db)
{
    Dialetto::iniziaIstantanea(db);
}

Istantanea::~Istantanea()
{
    m_db.rollback();
}

QList<std::pair<QString, qint64>> Copia(const QSqlDatabase& da, const QSqlDatabase& a,
                                        const std::function<void(const QString&)>& avanzamento,
                                        Verifica verifica)
{
    QList<std::pair<QString, qint64>> righe;
    // Two sections never mix: the copy goes only where nothing is yet.
    if (Dialetto::contaOggetti(a) > 0)
        throw ErroreDb(u"Il database di destinazione non è vuoto: la copia va fatta in un "
                       u"database nuovo."_s);
    Transazione t(a);
    CreaSchemaSenzaTransazione(a, false);
    QHash<QString, QStringList> colonneDi;
    for (const Tabella& x : elenco()) {
        if (avanzamento)
            avanzamento(x.nome);
        // The destination's columns rule both sides: the source must have each of them or its
        // select fails. The list is kept so that the check below hashes the same columns in the
        // same order.
        colonneDi.insert(x.nome, colonne(a, x.nome));
        copiaRighe(da, a, x, colonneDi.value(x.nome));
    }
    // Building the indexes over the filled tables costs less than updating them at each insert.
    CreaIndiciSchema(a);
    for (const Tabella& x : elenco()) {
        // With Verifica::Righe the sha stays empty on both sides, so the comparison of checksums
        // below passes by itself. The copy is measured before the commit, through the connection
        // that wrote it and can already see its rows.
        const auto misura = [&](const QSqlDatabase& db) {
            if (verifica == Verifica::Impronta)
                return impronta(db, x.nome, colonneDi.value(x.nome));
            return Impronta{Sql::valore(db, u"select count(*) from "_s + x.nome).toLongLong(),
                            {}};
        };
        const Impronta originale = misura(da);
        const Impronta copia = misura(a);
        if (originale.righe != copia.righe)
            throw ErroreDb(u"La copia della tabella "_s + x.nome +
                           u" non corrisponde all'originale: "_s +
                           QString::number(originale.righe) + u" righe nell'originale, "_s +
                           QString::number(copia.righe) + u" nella copia."_s);
        if (originale.sha != copia.sha)
            throw ErroreDb(u"La copia della tabella "_s + x.nome +
                           u" non corrisponde all'originale: il contenuto delle righe è "
                           u"diverso."_s);
        righe.append({x.nome, copia.righe});
    }
    t.commit();
    return righe;
}

void TogliTabelle(const QSqlDatabase& db)
{
    Transazione t(db);
    // The "if exists" lets this run also where only some of the tables are present.
    for (const Tabella& x : elenco())
        Sql::eseguiDiretto(db, u"drop table if exists "_s + x.nome);
    t.commit();
}

// ---------------------------------------------------------------------------------------

namespace {
// The tables with change marks.
const QString kVariati[] = {u"soci"_s, u"ricevute"_s, u"visticonf"_s};

std::atomic<int> g_progressivo{0};

// An array of the server's, written as its text form.
QString arrayTesto(const QStringList& valori)
{
    QStringList v;
    for (const QString& x : valori)
        v << u'"' + x + u'"';
    return u'{' + v.join(u',') + u'}';
}
} // namespace

void CopiaSede::scrivi(const QSqlDatabase& db, const QString& file)
{
    // Notes of an earlier run go first, so that azzeraVariati cannot act on the rows of another
    // copy.
    m_luoghi.clear();
    m_versioni.clear();
    m_perVersione = Dialetto::suServer(db);
    if (!m_perVersione) {
        // The program's one connection writes the file: a compact snapshot of it does.
        try {
            Dialetto::compattaIn(db, file);
        } catch (const ErroreDb&) {
            QFile::remove(file);
            throw;
        }
        return;
    }
    // Opened before the marks are read, so that the noted rows and the rows copied below show the
    // same state. Without it, a row added by another workstation during the copy could also make
    // the two counts differ.
    const Istantanea istantanea(db);
    // A row is identified by its place (ctid) and version (xmin): both change when the row
    // is saved again, so the marks cleared later are those of the rows as copied.
    for (const QString& t : kVariati) {
        QSqlQuery q = Sql::esegui(db, u"select ctid::text, xmin::text from "_s + t +
                                          u" where flagvariato <> 0"_s);
        while (q.next()) {
            m_luoghi[t] << q.value(0).toString();
            // Place and version are joined so that one comparison checks the pair: a row at (0,5)
            // with version 1234 is noted as "(0,5) 1234".
            m_versioni[t] << q.value(0).toString() + u' ' + q.value(1).toString();
        }
    }
    const QString nome = u"copia_sede_"_s + QString::number(++g_progressivo);
    QString errore;
    {
        // The inner block ends the life of this handle before removeDatabase, which must not find
        // the connection in use. For the same reason an error of the copy is kept as text and
        // thrown only afterwards.
        QSqlDatabase copia = TDMSoci::apriFile(nome, file, true, &errore);
        if (!copia.isValid())
            throw ErroreDb(errore);
        try {
            Copia(db, copia, {}, Verifica::Righe);
        } catch (const ErroreDb& e) {
            errore = e.testo();
        }
        copia.close();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!errore.isEmpty()) {
        QFile::remove(file);
        QFile::remove(file + u"-journal"_s);
        throw ErroreDb(errore);
    }
}

void CopiaSede::azzeraVariati(const QSqlDatabase& db) const
{
    if (!m_perVersione) {
        SociDb(db).azzeraVariati();
        RicevuteDb(db).azzeraVariati();
        VistiDb(db).azzeraVariati();
        return;
    }
    for (const QString& t : kVariati) {
        if (m_luoghi.value(t).isEmpty())
            continue;
        // The first condition finds rows by place; the second rejects a place that now holds
        // another version, for instance one the server has reused. The update itself gives the row
        // a new version, so repeating the call clears nothing more.
        Sql::esegui(db,
                    u"update "_s + t +
                        u" set flagvariato = 0 where ctid = any(cast(:luoghi as tid[])) and "
                        u"ctid::text || ' ' || xmin::text = any(cast(:versioni as text[]))"_s,
                    {{u":luoghi"_s, arrayTesto(m_luoghi.value(t))},
                     {u":versioni"_s, arrayTesto(m_versioni.value(t))}});
    }
}

} // namespace CopiaTabelle
