/*
 * Exercises the package built for the head office, from cipher and archive name up to the upload,
 * with real files, a test database and a transfer tool run as a separate process. Tests that use
 * the shared workstation call prepara() first: it opens a fresh one, marks four rows and stores
 * the enciphered credentials. Scripted answers then drive the dialogs while esegui() builds, asks
 * and starts the upload. esegui() returns once the upload has begun, so its outcome is read after
 * attendi(). The checks look at the returned value, the recorded dialogs, the files left behind
 * and the marks in the database.
 */
#include "app/Amministrazione.h"
#include "app/GrigliaSoci.h"
#include "app/InvioSede.h"
#include "app/PacchettoSede.h"
#include "app/UPacchettoSede.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Sql.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kUtente = u"sezione"_s;
// Quotes, a backslash and a blank test the quoting of the tool's configuration.
const QString kPassword = u"Se\"gr\\eto 42"_s;

// A TCP socket on 127.0.0.1: listening but never answering (a stalled server), or closed
// again at once (a refused port).
struct Presa
{
    // -1 means there is nothing for the destructor to close.
    int fd = -1;
    int porta = 0;
    // Binds to port 0 so that the kernel picks a free port, then reads the number back with
    // getsockname. In the closed case that number was free a moment earlier, so a connection to it
    // is refused at once.
    explicit Presa(bool ascolta)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves sin_port at 0, which is what asks for a free port.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Read and written by getsockname: the room available going in, the length of the address
        // coming out.
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        porta = ntohs(a.sin_port);
        // With a listening socket the kernel completes the handshake by itself, up to the backlog,
        // so a client connects and then waits for a greeting that nobody sends.
        if (ascolta) {
            ::listen(fd, 4);
        } else {
            ::close(fd);
            // The descriptor is already closed here, and its number may be reused by another file,
            // so the destructor must not close it again.
            fd = -1;
        }
    }
    ~Presa()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Tries the import in a separate interpreter. QProcess::execute gives a negative number when
// python3 cannot be started, so a missing interpreter also counts as absent.
bool pyftpdlibPresente()
{
    return QProcess::execute(u"/usr/bin/python3"_s, {u"-c"_s, u"import pyftpdlib"_s}) == 0;
}

// A local FTP server with one user and a writable folder, on a free port.
struct ServerFtp
{
    QProcess processo;
    int porta = 0;
    // Starts the server on port 0 and learns the real port from its log. Returns true once the
    // "starting" line has been seen, and false when the process ends first or 15 seconds pass;
    // porta is meaningful after true.
    bool avvia(const QString& cartella)
    {
        // One merged stream, so the line is found whether the server logs to standard output or to
        // standard error.
        processo.setProcessChannelMode(QProcess::MergedChannels);
        processo.start(u"/usr/bin/python3"_s,
                       {u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, u"0"_s, u"-u"_s,
                        kUtente, u"-P"_s, kPassword, u"-d"_s, cartella, u"-w"_s});
        static const QRegularExpression kPorta(u"starting FTP server on 127\\.0\\.0\\.1:(\\d+)"_s);
        // Grows across reads because the line may arrive in pieces; matching each piece alone
        // could miss it.
        QByteArray log;
        QDeadlineTimer limite(15000);
        while (!limite.hasExpired()) {
            // The short wait lets the loop notice a dead process or the deadline even when nothing
            // is printed.
            processo.waitForReadyRead(500);
            log += processo.readAll();
            const auto m = kPorta.match(QString::fromUtf8(log));
            if (m.hasMatch()) {
                porta = m.captured(1).toInt();
                return true;
            }
            if (processo.state() == QProcess::NotRunning)
                return false;
        }
        return false;
    }
    ~ServerFtp()
    {
        // The server would run on by itself, so it is killed, then awaited so that the process is
        // gone before the QProcess is destroyed.
        processo.kill();
        processo.waitForFinished(5000);
    }
};

// A file that cannot be opened and an empty one both give an empty array, so the tests comparing a
// received file with the archive first check that the archive exists.
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the first value of the query as a number; a null becomes 0.
int conta(const QSqlDatabase& db, const QString& sql)
{
    return Sql::valore(db, sql).toInt();
}

// A stand-in for the transfer tool, first on PATH while it lives. It writes its arguments (one
// a line) and its standard input to files, waits for the test's word, and ends with the
// chosen exit code, after an error line in the tool's form when that is not 0.
struct CurlFinto
{
    QTemporaryDir dir;
    // Initialised before the constructor body changes PATH, so it holds the value the destructor
    // puts back.
    const QByteArray pathPrima = qgetenv("PATH");

    explicit CurlFinto(int codice)
    {
        // The script's `cat` returns when its input is closed, so the caller has to close the
        // channel before the waiting starts. The wait is bounded: 1200 turns of 0.05 seconds,
        // about a minute, after which the script ends even if lascia() is never called.
        QByteArray script = R"(#!/bin/sh
d='@CARTELLA@'
printf '%s\n' "$@" > "$d/argomenti"
cat > "$d/ingresso"
n=0
while [ ! -e "$d/via" ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done
[ @CODICE@ -eq 0 ] || echo 'curl: (@CODICE@) finto' >&2
exit @CODICE@
)";
        const QByteArray d = QFile::encodeName(dir.path());
        script.replace("@CARTELLA@", d).replace("@CODICE@", QByteArray::number(codice));
        QFile f(programma());
        if (!f.open(QIODevice::WriteOnly) || f.write(script) != script.size())
            qFatal("stand-in not written");
        // Closing flushes the buffered text, so the script is complete on disk before it can be
        // started.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder goes in front so that this `curl` is found before an installed one; the old
        // value stays behind it because the script itself needs `cat` and `sleep`.
        qputenv("PATH", QByteArray(d + ':' + pathPrima));
    }
    ~CurlFinto() { qputenv("PATH", pathPrima); }

    QString programma() const { return dir.filePath(u"curl"_s); }
    // Lets the stand-in end.
    void lascia() const
    {
        // Opening for writing creates the file, and its existence alone is the signal the script
        // polls for; nothing is written to it.
        QFile f(dir.filePath(u"via"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The script ends each argument with a newline, so the split leaves an empty last part, which
    // is skipped. An argument that was itself empty would be dropped too.
    QStringList argomenti() const
    {
        return QString::fromUtf8(contenuto(dir.filePath(u"argomenti"_s)))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    // Kept as bytes, not decoded, because the configuration is compared byte for byte.
    QByteArray ingresso() const { return contenuto(dir.filePath(u"ingresso"_s)); }
};
} // namespace

class TestPacchettoSede : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostazioneTest> m_p;
    // Holds the answers to give, in the order of the questions, and records what was shown. It
    // outlives a single test, so prepara() replaces it with a fresh one.
    DialoghiScriptati m_dlg;

    // Marks set on some rows of the three tables, credentials and destination enciphered
    // with the key of the workstation's settings (`chiave` there when given).
    void prepara(const QString& destinazione, const QString& password = kPassword,
                 const QString& chiave = {})
    {
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY2(m_p->ok(), qPrintable(m_p->errore()));
        m_dlg = DialoghiScriptati();
        const QSqlDatabase db = m_p->db();
        // Members 1 and 3 carry the mark; with one receipt and one `visticonf` row below that
        // makes 2 + 1 + 1 = 4, the number the tests expect from marcati() while nothing has been
        // cleared. Member 3 is marked but not active, member 2 active but not marked.
        Sql::eseguiDiretto(db, u"insert into soci (IDSocio, Ditta, FlagAttivo, FlagVariato) "
                               u"values (1,'Alfa Srl',1,1),(2,'Beta Snc',1,0),(3,'Gamma',0,1)"_s);
        Sql::eseguiDiretto(db, u"insert into ricevute (idsocio, NumRicev, Anno, FlagVariato) "
                               u"values (1,'1','2026',1),(2,'2','2026',0)"_s);
        Sql::eseguiDiretto(db, u"insert into visticonf (idsocio, anno, flagvariato) "
                               u"values (1,'2026',1)"_s);
        Parametri par(db);
        // Must come before the key is read below, or the credentials would be enciphered with a
        // key other than the one in the settings.
        if (!chiave.isEmpty())
            m_p->impostazioni().apri().setValue(u"Sede/ChiaveCifratura"_s, chiave);
        const QByteArray k = CifraturaSede::chiave(m_p->impostazioni());
        QVERIFY(par.WritedbParam(u"FtpUser"_s, u"String"_s, CifraturaSede::codifica(kUtente, k)));
        QVERIFY(par.WritedbParam(u"FtpPWD"_s, u"String"_s, CifraturaSede::codifica(password, k)));
        QVERIFY(
            par.WritedbParam(u"FtpHost"_s, u"String"_s, CifraturaSede::codifica(destinazione, k)));
    }

    QString cartella() const { return m_p->cartella(); }
    // The copy of the database that goes into the archive. It remains on disk when the upload is
    // declined or cannot start, and is gone once the upload has started.
    QString copia() const { return m_p->dm().percorso(TDMSoci::DbVariati); }

    // Adds up the marked rows of the three tables. It takes the connection as a parameter so that
    // it can count in the working database and in the copy extracted from the archive alike.
    static int marcati(const QSqlDatabase& db)
    {
        return conta(db, u"select (select count(*) from soci where flagvariato<>0) + "
                         u"(select count(*) from ricevute where flagvariato<>0) + "
                         u"(select count(*) from visticonf where flagvariato<>0)"_s);
    }

private slots:
    // Qt Test calls this before each data row too, so no row sees the database of the one before.
    // It leaves m_p null: a test must call prepara() before it touches the workstation.
    void init() { m_p.reset(); }

    void cifraturaGiroCompleto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("vuoto") << QString();
        QTest::newRow("ascii") << u"utente.sezione42"_s;
        // The euro sign and the curly quotes are in Windows-1252 but not in Latin-1, so this row
        // fails if the wrong one of the two is used.
        QTest::newRow("accentate") << u"àèéìòù ÀÈÉÌÒÙ ç € “x”"_s;
        // 46 characters, more than the 16 of the default key, so the cipher has to go past the end
        // of the key.
        QTest::newRow("lungo") << u"ftp://sede.example.invalid/upload/Sezione Già/"_s;
    }
    void cifraturaGiroCompleto()
    {
        QFETCH(QString, testo);
        const QByteArray k = CifraturaSede::byteDaTesto(CifraturaSede::ChiavePredefinita);
        const QString cifrato = CifraturaSede::codifica(testo, k);
        // One character becomes one byte and one byte one character again, so the length is kept;
        // UTF-8 would have made the accented letters longer.
        QCOMPARE(cifrato.size(), testo.size());
        // The empty text is left out because it enciphers to itself.
        if (!testo.isEmpty())
            QVERIFY(cifrato != testo);
        QCOMPARE(CifraturaSede::decodifica(cifrato, k), testo);
    }

    // The key of the settings given; without one, or with an empty one, the head office's own.
    void chiaveDalleImpostazioni_data()
    {
        QTest::addColumn<QVariant>("impostata");
        QTest::addColumn<QByteArray>("attesa");
        // An invalid QVariant stands for a setting that is not written at all, unlike the empty
        // string of the next row, which is written.
        QTest::newRow("assente") << QVariant() << QByteArray("QUERCIAFILOVENTO");
        QTest::newRow("vuota") << QVariant(QString()) << QByteArray("QUERCIAFILOVENTO");
        // The key is taken as Windows-1252 bytes: ò is the single byte 0xF2, not the two bytes of
        // UTF-8.
        QTest::newRow("propria") << QVariant(u"Pròva"_s) << QByteArray("Pr\xf2va");
    }
    void chiaveDalleImpostazioni()
    {
        QFETCH(QVariant, impostata);
        QFETCH(QByteArray, attesa);
        QTemporaryDir dir;
        const Impostazioni impostazioni = Impostazioni::file(dir.filePath(u"prova.conf"_s));
        if (impostata.isValid())
            impostazioni.apri().setValue(u"Sede/ChiaveCifratura"_s, impostata);
        QCOMPARE(CifraturaSede::chiave(impostazioni), attesa);
    }

    void cifraturaByte()
    {
        // 'A' (0x41) + 'Q' (0x51) = 0x92, the right single quote of Windows-1252; 'à' (0xE0)
        // + 'U' (0x55) wraps round to 0x35.
        QCOMPARE(CifraturaSede::codifica(u"Aà"_s, "QU"), u"\u20195"_s);
        // The way back subtracts modulo 256: 0x92 - 0x51 = 0x41, 'A', and 0x35 - 0x55 wraps below
        // zero to 0xE0, 'à'.
        QCOMPARE(CifraturaSede::decodifica(u"\u20195"_s, "QU"), u"Aà"_s);
        // Every byte value survives the text form, the unassigned ones included.
        QByteArray tutti;
        for (int i = 0; i < 256; ++i)
            tutti += char(i);
        QCOMPARE(CifraturaSede::byteDaTesto(CifraturaSede::testoDaByte(tutti)), tutti);
        QCOMPARE(CifraturaSede::decodifica(QString(), "QUERCIAFILOVENTO"), QString());
    }

    void configurazioneSenzaRigaDiComando()
    {
        const QStringList arg = InvioSede::argomenti(u"/x/C01XSEDE.ZIP"_s, u"ftp://h/"_s);
        // `-K -` makes curl read its configuration from standard input. Arguments can be seen in
        // the process list, which is why the user name and password must not be among them.
        QCOMPARE(arg.mid(0, 2), (QStringList{u"-K"_s, u"-"_s}));
        QVERIFY(!arg.contains(u"-u"_s));
        QCOMPARE(arg.mid(arg.size() - 3),
                 (QStringList{u"-T"_s, u"/x/C01XSEDE.ZIP"_s, u"ftp://h/"_s}));
        // Inside the quoted value a quote and a backslash each get a backslash in front: a"b
        // becomes a\"b and c\d becomes c\\d, joined by the colon that separates user from
        // password.
        QCOMPARE(InvioSede::configurazione(u"a\"b"_s, u"c\\d"_s),
                 QByteArray("user = \"a\\\"b:c\\\\d\"\n"));
        // Accented letters go as the Windows-1252 bytes the head office enciphered.
        QCOMPARE(InvioSede::configurazione(u"u"_s, u"pà"_s), QByteArray("user = \"u:p\xe0\"\n"));
        // curl redraws its bar after a carriage return, so one read can hold several figures. The
        // last one counts, 37 and not 12.5, and a decimal comma is accepted like a point.
        QCOMPARE(InvioSede::percentuale("\r####    12.5%\r#######   37,0%"), 37.0);
        // -1 tells text without a percentage apart from a real 0.
        QCOMPARE(InvioSede::percentuale("curl: (7) Failed"), -1.0);
    }

    void nomeArchivio_data()
    {
        QTest::addColumn<QString>("codCst");
        QTest::addColumn<QString>("codSez");
        QTest::addColumn<QString>("atteso");
        // The first code wins when it is not empty; otherwise the second one names the archive.
        QTest::newRow("cst") << u"C01"_s << u"S99"_s << u"C01XSEDE.ZIP"_s;
        QTest::newRow("sezione") << QString() << u"S99"_s << u"S99XSEDE.ZIP"_s;
    }
    void nomeArchivio()
    {
        QFETCH(QString, codCst);
        QFETCH(QString, codSez);
        QFETCH(QString, atteso);
        QCOMPARE(PacchettoSede::nomeArchivio(codCst, codSez), atteso);
    }

    void noAllaPrimaDomanda()
    {
        prepara(u"file:///dev/null"_s);
        m_dlg.risposte = {false};
        InvioSede invio(m_dlg);
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        QCOMPARE(pacchetto.esegui(u"C01"_s, u"S99"_s), PacchettoSede::Esito::Annullato);
        // A single event means that the refusal ends the run: no second question and no message
        // follows it.
        QCOMPARE(m_dlg.eventi.size(), 1);
        QCOMPARE(m_dlg.eventi.at(0).testo,
                 u"Procedo con la generazione del file dati per la sede?"_s);
        QCOMPARE(m_dlg.eventi.at(0).titolo, u"Attenzione !"_s);
        QVERIFY(!QFile::exists(m_p->dm().percorso(u"C01XSEDE.ZIP"_s)));
        QVERIFY(!QFile::exists(copia()));
        // The marks are what tells which rows still have to travel, so a run that builds nothing
        // must leave all four.
        QCOMPARE(marcati(m_p->db()), 4);
    }

    void archivioNonScrivibile()
    {
        // The archive cannot be written (a folder holds its name): the message, and every
        // mark is still there, although they were being cleared while the archive was packed.
        prepara(u"file:///dev/null"_s);
        // A directory with the archive's name makes creating the file fail without relying on
        // permissions, which would not stop a test run as root.
        QVERIFY(QDir().mkpath(m_p->dm().percorso(u"S99XSEDE.ZIP"_s)));
        m_dlg.risposte = {true};
        InvioSede invio(m_dlg);
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::ErroreArchivio);
        QCOMPARE(m_dlg.testi(u"messaggio"_s), QStringList{PacchettoSede::TestoErroreZip});
        QCOMPARE(marcati(m_p->db()), 4);
    }

    // Upload refused: the archive, its content and the marks, with a query left pending on
    // the working connection (as the member grid leaves it).
    void contenutoArchivio()
    {
        prepara(u"file:///dev/null"_s);
        QSqlQuery pendente(m_p->db());
        // Standing on a row keeps the select open; a query read to its end would no longer be
        // pending.
        QVERIFY(pendente.exec(u"select * from ateco2007"_s) && pendente.next());
        m_dlg.risposte = {true, false};
        InvioSede invio(m_dlg);
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        int aggiornamenti = 0;
        pacchetto.aggiorna = [&] { ++aggiornamenti; };
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::Creato);
        QCOMPARE(aggiornamenti, 1);
        const QString archivio = m_p->dm().percorso(u"S99XSEDE.ZIP"_s);
        QCOMPARE(pacchetto.archivio(), archivio);
        // value(1) is the second question and gives an empty string when it was never asked, so
        // the comparison fails cleanly instead of reading past the list.
        QCOMPARE(m_dlg.testi(u"domanda"_s).value(1),
                 u"Il file dati per la sede è stato creato in "_s + cartella() +
                     u"/ con nome S99XSEDE.ZIP\nVerrà ora inviato alla sede ( richiede una "
                     u"connessione di internet attiva ).\n\nProcedere ? \n"_s);
        QVERIFY2(m_dlg.testi(u"messaggio"_s).isEmpty(), qPrintable(m_dlg.tutti().join(u'|')));
        QVERIFY(m_dlg.testi(u"errore"_s).isEmpty());
        QVERIFY(QFile::exists(copia())); // kept when the upload is declined
        {
            // The copy carries nothing of the program's own ordering: a plain SQLite
            // connection, as the head office's tools open it, checks and writes it.
            QSqlDatabase semplice = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"semplice"_s);
            semplice.setDatabaseName(copia());
            QVERIFY(semplice.open());
            QSqlQuery q(semplice);
            // A plain connection does not know the program's collation, so a table or index that
            // named it could not be used there.
            QVERIFY(q.exec(u"select count(*) from sqlite_master where sql like '%nocaseit%'"_s) &&
                    q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            QVERIFY(q.exec(u"pragma integrity_check"_s) && q.next());
            QCOMPARE(q.value(0).toString(), u"ok"_s);
            // The values stay the same, but the update makes SQLite prepare a write to the table,
            // which fails if it needs an unknown collation.
            QVERIFY(q.exec(u"update soci set Ditta=Ditta"_s));
            // Assigning an empty query releases the statement, which would otherwise still be open
            // when the connection is closed.
            q = QSqlQuery();
            semplice.close();
        }
        QSqlDatabase::removeDatabase(u"semplice"_s);

        // In the working database every mark is cleared and the reference tables are full.
        const QSqlDatabase db = m_p->db();
        QCOMPARE(marcati(db), 0);
        QCOMPARE(conta(db, u"select count(*) from ateco2007"_s), 3157);
        QVERIFY(conta(db, u"select count(*) from ISA"_s) > 0);

        // One deflated entry, DBSOCIVAR.sqlite.
        int codice = 0;
        // libzip returns null when the archive cannot be opened and leaves the reason in codice.
        zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice);
        QVERIFY(z);
        QCOMPARE(zip_get_num_entries(z, 0), 1);
        zip_stat_t st;
        QCOMPARE(zip_stat_index(z, 0, 0, &st), 0);
        QCOMPARE(QString::fromUtf8(st.name), u"DBSOCIVAR.sqlite"_s);
        QCOMPARE(int(st.comp_method), ZIP_CM_DEFLATE);
        // The method alone does not prove that the data shrank, so the sizes are compared as well.
        QVERIFY(st.comp_size < st.size);
        QByteArray dati(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, 0, 0);
        QVERIFY(f);
        // zip_fread returns the number of bytes read; equality with the stated size shows that the
        // whole entry was unpacked and the uninitialised buffer is filled.
        QCOMPARE(zip_fread(f, dati.data(), st.size), zip_int64_t(st.size));
        zip_fclose(f);
        zip_close(z);
        // Nothing of the reference rows travels, not even in the pages they left free.
        QVERIFY(!dati.contains("SILVICOLTURA"));

        QTemporaryDir tmp;
        const QString estratto = tmp.filePath(u"estratto.sqlite"_s);
        QFile out(estratto);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(dati);
        out.close();
        {
            // Again a block, so that the connection object is gone before removeDatabase.
            QString errore;
            const QSqlDatabase c = TDMSoci::apriFile(u"estratto"_s, estratto, false, &errore);
            QVERIFY2(c.isValid(), qPrintable(errore));
            QCOMPARE(conta(c, u"select count(*) from ateco2007"_s), 0);
            QCOMPARE(conta(c, u"select count(*) from ISA"_s), 0);
            // The copy still has its four marks while the working database has none: the head
            // office sees which rows changed, and the next package starts from zero.
            QCOMPARE(marcati(c), 4);
            QCOMPARE(conta(c, u"select count(*) from soci"_s), 3);
            QCOMPARE(conta(c, u"select count(*) from parametri where pname='FTPHOST'"_s), 1);
        }
        QSqlDatabase::removeDatabase(u"estratto"_s);
    }

    void invio_data()
    {
        // `tipo` chooses the destination: a local FTP server, the same server with a wrong
        // password, a folder reached by a file URL, or a port that refuses. `causa` is filled for
        // the rows that must fail.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("riuscito");
        QTest::addColumn<QString>("causa");
        QTest::newRow("ftp") << u"ftp"_s << true << QString();
        QTest::newRow("file") << u"file"_s << true << QString();
        QTest::newRow("password errata")
            << u"ftp-password"_s << false
            << u"il server della sede ha rifiutato nome utente o password"_s;
        QTest::newRow("porta rifiutata")
            << u"rifiutata"_s << false << u"il server della sede non accetta la connessione"_s;
    }
    void invio()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, riuscito);
        QFETCH(QString, causa);
        if (tipo.startsWith(u"ftp"_s) && !pyftpdlibPresente())
            QSKIP("pyftpdlib is not installed (python3-pyftpdlib)");
        // Declared before the server so that it is destroyed after it: the folder is not removed
        // while the server still uses it.
        QTemporaryDir arrivo;
        ServerFtp server;
        Presa chiusa(false);
        QString destinazione;
        QString password = kPassword;
        if (tipo.startsWith(u"ftp"_s)) {
            QVERIFY(server.avvia(arrivo.path()));
            // The trailing slash matters: curl then adds the name of the local file, which is how
            // C01XSEDE.ZIP gets its name at the destination.
            destinazione = u"ftp://127.0.0.1:"_s + QString::number(server.porta) + u'/';
            // The server still expects kPassword; the wrong one goes into the stored parameters,
            // so the login is what fails.
            if (tipo == u"ftp-password"_s)
                password = u"sbagliata"_s;
        } else if (tipo == u"file"_s) {
            destinazione = QUrl::fromLocalFile(arrivo.path()).toString() + u'/';
        } else {
            destinazione = u"ftp://127.0.0.1:"_s + QString::number(chiusa.porta) + u'/';
        }
        prepara(destinazione, password);
        m_dlg.risposte = {true, true};
        InvioSede invio(m_dlg);
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        QList<double> percentuali;
        connect(&invio, &InvioSede::avanzamento, this, [&](double p) { percentuali << p; });
        // Success here means only that the tool is running. The rows that fail later pass this
        // check as well.
        QCOMPARE(pacchetto.esegui(u"C01"_s, u"S99"_s), PacchettoSede::Esito::InvioAvviato);
        QVERIFY(!QFile::exists(copia()));
        QCOMPARE(marcati(m_p->db()), 0); // whatever happens to the upload
        QVERIFY(invio.attendi(60000));
        const QStringList messaggi = m_dlg.testi(u"messaggio"_s);
        QCOMPARE(messaggi.size(), 1);
        QString archivio = m_p->dm().percorso(u"C01XSEDE.ZIP"_s);
        if (riuscito) {
            QCOMPARE(messaggi[0], InvioSede::TestoRiuscito);
        } else {
            // The cause in Italian, the tool's own words, and the unsent archive kept under a dated name that the
            // next package does not overwrite.
            QVERIFY(!QFile::exists(archivio));
            // After a failure the archive has another name, so the existence check below has to
            // look for that one.
            archivio = invio.conservato();
            QVERIFY(QFileInfo(archivio).fileName().startsWith(u"C01XSEDE-NONINVIATO-"_s));
            QCOMPARE(messaggi[0], invio.testoFallito());
            // The comparison stops at the opening bracket because the code and the wording after
            // it come from curl and differ by cause.
            QVERIFY2(messaggi[0].startsWith(InvioSede::TestoFallito + u"\nCausa: "_s + causa +
                                            u".\ncurl: ("_s),
                     qPrintable(messaggi[0]));
            QVERIFY(messaggi[0].contains(QDir::toNativeSeparators(archivio)));
        }
        QVERIFY(QFile::exists(archivio));
        if (riuscito) {
            QCOMPARE(contenuto(arrivo.filePath(u"C01XSEDE.ZIP"_s)), contenuto(archivio));
            QVERIFY(!percentuali.isEmpty());
            QCOMPARE(percentuali.last(), 100.0);
        } else {
            QVERIFY(!QFile::exists(arrivo.filePath(u"C01XSEDE.ZIP"_s)));
            QVERIFY(invio.codiceUscita() != 0);
        }
    }

    // What the tool is given: archive and destination on its command line, the credentials,
    // deciphered with the key of the settings the package was given, only on its standard
    // input. While it runs a second package is refused before anything is built; its exit
    // code and error line make the message.
    void strumentoSostituito_data()
    {
        QTest::addColumn<int>("codice");
        QTest::newRow("riuscito") << 0;
        // 67 is curl's exit code for a refused login, so the message must name the credentials as
        // the cause.
        QTest::newRow("credenziali rifiutate") << 67;
    }
    void strumentoSostituito()
    {
        QFETCH(int, codice);
        const CurlFinto curl(codice);
        const QString destinazione = u"ftp://sede.example.invalid/arrivi/"_s;
        // A key of its own, with an accented letter, shows that the credentials are deciphered
        // with the key of the settings: the default key would give different bytes on the standard
        // input.
        prepara(destinazione, kPassword, u"Chiave pròpria"_s);
        m_dlg.risposte = {true, true};
        InvioSede invio(m_dlg);
        QCOMPARE(invio.programma(), curl.programma());
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        QCOMPARE(pacchetto.esegui(u"C01"_s, u"S99"_s), PacchettoSede::Esito::InvioAvviato);
        QVERIFY(invio.inCorso());

        // The first run has cleared every mark, so one new mark shows whether the refused second
        // run touches the database. It must still be there afterwards.
        Sql::eseguiDiretto(m_p->db(), u"update soci set flagvariato=1 where idsocio=2"_s);
        m_dlg.azzera();
        QCOMPARE(pacchetto.esegui(u"C01"_s, u"S99"_s), PacchettoSede::Esito::Annullato);
        QCOMPARE(m_dlg.testi(u"errore"_s), QStringList{PacchettoSede::TestoInvioInCorso});
        QVERIFY(m_dlg.testi(u"domanda"_s).isEmpty());
        QCOMPARE(marcati(m_p->db()), 1);

        m_dlg.azzera();
        curl.lascia();
        QVERIFY(invio.attendi(60000));
        QCOMPARE(invio.codiceUscita(), codice);
        const QString archivio = m_p->dm().percorso(u"C01XSEDE.ZIP"_s);
        // The whole list is compared, so an option added or moved shows up here. The two time
        // limits stop a transfer that does not connect within 60 seconds or that stays below one
        // byte a second for 60 seconds.
        QCOMPARE(curl.argomenti(),
                 (QStringList{u"-K"_s, u"-"_s, u"--fail"_s, u"--progress-bar"_s,
                              u"--connect-timeout"_s, u"60"_s, u"--speed-limit"_s, u"1"_s,
                              u"--speed-time"_s, u"60"_s, u"-T"_s, archivio, destinazione}));
        // The stored password holds one quote and one backslash. Each arrives with a backslash
        // before it, inside a single quoted `user` line.
        QCOMPARE(curl.ingresso(), QByteArray("user = \"sezione:Se\\\"gr\\\\eto 42\"\n"));

        const QStringList messaggi = m_dlg.testi(u"messaggio"_s);
        if (codice == 0) {
            QCOMPARE(messaggi, QStringList{InvioSede::TestoRiuscito});
            QVERIFY(QFile::exists(archivio));
        } else {
            QCOMPARE(messaggi, QStringList{invio.testoFallito()});
            QVERIFY2(messaggi[0].startsWith(InvioSede::TestoFallito +
                                            u"\nCausa: il server della sede ha rifiutato nome "
                                            u"utente o password.\ncurl: (67) finto\n"_s),
                     qPrintable(messaggi[0]));
            QVERIFY(!QFile::exists(archivio));
            QVERIFY(QFile::exists(invio.conservato()));
        }
    }

    // The window follows the build and then the upload, which it can stop.
    void finestraAvanzamento()
    {
        // A server that accepts and stays silent keeps the upload running, so there is time to
        // look at the window and press its button.
        Presa muta(true);
        prepara(u"ftp://127.0.0.1:"_s + QString::number(muta.porta) + u'/');
        m_dlg.risposte = {true, true};
        QWidget genitore;
        InvioSede invio(m_dlg);
        TDatiSys datiSys;
        datiSys.CodSez = u"S99"_s;
        QStringList passi;
        int rilasci = 0;
        int aggiornamenti = 0;
        // Returns while the upload is still going on. Both callbacks are counted and must have run
        // exactly once by then.
        PreparazioneFilePerSede(
            &genitore, m_p->dm(), m_dlg, invio, m_p->impostazioni(), datiSys, [&] { ++rilasci; },
            [&] { ++aggiornamenti; });
        QCOMPARE(rilasci, 1);
        QCOMPARE(aggiornamenti, 1);
        auto* f = genitore.findChild<TFPacchettoSede*>(u"FPacchettoSede"_s);
        QVERIFY(f && f->isVisible() && !f->isModal());
        QCOMPARE(f->findChild<QProgressBar*>(u"BarraAvanzamento"_s)->maximum(), 1000);
        auto* interrompi = f->findChild<QPushButton*>(u"BtnInterrompi"_s);
        // click() does nothing on a disabled button, so this is checked first.
        QVERIFY(interrompi->isEnabled());
        interrompi->click();
        // Ten seconds is well below the tool's own 60-second limits, so ending in time shows that
        // the button stopped the upload.
        QVERIFY(invio.attendi(10000));
        // An interrupted upload is treated as a failed one: same message, and the archive kept
        // under its other name.
        QCOMPARE(m_dlg.testi(u"messaggio"_s), QStringList{invio.testoFallito()});
        QVERIFY(m_dlg.testi(u"messaggio"_s)[0].startsWith(InvioSede::TestoFallito));
        QVERIFY(QFile::exists(invio.conservato()));
        // The window may go only when events are processed, so the check is repeated while the
        // event loop runs.
        QTRY_VERIFY(!genitore.findChild<TFPacchettoSede*>());
    }

    // From the main window's menu: the grid shows the cleared marks afterwards.
    void dalMenuPrincipale()
    {
        prepara(u"file:///dev/null"_s);
        TFSoci f(m_p->dm(), m_dlg, m_p->impostazioni());
        QVERIFY(f.avvia());
        // Drops what was recorded while the window started, so the count of questions below
        // belongs to the menu command.
        m_dlg.azzera();
        // Counts the listed rows whose mark column shows an asterisk; contains() gives a bool, so
        // a row adds 0 or 1.
        auto segnati = [&f] {
            int n = 0;
            for (int r = 0; r < f.modello().rowCount(); ++r)
                n += f.modello()
                         .index(r, TModelloSoci::CFlagVariato)
                         .data()
                         .toString()
                         .contains(u'*');
            return n;
        };
        QCOMPARE(segnati(), 1); // Alfa; Gamma has ceased and is not listed
        // Puts the grid on a member other than the first, so that the last check can tell a kept
        // position from one reset by the refresh.
        QVERIFY(f.vaiASocio(2));
        m_dlg.risposte = {true, false};
        QAction* voce = f.findChild<QAction*>(u"ScaricasuDischetto1"_s);
        QVERIFY(voce);
        QCOMPARE(voce->text(), u"Preparazione File per Sede"_s);
        voce->trigger();
        QCOMPARE(m_dlg.testi(u"domanda"_s).size(), 2);
        // prepara() stores neither of the two codes, so nothing stands before the fixed part of
        // the name.
        QVERIFY(QFile::exists(m_p->dm().percorso(u"XSEDE.ZIP"_s)));
        QCOMPARE(segnati(), 0);
        QCOMPARE(f.codiceCorrente(), 2);
    }

    void strumentoMancante()
    {
        prepara(u"file:///dev/null"_s);
        m_dlg.risposte = {true, true};
        InvioSede invio(m_dlg);
        // Points to a path that does not exist, so starting the process fails, unlike a tool that
        // starts and then ends with an error.
        invio.setProgramma(cartella() + u"/non-esiste/curl"_s);
        PacchettoSede pacchetto(m_p->dm(), m_dlg, invio, m_p->impostazioni());
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::InvioNonAvviato);
        QCOMPARE(m_dlg.testi(u"errore"_s).size(), 1);
        QVERIFY(!m_dlg.testi(u"errore"_s).first().isEmpty());
        // With no upload started nothing is cleaned up: both the copy and the archive, under its
        // normal name, remain.
        QVERIFY(QFile::exists(copia()));
        QVERIFY(QFile::exists(m_p->dm().percorso(u"S99XSEDE.ZIP"_s)));
        QVERIFY(!invio.inCorso());
    }

    // A compaction SQLite refuses is told with its words and answered false: a read left
    // pending keeps the file from being rewritten, and no file is compacted inside a
    // transaction. Once the obstacle goes it compacts.
    void compattaDbErrore_data()
    {
        QTest::addColumn<bool>("pendente");
        QTest::newRow("lettura in sospeso") << true;
        QTest::newRow("in una transazione") << false;
    }
    void compattaDbErrore()
    {
        QFETCH(bool, pendente);
        if (PostazioneTest::suServer())
            QSKIP("a server's database is not compacted by the program (its autovacuum is)");
        // This test has a workstation of its own and does not call prepara(), since it needs no
        // marks or credentials.
        PostazioneTest p;
        QVERIFY(p.ok());
        QSqlDatabase db = p.db();
        DialoghiScriptati dlg;
        // Compacting must work before the obstacle is set up, or the refusal below would prove
        // nothing.
        QVERIFY(CompattaDb(db, dlg));
        QSqlQuery lettura(db);
        // Being on a row of an unfinished select is what keeps the read pending.
        if (pendente)
            QVERIFY(lettura.exec(u"select * from ateco2007"_s) && lettura.next());
        else
            QVERIFY(db.transaction());
        QVERIFY(!CompattaDb(db, dlg));
        // Exactly one message: the successful call before it showed none.
        QCOMPARE(dlg.testi(u"messaggio"_s).size(), 1);
        QVERIFY(dlg.testi(u"messaggio"_s).first().startsWith(u"Exception message = "_s));
        QVERIFY2(dlg.testi(u"messaggio"_s).first().contains(u"VACUUM"_s, Qt::CaseInsensitive),
                 qPrintable(dlg.testi(u"messaggio"_s).first()));
        // finish() ends the read without destroying the query, and rollback() ends the
        // transaction; either way the same connection can compact again.
        if (pendente)
            lettura.finish();
        else
            QVERIFY(db.rollback());
        QVERIFY(CompattaDb(db, dlg));
    }

    void amministrazione_data()
    {
        QTest::addColumn<bool>("riuscito");
        QTest::newRow("riuscito") << true;
        QTest::newRow("porta rifiutata") << false;
    }
    void amministrazione()
    {
        QFETCH(bool, riuscito);
        QTemporaryDir arrivo;
        Presa chiusa(false);
        // Both arms are made a QString so that the conditional has one type, whatever the
        // concatenations themselves yield.
        prepara(riuscito ? QString(QUrl::fromLocalFile(arrivo.path()).toString() + u'/')
                         : QString(u"ftp://127.0.0.1:"_s + QString::number(chiusa.porta) + u'/'));
        // The command line below names only the folder, so the code in the archive's name has to
        // come from this stored parameter.
        QVERIFY(Parametri(m_p->db()).WritedbParam(u"CODCST"_s, u"STRING"_s, u"C07"_s));
        QString testoOut;
        QString testoErr;
        QTextStream out(&testoOut);
        QTextStream err(&testoErr);
        // Runs the command within the test process, with strings in place of the output streams.
        // The return value is the exit code and depends on the upload, so the call comes back
        // after the transfer has ended.
        const int codice = Amministrazione::esegui(
            {u"corvalesi-admin"_s, u"pacchetto-sede"_s, cartella()}, out, err);
        out.flush();
        err.flush();
        QCOMPARE(codice, riuscito ? 0 : 1);
        QString archivio = m_p->dm().percorso(u"C07XSEDE.ZIP"_s);
        if (!riuscito) {
            // The kept name contains a date the test cannot know, hence the pattern; exactly one
            // match shows that a single failed run leaves a single file.
            const QStringList tenuti = QDir(cartella()).entryList({u"C07XSEDE-NONINVIATO-*.ZIP"_s});
            QCOMPARE(tenuti.size(), 1);
            QVERIFY(testoErr.contains(tenuti[0]));
            // From here on the existence check looks at the kept file instead of the normal name.
            archivio = QDir(cartella()).filePath(tenuti[0]);
        }
        QVERIFY(QFile::exists(archivio));
        // As in the windowed run, the marks are cleared whether or not the upload arrives; after a
        // failure the kept archive is what still holds those changes.
        QCOMPARE(marcati(m_p->db()), 0);
        if (riuscito) {
            QCOMPARE(contenuto(arrivo.filePath(u"C07XSEDE.ZIP"_s)), contenuto(archivio));
            QVERIFY(testoOut.contains(InvioSede::TestoRiuscito));
        } else {
            QVERIFY(testoErr.contains(InvioSede::TestoFallito));
            // 7 is curl's exit code for a connection that could not be made.
            QVERIFY(testoErr.contains(u"curl: (7)"_s));
        }
    }
};
CORVALESI_REGISTRA_TEST(TestPacchettoSede)
#include "tst_pacchettosede.moc"
