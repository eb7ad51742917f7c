#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Dialetto.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A bare connection to a file, without the data module's settings and probe.
class Connessione
{
public:
    explicit Connessione(const QString& file) : m_nome(u"dialetto-"_s + file)
    {
        m_db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_nome);
        m_db.setDatabaseName(file);
        m_db.open();
    }
    ~Connessione()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    const QSqlDatabase& db() const { return m_db; }

private:
    QString m_nome;
    QSqlDatabase m_db;
};
} // namespace

class TestDialetto : public QObject
{
    Q_OBJECT
private slots:
    // The catalogue probe: an empty file is a database with nothing in it; a file of text
    // opens all the same (lazily) and only the probe tells it is no database.
    void contaOggettiDistingueIFile_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("oggetti"); // -1: no database
        QTest::newRow("file vuoto") << QByteArray() << 0;
        QTest::newRow("testo") << QByteArray("PName;PValue\nCODSEZ;LT01\n").repeated(40) << -1;
    }
    void contaOggettiDistingueIFile()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(int, oggetti);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"prova.sqlite"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        f.close();
        const Connessione c(file);
        QVERIFY(c.db().isOpen());
        if (oggetti >= 0) {
            QCOMPARE(Dialetto::contaOggetti(c.db()), oggetti);
            return;
        }
        try {
            Dialetto::contaOggetti(c.db());
            QFAIL("a text file read as a database");
        } catch (const ErroreDb& e) {
            QVERIFY(!e.testo().isEmpty());
        }
    }

    // A query still stepping holds the file; once it is read to the end or finished it no
    // longer does.
    void lettureAperteFinoAllaFine()
    {
        if (PostazioneTest::suServer())
            QSKIP("solo il file SQLite");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QVERIFY(Dialetto::contaOggetti(p.db()) > 0);
        QVERIFY(!Dialetto::haLettureAperte(p.db()));
        QSqlQuery q = Sql::esegui(p.db(), u"select PName from parametri"_s);
        QVERIFY(q.next());
        QVERIFY(Dialetto::haLettureAperte(p.db()));
        q.finish();
        QVERIFY(!Dialetto::haLettureAperte(p.db()));
    }

    // A long task's lock is held by one workstation at a time on a server, and given back when
    // done; on SQLite's file it is always had. A row's version changes when another
    // connection updates the row (on SQLite it stays: one workstation per file).
    // A loop over a statement's rows that runs other statements on the same connection sees
    // every row: a server's driver would otherwise drop the rest of a row-by-row result
    // when the next statement goes out.
    void righeConStatementAnnidati()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        for (int i = 1; i <= 5; ++i)
            Sql::esegui(p.db(), u"insert into soci (IDSocio, Ditta) values (:id, 'D')"_s,
                        {{u":id"_s, i}});
        QList<int> letti;
        QSqlQuery q = Sql::esegui(p.db(), u"select IDSocio from soci order by IDSocio"_s);
        while (q.next()) {
            letti << q.value(0).toInt();
            Sql::esegui(p.db(), u"update soci set Num='1' where IDSocio=:id"_s,
                        {{u":id"_s, q.value(0)}});
        }
        QCOMPARE(letti, (QList<int>{1, 2, 3, 4, 5}));
    }

    void bloccoEVersioneTraPostazioni()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        TDMSoci altra(p.cartella());
        QString errore;
        QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
        const bool server = PostazioneTest::suServer();
        {
            const Dialetto::BloccoCondiviso primo(p.db(), 42);
            QVERIFY(primo.preso());
            QCOMPARE(Dialetto::BloccoCondiviso(altra.soci(), 42).preso(), !server);
            QVERIFY(Dialetto::BloccoCondiviso(altra.soci(), 43).preso());
        }
        QVERIFY(Dialetto::BloccoCondiviso(altra.soci(), 42).preso());

        const QString versione = u"select "_s + Dialetto::versioneRiga(p.db()) +
                                 u" from parametri where PName = 'CODSEZ'"_s;
        const QString prima = Sql::valore(p.db(), versione).toString();
        QVERIFY(!prima.isEmpty());
        Sql::esegui(altra.soci(), u"update parametri set PValue = 'X1' where PName = 'CODSEZ'"_s);
        QCOMPARE(Sql::valore(p.db(), versione).toString() != prima, server);
    }

    // The compact copy holds the same rows; a target already there is refused, as it is.
    void copiaCompatta()
    {
        if (PostazioneTest::suServer())
            QSKIP("solo il file SQLite");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QTemporaryDir dir;
        const QString copia = dir.filePath(u"copia.sqlite"_s);
        Dialetto::compattaIn(p.db(), copia);
        const auto conta = [](const QSqlDatabase& db) {
            return Sql::valore(db, u"select count(*) from parametri"_s).toInt();
        };
        {
            const Connessione c(copia);
            QCOMPARE(conta(c.db()), conta(p.db()));
        }
        const QByteArray prima = [&] {
            QFile f(copia);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY_THROWS_EXCEPTION(ErroreDb, Dialetto::compattaIn(p.db(), copia));
        QFile f(copia);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), prima);
    }
};

CORVALESI_REGISTRA_TEST(TestDialetto)
#include "tst_dialetto.moc"
