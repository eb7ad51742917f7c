/*
 * Exercises the program's start-up and the parsing of its command line. Each start-up test builds
 * its own workstation with PostazioneTest, then alters the parametri table, the database file or
 * the link file, and only afterwards runs CaricaDatiSys or the whole TFSoci::avvia.
 * DialoghiScriptati takes the place of the user, so a test can check which messages appeared, or
 * that none did. Results are judged by the return value, the loaded structures and the rows found
 * in parametri afterwards. The command-line tests need no workstation and look only at what
 * RigaComando returns.
 */
#include "app/Avvio.h"
#include "app/GrigliaSoci.h"
#include "app/RigaComando.h"
#include "common/DialoghiScriptati.h"
#include "data/Postazione.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Every text key of the system data, as the loader reads them.
const QStringList kChiaviTesto = {
    u"CODASS"_s,       u"DESCASS"_s,    u"INDIRASS"_s, u"ASSOCIAZ"_s,    u"DESCLUNGA"_s,
    u"DESCLUNGANEW"_s, u"SEDE"_s,       u"CODFISC"_s,  u"NUMTEL"_s,      u"NUMFAX"_s,
    u"PARTIVA"_s,      u"ANNOSOC"_s,    u"CODASSL"_s,  u"DESCASSL"_s,    u"DESCASSLNEW"_s,
    u"INDIRASSL"_s,    u"CAAFRAGSOC"_s, u"CAAFSEDE"_s, u"CAAFREGIMPR"_s, u"CAAFCODFISC"_s,
    u"CAAFPARTIVA"_s,  u"CAAFALBO"_s,   u"DELEGCAF"_s, u"CODSEZ"_s,      u"NOMINATIVOSEZ"_s,
    u"INDIRCED"_s,     u"CAPCED"_s,     u"CITTACED"_s, u"PROVCED"_s,     u"TELCED"_s,
    u"FAXCED"_s,       u"PIVACED"_s,    u"CDFCED"_s,   u"CODCST"_s,      u"NOMINATIVOCST"_s,
    u"INDIRCST"_s,     u"CAPCST"_s,     u"CITTACST"_s, u"PROVCST"_s,     u"TELCST"_s,
    u"FAXCST"_s,       u"PIVACST"_s,    u"CDFCST"_s,   u"ASSPROV"_s,     u"CST"_s,
    u"CAAFPRESIDENTE"_s, u"CAAFRESIDPRES"_s, u"CAAFSITOWEB"_s,
};

// Gives type and value of one parameter, or an empty list when the row does not exist. A missing
// key thus differs from a key with an empty value, which gives two entries, for example STRING and
// an empty string.
QStringList riga(const QSqlDatabase& db, const QString& chiave)
{
    QSqlQuery q = Sql::esegui(db, u"select PType, PValue from parametri where PName=:k"_s,
                              {{u":k"_s, chiave}});
    if (!q.next())
        return {};
    return {q.value(0).toString(), q.value(1).toString()};
}
} // namespace

class TestAvvio : public QObject
{
    Q_OBJECT
private slots:
    // With its text and date keys gone, the loader must still succeed without any dialog and put
    // the rows back with their defaults: empty for texts, a fixed day for the two dates.
    void senzaChiaviDiSistema()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        for (const QString& k : kChiaviTesto)
            Sql::esegui(p.db(), u"delete from parametri where PName=:k"_s, {{u":k"_s, k}});
        // DATACAMBIO is ten characters long, so comparing the first ten, in upper case, removes
        // both DATACAMBIOZEPIDENOM and DATACAMBIOVOSKDENOM whatever case the names are stored in.
        Sql::eseguiDiretto(p.db(), u"delete from parametri where upper(substr(PName, 1, 10)) = 'DATACAMBIO'"_s);

        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        QVERIFY(CaricaDatiSys(p.dm(), d, dati, versioni));
        QVERIFY2(d.eventi.isEmpty(), qPrintable(d.tutti().join(u" | "_s)));

        const QSqlDatabase db = p.dm().soci();
        // A row that was not created again would make riga return an empty list, so this checks
        // that each row exists as well as that its value is empty.
        for (const QString& k : kChiaviTesto)
            QCOMPARE(riga(db, k), (QStringList{u"STRING"_s, QString()}));
        // The table holds dates as text, day first: 11/06/2009 must load as 11 June 2009, not 6
        // November.
        QCOMPARE(riga(db, u"DATACAMBIOZEPIDENOM"_s), (QStringList{u"DATE"_s, u"11/06/2009"_s}));
        QCOMPARE(riga(db, u"DATACAMBIOVOSKDENOM"_s), (QStringList{u"DATE"_s, u"30/06/2003"_s}));
        QCOMPARE(dati.datacambioZepiDenom, QDate(2009, 6, 11));
        QCOMPARE(dati.datacambioVoskDenom, QDate(2003, 6, 30));
        QCOMPARE(dati.AnnoCorr, QString::number(QDate::currentDate().year()));
        QVERIFY(dati.Associaz.isEmpty());
        // PARVERSION and DBVERSION are not in kChiaviTesto, so their rows survived the deletions
        // and are read as they stood.
        QCOMPARE(versioni.ParVersion, 610);
        QCOMPARE(versioni.DbVersion, 611);
        // The fee schedule was loaded (no working year: its base values).
        QCOMPARE(dati.QuotaVistoTSC.testo(), u"300,00"_s);
    }

    void caricaValoriEVersioniMancanti()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        Sql::eseguiDiretto(p.db(), u"delete from parametri where PName in "
                                   "('PARVERSION', 'DBVERSION')"_s);
        Sql::eseguiDiretto(p.db(), u"update parametri set PValue='Sezione di Prova' "
                                   "where PName='NOMINATIVOSEZ'"_s);
        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        // Both rows are created with their defaults, and the database is refused as too old.
        QVERIFY(!CaricaDatiSys(p.dm(), d, dati, versioni));
        QCOMPARE(d.tutti(), QStringList{MessaggiAvvio::VersioneVecchia});
        // The versions are filled in even though the loader returned false: a missing row counts
        // as its default, 0 or 275.
        QCOMPARE(versioni.ParVersion, 0);
        QCOMPARE(versioni.DbVersion, 275);
        // The refusal does not undo the two new rows; they stay in the table after the failed
        // load.
        QCOMPARE(riga(p.dm().soci(), u"PARVERSION"_s), (QStringList{u"INTEGER"_s, u"0"_s}));
        QCOMPARE(riga(p.dm().soci(), u"DBVERSION"_s), (QStringList{u"INTEGER"_s, u"275"_s}));
    }

    // Each row names one way to break the connection, and the test picks its branch by that word.
    // Its last branch, which deletes the link file, also catches a word without a branch of its
    // own, so a new fault needs both a row here and a branch there.
    void connessioneFallita_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::newRow("database mancante") << u"database"_s;
        QTest::newRow("file non database") << u"illeggibile"_s;
        QTest::newRow("udl mancante") << u"udl"_s;
        QTest::newRow("server irraggiungibile") << u"server"_s;
    }
    void connessioneFallita()
    {
        QFETCH(QString, guasto);
        if (PostazioneTest::suServer() && (guasto == u"database"_s || guasto == u"illeggibile"_s))
            QSKIP("guasti del file SQLite");
        PostazioneTest p;
        QVERIFY(p.ok());
        // Closed before the files are touched, so that avvia has to open the database again and
        // meets the fault.
        p.dm().chiudiSoci();
        const QString db = p.dm().percorso(TDMSoci::DbSoci);
        if (guasto == u"database"_s) {
            QVERIFY(QFile::remove(db));
        } else if (guasto == u"illeggibile"_s) {
            // The file still exists but lacks the header SQLite expects, which tells this case
            // from the missing file. Leaving the branch destroys f, which writes out and closes
            // the file before start-up reads it.
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(4096, 'x'));
        } else if (guasto == u"server"_s) {
            // A server's socket folder with no server in it.
            Postazione::DataLink link;
            // The new link replaces the workstation's own, so this case also runs when the tests
            // use SQLite.
            link.motore = Postazione::DataLink::Motore::PostgreSQL;
            link.host = p.cartella();
            link.database = u"sezione"_s;
            QVERIFY(Postazione::scriviUdl(p.dm().percorso(TDMSoci::UdlSoci), link));
        } else {
            QVERIFY(QFile::remove(p.dm().percorso(TDMSoci::UdlSoci)));
        }

        // The main window's start-up: one message, then nothing more. A server's own reason
        // follows the message, for whoever looks after the server.
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(!finestra.avvia());
        QCOMPARE(d.tutti().size(), 1);
        if (guasto == u"server"_s) {
            // After a blank line the server case must name the database, here the "sezione"
            // written in the link above; the other faults must show the bare message and nothing
            // else.
            QVERIFY2(d.tutti().first().startsWith(MessaggiAvvio::Connessione + u"\n\n"_s) &&
                         d.tutti().first().contains(u"database sezione sul server"_s),
                     qPrintable(d.tutti().first()));
        } else {
            QCOMPARE(d.tutti(), QStringList{MessaggiAvvio::Connessione});
        }
        QCOMPARE(d.eventi.first().tipo, u"messaggio"_s);
        QVERIFY(MessaggiAvvio::Connessione.contains(
            u"Verificare la configurazione.\nSe il problema persiste"_s));
        QCOMPARE(finestra.modello().rowCount(), 0);
    }

    // A database that opens but has no parametri table is reported as too old, not as a failed
    // connection.
    void parametriMancante()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        Sql::eseguiDiretto(p.db(), u"drop table parametri"_s);
        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        QVERIFY(!CaricaDatiSys(p.dm(), d, dati, versioni));
        QCOMPARE(d.tutti(), QStringList{MessaggiAvvio::VersioneVecchia});
        QVERIFY(MessaggiAvvio::VersioneVecchia.startsWith(
            u"La versione del database è troppo vecchia per poter esser aggiornata \n"
            "automaticamente, contattare"_s));
    }

    // The service centre's name, when there is one, takes the section's place in the title; when
    // it is empty the section's name is shown.
    void titolo_data()
    {
        QTest::addColumn<QString>("cst");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("sezione") << QString()
                                 << u"Gestione Anagrafica Associati - Z.E.P.I.; Sez.Staccata: "
                                    "Sezione di Prova"_s;
        QTest::newRow("centro servizi")
            << u"CST Appennino"_s
            << u"Gestione Anagrafica Associati - Z.E.P.I.; Sez.Staccata: CST Appennino"_s;
    }
    void titolo()
    {
        QFETCH(QString, cst);
        QFETCH(QString, atteso);
        PostazioneTest p;
        QVERIFY(p.ok());
        // An update changes nothing, and gives no error, if its row is absent, so these three keys
        // must already be in the test database. All are set before avvia, which builds the title
        // from them.
        Sql::esegui(p.db(), u"update parametri set PValue=:v where PName='NOMINATIVOCST'"_s,
                    {{u":v"_s, cst}});
        Sql::esegui(p.db(), u"update parametri set PValue=:v where PName='NOMINATIVOSEZ'"_s,
                    {{u":v"_s, u"Sezione di Prova"_s}});
        Sql::esegui(p.db(), u"update parametri set PValue=:v where PName='ASSOCIAZ'"_s,
                    {{u":v"_s, u"Z.E.P.I."_s}});
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        QCOMPARE(finestra.windowTitle(), atteso);
        QVERIFY2(d.eventi.isEmpty(), qPrintable(d.tutti().join(u'|')));
    }
};
// The desktop program's command line.
class TestRigaComando : public QObject
{
    Q_OBJECT

private slots:
    void analizza_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<bool>("aiuto");
        QTest::addColumn<bool>("versione");
        QTest::addColumn<QString>("file"); // relative to the current directory
        QTest::addColumn<QString>("errore");
        QTest::newRow("niente") << QStringList{} << false << false << u""_s << u""_s;
        // The word after --cartella is its value, so only the third argument counts as the file.
        QTest::newRow("cartella e file")
            << QStringList{u"--cartella"_s, u"/srv/p"_s, u"sede.parametri"_s} << false << false
            << u"sede.parametri"_s << u""_s;
        QTest::newRow("--cartella=")
            << QStringList{u"--cartella=/srv/p"_s} << false << false << u""_s << u""_s;
        // Alone, --boh gives an error, as a later row shows; together with --help the error stays
        // empty.
        QTest::newRow("--help vince su un errore")
            << QStringList{u"--boh"_s, u"--help"_s} << true << false << u""_s << u""_s;
        QTest::newRow("-h") << QStringList{u"-h"_s} << true << false << u""_s << u""_s;
        QTest::newRow("--version")
            << QStringList{u"--version"_s} << false << true << u""_s << u""_s;
        QTest::newRow("opzione sconosciuta") << QStringList{u"--boh"_s} << false << false << u""_s
                                             << u"Opzione sconosciuta: --boh"_s;
        QTest::newRow("cartella mancante") << QStringList{u"--cartella"_s} << false << false
                                           << u""_s << u"Manca la cartella dopo --cartella."_s;
        // With two files neither is kept: the error is set and the file stays empty.
        QTest::newRow("due file") << QStringList{u"a.parametri"_s, u"b.parametri"_s} << false
                                  << false << u""_s
                                  << u"Si può aprire un solo file parametri alla volta."_s;
    }
    void analizza()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(bool, aiuto);
        QFETCH(bool, versione);
        QFETCH(QString, file);
        QFETCH(QString, errore);
        // The program's name goes first, as in a real argument list; the row without arguments
        // shows that it is not mistaken for a file.
        const auto a = RigaComando::Analizza(QStringList{u"corvalesi"_s} + argomenti);
        QCOMPARE(a.aiuto, aiuto);
        QCOMPARE(a.versione, versione);
        // A file name comes back as an absolute path. No file must stay an empty string, which
        // absoluteFilePath would turn into a path.
        QCOMPARE(a.fileParametri,
                 file.isEmpty() ? QString() : QDir::current().absoluteFilePath(file));
        QCOMPARE(a.errore, errore);
    }

    void testi()
    {
        const QString uso = RigaComando::UsoCorvalesi();
        QVERIFY(uso.startsWith(u"Uso: corvalesi [--cartella CARTELLA] [FILE]\n"_s));
        QVERIFY(uso.contains(u"\"Importa file parametri\""_s));
        for (const QString& riga : uso.split(u'\n'))
            QVERIFY2(riga.size() <= 80, qPrintable(riga));
        QVERIFY(RigaComando::Versione(u"corvalesi"_s).startsWith(u"corvalesi 6.1.1\n"_s));
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output is included at the end, after
// their definitions.
CORVALESI_REGISTRA_TEST(TestAvvio)
CORVALESI_REGISTRA_TEST(TestRigaComando)
#include "tst_avvio.moc"
