#include "Dialetto.h"

#include "Sql.h"

#include <QSqlDriver>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// The driver's own SQLite handle, when the driver is SQLite's.
sqlite3* nativo(const QSqlDriver* driver)
{
    const QVariant h = driver ? driver->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

sqlite3* nativo(const QSqlDatabase& db)
{
    return nativo(db.driver());
}

void eseguiSpiegato(QSqlQuery& q, const QSqlDatabase& db, const QString& sql = {})
{
    if (!(sql.isEmpty() ? q.exec() : q.exec(sql)))
        throw ErroreDb(Sql::spiega(q.lastError(), db.databaseName()));
}
} // namespace

namespace Dialetto {

void compatta(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    eseguiSpiegato(q, db, u"vacuum"_s);
}

void compattaIn(const QSqlDatabase& db, const QString& file)
{
    QSqlQuery q(db);
    if (!q.prepare(u"vacuum into :file"_s))
        throw ErroreDb(Sql::spiega(q.lastError(), db.databaseName()));
    q.bindValue(u":file"_s, file);
    eseguiSpiegato(q, db);
}

int contaOggetti(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    eseguiSpiegato(q, db, u"select count(*) from sqlite_master"_s);
    return q.next() ? q.value(0).toInt() : 0;
}

void impostaConnessione(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    eseguiSpiegato(q, db, u"pragma synchronous=FULL"_s);
    q.exec(u"pragma cache_size=-32000"_s);
}

void attendiBlocchi(const QSqlDatabase& db, int millisecondi)
{
    QSqlQuery q(db);
    q.exec(u"pragma busy_timeout="_s + QString::number(millisecondi));
}

void cancellazioneSicura(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, u"pragma secure_delete=on"_s);
}

QString file(const QSqlDriver* driver)
{
    sqlite3* h = nativo(driver);
    return h ? QString::fromUtf8(sqlite3_db_filename(h, "main")) : QString();
}

bool haLettureAperte(const QSqlDatabase& db)
{
    sqlite3* h = nativo(db);
    if (!h)
        return false;
    for (sqlite3_stmt* s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
        if (sqlite3_stmt_busy(s))
            return true;
    return false;
}

QString inserimentoSeManca(const QString& tabella, const QStringList& colonne)
{
    QStringList parametri;
    for (const QString& c : colonne)
        parametri << u':' + c.toLower();
    return u"insert or ignore into "_s + tabella + u" ("_s + colonne.join(u", "_s) +
           u") values ("_s + parametri.join(u", "_s) + u')';
}

struct InserimentoRipetuto::Stato
{
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
};

InserimentoRipetuto::InserimentoRipetuto(const QSqlDatabase& db) : m_stato(new Stato)
{
    m_stato->h = nativo(db);
    if (!m_stato->h)
        throw ErroreDb(u"Il database non è un database SQLite."_s);
}

InserimentoRipetuto::~InserimentoRipetuto()
{
    sqlite3_finalize(m_stato->st);
}

bool InserimentoRipetuto::prepara(const QString& sql)
{
    sqlite3_finalize(m_stato->st);
    m_stato->st = nullptr;
    const QByteArray testo = sql.toUtf8();
    return sqlite3_prepare_v2(m_stato->h, testo.constData(), int(testo.size()), &m_stato->st,
                              nullptr) == SQLITE_OK;
}

bool InserimentoRipetuto::esegui(const QStringList& valori)
{
    sqlite3_stmt* st = m_stato->st;
    for (int i = 0; i < valori.size(); ++i) {
        if (valori[i].isEmpty()) {
            sqlite3_bind_null(st, i + 1);
        } else {
            const QByteArray v = valori[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
    }
    // After a failure the statement is left as it is: the error's text stays readable.
    if (sqlite3_step(st) != SQLITE_DONE)
        return false;
    sqlite3_reset(st);
    return true;
}

QString InserimentoRipetuto::ultimoErrore() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_stato->h));
}

} // namespace Dialetto
