/*
 * Exercises the whole life of a backup: creating it, reading its header, unpacking it, thinning
 * out old ones and restoring it over the working database. Each test builds its own
 * PostazioneTest, with its own database and folder, so the tests share no data. Most follow one
 * pattern: fill the database with a recognisable name, take a copy, change the live data, then act
 * and see which of the two states is found. Failures are expected as CS::Errore with a kind and a
 * text, and after them the tests also check that the database still works and that no temporary
 * file is left.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaSicurezza.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
namespace CS = CopiaSicurezza;

namespace {
// A null or non-numeric result reads as 0, so this is meant for count queries.
qint64 conta(const QSqlDatabase& db, const QString& sql)
{
    return Sql::valore(db, sql).toLongLong();
}

// A few members, receipts and a visa row, one member with a name that marks this state.
void riempi(const QSqlDatabase& db, const QString& marca)
{
    // The tests compare against these totals literally, 4 members and 2 receipts, so adding a row
    // here means updating them.
    Sql::eseguiDiretto(db, u"insert into soci (IDSocio, Ditta, FlagAttivo) values "
                           u"(1,'Alfa Srl',1),(2,'Beta Snc',1),(3,'Gamma',0)"_s);
    Sql::esegui(db, u"insert into soci (IDSocio, Ditta, FlagAttivo) values (4, :d, 1)"_s,
                {{u":d"_s, marca}});
    Sql::eseguiDiretto(db, u"insert into ricevute (idsocio, NumRicev, Anno) values "
                           u"(1,'1','2026'),(2,'2','2026')"_s);
    Sql::eseguiDiretto(db, u"insert into visticonf (idsocio, anno) values (1,'2026')"_s);
}

// Only updates: a key that is not already in `parametri` stays absent, with no error.
void imposta(const QSqlDatabase& db, const QString& chiave, const QString& valore)
{
    Sql::esegui(db, u"update parametri set PValue=:v where PName=:k"_s,
                {{u":v"_s, valore}, {u":k"_s, chiave}});
}

// Lists temporary files left in one folder, without going into subfolders, which is why callers
// check the workstation's folder and "copie" separately. The Hidden flag is needed because two of
// the patterns start with a dot.
QStringList avanzi(const QString& cartella)
{
    return QDir(cartella).entryList({u".*parziale"_s, u".copia-in-corso*"_s, u".ripristino*"_s},
                                    QDir::Files | QDir::Hidden);
}
} // namespace

class TestCopiaSicurezza : public QObject
{
    Q_OBJECT
private slots:
    // The copies are of the SQLite file; a server's database has the server's own.
    void init()
    {
        // init runs before each test function, so skipping here skips every test of the class on a
        // server.
        if (PostazioneTest::suServer())
            QSKIP("copie di sicurezza del file SQLite");
    }

    void copiaVerificataEDescritta()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db(), u"Delta"_s);
        // Set before the copy, because the header read back below must carry this section code.
        imposta(p.db(), u"CODSEZ"_s, u"LT01"_s);
        QList<int> avanzamenti;
        const CS::InfoCopia c =
            CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, u"prova"_s, {}},
                     [&](int percento, const QString&) { avanzamenti << percento; });

        // In the workstation's "copie" folder, named by date, time, version and kind.
        QCOMPARE(QFileInfo(c.percorso).absolutePath(), p.cartella() + u"/copie"_s);
        QVERIFY2(QFileInfo(c.percorso).fileName().contains(
                     QRegularExpression(u"^copia_\\d{8}_\\d{6}_v611_manuale\\.sqlite\\.gz$"_s)),
                 qPrintable(c.percorso));
        QCOMPARE(avanzamenti.last(), 100);
        QVERIFY(std::is_sorted(avanzamenti.cbegin(), avanzamenti.cend()));

        // The header tells what is inside without unpacking it.
        const CS::InfoCopia letta = CS::LeggiInfo(c.percorso);
        QCOMPARE(letta.versione, 611);
        QCOMPARE(letta.codSez, u"LT01"_s);
        QCOMPARE(letta.tipo, CS::Tipo::Manuale);
        QCOMPARE(letta.motivo, u"prova"_s);
        QCOMPARE(letta.righe(u"soci"_s), 4);
        QCOMPARE(letta.righe(u"ricevute"_s), 2);
        // riempi does not touch this table, so the expected number comes from the live database
        // instead of a constant.
        QCOMPARE(letta.righe(u"ateco2007"_s), conta(p.db(), u"select count(*) from ateco2007"_s));
        QCOMPARE(letta.conteggi, c.conteggi);
        QCOMPARE(CS::Elenca(p.cartella() + u"/copie"_s).size(), 1);
        QVERIFY(avanzi(p.cartella()).isEmpty());
        QVERIFY(avanzi(p.cartella() + u"/copie"_s).isEmpty());

        // Standard tools read it: gzip unpacks it to an SQLite database.
        QProcess gz;
        // The -c option sends the result to standard output and leaves the copy itself in place
        // for the next step.
        gz.start(u"gzip"_s, {u"-dc"_s, c.percorso});
        QVERIFY(gz.waitForFinished(30000));
        QCOMPARE(gz.exitCode(), 0);
        QVERIFY(gz.readAllStandardOutput().startsWith("SQLite format 3"));

        // Unpacked, it holds the data as they were.
        const QString estratto = p.cartella() + u"/estratto.sqlite"_s;
        CS::Estrai(c.percorso, estratto);
        // Opened under its own connection name, so that the workstation's connection is not
        // replaced.
        QSqlDatabase e = TDMSoci::apriFile(u"estratto"_s, estratto, false, nullptr);
        QCOMPARE(conta(e, u"select count(*) from soci where Ditta='Delta'"_s), 1);
        e.close();
        // The handle must let go of the connection before removeDatabase, otherwise Qt warns that
        // it is still in use.
        e = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"estratto"_s);
    }

    void copiaConQueryAperta()
    {
        // The grid keeps a statement open on the connection: the copy is taken all the same
        // and the connection goes on working.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db(), u"Delta"_s);
        QSqlQuery aperta(p.db());
        // One next() leaves the statement in the middle of its rows, so it is still active when
        // the copy starts.
        QVERIFY(aperta.exec(u"select * from ateco2007"_s) && aperta.next());
        const CS::InfoCopia c = CS::Crea(p.db(), p.cartella(), {});
        QCOMPARE(c.righe(u"soci"_s), 4);
        // The cursor must survive the copy and move on to its next row; the update after it shows
        // that the connection can still write.
        QVERIFY(aperta.next());
        Sql::eseguiDiretto(p.db(), u"update soci set Ditta='Epsilon' where IDSocio=1"_s);
        QCOMPARE(Sql::valore(p.db(), u"select Ditta from soci where IDSocio=1"_s).toString(),
                 u"Epsilon"_s);
    }

    void conservaLeUltimeAutomatiche()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Keep three automatic copies; the empty folder leaves the default "copie" in use.
        QVERIFY(CS::ScriviImpostazioni(p.cartella(), {QString(), 3}));
        QCOMPARE(CS::LeggiImpostazioni(p.cartella()).conserva, 3);
        // Made before all the automatic ones, so it would be the first to go if manual copies were
        // counted in the limit.
        const CS::InfoCopia manuale = CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        QStringList automatiche;
        // Empty options mean an automatic copy. The loop does not wait, so several can fall within
        // the same second, the finest unit in the file names, and must still get distinct paths.
        for (int i = 0; i < 5; ++i)
            automatiche << CS::Crea(p.db(), p.cartella(), {}).percorso;
        const auto copie = CS::Elenca(p.cartella() + u"/copie"_s);
        QStringList rimaste;
        for (const auto& c : copie)
            rimaste << c.percorso;
        // The three newest automatic ones and the manual one.
        QCOMPARE(rimaste.size(), 4);
        // Of five automatic copies numbered 0 to 4, the first two are dropped and 2, 3 and 4 stay;
        // with the manual one that makes four.
        for (int i = 2; i < 5; ++i)
            QVERIFY2(rimaste.contains(automatiche[i]), qPrintable(automatiche[i]));
        QVERIFY(rimaste.contains(manuale.percorso));
        QVERIFY(CS::CopiaDelGiorno(p.cartella() + u"/copie"_s, QDate::currentDate()));
        QVERIFY(!CS::CopiaDelGiorno(p.cartella() + u"/copie"_s, QDate::currentDate().addDays(-1)));
    }

    void destinazioneInutilizzabile()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // A folder that cannot exist: its parent is a file.
        const QString file = p.cartella() + u"/un-file"_s;
        // Opening for writing creates the file on disk, which is what makes a folder below it
        // impossible.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QString destinazione = file + u"/copie"_s;
        try {
            CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, destinazione});
            QFAIL("copia in una cartella impossibile");
        } catch (const CS::Errore& e) {
            QCOMPARE(e.genere(), CS::Genere::Destinazione);
            QVERIFY2(e.testo().contains(destinazione), qPrintable(e.testo()));
        }
        // The check returns a description of the problem, so empty means usable. A folder that
        // does not exist yet is accepted, even two levels deep.
        QVERIFY(!CS::ControllaDestinazione(destinazione).isEmpty());
        QVERIFY(CS::ControllaDestinazione(p.cartella() + u"/nuova/copie"_s).isEmpty());
    }

    void discoPieno()
    {
        // Files may not grow past 64 kB, as on a disk about to be full: the copy fails with
        // the file's name, leaves nothing behind, and the database goes on working.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db(), u"Delta"_s);
        // By default this signal ends the process when a file passes the limit. Once ignored, the
        // write simply returns an error that the copy code can report.
        const auto prima = std::signal(SIGXFSZ, SIG_IGN);
        rlimit vecchio{};
        getrlimit(RLIMIT_FSIZE, &vecchio);
        rlimit limite = vecchio;
        // Only the soft limit is lowered, so the process may raise it again afterwards without
        // special rights.
        limite.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limite);
        QString testo;
        // Starts as a kind the test does not expect, so the comparison below also fails if no
        // exception is thrown.
        CS::Genere genere = CS::Genere::Sorgente;
        try {
            CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        } catch (const CS::Errore& e) {
            testo = e.testo();
            genere = e.genere();
        }
        // Limit and signal are restored before any check, because a failed check returns at once
        // and would leave the limit on for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &vecchio);
        std::signal(SIGXFSZ, prima);
        QCOMPARE(genere, CS::Genere::Scrittura);
        QVERIFY2(testo.startsWith(u"Impossibile scrivere il file "_s + p.cartella()),
                 qPrintable(testo));
        QVERIFY(CS::Elenca(p.cartella() + u"/copie"_s).isEmpty());
        QVERIFY(avanzi(p.cartella()).isEmpty());
        QVERIFY(avanzi(p.cartella() + u"/copie"_s).isEmpty());
        // Reading and then writing proves that the failed copy left no lock on the database.
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 4);
        Sql::eseguiDiretto(p.db(), u"update soci set Ditta='Epsilon' where IDSocio=1"_s);
    }

    void ripristinoRifiutato_data()
    {
        // `guasto` names the damage that the test applies, `genere` the kind of error the restore
        // must report. The first three rows damage the file; the last two leave it intact but with
        // contents that don't fit this workstation.
        QTest::addColumn<QString>("guasto");
        QTest::addColumn<int>("genere");
        QTest::newRow("troncata") << u"troncata"_s << int(CS::Genere::Illeggibile);
        QTest::newRow("byte alterati") << u"alterata"_s << int(CS::Genere::Illeggibile);
        QTest::newRow("non una copia") << u"testo"_s << int(CS::Genere::Illeggibile);
        QTest::newRow("versione più recente") << u"versione"_s << int(CS::Genere::Versione);
        QTest::newRow("altra sezione") << u"sezione"_s << int(CS::Genere::Sezione);
    }
    void ripristinoRifiutato()
    {
        QFETCH(QString, guasto);
        QFETCH(int, genere);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        riempi(db, u"Copiato"_s);
        imposta(db, u"CODSEZ"_s, u"LT01"_s);
        // Version and section are changed before the copy and put back after it, so the wrong
        // value exists only inside the copy while the live database stays at 611 and LT01.
        if (guasto == u"versione"_s)
            imposta(db, u"DBVERSION"_s, u"612"_s);
        if (guasto == u"sezione"_s)
            imposta(db, u"CODSEZ"_s, u"RM07"_s);
        QString file = CS::Crea(db, p.cartella(), {CS::Tipo::Manuale, {}, {}}).percorso;
        imposta(db, u"DBVERSION"_s, u"611"_s);
        imposta(db, u"CODSEZ"_s, u"LT01"_s);
        // From here on the live row says "Attuale" and the copy says "Copiato", which shows later
        // whether anything was replaced.
        Sql::eseguiDiretto(db, u"update soci set Ditta='Attuale' where IDSocio=4"_s);

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray byte = f.readAll();
        if (guasto == u"troncata"_s) {
            QVERIFY(f.resize(byte.size() / 2));
        } else if (guasto == u"alterata"_s) {
            // XOR with a value other than zero changes every one of the 64 bytes, whatever it
            // held, while the length stays the same. Only a check of the contents can notice it.
            for (qsizetype i = byte.size() / 2; i < byte.size() / 2 + 64; ++i)
                byte[i] = char(byte[i] ^ 0x5a);
            // readAll left the position at the end; without going back the altered bytes would be
            // appended after the good ones.
            f.seek(0);
            f.write(byte);
        } else if (guasto == u"testo"_s) {
            f.resize(0);
            f.write("Non sono una copia\n");
        }
        // Closing flushes the damage to disk before the restore reads the file.
        f.close();
        // Keeps the working file byte for byte, to compare it after the refusal.
        const QByteArray dbPrima = [&] {
            QFile d(db.databaseName());
            d.open(QIODevice::ReadOnly);
            return d.readAll();
        }();

        try {
            // 611 is the newest version accepted, so a copy marked 612 is refused, while the next
            // test restores one marked 610.
            CS::Ripristina(p.dm(), file, 611);
            QFAIL("ripristino accettato");
        } catch (const CS::Errore& e) {
            QCOMPARE(int(e.genere()), genere);
            QVERIFY2(e.testo().contains(file), qPrintable(e.testo()));
        }
        // The working database is as it was, open, and no half-made file is left.
        QVERIFY(p.dm().sociAperto());
        // Asked through the connection, then the file is compared on disk: the refusal must leave
        // both as they were.
        QCOMPARE(Sql::valore(p.db(), u"select Ditta from soci where IDSocio=4"_s).toString(),
                 u"Attuale"_s);
        QFile d(db.databaseName());
        QVERIFY(d.open(QIODevice::ReadOnly));
        QCOMPARE(d.readAll(), dbPrima);
        QVERIFY(avanzi(p.cartella()).isEmpty());
    }

    void ripristinoSostituisceEConservaIlPrecedente()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db(), u"Copiato"_s);
        // The copy is made as version 610 and the live database then goes back to 611, so the
        // version read at the end tells which file is in use.
        imposta(p.db(), u"DBVERSION"_s, u"610"_s);
        const CS::InfoCopia c = CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        imposta(p.db(), u"DBVERSION"_s, u"611"_s);
        // Leaves only member 4, so the live database has one row and the copy four; the two counts
        // below can't be confused.
        Sql::eseguiDiretto(p.db(), u"delete from soci where IDSocio<4"_s);
        Sql::eseguiDiretto(p.db(), u"update soci set Ditta='Dopo' where IDSocio=4"_s);

        const CS::EsitoRipristino esito = CS::Ripristina(p.dm(), c.percorso, 611);
        // The connection is open on the restored file (an older version: the start-up
        // upgrades it).
        QVERIFY(p.dm().sociAperto());
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 4);
        QCOMPARE(Sql::valore(p.db(), u"select Ditta from soci where IDSocio=4"_s).toString(),
                 u"Copiato"_s);
        QCOMPARE(Sql::valore(p.db(), u"select PValue from parametri where PName='DBVERSION'"_s)
                     .toString(),
                 u"610"_s);
        // The replaced database is in its own copy.
        QVERIFY(esito.copiaPrecedente.has_value());
        // One member, the state just before the restore, and not the four of the restored copy.
        QCOMPARE(esito.copiaPrecedente->righe(u"soci"_s), 1);
        QCOMPARE(esito.copiaPrecedente->motivo, u"prima del ripristino"_s);
        QVERIFY(avanzi(p.cartella()).isEmpty());
    }

    void ripristinoDiUnDatabaseIlleggibile()
    {
        // The bad day itself: the working file is garbage. The restore still works, and the
        // damaged file is kept aside as it was.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db(), u"Copiato"_s);
        const CS::InfoCopia c = CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        // The path is taken while the connection is still there to ask.
        const QString fileDb = p.db().databaseName();
        // Closed before the file is overwritten, so that no open handle or cached page refers to
        // the old contents.
        p.dm().chiudiSoci();
        QFile f(fileDb);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
        f.close();

        const CS::EsitoRipristino esito = CS::Ripristina(p.dm(), c.percorso, 611);
        // Garbage can't be copied as a database, so there is no previous copy; the raw file is
        // kept instead, and its 8192 bytes show that it is the damaged one.
        QVERIFY(!esito.copiaPrecedente);
        QVERIFY(QFileInfo(esito.conservato).isFile());
        QCOMPARE(QFileInfo(esito.conservato).size(), 8192);
        // The test closed the connection itself, so it opens it again before counting the restored
        // members.
        QVERIFY(p.dm().apriSoci());
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 4);
    }
};
CORVALESI_REGISTRA_TEST(TestCopiaSicurezza)
#include "tst_copiasicurezza.moc"
