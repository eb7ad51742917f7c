/*
 * Checks the move of a section's data between an SQLite file and a PostgreSQL server, and the
 * table copy and checksums such a move can be judged by. The migration tests run the
 * administration command inside the test process and look at its exit code, its output, the
 * data-link file and the databases on both sides. Databases are compared through two lists taken
 * before and after: a checksum per table, and the rows of visticonf in stored order. The tests
 * that need a server are skipped when none is configured.
 */
#include "app/Amministrazione.h"
#include "app/DemoSezione.h"
#include "common/DatabaseServer.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaSicurezza.h"
#include "data/CopiaTabelle.h"
#include "data/Dialetto.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
// The code starts at -1, which is neither the 0 of success nor the 1 the failing cases expect.
struct Esito
{
    int codice = -1;
    QString out;
    QString err;
};

// Puts a program name in front, so that the arguments have the same layout as on a command line.
// The streams write into the strings of e, which is therefore declared before them.
Esito admin(const QStringList& argomenti)
{
    Esito e;
    QTextStream out(&e.out);
    QTextStream err(&e.err);
    e.codice = Amministrazione::esegui(QStringList{u"corvalesi-admin"_s} + argomenti, out, err);
    out.flush();
    err.flush();
    return e;
}

QByteArray contenuto(const QString& file)
{
    QFile f(file);
    // A file that cannot be read gives the same empty result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Impronte = QList<std::pair<QString, CopiaTabelle::Impronta>>;
// Keeps the order of CopiaTabelle::Tabelle(), so lists from two databases can be compared position
// by position; andataERitorno relies on this when it leaves out a single table.
Impronte impronte(const QSqlDatabase& db)
{
    Impronte i;
    for (const QString& t : CopiaTabelle::Tabelle())
        i.append({t, CopiaTabelle::Calcola(db, t)});
    return i;
}

// The rows of the tables without a key, in the order of their row numbers.
QStringList ordineVisti(const QSqlDatabase& db)
{
    QStringList r;
    // The same query runs on the file and on the server, so rowid has to be usable, and give the
    // same order, on both.
    QSqlQuery q = Sql::esegui(db, u"select idsocio, anno, rgVisto from visticonf order by rowid"_s);
    // A server's empty number reads as 0 through toString(): NULL is written out.
    const auto testo = [&q](int i) { return q.isNull(i) ? u"NULL"_s : q.value(i).toString(); };
    while (q.next())
        r << testo(0) + u'/' + testo(1) + u'/' + testo(2);
    // One text per row, for example 12/2026/NULL.
    return r;
}

// The demo section, and the values a copy most easily gets wrong: a NULL beside an empty
// text, accented capitals, quotes, a long text, the largest integers.
void riempi(const QSqlDatabase& db)
{
    // Year and day are fixed, so the data do not depend on the date of the run.
    DemoSezione::Popola(db, 2026, QDate(2026, 3, 14));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a copy passing through floating
    // point would give 9007199254740992. The Via of this row is an empty text, that of the next
    // row is NULL.
    Sql::esegui(db,
                u"insert into soci (IDSocio, Ditta, NomeCognome, Note, Via, IdDittaRif, "
                u"FlagVariato) values (900001, :ditta, 'Ünïcode ''x'' \"y\"', :note, '', "
                u":grande, 1)"_s,
                {{u":ditta"_s, u"ÀÉÈ Società Cooperativa"_s},
                 {u":note"_s, QString(5000, u'è')},
                 {u":grande"_s, qint64(9007199254740993)}});
    Sql::eseguiDiretto(db, u"insert into soci (IDSocio, Ditta, Via) values (900002, 'Vuota', null)"_s);
}

QString udl(const QString& cartella)
{
    return QDir(cartella).filePath(TDMSoci::UdlSoci);
}
} // namespace

// The first two tests work on files alone and run everywhere; the others create a DatabaseServer
// of their own and skip without one.
class TestMigra : public QObject
{
    Q_OBJECT

private slots:
    // The checksum tells a NULL from an empty text and ignores the order rows are stored in.
    void improntaDistingueVuotoDaNull()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        const auto prima = CopiaTabelle::Calcola(p.db(), u"soci"_s);
        // The demo section brings 300 members and riempi adds two more, so the checksum is known
        // to cover real rows.
        QVERIFY(prima.righe > 300);
        // riempi left this Via NULL. Turning it into an empty text must change the checksum, and
        // turning it back must give exactly the first one again.
        Sql::eseguiDiretto(p.db(), u"update soci set Via = '' where IDSocio = 900002"_s);
        QVERIFY(CopiaTabelle::Calcola(p.db(), u"soci"_s) != prima);
        Sql::eseguiDiretto(p.db(), u"update soci set Via = null where IDSocio = 900002"_s);
        QCOMPARE(CopiaTabelle::Calcola(p.db(), u"soci"_s), prima);
        // The same rows stored in another order.
        Sql::eseguiDiretto(p.db(), u"create table riordino as select * from soci order by "
                                   u"IDSocio desc"_s);
        // riordino holds the rows by descending IDSocio. Its columns are in the order of soci,
        // which the "select *" of the refill depends on.
        Sql::eseguiDiretto(p.db(), u"delete from soci"_s);
        Sql::eseguiDiretto(p.db(), u"insert into soci select * from riordino"_s);
        Sql::eseguiDiretto(p.db(), u"drop table riordino"_s);
        QCOMPARE(CopiaTabelle::Calcola(p.db(), u"soci"_s), prima);
    }

    // File to file: every table alike, rows without a key in their order, and a target that
    // holds anything is refused untouched.
    void copiaTraFile()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        QTemporaryDir dir;
        const QString file = dir.filePath(u"copia.sqlite"_s);
        {
            // The inner block ends the life of the copia handle, since removeDatabase below must
            // find no object still using the connection.
            QString errore;
            QSqlDatabase copia = TDMSoci::apriFile(u"copia_file"_s, file, true, &errore);
            QVERIFY2(copia.isValid(), qPrintable(errore));
            {
                // Lives for this block only, around both the copy and the count of the source it
                // is compared with.
                const CopiaTabelle::Istantanea istantanea(p.db());
                const auto righe = CopiaTabelle::Copia(p.db(), copia);
                // One pair of table name and copied rows for each of the six tables; soci is the
                // second.
                QCOMPARE(righe.size(), 6);
                QCOMPARE(righe.at(1).first, u"soci"_s);
                QCOMPARE(righe.at(1).second, CopiaTabelle::Calcola(p.db(), u"soci"_s).righe);
            }
            QCOMPARE(impronte(copia), impronte(p.db()));
            // The checksum ignores the order of storage, so the order of the rows without a key
            // needs a comparison of its own.
            QCOMPARE(ordineVisti(copia), ordineVisti(p.db()));
            try {
                // The target is full by now, so this call must throw; otherwise QFAIL ends the
                // test.
                CopiaTabelle::Copia(p.db(), copia);
                QFAIL("copied over a full database");
            } catch (const ErroreDb& e) {
                QVERIFY2(e.testo().contains(u"non è vuoto"_s), qPrintable(e.testo()));
            }
            // The refused copy must not have added or doubled rows before it gave up.
            QCOMPARE(impronte(copia), impronte(p.db()));
            copia.close();
        }
        QSqlDatabase::removeDatabase(u"copia_file"_s);
    }

    // To the server and back: the data-link file follows, a safety copy comes first, the old
    // file is kept, and every table arrives as it left.
    void andataERitorno()
    {
        if (!DatabaseServer::disponibile())
            QSKIP("CORVALESI_TEST_PG non indica un server di prova");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        // Taken before the first migration, and used for the server, for the file left behind and
        // for the file that comes back.
        const Impronte originale = impronte(p.db());
        const QStringList visti = ordineVisti(p.db());
        const QString file = p.dm().percorso(TDMSoci::DbSoci);
        DatabaseServer s;
        QVERIFY2(s.ok(), qPrintable(s.errore()));

        Esito e = admin({u"migra"_s, p.cartella(), u"--postgres"_s, s.conninfo()});
        QVERIFY2(e.codice == 0, qPrintable(e.err));
        QVERIFY(e.out.contains(u"Copia di sicurezza creata e verificata"_s));
        const auto link = Postazione::leggiUdl(udl(p.cartella()));
        QVERIFY(link && link->suServer());
        QCOMPARE(link->database, s.nome());
        const QString copie = CopiaSicurezza::CartellaCopie(
            p.cartella(), CopiaSicurezza::LeggiImpostazioni(p.cartella()));
        // Exactly one file: the safety copy made on the way to the server.
        QCOMPARE(QDir(copie).entryList(QDir::Files).size(), 1);
        QString nuovo;
        {
            // A new TDMSoci opens the section through the rewritten link, while p.db() stays on
            // the old file.
            TDMSoci dm(p.cartella());
            QString errore;
            QVERIFY2(dm.apriSoci(&errore), qPrintable(errore));
            QVERIFY(Dialetto::suServer(dm.soci()));
            QCOMPARE(impronte(dm.soci()), originale);
            QCOMPARE(ordineVisti(dm.soci()), visti);
            // The server's database is the section's now: a new receipt there goes back too.
            Sql::eseguiDiretto(dm.soci(), u"insert into ricevute (idsocio, NumRicev, Anno) "
                                          u"values (900001, '77', '2026')"_s);
        }

        // No server is named this time: the workstation's link already says where the data are.
        e = admin({u"migra"_s, p.cartella(), u"--sqlite"_s});
        QVERIFY2(e.codice == 0, qPrintable(e.err));
        const auto ritorno = Postazione::leggiUdl(udl(p.cartella()));
        QVERIFY(ritorno && !ritorno->suServer());
        // The way back creates a file with a name of its own, so the file left behind earlier is
        // not written over.
        QVERIFY2(ritorno->dataSource.startsWith(u"DBVELMORAN-"_s), qPrintable(ritorno->dataSource));
        nuovo = p.dm().percorso(ritorno->dataSource);
        QVERIFY(QFile::exists(nuovo));
        // Nothing may remain under the .in-corso name once the command has succeeded.
        QVERIFY(!QFile::exists(nuovo + u".in-corso"_s));
        // The file the section left is as it was.
        QCOMPARE(impronte(p.db()), originale);
        QVERIFY(QFile::exists(file));
        {
            TDMSoci dm(p.cartella());
            QString errore;
            QVERIFY2(dm.apriSoci(&errore), qPrintable(errore));
            QVERIFY(!Dialetto::suServer(dm.soci()));
            QCOMPARE(dm.soci().databaseName(), nuovo);
            QCOMPARE(ordineVisti(dm.soci()), visti);
            const Impronte tornato = impronte(dm.soci());
            // ricevute is left out because a row was added on the server, so its checksum must
            // differ. The count below shows that this row came back: member 900001 was added after
            // the demo data and has no other receipt.
            for (int i = 0; i < tornato.size(); ++i)
                if (tornato[i].first != u"ricevute"_s)
                    QCOMPARE(tornato[i], originale[i]);
            QCOMPARE(Sql::valore(dm.soci(), u"select count(*) from ricevute where idsocio = "
                                            u"900001"_s)
                         .toInt(),
                     1);
        }
    }

    // A step that fails leaves the workstation and the server as they were.
    void fallimentiNonCambianoNulla_data()
    {
        // caso selects how the test prepares the failure, testo is a piece of the error text that
        // must come out.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("testo");
        QTest::newRow("password") << u"password"_s << u"password"_s;
        QTest::newRow("server non vuoto") << u"nonvuoto"_s << u"non è vuoto"_s;
        QTest::newRow("riga che il server rifiuta") << u"riga"_s << u"tabella soci"_s;
        QTest::newRow("già su file") << u"sqlite"_s << u"lavora già sul file"_s;
    }
    void fallimentiNonCambianoNulla()
    {
        QFETCH(QString, caso);
        QFETCH(QString, testo);
        if (!DatabaseServer::disponibile())
            QSKIP("CORVALESI_TEST_PG non indica un server di prova");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DatabaseServer s;
        QVERIFY2(s.ok(), qPrintable(s.errore()));
        QStringList argomenti{u"migra"_s, p.cartella(), u"--postgres"_s, s.conninfo()};
        // The case is part of the connection name, so each row of data opens a connection of its
        // own.
        const QString nomeServer = u"server_prova_"_s + caso;
        QSqlDatabase server = s.apri(nomeServer);
        QVERIFY2(server.isValid(), qPrintable(s.errore()));
        // A failed QCOMPARE or QVERIFY returns at once; the guard closes and removes the
        // connection on that way out too. The handle is emptied before the removal, as Qt
        // requires.
        const auto chiudi = qScopeGuard([&] {
            server.close();
            server = QSqlDatabase();
            QSqlDatabase::removeDatabase(nomeServer);
        });
        // Index 3 is the connection string. With a password in it the command must stop with an
        // error that speaks of the password.
        if (caso == u"password"_s)
            argomenti[3] += u" password=segreta"_s;
        else if (caso == u"nonvuoto"_s)
            Sql::eseguiDiretto(server, u"create table altra_sezione (x integer)"_s);
        else if (caso == u"riga"_s)
            // SQLite keeps a text in an integer column; the server does not.
            Sql::eseguiDiretto(p.db(), u"insert into soci (IDSocio, Ditta, Attivita) values "
                                       u"(5, 'X', 'tre')"_s);
        else
            argomenti = QStringList{u"migra"_s, p.cartella(), u"--sqlite"_s};
        // Recorded after the failure has been prepared, so the extra table or the odd row belongs
        // to the state that must be found again.
        const QByteArray primaUdl = contenuto(udl(p.cartella()));
        const Impronte prima = impronte(p.db());
        // Counts the objects on the server, not their rows: tables left by a migration that
        // stopped halfway would raise the number.
        const int oggetti = Dialetto::contaOggetti(server);

        const Esito e = admin(argomenti);
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.err.contains(testo), qPrintable(e.err));
        QCOMPARE(contenuto(udl(p.cartella())), primaUdl);
        QCOMPARE(impronte(p.db()), prima);
        QCOMPARE(Dialetto::contaOggetti(server), oggetti);
        // Only the original database file may be there; a new one would match the same pattern.
        QCOMPARE(QDir(p.cartella()).entryList({u"DBVELMORAN*.sqlite"_s}, QDir::Files),
                 QStringList{TDMSoci::DbSoci});
    }

    // The demo section made directly on the server.
    void demoSulServer()
    {
        if (!DatabaseServer::disponibile())
            QSKIP("CORVALESI_TEST_PG non indica un server di prova");
        DatabaseServer s;
        QVERIFY2(s.ok(), qPrintable(s.errore()));
        QTemporaryDir dir;
        // Only a path: the folder does not exist yet, and the command has to create it.
        const QString cartella = dir.filePath(u"demo"_s);
        const Esito e =
            admin({u"nuova-postazione"_s, cartella, u"--demo"_s, u"--postgres"_s, s.conninfo()});
        QVERIFY2(e.codice == 0, qPrintable(e.err));
        QVERIFY2(e.out.contains(u"Sezione dimostrativa: 300 associati"_s), qPrintable(e.out));
        // Opened from the folder alone, so the link to the server must have been written by the
        // command.
        TDMSoci dm(cartella);
        QString errore;
        QVERIFY2(dm.apriSoci(&errore), qPrintable(errore));
        QVERIFY(Dialetto::suServer(dm.soci()));
        QCOMPARE(Sql::valore(dm.soci(), u"select count(*) from soci"_s).toInt(), 300);
        // The number of receipts is left open; it is enough that the demo data include some.
        QVERIFY(Sql::valore(dm.soci(), u"select count(*) from ricevute"_s).toInt() > 0);
    }
};
CORVALESI_REGISTRA_TEST(TestMigra)
#include "tst_migra.moc"
