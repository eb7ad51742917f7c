#include "Sql.h"

#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace {
QString testoErrore(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    if (t.isEmpty())
        t = e.driverText();
    return t;
}
} // namespace

namespace Sql {

QSqlQuery prepara(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroreDb(testoErrore(q.lastError()));
    return q;
}

void esegui(QSqlQuery& q)
{
    if (!q.exec())
        throw ErroreDb(testoErrore(q.lastError()));
}

QSqlQuery esegui(const QSqlDatabase& db, const QString& sql,
                 std::initializer_list<std::pair<QString, QVariant>> valori)
{
    QSqlQuery q = prepara(db, sql);
    for (const auto& [nome, v] : valori)
        q.bindValue(nome, v);
    esegui(q);
    return q;
}

void eseguiDiretto(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw ErroreDb(testoErrore(q.lastError()));
}

QVariant valore(const QSqlDatabase& db, const QString& sql,
                std::initializer_list<std::pair<QString, QVariant>> valori)
{
    QSqlQuery q = esegui(db, sql, valori);
    if (!q.next())
        return {};
    return q.value(0);
}

QDate data(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString t = v.toString();
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QVariant perDb(const QDate& d)
{
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}

} // namespace Sql

Transazione::Transazione(const QSqlDatabase& db, Modo modo) : m_db(db)
{
    if (modo == Modo::Scrittura) {
        // The driver's commit and rollback end it as they end their own.
        QSqlQuery q(m_db);
        if (!q.exec(u"BEGIN IMMEDIATE"_s))
            throw ErroreDb(testoErrore(q.lastError()));
    } else if (!m_db.transaction()) {
        throw ErroreDb(testoErrore(m_db.lastError()));
    }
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
        const QString t = testoErrore(m_db.lastError());
        m_db.rollback();
        m_aperta = false;
        throw ErroreDb(t);
    }
    m_aperta = false;
}
