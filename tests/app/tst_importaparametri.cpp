/*
 * Exercises the import of a parameter file at three levels: parsing one record, applying a whole
 * file to the parametri table, and running the complete command with its dialogs, also from the
 * main window. The tests write an import file into a fresh workstation folder, run the import on
 * it and read the rows back as "KEY=TYPE:VALUE" texts. The scripted dialogs need their answers and
 * chosen files before the command starts; afterwards they tell, kind by kind, what was shown.
 * Together the cases separate three outcomes: a refused record leaves the valid ones written, a
 * type mismatch is only counted, and a database fault undoes the whole file.
 */
#include "app/GrigliaSoci.h"
#include "app/ImportaParametri.h"
#include "common/DialoghiScriptati.h"
#include "common/GuastoDb.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaSicurezza.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QAction>
#include <QSqlDriver>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The heading that opens an import file. Cases below leave out the year and the closing bracket
// and are still accepted, so only the part up to the last underscore has to match.
const QByteArray kTesta = "[VELMORAN_PARAMETERS_2026]\r\n";

// Adds no line end after the rows, so each caller writes its own. The text comes in as a C string
// and would be cut at a NUL byte.
QByteArray corpo(const char* righe)
{
    return kTesta + QByteArray(righe);
}

// "KEY=TYPE:VALUE" for each row of parametri, or "KEY=-" when missing.
QString riga(const QSqlDatabase& db, const QString& chiave)
{
    // The key is bound and not pasted into the statement, so quotes or accents in it are compared
    // as plain text.
    QSqlQuery q = Sql::esegui(db, u"select PType, PValue from parametri where PName=:n"_s,
                              {{u":n"_s, chiave}});
    // Only the first match is read. A key stored twice would not show here, but it would in the
    // row counts the tests take as well.
    if (!q.next())
        return chiave + u"=-"_s;
    // A NULL value and an empty text look the same in this form: both leave nothing after the
    // colon.
    return chiave + u'=' + q.value(0).toString() + u':' + q.value(1).toString();
}

// Compared before and after an import, this shows an insert or delete too many even when it hits a
// key no test looks up.
int righeParametri(const QSqlDatabase& db)
{
    return Sql::valore(db, u"select count(*) from parametri"_s).toInt();
}

// Gives the table a known content, and has to run before the import and before the first row
// count. The rows are chosen so that each can go wrong in its own way.
void prepara(const QSqlDatabase& db)
{
    // CODSEZ is updated, not inserted, so the new workstation must already hold it; on a missing
    // row this statement would change nothing without an error.
    Sql::eseguiDiretto(db, u"update parametri set PValue='SEZ01' where PName='CODSEZ'"_s);
    // FTPHOST and FTPUSER begin alike: deleting the first must leave the second in place.
    Sql::eseguiDiretto(db, u"insert into parametri values ('FTPHOST', 'STRING', 'ftp.vecchio')"_s);
    Sql::eseguiDiretto(db, u"insert into parametri values ('FTPUSER', 'STRING', 'utente')"_s);
    // The one INTEGER among the rows added here; a STRING record for it provokes the type
    // mismatch.
    Sql::eseguiDiretto(db, u"insert into parametri values ('COPIE', 'INTEGER', '2')"_s);
    // This row and the next hold the text ERR under type STRING. One case sends a STRING record to
    // the first and an INTEGER record to the second, so only the first may be replaced.
    Sql::eseguiDiretto(db, u"insert into parametri values ('NONIMPOSTATA', 'STRING', 'ERR')"_s);
    Sql::eseguiDiretto(db, u"insert into parametri values ('ERRINTERA', 'STRING', 'ERR')"_s);
    // A key with an accented capital, for the cases on how upper and lower case are matched
    // outside A-Z.
    Sql::eseguiDiretto(db, u"insert into parametri values ('CITTÀ', 'STRING', 'Forlì')"_s);
}

// Writes the bytes as they are, without text mode, so that CR, LF and Windows-1252 letters reach
// the import unchanged. The name is fixed: a second call in the same folder replaces the first
// file.
QString scrivi(const QString& cartella, const QByteArray& contenuto)
{
    const QString percorso = cartella + u"/sede.parametri"_s;
    QFile f(percorso);
    // An empty path is the sign that the file could not be opened.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    f.write(contenuto);
    // The file is closed, and its buffer written out, when f goes out of scope here; the import
    // can read the full content as soon as the caller has the path.
    return percorso;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data slot once per row.
// The tests that need a database build their own PostazioneTest, so no rows pass from one to the
// next and their order does not matter.
class TestImportaParametri : public QObject
{
    Q_OBJECT
private slots:
    void analizzaRiga_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("valore");
        // The dollars split this into operation U, key CODSEZ, type STRING and value S99.
        QTest::newRow("completa") << u"U$CODSEZ$STRING$S99"_s << true << u"S99"_s;
        // The value ends at the next dollar: a$b$c gives "a", and the rest is dropped without
        // making the record invalid.
        QTest::newRow("dollaro nel valore") << u"U$K$STRING$a$b$c"_s << true << u"a"_s;
        // Operation, key and type are enough; a missing value reads as empty.
        QTest::newRow("senza valore") << u"D$K$STRING"_s << true << u""_s;
        // Operation and type are matched with their case, unlike the key, which the import accepts
        // in mixed case.
        QTest::newRow("u minuscola") << u"u$K$STRING$x"_s << false << u""_s;
        QTest::newRow("String") << u"U$K$String$x"_s << false << u""_s;
        QTest::newRow("chiave vuota") << u"U$$STRING$x"_s << false << u""_s;
        QTest::newRow("riga vuota") << u""_s << false << u""_s;
        QTest::newRow("operazione sconosciuta") << u"X$K$STRING$x"_s << false << u""_s;
        // Nothing is trimmed: with a trailing blank the type is no longer the known word.
        QTest::newRow("blanco nel tipo") << u"U$K$STRING $x"_s << false << u""_s;
    }
    void analizzaRiga()
    {
        QFETCH(QString, riga);
        QFETCH(bool, valida);
        QFETCH(QString, valore);
        const auto r = ImportaParametri::AnalizzaRiga(riga);
        // The value is compared only for a valid record, so the empty text in the refused rows of
        // the table is not looked at.
        QCOMPARE(r.has_value(), valida);
        if (r)
            QCOMPARE(r->valore, valore);
    }

    void importaFile_data()
    {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<bool>("esito");
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<int>("variazioneRighe");
        QTest::addColumn<int>("tipiDiversi"); // records refused for their key's stored type

        QTest::newRow("solo intestazione") << kTesta << true << QStringList{} << 0 << 0;
        QTest::newRow("intestazione senza a capo")
            << QByteArray("[VELMORAN_PARAMETERS_") << true << QStringList{} << 0 << 0;
        // An empty file is a success with nothing to do, while a first line that is present but
        // wrong makes the import fail.
        QTest::newRow("nessuna riga") << QByteArray() << true << QStringList{} << 0 << 0;
        // The record itself is valid; CODSEZ staying at SEZ01 shows that a wrong heading stops the
        // import before any record is applied.
        QTest::newRow("intestazione errata")
            << QByteArray("[VELMORAN_PARAMETRI_]\r\nU$CODSEZ$STRING$S99\r\n") << false
            << QStringList{u"CODSEZ=STRING:SEZ01"_s} << 0 << 0;
        QTest::newRow("I non tocca una chiave esistente")
            << corpo("I$CODSEZ$STRING$S99\r\n") << true << QStringList{u"CODSEZ=STRING:SEZ01"_s}
            << 0 << 0;
        // New keys are stored in capitals, so NuovaChiave is looked up as NUOVACHIAVE. The date is
        // kept as the text of the file.
        QTest::newRow("I inserisce una chiave nuova")
            << corpo("I$NuovaChiave$DATE$01/02/2026\r\n") << true
            << QStringList{u"NUOVACHIAVE=DATE:01/02/2026"_s} << 1 << 0;
        QTest::newRow("U aggiorna") << corpo("U$CODSEZ$STRING$S99\r\n") << true
                                    << QStringList{u"CODSEZ=STRING:S99"_s} << 0 << 0;
        // The key is found whatever the case of its A-Z letters. The closing dollar leaves an
        // empty value, which a delete accepts.
        QTest::newRow("D con chiave in maiuscole e minuscole")
            << corpo("D$FtpHost$STRING$\r\n") << true
            << QStringList{u"FTPHOST=-"_s, u"FTPUSER=STRING:utente"_s} << -1 << 0;
        // Letters A-Z are one with their capitals, accented ones only with themselves (the
        // file is Windows-1252: \xe0 is à, \xc0 is À).
        QTest::newRow("D con accentata minuscola") << corpo("D$CITT\xe0$STRING\r\n") << true
                                                   << QStringList{u"CITTÀ=STRING:Forlì"_s} << 0
                                                   << 0;
        // The lower-case "citt" matches CITT, and the accented letter is already the stored
        // capital, so this row goes.
        QTest::newRow("D con accentata maiuscola")
            << corpo("D$citt\xc0$STRING\r\n") << true << QStringList{u"CITTÀ=-"_s} << -1 << 0;
        // A delete must agree on the type too. With another type it removes nothing, and, unlike a
        // U or an I, it is not counted in tipiDiversi.
        QTest::newRow("D con altro tipo") << corpo("D$FtpHost$INTEGER\r\n") << true
                                          << QStringList{u"FTPHOST=STRING:ftp.vecchio"_s} << 0 << 0;
        // Pasted into a statement, a key such as X' or '1'='1 would make the condition true for
        // other rows. Taken as text it matches none, so the count stays the same.
        QTest::newRow("D con virgolette nella chiave")
            << corpo("D$X\" or pname<>\"$STRING\r\nD$X' or '1'='1$STRING\r\n") << true
            << QStringList{u"FTPHOST=STRING:ftp.vecchio"_s, u"CODSEZ=STRING:SEZ01"_s} << 0 << 0;
        // The first two records are refused for their case and the third is still written: a false
        // result does not mean an untouched table.
        QTest::newRow("u minuscola e String")
            << corpo("u$CODSEZ$STRING$S99\r\nU$FTPUSER$String$altro\r\nU$FTPHOST$STRING$nuovo\r\n")
            << false
            << QStringList{u"CODSEZ=STRING:SEZ01"_s, u"FTPUSER=STRING:utente"_s,
                           u"FTPHOST=STRING:nuovo"_s}
            << 0 << 0;
        QTest::newRow("dollaro nel valore") << corpo("U$CODSEZ$STRING$S7$resto$altro\r\n") << true
                                            << QStringList{u"CODSEZ=STRING:S7"_s} << 0 << 0;
        // The line end after the last record adds no line, but a second one leaves an empty line,
        // which is an invalid record and turns the result to false.
        QTest::newRow("riga vuota in fondo") << corpo("U$CODSEZ$STRING$S99\r\n\r\n") << false
                                             << QStringList{u"CODSEZ=STRING:S99"_s} << 0 << 0;
        // A semicolon in first place skips the line, whether a valid record or nothing follows.
        // Blanks around a value belong to it and are kept.
        QTest::newRow("commenti saltati")
            << corpo(";U$CODSEZ$STRING$S99\r\n;\r\nU$FTPUSER$STRING$ U2 \r\n") << true
            << QStringList{u"CODSEZ=STRING:SEZ01"_s, u"FTPUSER=STRING: U2 "_s} << 0 << 0;
        // Byte \x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this
        // row tells the two decodings apart. When adding bytes, mind that a C++ hex escape runs on
        // for as long as hex digits follow it.
        QTest::newRow("windows-1252")
            << corpo("U$NOMINATIVOSEZ$STRING$Citt\xe0 di Forl\xec \x80\r\n") << true
            << QStringList{u"NOMINATIVOSEZ=STRING:Città di Forlì €"_s} << 0 << 0;
        QTest::newRow("righe con solo LF")
            << QByteArray("[VELMORAN_PARAMETERS_\nU$CODSEZ$STRING$S5\n") << true
            << QStringList{u"CODSEZ=STRING:S5"_s} << 0 << 0;
        // Two records, so that a lone CR is seen to separate records from one another and not just
        // from the heading.
        QTest::newRow("righe con solo CR")
            << QByteArray("[VELMORAN_PARAMETERS_\rU$CODSEZ$STRING$S6\rU$FTPUSER$STRING$u6\r")
            << true << QStringList{u"CODSEZ=STRING:S6"_s, u"FTPUSER=STRING:u6"_s} << 0 << 0;
        // COPIE is stored as INTEGER, so the STRING record is refused and counted. The import goes
        // on to the next record and still reports success.
        QTest::newRow("tipo diverso da quello salvato")
            << corpo("U$COPIE$STRING$3\r\nU$CODSEZ$STRING$S8\r\n") << true
            << QStringList{u"COPIE=INTEGER:2"_s, u"CODSEZ=STRING:S8"_s} << 0 << 1;
        // A key holding the text ERR counts as missing for "I", so the file's value goes in
        // when the type word matches.
        QTest::newRow("I su una chiave che vale ERR")
            << corpo("I$NONIMPOSTATA$STRING$S1\r\nI$ERRINTERA$INTEGER$5\r\n") << true
            << QStringList{u"NONIMPOSTATA=STRING:S1"_s, u"ERRINTERA=STRING:ERR"_s} << 0 << 1;
    }
    void importaFile()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(bool, esito);
        QFETCH(QStringList, attese);
        QFETCH(int, variazioneRighe);
        QFETCH(int, tipiDiversi);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        prepara(db);
        const int prima = righeParametri(db);
        // Built after prepara, so that whatever it reads from the table includes the rows added
        // there.
        Parametri par(db);
        const QString file = scrivi(p.cartella(), contenuto);
        ImportaParametri::Resoconto resoconto;
        QCOMPARE(ImportaParametri::ImportaFileParametri(par, db, file, &resoconto), esito);
        // The key is the part before the first equals sign; comparing the whole text then checks
        // type, value or absence in one go.
        for (const QString& a : attese)
            QCOMPARE(riga(db, a.section(u'=', 0, 0)), a);
        QCOMPARE(righeParametri(db), prima + variazioneRighe);
        QCOMPARE(resoconto.tipiDiversi, tipiDiversi);
        // Empty in the rows that return false as well: a wrong heading or an invalid record is not
        // a database error.
        QVERIFY(resoconto.erroreDb.isEmpty());
    }

    // A file of many records goes in one transaction with the same outcome per line: invalid
    // records refused and the import reported failed, every valid one written and committed
    // (another connection reads it); the progress hears the lines as they go.
    void moltiRecordInUnaTransazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        prepara(db);
        const int prima = righeParametri(db);
        QByteArray righe;
        // Each value equals the number in its key, so the expected text of any untouched LOTTO row
        // is known: LOTTO499 holds 499.
        for (int i = 0; i < 500; ++i)
            righe += "I$LOTTO" + QByteArray::number(i) + "$INTEGER$" + QByteArray::number(i) +
                     "\r\n";
        righe += "u$LOTTO7$INTEGER$70\r\nU$LOTTO8$INTEGER$80\r\nI$LOTTO9$INTEGER$90\r\n"
                 "D$LOTTO10$INTEGER\r\nU$LOTTO11$Integer$110\r\n;U$LOTTO12$INTEGER$120\r\n";
        Parametri par(db);
        QList<qint64> fatte;
        qint64 totale = 0;
        ImportaParametri::Resoconto resoconto;
        QVERIFY(!ImportaParametri::ImportaFileParametri(
            par, db, scrivi(p.cartella(), corpo(righe.constData())), &resoconto,
            [&](qint64 f, qint64 t) {
                fatte << f;
                totale = t;
            }));
        QVERIFY(resoconto.erroreDb.isEmpty());
        // Records refused for their form are not type mismatches.
        QCOMPARE(resoconto.tipiDiversi, 0);
        // The 500 inserts plus the six lines after them. Refused and commented lines count towards
        // the total, the heading does not.
        QCOMPARE(totale, 506);
        QVERIFY(fatte.size() >= 7);
        // Neighbouring reports may be equal, and the last may stop short of the total, but
        // progress must not go back or overshoot.
        QVERIFY(std::is_sorted(fatte.cbegin(), fatte.cend()) && fatte.last() <= totale);

        // A second connection of the same database, wherever it is (the name of a server's
        // database opened as a file would leave an empty file in the current folder).
        QString errore;
        QSqlDatabase altra = TDMSoci::apriAltra(db, u"altra"_s, true, &errore);
        QVERIFY2(altra.isValid(), qPrintable(errore));
        // 500 keys inserted and LOTTO10 deleted again: 499 more than before.
        QCOMPARE(righeParametri(altra), prima + 499);
        for (const char* attesa : {"LOTTO0=INTEGER:0", "LOTTO7=INTEGER:7", "LOTTO8=INTEGER:80",
                                   "LOTTO9=INTEGER:9", "LOTTO10=-", "LOTTO11=INTEGER:11",
                                   "LOTTO12=INTEGER:12", "LOTTO499=INTEGER:499"})
            QCOMPARE(riga(altra, QString::fromLatin1(attesa).section(u'=', 0, 0)),
                     QString::fromLatin1(attesa));
        altra.close();
        // Qt wants no QSqlDatabase object left on a connection when it is removed, so the handle
        // is emptied first.
        altra = {};
        QSqlDatabase::removeDatabase(u"altra"_s);
    }

    // A database fault halfway undoes every record before it and is reported as such, after
    // the safety copy; the in-memory data and the table are as before.
    void guastoAMetaFileAnnullaTutto()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        prepara(db);
        const int prima = righeParametri(db);
        // Makes the database refuse an insert of the key GUASTO. The third record is a U on that
        // missing key, which the import turns into an insert, so the fault comes after two records
        // have been applied.
        GuastoDb::rifiuta(db, u"parametri"_s, u"insert"_s, u"new.PName = 'GUASTO'"_s,
                          u"guasto simulato"_s);
        DialoghiScriptati d;
        d.risposte = {true};
        d.fileScelti = {scrivi(p.cartella(), corpo("U$CODSEZ$STRING$S42\r\nI$NUOVA$STRING$n\r\n"
                                                   "U$GUASTO$STRING$x\r\nU$FTPUSER$STRING$u2\r\n"))};
        Parametri par(db);
        QVERIFY(!ImportaParametri::Esegui(par, db, d, p.cartella()));
        // A server's database is in the server's backups: no copy of a file there.
        QCOMPARE(CopiaSicurezza::Elenca(CopiaSicurezza::CartellaCopie(
                                            p.cartella(),
                                            CopiaSicurezza::LeggiImpostazioni(p.cartella())))
                     .size(),
                 CopiaSicurezza::DelFile(db) ? 1 : 0);
        // Without the rollback CODSEZ would be S42 and NUOVA would exist. FTPUSER comes after the
        // fault and must not have been reached.
        QCOMPARE(riga(db, u"CODSEZ"_s), u"CODSEZ=STRING:SEZ01"_s);
        QCOMPARE(riga(db, u"NUOVA"_s), u"NUOVA=-"_s);
        QCOMPARE(riga(db, u"FTPUSER"_s), u"FTPUSER=STRING:utente"_s);
        QCOMPARE(righeParametri(db), prima);
        // A database fault is shown as an error box alone, while a file with an invalid record
        // ends in an ordinary message.
        QVERIFY(d.testi(u"messaggio"_s).isEmpty());
        const QStringList errori = d.testi(u"errore"_s);
        QCOMPARE(errori.size(), 1);
        QVERIFY(errori[0].startsWith(u"Operazione di import non avvenuta; nessun parametro è "
                                     u"stato modificato.\n\n"_s));
        QVERIFY(errori[0].contains(u"guasto simulato"_s));
        QCOMPARE(d.attese, 0);
        // The connection is usable afterwards: no transaction left open.
        Sql::eseguiDiretto(db, u"update parametri set PValue='S9' where PName='CODSEZ'"_s);
        // Checked first, because transaction() also returns false on a driver without
        // transactions.
        QVERIFY(db.driver()->hasFeature(QSqlDriver::Transactions));
        // transaction() is not const, so it is called on a copy of db, which shares the same
        // connection. It would fail if the import had left its own transaction open.
        QVERIFY(QSqlDatabase(db).transaction());
        QVERIFY(QSqlDatabase(db).rollback());
    }

    // Calls the import without report and progress, which are optional; a file that cannot be
    // opened gives false.
    void fileIlleggibile()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Parametri par(p.db());
        QVERIFY(!ImportaParametri::ImportaFileParametri(par, p.db(),
                                                        p.cartella() + u"/manca.parametri"_s));
    }

    void comando_data()
    {
        QTest::addColumn<bool>("risposta");
        QTest::addColumn<QByteArray>("contenuto"); // null: the file choice is cancelled
        QTest::addColumn<bool>("fine");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<QString>("codsez");
        // A file is scripted here too, so the missing "apri" entry shows that answering No ends
        // the command before the file choice.
        QTest::newRow("No") << false << kTesta << false << QStringList{} << u"SEZ01"_s;
        QTest::newRow("scelta annullata")
            << true << QByteArray() << false << QStringList{u"Operazione annullata dall'utente"_s}
            << u"SEZ01"_s;
        QTest::newRow("riuscito")
            << true << corpo("U$CODSEZ$STRING$S42\r\n") << true
            << QStringList{u"Operazione di import conclusa correttamente, rilanciare il "
                           u"programma perchè le modifiche abbiano effetto.."_s}
            << u"S42"_s;
        // The command reports failure, yet CODSEZ becomes S42: the valid record stays written
        // beside the invalid one.
        QTest::newRow("fallito")
            << true << corpo("U$CODSEZ$STRING$S42\r\nZ$A$STRING$x\r\n") << false
            << QStringList{u"Operazione di import non avvenuta; file non corretto o errore "
                           u"sconosciuto."_s}
            << u"S42"_s;
        // A box for each record whose key is stored with another type, then the outcome.
        QTest::newRow("tipi diversi")
            << true << corpo("U$COPIE$STRING$3\r\nU$CODSEZ$STRING$S42\r\nI$ERRINTERA$INTEGER$5\r\n")
            << true
            << QStringList{u"Errore di tipo in WritedbParam; contattare l'assistenza in sede"_s,
                           u"Errore di tipo in WritedbParam; contattare l'assistenza in sede"_s,
                           u"Operazione di import conclusa correttamente, rilanciare il "
                           u"programma perchè le modifiche abbiano effetto.."_s}
            << u"S42"_s;
    }
    void comando()
    {
        QFETCH(bool, risposta);
        QFETCH(QByteArray, contenuto);
        QFETCH(bool, fine);
        QFETCH(QStringList, messaggi);
        QFETCH(QString, codsez);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        prepara(db);
        DialoghiScriptati d;
        d.risposte = {risposta};
        // isNull and not isEmpty: only a default-built QByteArray stands for a cancelled choice,
        // and an empty file could still be tested.
        if (!contenuto.isNull())
            d.fileScelti = {scrivi(p.cartella(), contenuto)};
        Parametri par(db);
        QCOMPARE(ImportaParametri::Esegui(par, db, d, p.cartella()), fine);
        const QStringList domande = d.testi(u"domanda"_s);
        // Asked once in each row, whatever the answer.
        QCOMPARE(domande.size(), 1);
        QCOMPARE(domande[0],
                 u"Verrà ora richiesto di selezionare il file ricevuto dalla sede con i "
                 u"parametri\nda aggiornare; questa operazione aggiorna la configurazione del "
                 u"software CORVALESI.\nAd elaborazione avvenuta, è necessario verificare "
                 u"attentamente i dati sezione accedendo al menu \nFile, voce \"Manutenzione "
                 u"dati sezione\"."_s);
        QCOMPARE(d.testi(u"apri"_s).size(), risposta ? 1 : 0);
        // Compares the whole list, so a message too many or in another order fails as well.
        QCOMPARE(d.testi(u"messaggio"_s), messaggi);
        QCOMPARE(riga(db, u"CODSEZ"_s), u"CODSEZ=STRING:"_s + codsez);
    }

    // From the main window's menu: after a successful import the program ends without the
    // exit question.
    void dalMenuPrincipale()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        finestra.show();
        // Drops what start-up recorded, so that the counts below belong to the import alone. The
        // answers are set after it.
        d.azzera();
        d.risposte = {true};
        d.fileScelti = {scrivi(p.cartella(), corpo("U$CODSEZ$STRING$S42\r\n"))};
        // Found by object name, not by its visible text; if the action is renamed the pointer is
        // null and the next check stops the test.
        auto* voce = finestra.findChild<QAction*>(u"Importafileparametri1"_s);
        QVERIFY(voce);
        QCOMPARE(voce->text(), u"Importa file parametri"_s);
        voce->trigger();
        // The question before the import is the only one; an exit question would make two.
        QCOMPARE(d.testi(u"domanda"_s).size(), 1);
        QVERIFY(!finestra.isVisible());
        QCOMPARE(riga(p.db(), u"CODSEZ"_s), u"CODSEZ=STRING:S42"_s);
    }

    // Opened on a file (from the file manager): the same question, no file dialog; a file that
    // is not there is named.
    void fileDato_data()
    {
        QTest::addColumn<bool>("esiste");
        QTest::addColumn<bool>("fine");
        QTest::newRow("importato") << true << true;
        QTest::newRow("file inesistente") << false << false;
    }
    void fileDato()
    {
        QFETCH(bool, esiste);
        QFETCH(bool, fine);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        finestra.show();
        d.azzera();
        d.risposte = {true};
        // The missing path lies in the same folder, under a name that scrivi does not use.
        const QString file = esiste ? scrivi(p.cartella(), corpo("U$CODSEZ$STRING$S42\r\n"))
                                    : p.cartella() + u"/manca.parametri"_s;
        finestra.ImportaFileParametri(file);
        // The question comes first even when the file turns out to be missing.
        QCOMPARE(d.testi(u"domanda"_s).size(), 1);
        QCOMPARE(d.testi(u"apri"_s).size(), 0);
        QCOMPARE(finestra.isVisible(), !fine);
        if (!esiste)
            QCOMPARE(d.testi(u"messaggio"_s),
                     QStringList{u"Il file parametri "_s + file + u" non è stato trovato."_s});
        // prepara is not called here, so the old value is not assumed: the test only asks whether
        // the file's S42 arrived.
        QCOMPARE(riga(p.db(), u"CODSEZ"_s).endsWith(u":S42"_s), esiste);
    }
};
// The class with Q_OBJECT is declared in a .cpp, so the moc file has to be included below for its
// meta-object to be defined.
CORVALESI_REGISTRA_TEST(TestImportaParametri)
#include "tst_importaparametri.moc"
