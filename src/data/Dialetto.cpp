/*
 * Gives the program one way to do what SQLite and PostgreSQL do differently, such as beginning
 * transactions, taking locks, sorting NULLs and inserting in bulk. The functions look at the
 * connection's driver, then either return the fitting piece of SQL or run it. For SQLite some of
 * the work goes past Qt to the driver's native handle, which is valid only while the connection
 * stays open. Failures that matter surface as ErroreDb or a false result, while some settings that
 * merely help are tried and their failure is ignored.
 */
#include "Dialetto.h"

#include "Sql.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The driver's own SQLite handle, when the driver is SQLite's.
sqlite3* nativo(const QSqlDriver* driver)
{
    const QVariant h = driver ? driver->handle() : QVariant();
    // handle() gives whatever type the driver uses, so the type name is checked before the data is
    // read as a pointer to sqlite3*. Other drivers yield null, which callers have to test.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

sqlite3* nativo(const QSqlDatabase& db)
{
    return nativo(db.driver());
}

// Without sql it runs the statement already prepared on q, as compattaIn does.
void eseguiSpiegato(QSqlQuery& q, const QSqlDatabase& db, const QString& sql = {})
{
    if (!(sql.isEmpty() ? q.exec() : q.exec(sql)))
        throw ErroreDb(Sql::spiega(q.lastError(), db.databaseName()));
}
} // namespace

namespace Dialetto {

Motore motore(const QSqlDatabase& db)
{
    // Any driver other than QPSQL counts as SQLite.
    return db.driverName() == u"QPSQL"_s ? Motore::PostgreSQL : Motore::SQLite;
}

void iniziaScrittura(const QSqlDatabase& db)
{
    // On SQLite the write lock is taken at once: after a plain BEGIN, a transaction that reads
    // first could be refused at its first write because another connection had written in between.
    QSqlQuery q(db);
    if (!suServer(db)) {
        // The driver's commit and rollback only run COMMIT and ROLLBACK: a transaction
        // begun here ends through them as well.
        eseguiSpiegato(q, db, u"BEGIN IMMEDIATE"_s);
        return;
    }
    eseguiSpiegato(q, db, u"BEGIN"_s);
    // One key for the whole database, held until the transaction ends: writers of every
    // workstation take turns, as they do on SQLite's file.
    if (!q.exec(u"select pg_advisory_xact_lock(1131573846)"_s)) {
        // The error is read first, then the open transaction is ended: left in its failed state,
        // PostgreSQL would refuse the statements that follow on this connection.
        const QString t = Sql::spiega(q.lastError(), db.databaseName());
        QSqlQuery(db).exec(u"ROLLBACK"_s);
        throw ErroreDb(t);
    }
}

// SQLite treats NULL as the smallest value, PostgreSQL as the largest. With the suffix, NULL, 1
// and 2 sort on both as NULL, 1, 2 ascending and 2, 1, NULL descending. It acts on the last term
// only, so espressione must be a single term.
QString ordine(const QSqlDatabase& db, const QString& espressione, bool crescente)
{
    if (!suServer(db))
        return crescente ? espressione : espressione + u" desc"_s;
    return espressione + (crescente ? u" nulls first"_s : u" desc nulls last"_s);
}

QString restituisciRiga(const QSqlDatabase& db)
{
    return suServer(db) ? u" returning rowid"_s : QString();
}

// The counterpart of restituisciRiga: on a server the number comes from the returning clause, so q
// must have been run with it and not yet read. If no row came back the result is -1.
qint64 rigaInserita(QSqlQuery& q)
{
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return q.next() ? q.value(0).toLongLong() : -1;
    return q.lastInsertId().toLongLong();
}

// xmin changes whenever the row is updated, so comparing it shows whether someone saved in
// between. On SQLite the constant compares equal every time.
QString versioneRiga(const QSqlDatabase& db, const QString& alias)
{
    if (!suServer(db))
        return u"'0'"_s;
    return (alias.isEmpty() ? QString() : alias + u'.') + u"xmin::text"_s;
}

// The try form does not wait: m_preso is false when another session holds the key. On SQLite no
// lock is taken and the block counts as obtained.
BloccoCondiviso::BloccoCondiviso(const QSqlDatabase& db, qint64 chiave)
    : m_db(db), m_chiave(chiave)
{
    if (!suServer(db)) {
        m_preso = true;
        return;
    }
    QSqlQuery q(db);
    q.prepare(u"select pg_try_advisory_lock(:chiave)"_s);
    q.bindValue(u":chiave"_s, chiave);
    if (!q.exec())
        throw ErroreDb(Sql::spiega(q.lastError(), db.databaseName()));
    m_preso = q.next() && q.value(0).toBool();
}

BloccoCondiviso::~BloccoCondiviso()
{
    // Only a lock obtained here is given back. It belongs to the session and outlives
    // transactions, but a closed connection has already released it.
    if (!m_preso || !suServer(m_db) || !m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    q.prepare(u"select pg_advisory_unlock(:chiave)"_s);
    q.bindValue(u":chiave"_s, m_chiave);
    q.exec();
}

QSqlRecord colonne(const QSqlDatabase& db, const QString& tabella)
{
    // PostgreSQL stores unquoted names in lower case, while record() looks for the name as given:
    // ISA has to be asked for as isa.
    return db.record(suServer(db) ? tabella.toLower() : tabella);
}

void compatta(const QSqlDatabase& db)
{
    if (suServer(db))
        return;
    // SQLite refuses a vacuum while a transaction is open on the connection.
    QSqlQuery q(db);
    eseguiSpiegato(q, db, u"vacuum"_s);
}

void compattaIn(const QSqlDatabase& db, const QString& file)
{
    if (suServer(db))
        throw ErroreDb(u"La copia compatta in un file si fa solo da un database SQLite."_s);
    QSqlQuery q(db);
    // The path is bound as a value, so a quote in it needs no escaping.
    if (!q.prepare(u"vacuum into :file"_s))
        throw ErroreDb(Sql::spiega(q.lastError(), db.databaseName()));
    q.bindValue(u":file"_s, file);
    eseguiSpiegato(q, db);
}

int contaOggetti(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    // On a server the count covers tables, views and indexes of the current schema, so one that
    // holds only functions still counts as empty. SQLite's list includes triggers as well.
    eseguiSpiegato(q, db,
                   suServer(db) ? u"select count(*) from pg_class c join pg_namespace n on "
                                  u"n.oid = c.relnamespace where n.nspname = current_schema() "
                                  u"and c.relkind in ('r', 'v', 'i')"_s
                                : u"select count(*) from sqlite_master"_s);
    return q.next() ? q.value(0).toInt() : 0;
}

void impostaConnessione(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (suServer(db)) {
        // The server's notices (an index already there) are no news for the clerk.
        q.exec(u"set client_min_messages = warning"_s);
        return;
    }
    // This setting must succeed; the cache size below need not. Its negative value is in KiB, so
    // it allows about 32 MB.
    eseguiSpiegato(q, db, u"pragma synchronous=FULL"_s);
    q.exec(u"pragma cache_size=-32000"_s);
}

// Zero means opposite things: SQLite gives up at once, PostgreSQL waits without limit.
void attendiBlocchi(const QSqlDatabase& db, int millisecondi)
{
    QSqlQuery q(db);
    if (suServer(db))
        q.exec(u"set lock_timeout = "_s + QString::number(millisecondi));
    else
        q.exec(u"pragma busy_timeout="_s + QString::number(millisecondi));
}

void cancellazioneSicura(const QSqlDatabase& db)
{
    if (suServer(db))
        return;
    // SQLite then overwrites deleted content with zeros instead of leaving it in the file's free
    // pages.
    Sql::eseguiDiretto(db, u"pragma secure_delete=on"_s);
}

QString file(const QSqlDriver* driver)
{
    sqlite3* h = nativo(driver);
    // An in-memory database has an empty name, so an empty result does not tell it from another
    // driver's connection.
    return h ? QString::fromUtf8(sqlite3_db_filename(h, "main")) : QString();
}

bool haLettureAperte(const QSqlDatabase& db)
{
    sqlite3* h = nativo(db);
    if (!h)
        return false;
    // Walks the statements prepared on this handle, whoever made them. Busy means stepped at least
    // once and neither finished nor reset.
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

// Callers bind by lower-case names: column PName becomes :pname. A server passes over only
// conflicts with an existing row, while SQLite's ignore also skips rows that break a NOT NULL or
// CHECK rule.
QString inserimentoSeManca(const QSqlDatabase& db, const QString& tabella,
                           const QStringList& colonne)
{
    QStringList parametri;
    for (const QString& c : colonne)
        parametri << u':' + c.toLower();
    const QString elenco = u" ("_s + colonne.join(u", "_s) + u") values ("_s +
                           parametri.join(u", "_s) + u')';
    if (suServer(db))
        return u"insert into "_s + tabella + elenco + u" on conflict do nothing"_s;
    return u"insert or ignore into "_s + tabella + elenco;
}

// Either q is set, or h and st are used; the presence of q decides the path.
struct InserimentoRipetuto::Stato
{
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    // A server's connection: the driver's own prepared statement.
    std::optional<QSqlQuery> q;
};

InserimentoRipetuto::InserimentoRipetuto(const QSqlDatabase& db) : m_stato(new Stato)
{
    if (suServer(db)) {
        m_stato->q.emplace(db);
        return;
    }
    m_stato->h = nativo(db);
    if (!m_stato->h)
        throw ErroreDb(u"Il database non è un database SQLite."_s);
}

InserimentoRipetuto::~InserimentoRipetuto()
{
    // Null is accepted here, so this also serves the server's case and an object that was never
    // prepared.
    sqlite3_finalize(m_stato->st);
}

bool InserimentoRipetuto::prepara(const QString& sql)
{
    if (m_stato->q)
        return m_stato->q->prepare(sql);
    // An earlier statement is freed first, so one object can prepare again. After a failure st
    // stays null.
    sqlite3_finalize(m_stato->st);
    m_stato->st = nullptr;
    const QByteArray testo = sql.toUtf8();
    return sqlite3_prepare_v2(m_stato->h, testo.constData(), int(testo.size()), &m_stato->st,
                              nullptr) == SQLITE_OK;
}

bool InserimentoRipetuto::esegui(const QStringList& valori)
{
    QVariantList v;
    v.reserve(valori.size());
    // A variant built from the type alone is null, so an empty text is stored as NULL here.
    // eseguiValori keeps the two apart, which the table copy needs because its checksum
    // distinguishes them.
    for (const QString& t : valori)
        v.append(t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t));
    return eseguiValori(v);
}

bool InserimentoRipetuto::eseguiValori(const QVariantList& valori)
{
    if (m_stato->q) {
        QSqlQuery& q = *m_stato->q;
        for (int i = 0; i < valori.size(); ++i)
            q.bindValue(i, valori[i]);
        return q.exec();
    }
    sqlite3_stmt* st = m_stato->st;
    // Bindings survive a reset, so valori must cover every parameter or the previous row's value
    // is inserted again. SQLite numbers parameters from 1, the list from 0.
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori[i];
        int esito;
        if (v.isNull()) {
            esito = sqlite3_bind_null(st, i + 1);
        } else {
            // The value's own type decides how it is bound, so the number 12 is handed over as an
            // integer and not as text.
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::Bool:
                esito = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                esito = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once, since b is gone before the
                // statement runs.
                esito = sqlite3_bind_blob64(st, i + 1, b.constData(), sqlite3_uint64(b.size()),
                                            SQLITE_TRANSIENT);
                break;
            }
            default: {
                // In the file's own encoding: SQLite's conversion from UTF-16 is slower.
                const QByteArray t = v.toString().toUtf8();
                esito = sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()),
                                          SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (esito != SQLITE_OK)
            return false;
    }
    // After a failure the statement is left as it is: the error's text stays readable.
    if (sqlite3_step(st) != SQLITE_DONE)
        return false;
    // Without the reset, SQLite would refuse the next bind on this statement.
    sqlite3_reset(st);
    return true;
}

QString InserimentoRipetuto::ultimoErrore() const
{
    if (m_stato->q)
        return Sql::testoDriver(m_stato->q->lastError());
    // The message belongs to the latest call on the handle, so it has to be read before the
    // connection is used again.
    return QString::fromUtf8(sqlite3_errmsg(m_stato->h));
}

QString senzaIndice(const QSqlDatabase& db, const QString& espressione)
{
    // The unary plus leaves the value as it is but keeps SQLite from using an index on the column.
    return suServer(db) ? espressione : u'+' + espressione;
}

QString binario(const QSqlDatabase& db, const QString& espressione)
{
    // Both forms compare text by its bytes, without a language's rules: Z sorts before a.
    return espressione + (suServer(db) ? u" collate \"C\""_s : u" collate binary"_s);
}

} // namespace Dialetto

// Copies of a whole database (CopiaTabelle).
namespace Dialetto {
void iniziaIstantanea(const QSqlDatabase& db)
{
    // At PostgreSQL's default level each statement would see a new snapshot; REPEATABLE READ keeps
    // one for the whole transaction. On SQLite a plain BEGIN is enough, as the first read fixes
    // the state seen.
    QSqlQuery q(db);
    eseguiSpiegato(q, db,
                   suServer(db) ? u"BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"_s
                                : u"BEGIN"_s);
}
} // namespace Dialetto
