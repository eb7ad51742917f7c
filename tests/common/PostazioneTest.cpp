/*
 * Builds a workstation folder and opens its data module, on a local file or on a database of the
 * test server. On the server, the first fixture of a year fills a model database, and each fixture
 * then works on its own copy of it. The folder's link file must name that copy before the module
 * opens. A failure on the way leaves ok() false with the reason in errore().
 */
#include "PostazioneTest.h"

#include "data/Dialetto.h"
#include "data/NuovaPostazione.h"
#include "data/Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {
// The name under which Qt keeps the one administration connection of the process.
const QString kAmministrazione = u"prova_server_amministrazione"_s;

std::optional<Postazione::DataLink> server(QString* errore)
{
    const QString conninfo = qEnvironmentVariable("CORVALESI_TEST_PG");
    if (conninfo.isEmpty()) {
        *errore = u"CORVALESI_TEST_PG non indica il server di prova"_s;
        // Only a fixture that needs the server gets here, so a missing variable is an error with
        // its own text.
        return std::nullopt;
    }
    return Postazione::linkDaConninfo(conninfo, errore);
}

// The connection that creates and drops the databases of the suite, on the server's own.
QSqlDatabase amministrazione(const Postazione::DataLink& link, QString* errore)
{
    if (QSqlDatabase::contains(kAmministrazione))
        return QSqlDatabase::database(kAmministrazione, false);
    return TDMSoci::apriServer(kAmministrazione, link, errore);
}

QString nomeProva(const char16_t* tipo, const QString& coda)
{
    // For example, the third copy made by process 4711 is corvalesi_prova_4711_3, and its model
    // for 2026 is corvalesi_modello_4711_2026.
    return u"corvalesi_"_s + QString::fromUtf16(tipo) + u'_' +
           QString::number(QCoreApplication::applicationPid()) + u'_' + coda;
}

// A new workstation folder on the server's `database`, which the same code fills.
bool creaSuServer(const QString& cartella, int anno, Postazione::DataLink link,
                  const QString& database, QString* errore)
{
    // The link is a copy of the caller's, whose database name stays as it was.
    link.database = database;
    return NuovaPostazione::crea(cartella, anno, errore, &link) == NuovaPostazione::Esito::Ok;
}
} // namespace

bool PostazioneTest::suServer()
{
    // Only the exact word "postgres" selects the server; unset or anything else means the local
    // file.
    return qEnvironmentVariable("CORVALESI_TEST_MOTORE") == u"postgres"_s;
}

PostazioneTest::PostazioneTest(int anno, Motore motore)
{
    const QString dir = m_dir.path() + QStringLiteral("/postazione");
    if (motore == Motore::File || (motore == Motore::Ambiente && !suServer())) {
        m_ok = NuovaPostazione::crea(dir, anno, &m_errore) == NuovaPostazione::Esito::Ok;
        // Made even when the creation failed, because cartella(), dm() and db() dereference it
        // without a check.
        m_dm = std::make_unique<TDMSoci>(dir);
        if (m_ok)
            m_ok = m_dm->apriSoci(&m_errore);
        return;
    }
    // Made before the first early return for the same reason; it is opened only at the end.
    m_dm = std::make_unique<TDMSoci>(dir);
    const auto link = server(&m_errore);
    if (!link)
        return;
    QSqlDatabase adm = amministrazione(*link, &m_errore);
    if (!adm.isValid())
        return;
    try {
        // Filling a database takes a second or two (reference tables): each year's is made once
        // and every fixture gets a copy of it.
        static QHash<int, QString> modelli;
        // The map lives as long as the process, so a second fixture for 2026 goes straight to the
        // copy.
        if (!modelli.contains(anno)) {
            const QString modello = nomeProva(u"modello", QString::number(anno));
            // Clears a leftover of an earlier process with the same id, or of an attempt that
            // failed while filling.
            Sql::eseguiDiretto(adm, u"drop database if exists "_s + modello);
            Sql::eseguiDiretto(adm, u"create database "_s + modello);
            // The folder serves only to fill the model and goes at the end of this block; the
            // database stays.
            QTemporaryDir scratch;
            if (!creaSuServer(scratch.filePath(u"p"_s), anno, *link, modello, &m_errore))
                return;
            // Noted only once it is filled, so that after a failure the next fixture builds it
            // again and never copies half a model.
            modelli.insert(anno, modello);
        }
        static int progressivo = 0;
        // The name is set before the create; if that fails, the "if exists" in the destructor
        // makes the drop harmless.
        m_database = nomeProva(u"prova", QString::number(++progressivo));
        // PostgreSQL refuses to copy a template while another session is connected to it, so
        // nothing may keep a connection open to the model.
        Sql::eseguiDiretto(adm, u"create database "_s + m_database + u" template "_s +
                                    modelli.value(anno));
    } catch (const ErroreDb& e) {
        m_errore = e.testo();
        return;
    }
    // The folder's files as a new workstation has them, its data-link file naming the copy.
    if (NuovaPostazione::crea(dir, anno, &m_errore) != NuovaPostazione::Esito::Ok)
        return;
    // Same server and role as the administration link, with only the database changed.
    Postazione::DataLink copia = *link;
    copia.database = m_database;
    if (!Postazione::scriviUdl(QDir(dir).filePath(TDMSoci::UdlSoci), copia, &m_errore))
        return;
    // The data is on the server, so the local database file does not stay beside the link that
    // replaces it.
    QFile::remove(QDir(dir).filePath(TDMSoci::DbSoci));
    m_ok = m_dm->apriSoci(&m_errore);
}

PostazioneTest::~PostazioneTest()
{
    // The data module goes first, while its folder and database still exist.
    m_dm.reset();
    // The name is empty for a fixture on a local file, which has nothing to drop on the server.
    if (m_database.isEmpty() || !QSqlDatabase::contains(kAmministrazione))
        return;
    QSqlQuery q(QSqlDatabase::database(kAmministrazione, false));
    // Force ends any session a test left open on the copy, which would otherwise block the drop.
    q.exec(u"drop database if exists "_s + m_database + u" with (force)"_s);
}
