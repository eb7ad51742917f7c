/*
 * Tests how the application checks and upgrades its database version at start-up, and what it does
 * when the upgrade cannot be finished. A test builds its own workstation with PostazioneTest and
 * usually rewinds the database with impostaVersioni or portaAVersione. It then runs either
 * VersioneDb directly or the whole start through CaricaDatiSys. With VersioneDb,
 * ControllaVersioneParametri runs first and settles PARVERSION, then VerificaVersioneDb runs the
 * upgrade steps. Results are read back from the parametri table, the schema, the files in the
 * workstation folder and the dialogs that DialoghiScriptati recorded.
 */
#include "app/Amministrazione.h"
#include "app/Avvio.h"
#include "app/VersioneDb.h"
#include "data/Dialetto.h"
#include "data/CopiaSicurezza.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Riferimenti.h"
#include "data/Sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
// Reads the value as text, so the tests compare versions as strings such as "611".
QString parametro(const QSqlDatabase& db, const QString& chiave)
{
    return Sql::valore(db, u"select PValue from parametri where PName=:n"_s, {{u":n"_s, chiave}})
        .toString();
}

// Only updates rows that already exist: after a test has deleted the two version rows, this would
// change nothing.
void impostaVersioni(const QSqlDatabase& db, int dbVersion, int parVersion)
{
    Sql::esegui(db, u"update parametri set PValue=:v where PName='DBVERSION'"_s,
                {{u":v"_s, QString::number(dbVersion)}});
    Sql::esegui(db, u"update parametri set PValue=:v where PName='PARVERSION'"_s,
                {{u":v"_s, QString::number(parVersion)}});
}

// Turns a fresh workstation's database into one as an older program left it.
void portaAVersione(const QSqlDatabase& db, int versione)
{
    // The schema changes assume the current schema of a fresh workstation, so call this once per
    // database. Dropping the same column or table a second time would fail.
    switch (versione) {
    // Takes away what the upgrade must add (the consent column and ISA) and adds two tables that
    // it must remove. PARVERSION 500 is accepted by the first check, while 499 is refused.
    case 441:
        Sql::eseguiDiretto(db, u"alter table soci drop column ConsensoPrivacy"_s);
        Sql::eseguiDiretto(db, u"drop table ISA"_s);
        Sql::eseguiDiretto(db, u"create table ConvAteco2007 (CodIstat text, Ateco2007 text)"_s);
        Sql::eseguiDiretto(db, u"create table studisettore (Codice text, Descrizione text)"_s);
        impostaVersioni(db, 441, 500);
        break;
    case 500:
        // ISA of an older shape.
        Sql::eseguiDiretto(db, u"drop table ISA"_s);
        // Has no DescISA column, which the upgrade test looks for afterwards. The VECCH row must
        // go too: if it survived, ISA would hold one row more than ISA.csv.
        Sql::eseguiDiretto(db, u"create table ISA (Anno integer, CodiceISA text)"_s);
        Sql::eseguiDiretto(db, u"insert into ISA values (2016, 'VECCH')"_s);
        impostaVersioni(db, 500, 500);
        break;
    // Here the schema stays as it is and only the two numbers go back, both to the same value.
    case 600:
    case 610:
        impostaVersioni(db, versione, versione);
        break;
    // For 611 and 700 the parameters are already at their final 610, so no upgrade step is
    // expected.
    default:
        impostaVersioni(db, versione, 610);
        break;
    }
}

// Counts line breaks after trimming, so a header and two rows give 2 whether or not the file ends
// with a newline. Returns -1 if the file can't be opened. A line break inside a quoted field would
// be counted as a row.
int righeFile(const QString& percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().trimmed().count('\n')); // rows without the header
}

// Takes the first code that is its own sottocategoria. ControllaAteco accepts such a code, so a
// member who has it stays out of the log.
QString foglia(const QSqlDatabase& db)
{
    return Sql::valore(db, u"select Codice from ateco2007 where codice=sottocategoria "
                           u"order by codice limit 1"_s)
        .toString();
}

// Ditta and Ateco2007 are variants so that a test can pass a null as well as text. The insert
// doesn't name ConsensoPrivacy, so it doesn't depend on that column, which portaAVersione drops
// for 441.
void inserisciSocio(const QSqlDatabase& db, int id, const QVariant& ditta, const QVariant& ateco,
                    bool privato)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, Ditta, Ateco2007, FlagPrivato, FlagAttivo) "
                u"values (:id, :d, :a, :p, 1)"_s,
                {{u":id"_s, id}, {u":d"_s, ditta}, {u":a"_s, ateco}, {u":p"_s, privato ? 1 : 0}});
}

// A null string, not an empty one, for a member with neither company name nor code.
const QString kNullo = QString();
} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name. No workstation is shared between tests, so they don't depend on the order in which
// they run.
class TestVersioneDb : public QObject
{
    Q_OBJECT
private slots:
    // With both version rows gone the check refuses, but it still writes them back with starting
    // values, 0 and 275. A refused check can therefore change the table.
    void primaMetaSenzaVersioniRifiutata()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Sql::eseguiDiretto(p.db(), u"delete from parametri where PName in "
                                   u"('PARVERSION','DBVERSION')"_s);
        DialoghiScriptati d;
        Parametri par(p.db());
        VersioneDb v(p.db(), p.cartella(), par, d);
        QVERIFY(!v.ControllaVersioneParametri(610));
        QVERIFY(d.eventi.isEmpty()); // the loader shows the message
        QCOMPARE(parametro(p.db(), u"PARVERSION"_s), u"0"_s);
        QCOMPARE(parametro(p.db(), u"DBVERSION"_s), u"275"_s);
        // The type word matters as well as the value: versioneDiAltroTipo shows that a row with
        // another type isn't overwritten.
        QCOMPARE(Sql::valore(p.db(), u"select PType from parametri where PName='DBVERSION'"_s)
                     .toString(),
                 u"INTEGER"_s);
    }

    // The limits of the first check: 499 is refused and left alone, and 500 is accepted and raised
    // to 600. A value in between, such as 550, is accepted but keeps its number, so the raise
    // doesn't apply to everything below 600.
    void primaMetaVersioneParametri_data()
    {
        QTest::addColumn<int>("iniziale");
        QTest::addColumn<bool>("accettato");
        QTest::addColumn<QString>("finale");
        QTest::newRow("499 troppo vecchia") << 499 << false << u"499"_s;
        QTest::newRow("500 diventa 600") << 500 << true << u"600"_s;
        QTest::newRow("550 riscritta com'è") << 550 << true << u"550"_s;
        QTest::newRow("610 invariata") << 610 << true << u"610"_s;
    }
    void primaMetaVersioneParametri()
    {
        QFETCH(int, iniziale);
        QFETCH(bool, accettato);
        QFETCH(QString, finale);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // DBVERSION is already at its final 611, so PARVERSION is the only thing that differs
        // between the rows.
        impostaVersioni(p.db(), 611, iniziale);
        DialoghiScriptati d;
        Parametri par(p.db());
        VersioneDb v(p.db(), p.cartella(), par, d);
        QCOMPARE(v.ControllaVersioneParametri(610), accettato);
        QCOMPARE(parametro(p.db(), u"PARVERSION"_s), finale);
        QVERIFY(d.eventi.isEmpty());
    }

    // A version key stored with another type word keeps its value; the check says so and
    // goes on.
    void versioneDiAltroTipo()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        impostaVersioni(p.db(), 611, 500);
        // Changed after impostaVersioni, so the value is still 500. With the right type the check
        // would raise it to 600, so finding 500 at the end shows that the write was refused.
        Sql::eseguiDiretto(p.db(),
                           u"update parametri set PType='STRING' where PName='PARVERSION'"_s);
        DialoghiScriptati d;
        Parametri par(p.db());
        VersioneDb v(p.db(), p.cartella(), par, d);
        QVERIFY(v.ControllaVersioneParametri(610));
        QCOMPARE(d.testi(u"messaggio"_s),
                 QStringList{u"Errore di tipo in WritedbParam; contattare l'assistenza in sede"_s});
        QCOMPARE(parametro(p.db(), u"PARVERSION"_s), u"500"_s);
    }

    // 440 is one below 441, the oldest version that the other tests upgrade. The first check
    // passes because PARVERSION is 610. The second refuses before any step runs, shows no dialog
    // and leaves the number alone.
    void dbTroppoVecchio()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        impostaVersioni(p.db(), 440, 610);
        DialoghiScriptati d;
        Parametri par(p.db());
        VersioneDb v(p.db(), p.cartella(), par, d);
        QVERIFY(v.ControllaVersioneParametri(610));
        QVERIFY(!v.VerificaVersioneDb());
        QVERIFY(d.eventi.isEmpty());
        QVERIFY(v.passi().isEmpty());
        QCOMPARE(parametro(p.db(), u"DBVERSION"_s), u"440"_s);
    }

    // Through the start-up loader: a refused database shows the message once and ends the
    // start; an old one is upgraded and the start goes on.
    void caricaDatiSys_data()
    {
        QTest::addColumn<int>("versione"); // 0: no version rows
        QTest::addColumn<bool>("avviato");
        QTest::addColumn<int>("dbFinale");
        // The loader ends the start, but 275 remains in the table because the check recreated the
        // missing rows.
        QTest::newRow("senza versioni") << 0 << false << 275;
        QTest::newRow("440") << 440 << false << 440;
        QTest::newRow("441") << 441 << true << 611;
        QTest::newRow("611") << 611 << true << 611;
    }
    void caricaDatiSys()
    {
        QFETCH(int, versione);
        QFETCH(bool, avviato);
        QFETCH(int, dbFinale);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        if (versione == 0)
            Sql::eseguiDiretto(p.db(), u"delete from parametri where PName in "
                                       u"('PARVERSION','DBVERSION')"_s);
        else if (versione == 440)
            impostaVersioni(p.db(), 440, 610);
        else
            portaAVersione(p.db(), versione);
        DialoghiScriptati d;
        TDatiSys dati;
        VersioniDb versioni;
        QCOMPARE(CaricaDatiSys(p.dm(), d, dati, versioni), avviato);
        // On success no dialog may appear. On refusal there is exactly one message, and it comes
        // from the loader, because the checks in VersioneDb are silent when they refuse.
        if (avviato)
            QVERIFY2(d.eventi.isEmpty(), qPrintable(d.tutti().join(u'|')));
        else
            QCOMPARE(d.tutti(), QStringList{MessaggiAvvio::VersioneVecchia});
        QCOMPARE(parametro(p.db(), u"DBVERSION"_s), QString::number(dbFinale));
        if (avviato) {
            QCOMPARE(versioni.DbVersion, 611);
            QCOMPARE(versioni.ParVersion, 610);
            // portaAVersione removed this column for 441, so finding it shows that the schema was
            // upgraded and not just the number.
            QVERIFY(p.db().record(u"soci"_s).contains(u"ConsensoPrivacy"_s));
        }
    }

    // The steps are named after the version they lead to. 441 goes through 541 and 500 goes
    // through 600, then both reach 611; 600 and 610 need only the last step. 700 is newer than the
    // last step, so it is accepted and left at 700.
    void aggiornamentoPerVersione_data()
    {
        QTest::addColumn<int>("versione");
        QTest::addColumn<QStringList>("passi");
        QTest::addColumn<QString>("dbFinale");
        QTest::addColumn<QString>("parFinale");
        QTest::newRow("441") << 441 << QStringList{u"541"_s, u"611"_s} << u"611"_s << u"610"_s;
        QTest::newRow("500") << 500 << QStringList{u"600"_s, u"611"_s} << u"611"_s << u"610"_s;
        QTest::newRow("600") << 600 << QStringList{u"611"_s} << u"611"_s << u"610"_s;
        QTest::newRow("610") << 610 << QStringList{u"611"_s} << u"611"_s << u"610"_s;
        QTest::newRow("611") << 611 << QStringList{} << u"611"_s << u"610"_s;
        QTest::newRow("700") << 700 << QStringList{} << u"700"_s << u"610"_s;
    }
    void aggiornamentoPerVersione()
    {
        QFETCH(int, versione);
        QFETCH(QStringList, passi);
        QFETCH(QString, dbFinale);
        QFETCH(QString, parFinale);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        // The code is a valid one, because an upgrade that finds an invalid code opens a log and a
        // message, and this test expects no dialogs. The member is added before the rewind so that
        // the upgrade meets existing data.
        inserisciSocio(db, 1, u"Ditta Uno"_s, foglia(db), false);
        portaAVersione(db, versione);

        DialoghiScriptati d;
        Parametri par(db);
        {
            // The inner block ends the life of this object before the copies and the log file are
            // looked at, so the checks see the state after its destructor has run.
            VersioneDb v(db, p.cartella(), par, d);
            QVERIFY(v.ControllaVersioneParametri(610));
            QVERIFY(v.VerificaVersioneDb());
            QCOMPARE(v.passi(), passi);
        }
        QCOMPARE(parametro(db, u"DBVERSION"_s), dbFinale);
        QCOMPARE(parametro(db, u"PARVERSION"_s), parFinale);
        QVERIFY2(d.tutti().isEmpty(), qPrintable(d.tutti().join(u'|')));
        // One copy is expected only when at least one step ran and the data is in a local file.
        const auto copie = CopiaSicurezza::Elenca(p.cartella() + u"/copie"_s);
        // The copy of the file before the upgrade; a server's data is in its own backups.
        QCOMPARE(copie.size(), passi.isEmpty() || PostazioneTest::suServer() ? 0 : 1);
        QVERIFY(!QFileInfo::exists(p.cartella() + u"/"_s + VersioneDb::FileLog));

        const QSqlRecord soci = db.record(u"soci"_s);
        QVERIFY(soci.contains(u"ConsensoPrivacy"_s));
        QCOMPARE(Sql::valore(db, u"select ConsensoPrivacy from soci where IDSocio=1"_s).toInt(), 0);
        // With no steps the reference tables aren't reloaded, so they are checked only after a
        // real upgrade.
        if (!passi.isEmpty()) {
            QVERIFY(Dialetto::colonne(db, u"ISA"_s).contains(u"DescISA"_s));
            QCOMPARE(Sql::valore(db, u"select count(*) from ISA"_s).toInt(),
                     righeFile(p.cartella() + u"/ISA.csv"_s));
            // Compared without regard to case because PostgreSQL folds unquoted table names to
            // lower case.
            QVERIFY(!db.tables().contains(u"ConvAteco2007"_s, Qt::CaseInsensitive));
            QVERIFY(!db.tables().contains(u"studisettore"_s, Qt::CaseInsensitive));
            // Index names are folded in the same way, hence upper() for PostgreSQL, while SQLite
            // keeps them as they were written.
            const QString indici =
                PostazioneTest::suServer()
                    ? u"select count(*) from pg_indexes where upper(indexname) in "
                      u"('ANNOATECO','ANNOISA')"_s
                    : u"select count(*) from sqlite_master where type='index' "
                      u"and name in ('ANNOATECO','ANNOISA')"_s;
            QCOMPARE(Sql::valore(db, indici).toInt(), 2);
        }
        if (!passi.isEmpty() && !PostazioneTest::suServer()) {
            // The copy holds the database as it was.
            QCOMPARE(copie[0].versione, versione);
            const QString copia = p.cartella() + u"/estratta.sqlite"_s;
            CopiaSicurezza::Estrai(copie[0].percorso, copia);
            // Opened under a connection name of its own, so the workstation's connection isn't
            // disturbed.
            QSqlDatabase vecchio = TDMSoci::apriFile(u"copia_versione"_s, copia, false, nullptr);
            QVERIFY(vecchio.isValid());
            QCOMPARE(parametro(vecchio, u"DBVERSION"_s), QString::number(versione));
            // Qt needs all handles to a connection released before removeDatabase. The variable is
            // closed and then replaced with an empty one, or Qt would warn that the connection is
            // still in use.
            vecchio.close();
            vecchio = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"copia_versione"_s);
        }

        // A second start does nothing.
        DialoghiScriptati d2;
        // New objects, as in a new start, so nothing held in memory by the first pair can hide
        // what was really stored.
        Parametri par2(db);
        VersioneDb v2(db, p.cartella(), par2, d2);
        QVERIFY(v2.ControllaVersioneParametri(610));
        QVERIFY(v2.VerificaVersioneDb());
        QVERIFY(v2.passi().isEmpty());
        QVERIFY(d2.tutti().isEmpty());
        QCOMPARE(parametro(db, u"DBVERSION"_s), dbFinale);
    }

    void versione600ParametriDa500()
    {
        // DbVersion 600 with ParVersion 500: 600 after the first half, 610 after step 611.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        impostaVersioni(p.db(), 600, 500);
        DialoghiScriptati d;
        Parametri par(p.db());
        VersioneDb v(p.db(), p.cartella(), par, d);
        QVERIFY(v.ControllaVersioneParametri(610));
        QCOMPARE(parametro(p.db(), u"PARVERSION"_s), u"600"_s);
        QVERIFY(v.VerificaVersioneDb());
        QCOMPARE(parametro(p.db(), u"PARVERSION"_s), u"610"_s);
        QCOMPARE(parametro(p.db(), u"DBVERSION"_s), u"611"_s);
    }

    // A package upgrade with one more ISA row and a new help text, on a workstation whose
    // database still needs step 611: the start refreshes the folder's copies before the
    // upgrade reads them; the old copies stay beside until the upgrade has succeeded.
    void aggiornamentoConFileInstallatiNuovi_data()
    {
        QTest::addColumn<QByteArray>("rigaIsa"); // appended to the installed ISA.csv
        QTest::addColumn<int>("dbFinale");
        QTest::addColumn<bool>("precedentiTenuti");
        // A complete row: step 611 succeeds, ISA ends one row longer than before and the old
        // copies are removed.
        QTest::newRow("riuscito")
            << QByteArray("2019,Commercio,AM03U,Commercio al dettaglio ambulante,47.81.01\r\n")
            << 611 << false;
        // The quote is never closed, so the new ISA.csv can't be loaded. The database stays at 600
        // and the old copies are kept.
        QTest::newRow("file nuovo errato: l'aggiornamento si ripete al prossimo avvio")
            << QByteArray("2018,\"aperta\r\n") << 600 << true;
    }
    void aggiornamentoConFileInstallatiNuovi()
    {
        QFETCH(QByteArray, rigaIsa);
        QFETCH(int, dbFinale);
        QFETCH(bool, precedentiTenuti);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        portaAVersione(p.db(), 600);
        const QString isa = p.cartella() + u"/ISA.csv"_s;
        // Counted now because the refresh replaces this file; the count is later compared with the
        // table, which must have one row more.
        const int righeVecchie = righeFile(isa);

        // The newer installation: the folder's files, two of them changed, all newer.
        QTemporaryDir installazione;
        const QString risorse = installazione.path();
        // One hour ahead, so that the installed files are clearly newer than the folder's copies.
        const QDateTime dopo = QDateTime::currentDateTime().addSecs(3600);
        const QStringList nomi = {u"Ateco2007.csv"_s, u"ISA.csv"_s, u"help/About.txt"_s};
        for (const QString& nome : nomi) {
            // An installation keeps the CSV files under ref but the help at its root: ISA.csv goes
            // to ref/ISA.csv, help/About.txt to help/About.txt.
            const QString destinazione =
                risorse + (nome.startsWith(u"help"_s) ? u"/"_s : u"/ref/"_s) + nome;
            // QFile::copy doesn't create missing folders, so they must exist first.
            QDir().mkpath(QFileInfo(destinazione).absolutePath());
            QVERIFY(QFile::copy(p.cartella() + u'/' + nome, destinazione));
            QFile f(destinazione);
            QVERIFY(f.open(QIODevice::Append));
            if (nome == u"ISA.csv"_s)
                f.write(rigaIsa);
            else if (nome.startsWith(u"help"_s))
                f.write("\nTesto aggiunto dalla nuova versione.\n");
            f.flush(); // a write flushed later would set the time anew
            QVERIFY(f.setFileTime(dopo, QFileDevice::FileModificationTime));
        }

        DialoghiScriptati d;
        AggiornaFileInstallati(risorse, p.cartella(), d);
        QVERIFY2(d.tutti().isEmpty(), qPrintable(d.tutti().join(u'|')));
        TDatiSys dati;
        VersioniDb versioni;
        // True in both rows: a failed step shows a message but doesn't stop the start.
        QVERIFY(CaricaDatiSys(p.dm(), d, dati, versioni));
        // Must come after the load, which fills in the versions it receives. They differ between
        // the two rows, 611 and 600, and so does the fate of the old copies.
        ConcludiFileInstallati(risorse, p.cartella(), versioni);

        QCOMPARE(parametro(p.db(), u"DBVERSION"_s), QString::number(dbFinale));
        QCOMPARE(versioni.DbVersion, dbFinale);
        if (dbFinale == 611)
            QCOMPARE(Sql::valore(p.db(), u"select count(*) from ISA"_s).toInt(), righeVecchie + 1);
        else
            QCOMPARE(d.testi(u"messaggio"_s).size(), 1);
        // The help text is refreshed even when the database upgrade fails.
        QFile aiuto(p.cartella() + u"/help/About.txt"_s);
        QVERIFY(aiuto.open(QIODevice::ReadOnly));
        QVERIFY(aiuto.readAll().endsWith("Testo aggiunto dalla nuova versione.\n"));
        for (const QString& nome : {u"ISA.csv"_s, u"help/About.txt"_s})
            QCOMPARE(QFileInfo::exists(p.cartella() + u'/' + nome + u".precedente"_s),
                     precedentiTenuti);
        // This file was made newer but its content didn't change, so no old copy is left beside
        // it, even in the failing row.
        QVERIFY(!QFileInfo::exists(p.cartella() + u"/Ateco2007.csv.precedente"_s));
    }

    // The rows spoil one reference file at a time, in ways that range from a missing file to a
    // header that can't be used. All of them must end in the same way: one message and an
    // untouched database.
    void fileRiferimentoErrato_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contenuto"); // empty: the file is removed
        QTest::newRow("ISA.csv manca") << Riferimenti::FileIsa << QByteArray();
        QTest::newRow("Ateco2007.csv manca") << Riferimenti::FileAteco << QByteArray();
        QTest::newRow("colonna sconosciuta")
            << Riferimenti::FileIsa << QByteArray("Anno,Colore\r\n2018,Rosso\r\n");
        QTest::newRow("virgolette aperte")
            << Riferimenti::FileAteco << QByteArray("Codice,Descrizione\r\nA,\"aperta\r\n");
        // The header is complete and correct; having no rows under it is enough for the file to be
        // refused.
        QTest::newRow("solo intestazione")
            << Riferimenti::FileAteco
            << QByteArray("Codice,Descrizione,Sezione,Divisione,Gruppo,Classe,Categoria,"
                          "SottoCategoria\r\n");
        // In UTF-8 the byte E0 must be followed by two continuation bytes. Here a carriage return
        // follows, so the text can't be decoded.
        QTest::newRow("Latin-1 invece di UTF-8")
            << Riferimenti::FileAteco << QByteArray("Codice,Descrizione\r\n01,Attivit\xe0\r\n");
        // Anno appears twice, with 2018 and 2019, so there is no single value for the column.
        QTest::newRow("colonna ripetuta")
            << Riferimenti::FileIsa
            << QByteArray("Anno,CodiceISA,Anno\r\n2018,AM03U,2019\r\n");
    }
    void fileRiferimentoErrato()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contenuto);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        portaAVersione(db, 600);
        // A row that a reload from the file would remove. Row counts alone couldn't tell untouched
        // tables from tables emptied and filled again.
        Sql::eseguiDiretto(db, u"insert into ISA (Anno, CodiceISA) values (1999, 'SEGNO')"_s);
        const int isa = Sql::valore(db, u"select count(*) from ISA"_s).toInt();
        const int ateco = Sql::valore(db, u"select count(*) from ateco2007"_s).toInt();
        const QString percorso = p.cartella() + u'/' + file;
        // Always removed first; it is written again only if the row supplies content, so an empty
        // value means a missing file.
        QFile::remove(percorso);
        if (!contenuto.isEmpty()) {
            // The file object closes at the end of this block, which puts the content on disk
            // before the upgrade reads it.
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenuto);
        }

        DialoghiScriptati d;
        Parametri par(db);
        VersioneDb v(db, p.cartella(), par, d);
        QVERIFY(v.ControllaVersioneParametri(610));
        QVERIFY(v.VerificaVersioneDb()); // the start-up goes on
        const QStringList m = d.testi(u"messaggio"_s);
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].startsWith(
            u"Si è verificato un errore nella fase di aggiornamento alla versione 6.1.1!\n"_s));
        // The message must name the file, so that the user can tell the office which one caused
        // the failure.
        QVERIFY2(m[0].contains(file), qPrintable(m[0]));
        QVERIFY(m[0].endsWith(u"\nContattare la sede per assistenza."_s));
        QCOMPARE(parametro(db, u"DBVERSION"_s), u"600"_s);
        // Neither version number moves, so the next start finds the same state and tries the step
        // again.
        QCOMPARE(parametro(db, u"PARVERSION"_s), u"600"_s);
        QCOMPARE(Sql::valore(db, u"select count(*) from ISA"_s).toInt(), isa);
        QCOMPARE(Sql::valore(db, u"select count(*) from ISA where CodiceISA='SEGNO'"_s).toInt(), 1);
        QCOMPARE(Sql::valore(db, u"select count(*) from ateco2007"_s).toInt(), ateco);
        // The copy is made before the step that fails, and it is kept.
        if (!PostazioneTest::suServer())
            QCOMPARE(CopiaSicurezza::Elenca(p.cartella() + u"/copie"_s).value(0).versione, 600);
        QVERIFY(!QFileInfo::exists(p.cartella() + u"/"_s + VersioneDb::FileLog));
    }

    // Calls ControllaAteco on its own, without an upgrade. Member 1 is valid and must not be
    // listed. The other three cover a name that is too long, missing values and an ID wider than
    // its column. Member 3 is listed although FlagPrivato is set.
    void logAtecoNonValidi()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const QString lunga = u"Lavorazioni Artistiche del Ferro e del Legno di Fantasia Srl"_s;
        inserisciSocio(db, 1, u"Ditta Valida"_s, foglia(db), false);
        inserisciSocio(db, 2, lunga, u"99.99.99"_s, false);
        inserisciSocio(db, 3, kNullo, kNullo, true);
        inserisciSocio(db, 123456789, u"Bottega"_s, u"01.1"_s, false);
        DialoghiScriptati d;
        Parametri par(db);
        VersioneDb v(db, p.cartella(), par, d);
        v.ControllaAteco();

        const QString log = p.cartella() + u"/ATECO_LOG.txt"_s;
        QCOMPARE(d.testi(u"messaggio"_s),
                 QStringList{u"Sono stati trovati degli corvalesi con codice ATECO non valido "
                             u"dopo l'aggiornamento con gli ultimi codici.\nOra verrà aperto un "
                             u"file con la lista di tali associati, vi consigliamo stamparlo e di "
                             u"aggiornare l'anagrafica.\nIl file è: "_s +
                             QDir::toNativeSeparators(log)});
        // The path is passed on with forward slashes, while the message shows it with the
        // platform's own separators.
        QCOMPARE(d.testi(u"desktop"_s), QStringList{log});
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(f.readAll());
        QVERIFY(testo.endsWith(u"\r\n"_s));
        QStringList righe = testo.split(u"\r\n"_s);
        // The text ends with a line break, so split leaves an empty last item, which isn't a row.
        righe.removeLast();
        // The stamp has 10 characters of date, a space, 8 of time and 3 for the dash with its
        // spaces. That makes the 22 that are cut off below, so the rows can be compared without
        // the time.
        const QRegularExpression marca(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d - "_s);
        for (QString& r : righe) {
            QVERIFY2(marca.match(r).hasMatch(), qPrintable(r));
            r = r.mid(22);
        }
        // A row is an ID right-aligned in 8, two spaces, the name padded or cut to 50, a space and
        // the code right-aligned in 9. The 60-character name loses its last 10. The nine-digit ID
        // isn't cut but pushes its row to 71 characters.
        const QStringList attese = {
            u"Lista corvalesi con codice ATECO mancanete o non valido"_s,
            QString(),
            u"ID SOCIO  RAGSOC                                             Cod.ATECO"_s,
            QString(70, u'-'),
            u"       2  "_s + lunga.left(50) + u"  99.99.99"_s,
            u"       3  "_s + QString(50, u' ') + u' ' + QString(9, u' '),
            u"123456789  Bottega"_s + QString(43, u' ') + u' ' + u"     01.1"_s,
        };
        QCOMPARE(righe, attese);
        // 8 + 2 + 50 + 1 + 9 = 70, the same width as the line of dashes.
        QCOMPARE(attese[4].size(), 70);
    }

    // The log file is created only when there is something to list, so its absence is checked as
    // well as the silence.
    void nessunLogQuandoTuttiValidi()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        inserisciSocio(db, 1, u"Ditta Valida"_s, foglia(db), false);
        inserisciSocio(db, 2, u"Altra Ditta"_s, foglia(db), false);
        DialoghiScriptati d;
        Parametri par(db);
        VersioneDb v(db, p.cartella(), par, d);
        v.ControllaAteco();
        QVERIFY(d.eventi.isEmpty());
        QVERIFY(!QFileInfo::exists(p.cartella() + u"/ATECO_LOG.txt"_s));
    }

    void aggiornamentoApreIlLog()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        // This code isn't accepted by the check, so the upgrade from 441 must run the ATECO check
        // by itself and open the log. The invalid code doesn't make the upgrade fail.
        inserisciSocio(db, 7, u"Codice Vecchio"_s, u"52.48.1"_s, false);
        portaAVersione(db, 441);
        DialoghiScriptati d;
        Parametri par(db);
        VersioneDb v(db, p.cartella(), par, d);
        QVERIFY(v.ControllaVersioneParametri(610));
        QVERIFY(v.VerificaVersioneDb());
        QCOMPARE(d.testi(u"desktop"_s), QStringList{p.cartella() + u"/ATECO_LOG.txt"_s});
        QFile f(p.cartella() + u"/ATECO_LOG.txt"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("       7  Codice Vecchio"));
    }

    void esportaRiferimentiRicaricabili()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const int isa = Sql::valore(db, u"select count(*) from ISA"_s).toInt();
        const int ateco = Sql::valore(db, u"select count(*) from ateco2007"_s).toInt();
        QTemporaryDir tmp;
        QString testoOut, testoErr;
        QTextStream out(&testoOut), err(&testoErr);
        // This folder doesn't exist yet, so the export has to create it.
        const QString dest = tmp.path() + u"/riferimenti"_s;
        QCOMPARE(Amministrazione::esegui({u"corvalesi-admin"_s, u"esporta-riferimenti"_s, dest,
                                          u"--cartella"_s, p.cartella()},
                                         out, err),
                 0);
        QVERIFY(QFileInfo::exists(dest + u"/Ateco2007.csv"_s));
        QVERIFY(QFileInfo::exists(dest + u"/ISA.csv"_s));
        QString errore;
        // Loads into the same database, whose tables are already full. Equal counts afterwards
        // show both that no row was lost in the export and that loading replaces rows instead of
        // adding them.
        QVERIFY2(Riferimenti::Carica(db, dest, &errore), qPrintable(errore));
        QCOMPARE(Sql::valore(db, u"select count(*) from ISA"_s).toInt(), isa);
        QCOMPARE(Sql::valore(db, u"select count(*) from ateco2007"_s).toInt(), ateco);

        // A workstation folder that doesn't exist must give a non-zero result and an error text
        // that names it.
        QVERIFY(Amministrazione::esegui({u"corvalesi-admin"_s, u"esporta-riferimenti"_s, dest,
                                         u"--cartella"_s, tmp.path() + u"/manca"_s},
                                        out, err) != 0);
        QVERIFY(testoErr.contains(u"manca"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestVersioneDb)
#include "tst_versione.moc"
