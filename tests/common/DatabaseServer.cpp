/*
 * Gives each instance a database of its own on the test server, created and dropped through one
 * administration connection that the instances of a process share. The constructor sets the link
 * and the ok flag only after "create database" has gone through, so conninfo() and apri() are of
 * use only once ok() is true.
 */
#include "DatabaseServer.h"

#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kAmministrazione = u"database_server_amministrazione"_s;

QSqlDatabase amministrazione(const Postazione::DataLink& link, QString* errore)
{
    // Qt keeps the connection under its name, so later instances find it here; false hands it back
    // without trying to open it.
    if (QSqlDatabase::contains(kAmministrazione))
        return QSqlDatabase::database(kAmministrazione, false);
    return TDMSoci::apriServer(kAmministrazione, link, errore);
}
} // namespace

bool DatabaseServer::disponibile()
{
    return !qEnvironmentVariable("CORVALESI_TEST_PG").isEmpty();
}

DatabaseServer::DatabaseServer()
{
    const auto link = Postazione::linkDaConninfo(qEnvironmentVariable("CORVALESI_TEST_PG"),
                                                 &m_errore);
    if (!disponibile() || !link)
        return;
    const QSqlDatabase adm = amministrazione(*link, &m_errore);
    if (!adm.isValid())
        return;
    static int progressivo = 0;
    // Process id and counter keep names apart between programs and instances: the second database
    // of process 4711 is corvalesi_vuoto_4711_2.
    m_nome = u"corvalesi_vuoto_"_s + QString::number(QCoreApplication::applicationPid()) + u'_' +
             QString::number(++progressivo);
    try {
        // Process ids come round again, and a leftover database of the same name would make the
        // create fail.
        Sql::eseguiDiretto(adm, u"drop database if exists "_s + m_nome);
        Sql::eseguiDiretto(adm, u"create database "_s + m_nome);
    } catch (const ErroreDb& e) {
        m_errore = e.testo();
        // An empty name tells the destructor that there is nothing to drop.
        m_nome.clear();
        return;
    }
    m_link = *link;
    m_link.database = m_nome;
    m_ok = true;
}

DatabaseServer::~DatabaseServer()
{
    if (m_nome.isEmpty() || !QSqlDatabase::contains(kAmministrazione))
        return;
    QSqlQuery q(QSqlDatabase::database(kAmministrazione, false));
    // Force ends the sessions still connected, which would otherwise block the drop.
    q.exec(u"drop database if exists "_s + m_nome + u" with (force)"_s);
}

QString DatabaseServer::conninfo() const
{
    QString c = u"dbname="_s + m_nome;
    if (!m_link.host.isEmpty())
        c += u" host="_s + m_link.host;
    if (!m_link.porta.isEmpty())
        c += u" port="_s + m_link.porta;
    if (!m_link.utente.isEmpty())
        c += u" user="_s + m_link.utente;
    return c;
}

QSqlDatabase DatabaseServer::apri(const QString& nomeConnessione)
{
    return TDMSoci::apriServer(nomeConnessione, m_link, &m_errore);
}
