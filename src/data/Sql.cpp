/*
 * Runs SQL through Qt and turns each failure seen here into an ErroreDb whose text can go on
 * screen. Statements pass from prepara to esegui, and valore adds the reading of one cell. On
 * failure errore takes the last error of the query or connection, testoDriver picks its words, and
 * spiega puts an Italian reason in front when motivo knows one. The remaining helpers level out
 * the differences between engines in column names, dates and nulls. Transazione holds a
 * transaction open until commit() and rolls it back if the scope ends first.
 */
#include "Sql.h"

#include "Dialetto.h"

#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include "UdmSoci.h"

using namespace Qt::Literals::StringLiterals;

namespace Sql {

QString testoDriver(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (t.isEmpty())
        t = e.driverText();
    return t;
}

QString motivo(const QString& testo)
{
    // The faults of the disk and the file, which the clerk can act on; anything else is a
    // fault of the program and keeps the driver's words.
    static const struct
    {
        const char16_t* driver;
        const char16_t* italiano;
    } kMotivi[] = {
        {u"database or disk is full", u"spazio su disco esaurito"},
        {u"attempt to write a readonly database", u"il database è in sola lettura"},
        {u"readonly database", u"il database è in sola lettura"},
        {u"database is locked", u"il database è bloccato da un altro programma"},
        {u"database table is locked", u"il database è bloccato da un altro programma"},
        {u"file is not a database", u"il file non è un database"},
        {u"file is encrypted or is not a database", u"il file non è un database"},
        {u"database disk image is malformed", u"il database è danneggiato"},
        {u"disk I/O error", u"errore di lettura/scrittura sul disco"},
        {u"unable to open database file", u"impossibile aprire il file del database"},
        {u"out of memory", u"memoria insufficiente"},
    };
    // The match is a case-insensitive search inside the text, so extra words around the driver's
    // phrase do no harm, and the first hit wins. "file is encrypted or is not a database" needs
    // its own entry because it does not contain "file is not a database".
    for (const auto& m : kMotivi)
        if (testo.contains(QStringView(m.driver), Qt::CaseInsensitive))
            return QString::fromUtf16(m.italiano);
    // The empty result is how spiega learns that the text must be passed on unchanged.
    return {};
}

QString spiega(const QString& testo, const QString& file)
{
    const QString it = motivo(testo);
    if (it.isEmpty())
        return testo;
    QString t = u"Errore sul database"_s;
    // With no file name the sentence closes up: "Errore sul database: spazio su disco esaurito.",
    // followed by the detail line with the driver's own words.
    if (!file.isEmpty())
        t += u' ' + QDir::toNativeSeparators(file);
    return t + u": "_s + it + u".\n(Dettaglio: "_s + testo + u')';
}

QString spiega(const QSqlError& e, const QString& file)
{
    return spiega(testoDriver(e), file);
}

QString errore(const QSqlDatabase& db)
{
    return spiega(db.lastError(), db.databaseName());
}

// A query knows its driver, not its connection: the file comes from the engine's handle.
QString errore(const QSqlQuery& q)
{
    return spiega(q.lastError(), Dialetto::file(q.driver()));
}

QSqlQuery prepara(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // A server's driver reads a forward-only result row by row off the connection, and drops
    // the rest of it, without a word, when another statement goes out on that connection: a
    // loop that saves as it reads would stop after the first row. There the result comes whole.
    q.setForwardOnly(!Dialetto::suServer(db));
    if (!q.prepare(sql))
        throw ErroreDb(errore(q));
    return q;
}

void esegui(QSqlQuery& q)
{
    if (!q.exec())
        throw ErroreDb(errore(q));
}

QSqlQuery esegui(const QSqlDatabase& db, const QString& sql,
                 std::initializer_list<std::pair<QString, QVariant>> valori)
{
    QSqlQuery q = prepara(db, sql);
    // Names are bound with their colon (":anno"), as they stand in the SQL. Binding has to follow
    // prepara, since the placeholders belong to the prepared statement.
    for (const auto& [nome, v] : valori)
        q.bindValue(nome, v);
    esegui(q);
    return q;
}

void eseguiDiretto(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroreDb(errore(q));
}

QVariant valore(const QSqlDatabase& db, const QString& sql,
                std::initializer_list<std::pair<QString, QVariant>> valori)
{
    QSqlQuery q = esegui(db, sql, valori);
    // A missing row and a NULL cell are both null to the caller, and toLongLong() gives 0 for
    // either.
    if (!q.next())
        return {};
    return q.value(0);
}

QString nomeCampo(const QSqlQuery& q, int i)
{
    const QString nome = q.record().fieldName(i);
    // PostgreSQL folds unquoted names to lower case, so the schema's spelling has to be restored
    // there; elsewhere the driver's name is returned as it is.
    if (q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL)
        return NomeNelloSchema(nome);
    return nome;
}

QList<int> colonneDati(const QSqlQuery& q)
{
    const QSqlRecord r = q.record();
    const bool server = q.driver() && q.driver()->dbmsType() == QSqlDriver::PostgreSQL;
    QList<int> c;
    // The result holds original positions, not a renumbering, so they can go straight to
    // q.value(i): columns rowid, Nome, Comune on a server give 1 and 2. On another engine a column
    // called rowid stays in the list.
    for (int i = 0; i < r.count(); ++i)
        if (!server || r.fieldName(i) != u"rowid"_s)
            c << i;
    return c;
}

QDate data(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A driver may hand over a real date instead of text; it is taken as it is, without a detour
    // through a string.
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString();
    // Ten characters are the YYYY-MM-DD part, so a time after it is ignored: "2024-03-15T10:20:00"
    // reads as 15 March 2024. A day that does not exist, such as 2024-02-30, gives an invalid
    // date.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QVariant perDb(const QDate& d)
{
    // A null of text type binds as SQL NULL; an empty string would be stored as a value and escape
    // IS NULL tests.
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}

} // namespace Sql

Transazione::Transazione(const QSqlDatabase& db, Modo modo) : m_db(db)
{
    if (modo == Modo::Scrittura) {
        Dialetto::iniziaScrittura(m_db);
    } else if (!m_db.transaction()) {
        throw ErroreDb(Sql::errore(m_db));
    }
    // Set last, once the transaction has really begun. If the constructor throws, C++ does not run
    // the destructor, so no rollback is sent for a transaction that never opened.
    m_aperta = true;
}

Transazione::~Transazione()
{
    if (m_aperta)
        m_db.rollback();
}

void Transazione::commit()
{
    if (!m_db.commit()) {
        // The message is read before the rollback, which is itself an operation on the connection
        // and can replace its last error.
        const QString t = Sql::errore(m_db);
        m_db.rollback();
        // The rollback has just been done, so the destructor must not send a second one while the
        // exception travels up.
        m_aperta = false;
        throw ErroreDb(t);
    }
    m_aperta = false;
}

namespace Sql {

QVariant campo(const QSqlQuery& q, int i)
{
    const QVariant v = q.value(i);
    return v.isNull() ? QVariant(QMetaType::fromType<QString>()) : v;
}

} // namespace Sql
