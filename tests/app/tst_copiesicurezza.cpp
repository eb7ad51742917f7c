/*
 * Exercises the making, listing and restoring of database safety copies through the CopiaSicurezza
 * functions, the windows and menus with scripted answers, the administration command, and a
 * separate process that gets killed. The tests mostly fill a fresh workstation with riempi, take a
 * copy, then change or damage something and look at both the copies' folder and the tables. The
 * expected counts rest on riempi's three members and two receipts. Copies land in the
 * workstation's folder copie unless another destination is given or stored in the settings.
 */
#include "app/Amministrazione.h"
#include "app/GrigliaSoci.h"
#include "app/ImportaParametri.h"
#include "app/InvioSede.h"
#include "app/PacchettoSede.h"
#include "app/UCopieSicurezza.h"
#include "app/Uconfdatisez.h"
#include "app/VersioneDb.h"
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "members/ULibroSoci.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;
namespace CS = CopiaSicurezza;

namespace {
qint64 conta(const QSqlDatabase& db, const QString& sql)
{
    return Sql::valore(db, sql).toLongLong();
}

// Reads the stored value straight from the table, so the result does not depend on what a
// Parametri object may hold.
QString parametro(const QSqlDatabase& db, const QString& chiave)
{
    return Sql::valore(db, u"select PValue from parametri where PName=:k"_s, {{u":k"_s, chiave}})
        .toString();
}

// Changes existing parameters only: an update that matches no row alters nothing and adds nothing.
void imposta(const QSqlDatabase& db, const QString& chiave, const QString& valore)
{
    Sql::esegui(db, u"update parametri set PValue=:v where PName=:k"_s,
                {{u":v"_s, valore}, {u":k"_s, chiave}});
}

// Members 1 and 3 carry FlagVariato and member 3 is not active. The tests count on these figures:
// three members in a full copy, two marked rows while no package has been made.
void riempi(const QSqlDatabase& db)
{
    Sql::eseguiDiretto(db, u"insert into soci (IDSocio, Ditta, FlagAttivo, FlagVariato, TipoSocio, "
                           u"DataAdesione) values (1,'Alfa Srl',1,1,1,'2020-01-10'),"
                           u"(2,'Beta Snc',1,0,2,'2021-03-05'),(3,'Gamma',0,1,1,'2019-07-01')"_s);
    Sql::eseguiDiretto(db, u"insert into ricevute (idsocio, NumRicev, Anno, FlagVariato) "
                           u"values (1,'1','2026',1),(2,'2','2026',0)"_s);
}

// Hashes the whole content, so a single changed byte shows up when two results are compared.
QByteArray impronta(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Where copies go as long as no other destination has been set.
QString copie(const PostazioneTest& p)
{
    return p.cartella() + u"/copie"_s;
}

// A destination that cannot be a folder: its parent is a file.
QString destinazioneImpossibile(const QString& cartella)
{
    QFile f(cartella + u"/un-file"_s);
    f.open(QIODevice::WriteOnly);
    f.close();
    // A path that runs through a plain file cannot be created by any user, whereas a folder
    // without write permission would not stop an administrator.
    return f.fileName() + u"/copie"_s;
}

// The exit code starts at -1, which is neither of the values the tests expect, 0 and 1.
struct Esito
{
    int codice = -1;
    QString out, err;
};

// Runs the command inside the test process, with the program name put first as on a real command
// line, and collects the exit code and both outputs. uccisaDuranteLaCopia starts the executable
// instead, because it needs a process it can kill.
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

// The database of the package archive's single entry.
QByteArray voceArchivio(const QString& archivio)
{
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice);
    if (!z)
        return {};
    // The entry's unpacked length sizes the buffer, so a single read can take the whole entry. An
    // archive that cannot be opened has already returned an empty array.
    zip_stat_t st;
    zip_stat_index(z, 0, 0, &st);
    QByteArray dati(qsizetype(st.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    zip_fread(f, dati.data(), st.size);
    zip_fclose(f);
    zip_close(z);
    return dati;
}
} // namespace

class TestCopieSicurezza : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row. Test mode sends
    // QStandardPaths to separate locations, away from the user's own settings and data.
    void init() { QStandardPaths::setTestModeEnabled(true); }

    // Every operation that rewrites data in bulk takes a verified copy first; when the copy
    // cannot be made, the operation does not run and the clerk is told why.
    void copiaPrimaDelLavoro_data()
    {
        QTest::addColumn<QString>("lavoro");
        QTest::addColumn<bool>("destinazioneBuona");
        QTest::addColumn<QString>("motivo");
        // Four kinds of work, each with a good and a bad destination, make eight rows. The
        // expected reason contains the file name sede.parametri and the version 600, which the
        // test body sets up, so both places have to change together.
        for (const bool buona : {true, false}) {
            const char* s = buona ? " riuscita" : " fallita";
            QTest::addRow("parametri%s", s) << u"parametri"_s << buona
                                            << u"importazione del file parametri sede.parametri"_s;
            QTest::addRow("pacchetto%s", s) << u"pacchetto"_s << buona << u"file dati per la sede"_s;
            QTest::addRow("libro%s", s) << u"libro"_s << buona << u"numerazione del libro soci"_s;
            QTest::addRow("aggiornamento%s", s)
                << u"aggiornamento"_s << buona << u"aggiornamento del database dalla versione 600"_s;
        }
    }
    void copiaPrimaDelLavoro()
    {
        QFETCH(QString, lavoro);
        QFETCH(bool, destinazioneBuona);
        QFETCH(QString, motivo);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        riempi(db);
        QString destinazione = copie(p);
        if (!destinazioneBuona) {
            destinazione = destinazioneImpossibile(p.cartella());
            // The bad destination goes into the workstation's settings, because the works under
            // test are not handed one; 30 is the number of copies to keep.
            QVERIFY(CS::ScriviImpostazioni(p.cartella(), {destinazione, 30}));
        }
        DialoghiScriptati d;
        Parametri par(db);
        // What the work changes, read before and after.
        std::function<QString()> effetto;
        // Each branch queues the answers its work will ask for, runs it and compares the effect
        // with destinazioneBuona. An effect in a row with a bad destination would mean that the
        // work ran without its copy.
        if (lavoro == u"parametri"_s) {
            QFile f(p.cartella() + u"/sede.parametri"_s);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[VELMORAN_PARAMETERS_2026]\r\nU$CODSEZ$STRING$S42\r\n");
            f.close();
            d.risposte = {true};
            d.fileScelti = {f.fileName()};
            // CODSEZ is the key named by the file's single record, so a change in its value tells
            // whether the import ran.
            effetto = [&] { return parametro(db, u"CODSEZ"_s); };
            const QString prima = effetto();
            ImportaParametri::Esegui(par, db, d, p.cartella());
            QCOMPARE(effetto() != prima, destinazioneBuona);
        } else if (lavoro == u"pacchetto"_s) {
            d.risposte = {true, false};
            InvioSede invio(d);
            PacchettoSede pacchetto(p.dm(), d, invio, p.impostazioni());
            QCOMPARE(pacchetto.esegui(QString(), u"S99"_s) == PacchettoSede::Esito::Creato,
                     destinazioneBuona);
            // Making the package clears the variation marks; a refused one must leave the two set
            // by riempi, so that those members are still sent next time.
            QCOMPARE(conta(db, u"select count(*) from soci where flagvariato<>0"_s),
                     destinazioneBuona ? 0 : 2);
            QCOMPARE(QFile::exists(p.dm().percorso(u"S99XSEDE.ZIP"_s)), destinazioneBuona);
        } else if (lavoro == u"libro"_s) {
            TDatiSys dati;
            TFLibroSoci w(p.dm(), d, dati);
            d.risposte = {true};
            w.ProcediClick();
            // The inactive member is numbered too, hence three.
            QCOMPARE(conta(db, u"select count(*) from soci where progrlibro>0"_s),
                     destinazioneBuona ? 3 : 0);
        } else {
            // Both versions are set back so that there is an update to do. The parameter check
            // must pass in either row, which leaves VerificaVersioneDb as the step that stops
            // without a copy: the version goes from 600 to 611 or stays at 600.
            imposta(db, u"DBVERSION"_s, u"600"_s);
            imposta(db, u"PARVERSION"_s, u"600"_s);
            VersioneDb v(db, p.cartella(), par, d);
            QVERIFY(v.ControllaVersioneParametri(610));
            QCOMPARE(v.VerificaVersioneDb(), destinazioneBuona);
            QCOMPARE(parametro(db, u"DBVERSION"_s), destinazioneBuona ? u"611"_s : u"600"_s);
        }
        if (destinazioneBuona) {
            const auto c = CS::Elenca(destinazione);
            QCOMPARE(c.size(), 1);
            QCOMPARE(c[0].tipo, CS::Tipo::Automatica);
            QCOMPARE(c[0].motivo, motivo);
            QCOMPARE(c[0].righe(u"soci"_s), 3);
            // The database itself is at 611 by now, so 600 in the copy proves that it was taken
            // before the update.
            if (lavoro == u"aggiornamento"_s)
                QCOMPARE(c[0].versione, 600);
            QVERIFY2(d.testi(u"errore"_s).isEmpty(), qPrintable(d.tutti().join(u'|')));
        } else {
            // The texts of all the dialogs are searched together, so the check does not depend on
            // the kind of dialog a work uses. The folder must be named, since that is what the
            // clerk has to put right.
            const QString testo = d.tutti().join(u'|');
            QVERIFY2(testo.contains(u"La cartella delle copie di sicurezza "_s + destinazione),
                     qPrintable(testo));
            QVERIFY2(testo.contains(lavoro == u"aggiornamento"_s
                                        ? u"L'aggiornamento del database non è stato eseguito."_s
                                        : u"l'operazione non è stata eseguita"_s),
                     qPrintable(testo));
        }
    }

    void uccisaDuranteLaCopia()
    {
        // kill -9 in the middle of a copy: the earlier copy and the working database are
        // intact, the half-written file does not count, and the next copy clears it away.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        const CS::InfoCopia precedente = CS::Crea(p.db(), p.cartella(), {});
        const QByteArray improntaPrecedente = impronta(precedente.percorso);
        // Incompressible rows, so that the copy lasts long enough to be interrupted.
        Sql::eseguiDiretto(p.db(), u"create table zavorra (b blob)"_s);
        // The recursive query counts from 1 to 64, and one row of 1,048,576 random bytes for each
        // step makes 64 MiB.
        Sql::eseguiDiretto(p.db(), u"insert into zavorra select randomblob(1048576) from "
                                   u"(with recursive n(i) as (select 1 union all select i+1 from "
                                   u"n where i<64) select i from n)"_s);
        // Taken once the extra rows are in, so a later difference can only come from the copy or
        // its interruption.
        const QByteArray improntaDb = impronta(p.db().databaseName());

        QProcess processo;
        processo.start(QStringLiteral(CORVALESI_ADMIN), {u"copia-sicurezza"_s, p.cartella()});
        QVERIFY(processo.waitForStarted());
        const QDeadlineTimer scadenza(60000);
        bool visto = false;
        // The appearance of the hidden .parziale file is the sign that the copy is under way. The
        // loop also ends when the process does or after 60 seconds, so it cannot hang.
        while (!visto && !scadenza.hasExpired() && processo.state() == QProcess::Running) {
            visto = !QDir(copie(p)).entryList({u".*.parziale"_s}, QDir::Files | QDir::Hidden)
                         .isEmpty();
            if (!visto)
                QTest::qWait(2);
        }
        QVERIFY2(visto, "la copia è finita prima di poterla interrompere");
        // On Unix this sends SIGKILL, which a process cannot catch, so it gets no chance to tidy
        // up after itself.
        processo.kill();
        QVERIFY(processo.waitForFinished());

        QCOMPARE(impronta(precedente.percorso), improntaPrecedente);
        QCOMPARE(impronta(p.db().databaseName()), improntaDb);
        QCOMPARE(Sql::valore(p.db(), u"pragma integrity_check"_s).toString(), u"ok"_s);
        const auto elencate = CS::Elenca(copie(p));
        QCOMPARE(elencate.size(), 1);
        QCOMPARE(elencate[0].percorso, precedente.percorso);

        CS::Crea(p.db(), p.cartella(), {});
        QCOMPARE(CS::Elenca(copie(p)).size(), 2);
        // In the copies' folder no hidden file of any name may remain; in the workstation folder
        // only the .copia-in-corso names are looked for.
        QVERIFY(QDir(copie(p)).entryList({u".*"_s}, QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(p.cartella())
                    .entryList({u".copia-in-corso*"_s}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }

    void ripristinoPoiPacchetto()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        const CS::InfoCopia c = CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        // Members 1 and 2 go after the copy, leaving one. The package made after the restore must
        // hold all three again, which shows that later work reads the restored data and not the
        // state before it.
        Sql::eseguiDiretto(p.db(), u"delete from soci where IDSocio<3"_s);
        CS::Ripristina(p.dm(), c.percorso, Versione::Database);

        DialoghiScriptati d;
        d.risposte = {true, false};
        InvioSede invio(d);
        PacchettoSede pacchetto(p.dm(), d, invio, p.impostazioni());
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::Creato);
        QTemporaryDir tmp;
        // SQLite opens databases by path, so the unpacked entry is written to a file before its
        // rows can be counted.
        QFile out(tmp.filePath(u"sede.sqlite"_s));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(voceArchivio(p.dm().percorso(u"S99XSEDE.ZIP"_s)));
        out.close();
        QSqlDatabase sede = TDMSoci::apriFile(u"sede"_s, out.fileName(), false, nullptr);
        QVERIFY(sede.isValid());
        QCOMPARE(conta(sede, u"select count(*) from soci"_s), 3);
        QCOMPARE(conta(sede, u"select count(*) from soci where Ditta='Alfa Srl'"_s), 1);
        sede.close();
        // removeDatabase expects no QSqlDatabase object to refer to the connection any more; the
        // local one is emptied first, or Qt warns that the connection is still in use.
        sede = QSqlDatabase();
        QSqlDatabase::removeDatabase(u"sede"_s);
    }

    void comandiAmministrazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        QTemporaryDir chiavetta;
        // With an explicit destination the copy lands there and counts as a manual one.
        Esito e = admin({u"copia-sicurezza"_s, p.cartella(), u"--destinazione"_s, chiavetta.path()});
        QCOMPARE(e.codice, 0);
        QVERIFY2(e.out.startsWith(u"Copia di sicurezza creata e verificata:\n"_s), qPrintable(e.out));
        QVERIFY2(e.out.contains(u"3 associati, 2 ricevute"_s), qPrintable(e.out));
        const auto suChiavetta = CS::Elenca(chiavetta.path());
        QCOMPARE(suChiavetta.size(), 1);
        QCOMPARE(suChiavetta[0].tipo, CS::Tipo::Manuale);

        // A bare name is found among the workstation's copies.
        QCOMPARE(admin({u"copia-sicurezza"_s, p.cartella()}).codice, 0);
        // The first copy went to the other folder, so the default one holds a single copy and
        // value(0) is the one just made.
        const QString nome = QFileInfo(CS::Elenca(copie(p)).value(0).percorso).fileName();
        Sql::eseguiDiretto(p.db(), u"delete from soci"_s);
        e = admin({u"ripristina"_s, p.cartella(), nome});
        QCOMPARE(e.codice, 0);
        QVERIFY2(e.out.contains(u"Copia ripristinata:"_s), qPrintable(e.out));
        // The restore has replaced the database, so it is opened again before the rows are
        // counted.
        QVERIFY(p.dm().apriSoci());
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 3);

        // Too few arguments give the usage text of that command, while a copy or folder that does
        // not exist gives a message of its own. The exit code is 1 in each case.
        const struct
        {
            QStringList argomenti;
            QString errore;
        } sbagliati[] = {
            {{u"copia-sicurezza"_s}, u"Uso: corvalesi-admin copia-sicurezza"_s},
            {{u"ripristina"_s, p.cartella()}, u"Uso: corvalesi-admin ripristina"_s},
            {{u"ripristina"_s, p.cartella(), u"manca.sqlite.gz"_s}, u"La copia manca.sqlite.gz non esiste."_s},
            {{u"copia-sicurezza"_s, p.cartella() + u"/manca"_s}, u"Impossibile aprire il database"_s},
        };
        for (const auto& s : sbagliati) {
            e = admin(s.argomenti);
            QCOMPARE(e.codice, 1);
            // Only the beginning is compared, so the message may go on with details.
            QVERIFY2(e.err.startsWith(s.errore), qPrintable(e.err));
        }
    }

    void finestraRipristino()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        // The manual copy holds three members, the automatic one made after the delete holds two,
        // so the rows of the table can be told apart by their counts.
        const CS::InfoCopia vecchia = CS::Crea(p.db(), p.cartella(), {CS::Tipo::Manuale, {}, {}});
        Sql::eseguiDiretto(p.db(), u"delete from soci where IDSocio=1"_s);
        CS::Crea(p.db(), p.cartella(), {CS::Tipo::Automatica, u"primo avvio del giorno"_s, {}});

        DialoghiScriptati d;
        int riavvii = 0;
        // The restart comes in as a callback; counting its calls shows when the window asks for
        // one without ending the test.
        TFRipristino w(p.dm(), d, [&] { ++riavvii; });
        auto* tabella = Controllo<QTableWidget>(w, u"GrigliaCopie"_s);
        QCOMPARE(tabella->rowCount(), 2);
        // Newest first, with kind, version and counts.
        QCOMPARE(tabella->item(0, 1)->text(), u"automatica"_s);
        QCOMPARE(tabella->item(0, 4)->text(), u"2"_s);
        QCOMPARE(tabella->item(1, 1)->text(), u"manuale"_s);
        QCOMPARE(tabella->item(1, 2)->text(), u"611"_s);
        QCOMPARE(tabella->item(1, 4)->text(), u"3"_s);
        QCOMPARE(tabella->item(1, 5)->text(), u"2"_s);

        // A damaged file chosen by hand is refused.
        const QString guasta = p.cartella() + u"/guasta.sqlite.gz"_s;
        QFile::copy(vecchia.percorso, guasta);
        QFile f(guasta);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The file still begins like a good copy, but its compressed data is cut short and the
        // checksum and length at the end of a gzip file are gone.
        QVERIFY(f.resize(f.size() - 100));
        f.close();
        d.fileScelti = {guasta};
        // Yes is queued on purpose: if the window went as far as asking, the restore would go
        // ahead, so zero restarts show that the check of the file stopped it.
        d.risposte = {true};
        Controllo<QPushButton>(w, u"BtnAltroFile"_s)->click();
        QCOMPARE(riavvii, 0);
        QCOMPARE(d.testi(u"errore"_s).size(), 1);
        QVERIFY2(d.testi(u"errore"_s)[0].contains(u"danneggiata o incompleta"_s),
                 qPrintable(d.testi(u"errore"_s)[0]));
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 2);

        // No keeps everything; Yes restores and restarts.
        d.azzera();
        d.risposte = {false};
        // Row 1 is the older copy with three members, so the count would rise from two to three if
        // the refusal were ignored.
        QVERIFY(!w.Ripristina(1));
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 2);
        d.risposte = {true};
        tabella->selectRow(1);
        Controllo<QPushButton>(w, u"BtnRipristina"_s)->click();
        QCOMPARE(riavvii, 1);
        // Counted since azzera(): one question for the attempt that was refused, one for the
        // restore.
        QCOMPARE(d.testi(u"domanda"_s).size(), 2);
        QVERIFY(d.testi(u"domanda"_s)[1].startsWith(
            u"Il database attuale sarà sostituito dalla copia di sicurezza del "_s));
        QVERIFY2(d.testi(u"messaggio"_s).value(0).startsWith(u"Ripristino concluso"_s),
                 qPrintable(d.tutti().join(u'|')));
        QCOMPARE(conta(p.db(), u"select count(*) from soci"_s), 3);
    }

    void copiaGiornalieraEManuale()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        const QDate oggi = QDate::currentDate();
        QVERIFY(CopiaGiornaliera(p.dm(), d, oggi, nullptr));
        // A second call on the same day finds the day's copy and makes none; neither call may show
        // the clerk a dialog.
        QVERIFY(!CopiaGiornaliera(p.dm(), d, oggi, nullptr));
        QCOMPARE(CS::Elenca(copie(p)).size(), 1);
        QVERIFY(d.tutti().isEmpty());

        // From the main window's File menu.
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        QCOMPARE(CS::Elenca(copie(p)).size(), 1); // today's copy is there already
        auto* voce = finestra.findChild<QAction*>(u"CopiaSicurezza1"_s);
        QVERIFY(voce);
        QCOMPARE(voce->text(), u"Copia di sicurezza…"_s);
        QCOMPARE(finestra.findChild<QAction*>(u"RipristinaCopia1"_s)->text(), u"Ripristina copia…"_s);
        voce->trigger();
        QVERIFY2(d.testi(u"messaggio"_s).value(0).startsWith(
                     u"Copia di sicurezza creata e verificata:\n"_s + copie(p) + u"/copia_"_s),
                 qPrintable(d.tutti().join(u'|')));
        // The list runs from newest to oldest, so the first entry is the manual copy and not the
        // one made at the start of the test.
        QCOMPARE(CS::Elenca(copie(p)).value(0).tipo, CS::Tipo::Manuale);

        // A destination that cannot be used: the program starts all the same, with a warning.
        QVERIFY(CS::ScriviImpostazioni(p.cartella(), {destinazioneImpossibile(p.cartella()), 30}));
        d.azzera();
        // The date has to move on a day: with today's copy present no copy would be tried, and the
        // bad destination would go unnoticed.
        QVERIFY(!CopiaGiornaliera(p.dm(), d, oggi.addDays(1), nullptr));
        QCOMPARE(d.testi(u"avviso"_s).size(), 1);
        QVERIFY(d.testi(u"avviso"_s)[0].startsWith(
            u"La copia di sicurezza giornaliera del database non è riuscita:\n"_s));
    }

    void cartellaNellaConfigurazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        Parametri par(p.db());
        TDatiSys dati;
        dati.AnnoSoc = u"2026"_s;
        {
            TFConfig f(dati, par, d, p.cartella());
            QCOMPARE(Controllo<QSpinBox>(f, u"SpConservaCopie"_s)->value(), 30);
            Controllo<QLineEdit>(f, u"EdCartellaCopie"_s)->setText(destinazioneImpossibile(p.cartella()));
            Controllo<QPushButton>(f, u"BtnSalva"_s)->click();
            // Rejected is also the initial result of a QDialog, so this says only that the save
            // was not accepted. The same window serves for the second attempt.
            QCOMPARE(f.result(), int(QDialog::Rejected));
            QCOMPARE(d.testi(u"messaggio"_s).size(), 1);
            QVERIFY(d.testi(u"messaggio"_s)[0].startsWith(u"La cartella delle copie di sicurezza "_s));
            // The refused folder must not have been stored, or later copies would all be sent
            // there.
            QVERIFY(CS::LeggiImpostazioni(p.cartella()).destinazione.isEmpty());

            // No step of the test creates this folder, so isDir() further down shows that saving
            // the settings did.
            const QString chiavetta = p.cartella() + u"/chiavetta/copie"_s;
            Controllo<QLineEdit>(f, u"EdCartellaCopie"_s)->setText(chiavetta);
            Controllo<QSpinBox>(f, u"SpConservaCopie"_s)->setValue(5);
            Controllo<QPushButton>(f, u"BtnSalva"_s)->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            const CS::Impostazioni i = CS::LeggiImpostazioni(p.cartella());
            QCOMPARE(i.destinazione, chiavetta);
            QCOMPARE(i.conserva, 5);
            QVERIFY(QFileInfo(chiavetta).isDir());
        }
        // The first window is gone by now, so this one can get the path only from the stored
        // settings.
        TFConfig f(dati, par, d, p.cartella());
        QCOMPARE(Controllo<QLineEdit>(f, u"EdCartellaCopie"_s)->text(),
                 p.cartella() + u"/chiavetta/copie"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestCopieSicurezza)
#include "tst_copiesicurezza.moc"
