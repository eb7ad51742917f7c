/*
 * Qt tests that put the program into bad surroundings (a full disk, a locked or empty database, a
 * silent server, a folder already in use) and check the failure result, the wording of the Italian
 * message and the data that existed before. The helpers in the unnamed namespace create the
 * failure or read back what is stored; admin() runs a command verb inside this process, so its
 * exit code and both outputs can be compared. Dialogs go through DialoghiScriptati: answers are
 * loaded before the call, recorded texts are read after it. Tests that need a workstation build
 * their own, so they do not depend on the order in which they run. Those that need a full disk are
 * skipped where one cannot be mounted.
 */
#include "app/Amministrazione.h"
#include "app/Avvio.h"
#include "app/GrigliaSoci.h"
#include "app/InvioSede.h"
#include "app/PacchettoSede.h"
#include "app/Uconfdatisez.h"
#include "app/VersioneDb.h"
#include "common/DialoghiScriptati.h"
#include "common/Guasti.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/BloccoPostazione.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/NuovaPostazione.h"
#include "data/Parametri.h"
#include "data/Postazione.h"
#include "data/Riferimenti.h"
#include "data/Sql.h"
#include "members/ListaAnagSoci.h"
#include "members/UAnagrafica.h"
#include "receipts/ListaRicev.h"
#include "report/Renderer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Esito
{
    // Starts at a value that is neither the success nor the failure code the tests compare with.
    int codice = -1;
    QString out, err;
};

// The first list element stands where a command line has the program name, so callers pass just
// the verb and its arguments.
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

// A file that cannot be opened gives a marker text, so a missing file is told apart from an empty
// one and shows up readably in a failed comparison.
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}

// Replaces the whole content. An empty array also counts as success, because 0 bytes written
// equals its size; databaseVuoto uses this to leave a file of zero length.
bool scrivi(const QString& file, const QByteArray& byte)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(byte) == byte.size();
}

// Reads the table row directly instead of asking Parametri, so a check sees what the database
// holds.
QString parametro(const QSqlDatabase& db, const QString& chiave)
{
    return Sql::valore(db, u"select PValue from parametri where PName=:n"_s, {{u":n"_s, chiave}})
        .toString();
}

// A second connection to the same file that holds the write lock until it goes.
struct AltroScrittore
{
    // addDatabase replaces a connection that has the same name, so only one of these objects may
    // exist at a time.
    QString nome = u"altro_scrittore"_s;
    QSqlDatabase db;
    explicit AltroScrittore(const QString& file)
    {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, nome);
        db.setDatabaseName(file);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=100"_s);
        db.open();
        // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write,
        // and the code under test would find the database free.
        QSqlQuery(db).exec(u"BEGIN IMMEDIATE"_s);
    }
    ~AltroScrittore()
    {
        QSqlQuery(db).exec(u"ROLLBACK"_s);
        db.close();
        // removeDatabase expects that no handle to the connection is left, so the member is
        // overwritten with an empty one first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
};

// Settings for one test in a folder of their own, so that the user's are never touched.
struct ImpostazioniDiProva
{
    QTemporaryDir dir;
    // setPath has no effect on QSettings objects that already exist, so this must be built before
    // the test opens its settings.
    ImpostazioniDiProva() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path()); }
    // The body of a destructor runs before the members are destroyed, so this call is made while
    // the temporary folder still exists.
    ~ImpostazioniDiProva() { Registro::ripristinaImpostazioni(); }
};

// Listens on 127.0.0.1 and never answers: a server that has stopped.
struct ServerMuto
{
    int fd = -1;
    int porta = 0;
    // The kernel completes connections into the listen queue even though accept is not called. A
    // client therefore connects normally and then waits, which tests silence and not a refused
    // connection.
    ServerMuto()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind picks a free one; getsockname then reads back which,
        // and ntohs turns it into the host's byte order.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        porta = ntohs(a.sin_port);
        ::listen(fd, 4);
    }
    ~ServerMuto() { ::close(fd); }
};
} // namespace

class TestGuasti : public QObject
{
    Q_OBJECT

private slots:
    // Every export on a full disk: failure named with the file, the earlier file whole.
    void esportazioniSuDiscoPieno_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addRow("lista soci") << u"soci"_s;
        QTest::addRow("lista ricevute") << u"ricevute"_s;
        // The "a righe" cases export straight from a query, the plain ones hand over a finished
        // string. Both ways of writing must end in the same message and keep the old file.
        QTest::addRow("lista soci a righe") << u"soci a righe"_s;
        QTest::addRow("lista ricevute a righe") << u"ricevute a righe"_s;
        QTest::addRow("PDF") << u"pdf"_s;
    }
    void esportazioniSuDiscoPieno()
    {
        QFETCH(QString, tipo);
        Guasti::DiscoPieno disco(16);
        if (!disco.ok())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        const QString file = disco.percorso(u"uscita"_s);
        const QByteArray buono = "il file di ieri\r\n";
        // The old file has to be written before the disk is filled, since afterwards there would
        // be no room for it.
        QVERIFY(scrivi(file, buono));
        disco.riempi();
        QString errore;
        if (tipo == u"pdf"_s) {
            Report::Documento doc(u"Scheda"_s);
            doc.nuovaPagina().testo({0, 0, 190, 6}, u"Associato di prova"_s);
            // The PDF export reports through its return value and a string, while the lists throw
            // ErroreDb. Both texts end up in errore, so one comparison serves all the cases.
            QVERIFY(!Report::EsportaPdf(doc, file, &errore));
        } else {
            try {
                if (tipo == u"soci"_s) {
                    ListaAnag::ScriviExport(file, QString(2000, u'x'));
                } else if (tipo == u"ricevute"_s) {
                    ListaRicev::Scrivi(file, QString(2000, u'x'));
                } else {
                    // Written as the rows are read: the heading alone is more than the
                    // space left.
                    PostazioneTest p;
                    // The workstation lies outside the small disk, so only the export file meets
                    // the lack of space.
                    QVERIFY2(p.ok(), qPrintable(p.errore()));
                    if (tipo == u"soci a righe"_s)
                        ListaAnag::EsportaFile(p.db(), ListaAnag::CostruisciQuery({}), {}, {},
                                               file);
                    else
                        ListaRicev::Esporta(p.db(), u"2025"_s, ListaRicev::Ordine::Codice, file);
                }
                QFAIL("no error on a full disk");
            } catch (const ErroreDb& e) {
                errore = e.testo();
            }
        }
        // For the PDF case the text reads "Impossibile scrivere il file PDF", then the path; for
        // the lists the word PDF is absent.
        QCOMPARE(errore, u"Impossibile scrivere il file "_s + (tipo == u"pdf"_s ? u"PDF "_s : QString()) +
                             file + u": spazio su disco esaurito."_s);
        QCOMPARE(contenuto(file), buono);
    }

    // The verb writes two files into one folder. When the first cannot be written, both must keep
    // their old content, so that the pair is not left half new.
    void esportaRiferimentiSuDiscoPieno()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Guasti::DiscoPieno disco(64);
        if (!disco.ok())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        const QString ateco = disco.percorso(Riferimenti::FileAteco);
        const QString isa = disco.percorso(Riferimenti::FileIsa);
        QVERIFY(scrivi(ateco, "Codice,Descrizione\r\nA,vecchio\r\n"));
        QVERIFY(scrivi(isa, "Anno,CodiceISA\r\n2018,VECCH\r\n"));
        const Esito e = admin({u"esporta-riferimenti"_s, disco.cartella(), u"--cartella"_s, p.cartella()});
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.err.contains(u"Impossibile scrivere il file "_s + ateco + u": spazio su disco esaurito."_s),
                 qPrintable(e.err));
        // Nothing may be announced on the normal output, not even for the file that was not named
        // in the error.
        QVERIFY(e.out.isEmpty());
        QCOMPARE(contenuto(ateco), QByteArray("Codice,Descrizione\r\nA,vecchio\r\n"));
        QCOMPARE(contenuto(isa), QByteArray("Anno,CodiceISA\r\n2018,VECCH\r\n"));
    }

    // One program per workstation folder; a lock left by a killed process does not count.
    void unProgrammaPerCartella()
    {
        QTemporaryDir dir;
        {
            // These two locks live in an inner block so that they are released before the fork;
            // otherwise the child would be refused and would send '0'. They also show that a
            // second lock is refused within one process.
            BloccoPostazione primo(dir.path());
            QVERIFY(primo.prendi());
            BloccoPostazione secondo(dir.path());
            QString errore;
            QVERIFY(!secondo.prendi(&errore));
            QVERIFY2(errore.startsWith(u"Il programma è già aperto sulla cartella di lavoro "_s +
                                       dir.path()),
                     qPrintable(errore));
        }
        // A process that takes the lock and is killed (kill -9) while holding it.
        int tubo[2];
        // The pipe tells the parent when the child has tried the lock. The blocking read replaces
        // a guessed waiting time.
        QVERIFY(::pipe(tubo) == 0);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            BloccoPostazione suo(dir.path());
            const char esito = suo.prendi() ? '1' : '0';
            [[maybe_unused]] const auto n = ::write(tubo[1], &esito, 1);
            // The child must not return into the test runner, or the remaining tests would run
            // twice. It sleeps until it is killed, so the destructor of its lock does not run and
            // the lock is left behind.
            for (;;)
                ::pause();
        }
        char esito = 0;
        QCOMPARE(::read(tubo[0], &esito, 1), ssize_t(1));
        QCOMPARE(esito, '1');
        {
            // While the child lives its lock must hold; this is the counterpart of the takeover
            // after its death.
            BloccoPostazione mentreVive(dir.path());
            QVERIFY(!mentreVive.prendi());
        }
        ::kill(figlio, SIGKILL);
        ::waitpid(figlio, nullptr, 0);
        ::close(tubo[0]);
        ::close(tubo[1]);
        // waitpid has already collected the child, so it no longer exists even as a zombie when
        // the lock is tried again.
        BloccoPostazione dopo(dir.path());
        QVERIFY(dopo.prendi());
    }

    void verboAdminConCartellaOccupata()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // The member starts with FlagVariato at 1, so a refused run that had changed the flag
        // would be noticed.
        Sql::eseguiDiretto(p.db(), u"insert into soci (IDSocio, Ditta, FlagAttivo, FlagVariato) "
                                   u"values (1,'Alfa',1,1)"_s);
        BloccoPostazione programma(p.cartella());
        QVERIFY(programma.prendi());
        const Esito e = admin({u"pacchetto-sede"_s, p.cartella()});
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.err.startsWith(u"Il programma è già aperto sulla cartella di lavoro"_s),
                 qPrintable(e.err));
        QCOMPARE(Sql::valore(p.db(), u"select FlagVariato from soci"_s).toInt(), 1);

        // A restore would replace the database under the open program.
        const Esito copia = admin({u"copia-sicurezza"_s, p.cartella()});
        // A backup is allowed while the program holds the folder, unlike the package and the
        // restore.
        QCOMPARE(copia.codice, 0);
        const auto copie = CopiaSicurezza::Elenca(CopiaSicurezza::CartellaCopie(
            p.cartella(), CopiaSicurezza::LeggiImpostazioni(p.cartella())));
        QCOMPARE(copie.size(), 1);
        // Changed after the backup was made: the copy holds "Alfa" and the live database "Beta",
        // so the name shows whether the restore took place.
        Sql::eseguiDiretto(p.db(), u"update soci set Ditta='Beta'"_s);
        const Esito r = admin({u"ripristina"_s, p.cartella(), copie[0].percorso});
        QCOMPARE(r.codice, 1);
        QVERIFY2(r.err.startsWith(u"Il programma è già aperto sulla cartella di lavoro"_s),
                 qPrintable(r.err));
        QCOMPARE(Sql::valore(p.db(), u"select Ditta from soci"_s).toString(), u"Beta"_s);
    }

    // Each start-up failure its own message; "troppo vecchia" only for an old database.
    void copiaPrimaDellAggiornamentoImpossibile_data()
    {
        QTest::addColumn<QString>("guasto");
        QTest::addRow("cartella delle copie occupata da un file") << u"cartella"_s;
        QTest::addRow("disco pieno") << u"pieno"_s;
    }
    void copiaPrimaDellAggiornamentoImpossibile()
    {
        QFETCH(QString, guasto);
        // Declared before dm and therefore destroyed after it, so the database object goes before
        // the disk that carries its file.
        std::unique_ptr<Guasti::DiscoPieno> disco;
        QTemporaryDir base;
        QString cartella = base.filePath(u"postazione"_s);
        if (guasto == u"pieno"_s) {
            // There must be room for a complete workstation and a first start; the space is used
            // up only later, by riempi().
            disco = std::make_unique<Guasti::DiscoPieno>(32 * 1024);
            if (!disco->ok())
                QSKIP("a tmpfs cannot be mounted here (needs root)");
            cartella = disco->percorso(u"postazione"_s);
        }
        QString errore;
        QCOMPARE(NuovaPostazione::crea(cartella, 2026, &errore), NuovaPostazione::Esito::Ok);
        TDMSoci dm(cartella);
        {
            // A first start creates every key it reads: the start under test only reads.
            DialoghiScriptati primo;
            TDatiSys dati;
            VersioniDb versioni;
            QVERIFY(CaricaDatiSys(dm, primo, dati, versioni));
        }
        // The stored version is set back so that the start finds an update to do and first tries
        // to make the safety copy.
        Sql::eseguiDiretto(dm.soci(), u"update parametri set PValue='600' where PName='DBVERSION'"_s);
        const QString copie = CopiaSicurezza::CartellaCopie(
            cartella, CopiaSicurezza::LeggiImpostazioni(cartella));
        if (guasto == u"pieno"_s) {
            disco->riempi();
        } else {
            QDir(copie).removeRecursively();
            // A plain file now has the name of the backup folder, so the folder can be neither
            // used nor created.
            QVERIFY(scrivi(copie, "non una cartella"));
        }
        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        QVERIFY(!CaricaDatiSys(dm, d, dati, versioni));
        const QStringList m = d.tutti();
        // Exactly one message: the cause and its consequence are told together, not in two
        // dialogs.
        QCOMPARE(m.size(), 1);
        if (guasto == u"pieno"_s)
            QVERIFY2(m[0].startsWith(u"Impossibile scrivere il file "_s +
                                     QDir::toNativeSeparators(cartella)) &&
                         m[0].contains(u"il disco potrebbe essere pieno"_s),
                     qPrintable(m[0]));
        else
            QVERIFY2(m[0].startsWith(u"La cartella delle copie di sicurezza "_s +
                                     QDir::toNativeSeparators(copie)),
                     qPrintable(m[0]));
        QVERIFY2(m[0].contains(u"\nL'aggiornamento del database non è stato eseguito."_s),
                 qPrintable(m[0]));
        QVERIFY(!m[0].contains(u"troppo vecchia"_s));
        // The version is still the old one, which shows that the update did not go ahead without
        // its copy.
        QCOMPARE(parametro(dm.soci(), u"DBVERSION"_s), u"600"_s);
        dm.chiudiSoci();
    }

    void databaseVuoto()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QString file = p.db().databaseName();
        // The connection is closed before the file is emptied beneath it; CaricaDatiSys has to
        // open it again.
        p.dm().chiudiSoci();
        // SQLite accepts a file of zero bytes as a valid database without tables, so opening it
        // gives no error and the start must notice the emptiness by itself.
        QVERIFY(scrivi(file, QByteArray()));
        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        QVERIFY(!CaricaDatiSys(p.dm(), d, dati, versioni));
        QCOMPARE(d.tutti(), QStringList{u"Il file del database "_s + file +
                                        u" è vuoto: non contiene i dati della sezione.\n"
                                        u"Ripristinare una copia di sicurezza o contattare "
                                        u"l'assistenza tecnica..."_s});
    }

    void testiDelDriverInItaliano_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("atteso");
        QTest::addRow("disco pieno") << u"database or disk is full"_s
                                     << u"Errore sul database /x/DB.sqlite: spazio su disco "
                                        u"esaurito.\n(Dettaglio: database or disk is full)"_s;
        // The driver may join two texts, so the known phrase has to be recognised inside a longer
        // one and the whole text kept as the detail.
        QTest::addRow("sola lettura")
            << u"attempt to write a readonly database Unable to fetch row"_s
            << u"Errore sul database /x/DB.sqlite: il database è in sola lettura.\n(Dettaglio: "
               u"attempt to write a readonly database Unable to fetch row)"_s;
        // A text that does not describe the state of the disk or the file passes through
        // unchanged, without the file name.
        QTest::addRow("errore del programma") << u"no such column: pippo"_s
                                              << u"no such column: pippo"_s;
    }
    void testiDelDriverInItaliano()
    {
        QFETCH(QString, driver);
        QFETCH(QString, atteso);
        QCOMPARE(Sql::spiega(driver, u"/x/DB.sqlite"_s), atteso);
    }

    // A save refused by a locked database leaves the system data as they were.
    void configurazioneConDatabaseBloccato()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Parametri par(p.db());
        TDatiSys dati;
        dati.IndirCed = u"Via Vecchia 1"_s;
        dati.AnnoSoc = u"2025"_s;
        ConfigurazioneSezione v;
        v.Anno = u"2026"_s;
        v.IndirCed = u"Via Nuova 2"_s;
        {
            AltroScrittore altro(p.db().databaseName());
            // Shortens the wait on the program's own connection, so the refusal comes after about
            // a tenth of a second.
            QSqlQuery(p.db()).exec(u"PRAGMA busy_timeout=100"_s);
            try {
                SalvaConfigurazione(v, dati, par);
                QFAIL("saved under another program's lock");
            } catch (const ErroreDb& e) {
                QVERIFY2(e.testo().contains(u"il database è bloccato da un altro programma"_s),
                         qPrintable(e.testo()));
            }
        }
        // The object in memory must match the database after the refusal: with the new address
        // here and the old one stored, the program would work with data that were not saved.
        QCOMPARE(dati.IndirCed, u"Via Vecchia 1"_s);
        QCOMPARE(dati.AnnoSoc, u"2025"_s);
        QVERIFY(parametro(p.db(), u"INDIRCED"_s) != u"Via Nuova 2"_s);
        // The other writer is gone, and the same call with the same values now succeeds, so the
        // lock alone was the reason for the refusal. The empty list means there is nothing to
        // report.
        QCOMPARE(SalvaConfigurazione(v, dati, par), QStringList());
        QCOMPARE(dati.IndirCed, u"Via Nuova 2"_s);
        QCOMPARE(parametro(p.db(), u"INDIRCED"_s), u"Via Nuova 2"_s);
    }

    // A data link that names the working database: no package, the database untouched.
    void copiaCheEIlDatabaseDiLavoro_data()
    {
        QTest::addColumn<QString>("come");
        QTest::addRow("stesso nome") << u"nome"_s;
        QTest::addRow("collegamento simbolico") << u"simbolico"_s;
    }
    void copiaCheEIlDatabaseDiLavoro()
    {
        QFETCH(QString, come);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QString sorgente = TDMSoci::DbSoci;
        if (come == u"simbolico"_s) {
            // The link has another name but leads to the same file, so comparing names alone would
            // not find it out.
            QVERIFY(QFile::link(p.db().databaseName(), p.dm().percorso(u"collegato.sqlite"_s)));
            sorgente = u"collegato.sqlite"_s;
        }
        QVERIFY(Postazione::scriviUdl(p.dm().percorso(TDMSoci::UdlVariati), sorgente));
        const int ateco = Sql::valore(p.db(), u"select count(*) from ateco2007"_s).toInt();
        // With no rows at the start, the later comparison could not show that the table had been
        // emptied.
        QVERIFY(ateco > 0);
        DialoghiScriptati d;
        // Questions are answered with yes, so the run is stopped by the check on the link and not
        // by the user.
        d.risposte = {true, true};
        InvioSede invio(d);
        PacchettoSede pacchetto(p.dm(), d, invio, p.impostazioni());
        QCOMPARE(pacchetto.esegui(u"C01"_s, u"S99"_s), PacchettoSede::Esito::ErroreArchivio);
        const QStringList errori = d.testi(u"errore"_s);
        QCOMPARE(errori.size(), 1);
        QVERIFY2(errori[0].contains(u"indica il database di lavoro"_s), qPrintable(errori[0]));
        QVERIFY(errori[0].contains(TDMSoci::UdlVariati));
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from ateco2007"_s).toInt(), ateco);
        QVERIFY(!invio.inCorso());
    }

    // The unattended upload of a server that stops answering ends, failed, within its limits.
    void invioVersoServerFermo()
    {
        ImpostazioniDiProva impostazioni;
        {
            QSettings s(u"SOVERANI"_s, u"TERMADA"_s);
            // Two seconds of silence against sixty for the whole upload: the limits are far apart,
            // so the message tells which of them ended the run.
            s.setValue(u"Sede/SecondiSenzaRisposta"_s, 2);
            s.setValue(u"Sede/SecondiMassimiInvio"_s, 60);
        }
        ServerMuto muto;
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Parametri par(p.db());
        QVERIFY(par.WritedbParam(u"CODSEZ"_s, u"STRING"_s, u"S99"_s));
        // The verb reads the key from the user's settings, as the program does.
        const QByteArray k = CifraturaSede::chiave(Impostazioni::utente());
        // The address is stored encoded with the key just read. With a key from other settings the
        // verb could not decode it and would not reach this server.
        QVERIFY(
            par.WritedbParam(u"FtpHost"_s, u"String"_s,
                             CifraturaSede::codifica(
                                 u"ftp://127.0.0.1:"_s + QString::number(muto.porta) + u'/', k)));
        const Esito e = admin({u"pacchetto-sede"_s, p.cartella()});
        QCOMPARE(e.codice, 1);
        // Ended by the silence limit, not by the run's overall limit.
        QVERIFY2(!e.err.contains(u"superato il tempo massimo"_s), qPrintable(e.err));
        // The text stops after the opening bracket, so the test does not depend on the code that
        // curl reports.
        QVERIFY2(e.err.contains(InvioSede::TestoFallito +
                                u"\nCausa: il server della sede non ha risposto entro il "
                                u"tempo stabilito.\ncurl: ("_s),
                 qPrintable(e.err));
        QVERIFY2(e.err.contains(u"NONINVIATO"_s), qPrintable(e.err));

        // The next package is built after a word about the kept one.
        DialoghiScriptati d2;
        d2.risposte = {true, false};
        InvioSede invio(d2);
        PacchettoSede pacchetto(p.dm(), d2, invio, p.impostazioni());
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::Creato);
        const QStringList m = d2.testi(u"messaggio"_s);
        QVERIFY(!m.isEmpty());
        QVERIFY2(m[0].startsWith(u"Attenzione: nella cartella "_s) && m[0].contains(u"S99XSEDE-NONINVIATO-"_s),
                 qPrintable(m.join(u'|')));
        // Still one kept archive: the second run neither removed it nor added another.
        QCOMPARE(QDir(p.cartella()).entryList({u"S99XSEDE-NONINVIATO-*.ZIP"_s}).size(), 1);
    }

    // Quitting while the package is on its way: asked first, then told it was not sent.
    void uscitaDuranteLInvio()
    {
        ServerMuto muto;
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        auto* invio = finestra.findChild<InvioSede*>();
        QVERIFY(invio);
        const QString archivio = p.dm().percorso(u"S99XSEDE.ZIP"_s);
        // Two bytes are enough, because the server does not read what it is sent.
        QVERIFY(scrivi(archivio, "PK"));
        QVERIFY(invio->avvia(p.cartella(), archivio, u"u"_s, u"p"_s,
                             u"ftp://127.0.0.1:"_s + QString::number(muto.porta) + u'/', nullptr));
        finestra.show();
        // Drops what the start-up recorded, so the counts below cover the closing alone.
        d.azzera();
        d.risposte = {false};
        // With the answer no, the window stays open and the upload goes on.
        QVERIFY(!finestra.close());
        QVERIFY(invio->inCorso());
        QCOMPARE(d.testi(u"domanda"_s).size(), 1);
        QVERIFY(d.testi(u"domanda"_s)[0].startsWith(u"È in corso l'invio del file dati alla sede"_s));
        d.azzera();
        d.risposte = {true};
        // With the answer yes, closing also ends the upload, and the archive is reported under its
        // "not sent" name.
        QVERIFY(finestra.close());
        QVERIFY(!invio->inCorso());
        const QStringList m = d.testi(u"messaggio"_s);
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].startsWith(InvioSede::TestoFallito));
        QVERIFY(m[0].contains(u"S99XSEDE-NONINVIATO-"_s));
        QCOMPARE(d.testi(u"domanda"_s).size(), 1); // no second "Vuoi USCIRE" question
    }

    // Characters the export files cannot hold: refused where typed, reported by the export.
    void caratteriFuoriCodificaRifiutati()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TDatiSys dati;
        TFAnagrafica w(p.dm(), d, dati);
        w.show();
        auto* nome = w.findChild<QLineEdit*>(u"EdNomeP"_s);
        QVERIFY(nome);
        nome->setFocus();
        // Typed text reaches the box through insert() as a keystroke does (textEdited);
        // QTest cannot synthesise keys outside Latin-1.
        QTest::keyClicks(nome, u"Rossi "_s);
        nome->insert(u"Иван"_s);
        // The insertion is refused as a whole and the text typed before it stays.
        QCOMPARE(nome->text(), u"Rossi "_s);
        // The message may arrive only once the event loop runs, hence the retrying check.
        QTRY_VERIFY(!d.testi(u"errore"_s).isEmpty());
        QCOMPARE(d.testi(u"errore"_s)[0].left(12), u"I caratteri "_s);
        QVERIFY(d.testi(u"errore"_s)[0].contains(u"И"_s));
        d.azzera();
        QTest::keyClicks(nome, u"Mario "_s);
        nome->insert(u"è"_s);
        // Lets a delayed message appear, so that the empty record checked below really means there
        // was none.
        QCoreApplication::processEvents();
        QCOMPARE(nome->text(), u"Rossi Mario è"_s);
        QVERIFY(d.eventi.isEmpty());

        QTemporaryDir dir;
        const QString file = dir.filePath(u"lista.xls"_s);
        // The heading is row 1 and Rossi row 2, so the Cyrillic name is row 3 and the emoji row 4,
        // the two numbers expected in the warning.
        const QString avviso =
            ListaAnag::ScriviExport(file, u"Ditta\r\nRossi\r\nИванов\r\nBianchi 😀\r\n"_s);
        QCOMPARE(avviso, u"Attenzione: nel file "_s + file +
                             u" 2 righe contengono caratteri che la codifica del file non ha, "
                             u"scritti come \"?\" (righe 3, 4): correggere quei dati "
                             u"nell'archivio."_s);
        // The euro sign and the œ do not exist in Latin-1, yet they must be written without a
        // warning; an empty result means that no character was replaced.
        QCOMPARE(ListaAnag::ScriviExport(file, u"Città € œ\r\n"_s), QString());
    }

    // The masked year keeps the focus until its four digits are typed.
    void annoIncompletoTieneIlFuoco()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        Parametri par(p.db());
        TDatiSys dati;
        dati.AnnoSoc = u"2026"_s;
        TFConfig f(dati, par, d, p.cartella());
        f.show();
        // Focus is given only within an active window, so the test waits for activation before it
        // touches the box.
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* anno = f.findChild<QLineEdit*>(u"MSKEdAnno"_s);
        QVERIFY(anno);
        anno->setFocus();
        anno->selectAll();
        QTest::keyClick(anno, Qt::Key_Delete);
        // Two of the four digits, so the year is incomplete when Tab is pressed.
        QTest::keyClicks(anno, u"20"_s);
        QTest::keyClick(anno, Qt::Key_Tab);
        QTRY_VERIFY(anno->hasFocus());
        // The focus may move after the key has been handled, so it is checked again after a short
        // wait.
        QTest::qWait(50);
        QVERIFY(anno->hasFocus());
        // Typing resumes after the "20" that was kept, which gives 2027; the next Tab may then
        // leave the box.
        QTest::keyClicks(anno, u"27"_s);
        QCOMPARE(anno->text(), u"2027"_s);
        QTest::keyClick(anno, Qt::Key_Tab);
        QTest::qWait(50);
        QVERIFY(!anno->hasFocus());
    }

    // A folder left half made (a killed run, a full disk) blocks neither a retry nor the
    // program: nothing is at the target until it is complete.
    void nuovaPostazioneInterrotta()
    {
        // Too small for a whole workstation, so the creation fails partway.
        Guasti::DiscoPieno disco(256);
        if (!disco.ok())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        const QString cartella = disco.percorso(u"sezione"_s);
        const Esito e = admin({u"nuova-postazione"_s, cartella});
        QCOMPARE(e.codice, 1);
        QVERIFY(!QFileInfo::exists(cartella));
        // Hidden entries are listed too, because the name of the work folder begins with a dot and
        // a leftover would otherwise go unseen.
        QCOMPARE(QDir(disco.cartella()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());

        // What a killed run leaves: the work folder beside the target.
        QTemporaryDir base;
        const QString destinazione = base.filePath(u"sezione"_s);
        // Builds by hand the remains of an interrupted run: a subfolder and a file with invalid
        // content, which the retry must not take over as finished.
        QVERIFY(QDir().mkpath(base.filePath(u".sezione.in-creazione/help"_s)));
        QVERIFY(scrivi(base.filePath(u".sezione.in-creazione/dbvelmoran.udl"_s), "mezzo"));
        const Esito riprova = admin({u"nuova-postazione"_s, destinazione});
        QCOMPARE(riprova.codice, 0);
        QVERIFY(QFileInfo::exists(destinazione + u"/DBVELMORAN.sqlite"_s));
        // Only the target is left, so the retry has also cleared away the old work folder.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"sezione"_s});
    }
};

CORVALESI_REGISTRA_TEST(TestGuasti)
#include "tst_guasti.moc"
