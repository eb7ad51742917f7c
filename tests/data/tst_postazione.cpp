/*
 * Checks how a database link is obtained and used: read from a data-link file, parsed from
 * connection keywords, handed to a server that does not answer, or made by a new workstation. The
 * two parsing tests run from tables and share one convention: the expected text is either the
 * parsed link flattened to one line, or "!" followed by words the error must contain. The class
 * has no fields, and any folder, link or workstation a test needs is local to it, so the tests do
 * not depend on their order.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Postazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPostazione : public QObject
{
    Q_OBJECT
private slots:
    // What a data-link file names, and what it is refused for: the server's keywords in any
    // case, a password never (it belongs in libpq's password file), a link without a database.
    void fileDiCollegamento_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso"); // "!" + part of the error when refused
        QTest::newRow("SQLite") << u"Provider=SQLite;Data Source=DB.sqlite"_s << u"file DB.sqlite"_s;
        // With no provider the link counts as a file. The quotes are dropped and the space inside
        // them stays.
        QTest::newRow("senza provider") << u"Data Source=\"a b.sqlite\""_s << u"file a b.sqlite"_s;
        // The [oledb] heading, the line ends and the spaces after semicolons must not end up in
        // keywords or values. The last "-" is the service, not given here.
        QTest::newRow("server")
            << u"[oledb]\r\nProvider=PostgreSQL; Host=srv; Port=5433; Database=sez; User=ufficio; "
               "SSLMode=require\r\n"_s
            << u"server srv 5433 sez ufficio require -"_s;
        // A service name is enough without a database, since libpq can take the settings from the
        // service's entry. The five dashes are host, port, database, user and SSL mode, all empty.
        QTest::newRow("servizio") << u"provider=postgresql;service=sezione"_s
                                  << u"server - - - - - sezione"_s;
        QTest::newRow("password") << u"Provider=PostgreSQL;Database=sez;Password=segreta"_s
                                  << u"!password"_s;
        QTest::newRow("senza database") << u"Provider=PostgreSQL;Host=srv"_s << u"!Database"_s;
        QTest::newRow("altro provider") << u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb"_s
                                        << u"!provider non supportato"_s;
    }
    void fileDiCollegamento()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"prova.udl"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8());
        // Closing flushes QFile's buffer; leggiUdl opens the file by its path and could otherwise
        // find it empty.
        f.close();
        QString errore;
        const auto link = Postazione::leggiUdl(file, &errore);
        if (atteso.startsWith(u'!')) {
            QVERIFY(!link);
            QVERIFY2(errore.contains(atteso.mid(1)) && errore.contains(file), qPrintable(errore));
            return;
        }
        QVERIFY2(link, qPrintable(errore));
        // Marks an empty field, so that a value read into the wrong position shows up in the
        // joined line.
        const auto o = [](const QString& v) { return v.isEmpty() ? u"-"_s : v; };
        const QString letto =
            link->suServer() ? QStringList{u"server"_s, o(link->host), o(link->porta),
                                           o(link->database), o(link->utente), o(link->sslMode),
                                           o(link->servizio)}
                                   .join(u' ')
                             : u"file "_s + link->dataSource;
        QCOMPARE(letto, atteso);
        // Written back and read again, the link names the same database.
        QVERIFY(Postazione::scriviUdl(file, *link, &errore));
        const auto riletto = Postazione::leggiUdl(file, &errore);
        QVERIFY2(riletto, qPrintable(errore));
        QCOMPARE(riletto->descrizione(), link->descrizione());
    }

    // The connection keywords of the admin command: quoted values, a password refused, no
    // keyword of our own passed on unchecked.
    void parametriDiCollegamento_data()
    {
        QTest::addColumn<QString>("conninfo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("semplice") << u"host=/tmp/x dbname=sez user=u"_s << u"/tmp/x sez u"_s;
        // After C++ unescaping the parser sees 'l\'ufficio', where the backslash keeps the inner
        // quote from ending the value. Spaces around the equals sign are accepted too.
        QTest::newRow("apici") << u"host='srv a' dbname = 'l\\'ufficio' user=u"_s
                               << u"srv a l'ufficio u"_s;
        QTest::newRow("password") << u"dbname=sez password=x"_s << u"!password"_s;
        QTest::newRow("chiave ignota") << u"dbname=sez options=-cx"_s << u"!options"_s;
        // Quoting does not help here: the semicolon separates the pairs of a data-link file.
        QTest::newRow("punto e virgola") << u"dbname='a;b'"_s << u"!punto e virgola"_s;
        QTest::newRow("apice aperto") << u"dbname='sez"_s << u"!apice"_s;
        QTest::newRow("senza database") << u"host=srv"_s << u"!database"_s;
    }
    void parametriDiCollegamento()
    {
        QFETCH(QString, conninfo);
        QFETCH(QString, atteso);
        QString errore;
        const auto link = Postazione::linkDaConninfo(conninfo, &errore);
        if (atteso.startsWith(u'!')) {
            QVERIFY(!link);
            // Letter case is ignored, unlike in the file test, so a message may begin with a
            // capital.
            QVERIFY2(errore.contains(atteso.mid(1), Qt::CaseInsensitive), qPrintable(errore));
            return;
        }
        QVERIFY2(link, qPrintable(errore));
        QCOMPARE(QStringList({link->host, link->database, link->utente}).join(u' '), atteso);
    }

    // A server that cannot be reached: the reason from the server's library, and the database
    // it was asked for, without a connection left behind.
    void serverIrraggiungibile()
    {
        QTemporaryDir dir;
        Postazione::DataLink link;
        link.motore = Postazione::DataLink::Motore::PostgreSQL;
        // On Unix, libpq takes a host beginning with a slash as a socket folder, so the attempt
        // fails without any network or name lookup.
        link.host = dir.path(); // a folder with no server's socket in it
        link.database = u"sezione"_s;
        QString errore;
        QVERIFY(!TDMSoci::apriServer(u"irraggiungibile"_s, link, &errore).isValid());
        QVERIFY2(errore.contains(u"database sezione"_s) && errore.contains(dir.path()),
                 qPrintable(errore));
        // Qt keeps connections by name for the whole process, so a failed opening must also take
        // its name off that list.
        QVERIFY(!QSqlDatabase::contains(u"irraggiungibile"_s));
    }

    // Both figures follow the reference data and schema version a new workstation gets, so they
    // change together with those.
    void nuovaPostazioneCaricaRiferimenti()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from ateco2007"_s).toInt(), 3157);
        QCOMPARE(Sql::valore(p.db(), u"select PValue from parametri where PName='DBVERSION'"_s)
                     .toString(),
                 u"611"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestPostazione)
#include "tst_postazione.moc"
