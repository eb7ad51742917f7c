#include "app/Amministrazione.h"
#include "app/DemoSezione.h"
#include "common/DatabaseServer.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CodiciFiscali.h"
#include "data/Importo.h"
#include "data/Dialetto.h"
#include "data/Postazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "members/ArchivioSoci.h"
#include "members/RegoleSocio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Esito
{
    int codice = -1;
    QString out, err;
};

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

// The database read by the standard command-line tool, as the head office reads our package.
QString sqlite3(const QString& file, const QString& sql)
{
    QProcess p;
    p.start(u"sqlite3"_s, {file, sql});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return u"<errore: "_s + QString::fromUtf8(p.readAllStandardError()) + u'>';
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A query read whole before the next statement runs: a server's driver hands a
// forward-only query's rows over as they come and drops the rest when the connection runs
// another statement.
QSqlQuery tutta(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    q.setForwardOnly(false);
    if (!q.exec(sql))
        throw ErroreDb(Sql::testoDriver(q.lastError()));
    return q;
}

const QStringList kArgomentiHelp = {u"MainForm"_s,    u"About"_s,         u"Priv"_s,
                                    u"NonPriv"_s,     u"Ricev"_s,         u"SelezRicev"_s,
                                    u"VerbalePriv"_s, u"VerbaleNonPriv"_s};

// Checks that hold for any sample section; `oggi` is the day it was made.
void verificaDemo(const QSqlDatabase& db, int anno, const QDate& oggi,
                  int numeroSoci = DemoSezione::NumeroSoci)
{
    const QString codSez =
        Sql::valore(db, u"select PValue from parametri where PName='CODSEZ'"_s).toString();
    QVERIFY(!codSez.isEmpty());
    QVERIFY(!Sql::valore(db, u"select PValue from parametri where PName='DELEGCAF'"_s)
                 .toString()
                 .isEmpty());
    QVERIFY(CheckPartitaIva(Sql::valore(db, u"select PValue from parametri where "
                                            "PName='PIVACED'"_s)
                                .toString())
                .valido);

    QSqlQuery q = tutta(db, u"select IDSocio, TipoSocio, FlagPrivato, FlagAttivo, "
                            "CodFisc, PIva, Ditta, Attivita, Ateco2007, DataAdesione, "
                            "DataCess, IdDittaRif, ProgrLibro, ConsensoPrivacy, "
                            "IDSezione, NatoIl from soci order by IDSocio"_s);
    QSet<int> tipi;
    QSet<QString> codiciAttivi;
    QHash<int, std::pair<int, bool>> tipoEAttivo;
    int n = 0, cessati = 0, numerati = 0, rif = 0;
    while (q.next()) {
        ++n;
        const int id = q.value(0).toInt();
        const int tipo = q.value(1).toInt();
        const bool privato = q.value(2).toBool();
        const bool attivo = q.value(3).toBool();
        const QString cf = q.value(4).toString();
        const QString piva = q.value(5).toString();
        const QDate adesione = Sql::data(q.value(9));
        const QDate cess = Sql::data(q.value(10));
        const QString etichetta = QString::number(id);
        QCOMPARE(id, n);
        tipi.insert(tipo);
        tipoEAttivo.insert(id, {tipo, attivo});
        QVERIFY2(tipo >= 1 && tipo <= 6, qPrintable(etichetta));
        QCOMPARE(privato, tipo == 5);
        QVERIFY2(CheckCodiceFiscale(cf).valido && !cf.isEmpty(), qPrintable(cf));
        QVERIFY2(CheckPartitaIva(piva).valido, qPrintable(piva));
        QCOMPARE(q.value(14).toString(), codSez);
        QVERIFY(adesione.isValid() && adesione <= oggi);
        QVERIFY(Sql::data(q.value(15)).isValid());
        if (privato) {
            QCOMPARE(cf.size(), 16);
            QVERIFY(piva.isEmpty());
            QVERIFY(q.value(6).toString().isEmpty());
            QCOMPARE(q.value(7).toInt(), -1);
            QVERIFY(q.value(8).toString().isEmpty());
        } else {
            QVERIFY(!q.value(6).toString().isEmpty());
            QVERIFY2(q.value(7).toInt() >= 1 && q.value(7).toInt() <= 6, qPrintable(etichetta));
            QVERIFY2(Sql::valore(db,
                                 u"select count(*) from ateco2007 where Codice=:c and "
                                 "Codice=SottoCategoria"_s,
                                 {{u":c"_s, q.value(8)}})
                             .toInt() == 1,
                     qPrintable(q.value(8).toString()));
            // An individual firm has its holder's code; companies and bodies have 11 digits.
            QCOMPARE(cf.size(), tipo == 1 ? 16 : 11);
            // The save-time validation asks for consent from this date on.
            if (adesione >= QDate(2018, 5, 25))
                QVERIFY2(q.value(13).toBool(), qPrintable(etichetta));
        }
        QCOMPARE(cess.isValid(), !attivo);
        if (!attivo) {
            ++cessati;
            QVERIFY(cess > adesione && cess <= oggi);
        } else {
            // No two active members share a fiscal code or a VAT number.
            QVERIFY2(!codiciAttivi.contains(cf), qPrintable(cf));
            codiciAttivi.insert(cf);
            if (!piva.isEmpty() && piva != cf) {
                QVERIFY2(!codiciAttivi.contains(piva), qPrintable(piva));
                codiciAttivi.insert(piva);
            }
        }
        if (q.value(11).toInt() != 0)
            ++rif;
        if (q.value(12).toInt() > 0) {
            ++numerati;
            QVERIFY(tipo != 6);
        }
    }
    QCOMPARE(n, numeroSoci);
    QCOMPARE(tipi, (QSet<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY(cessati > 10 && cessati < n / 4);
    QVERIFY(numerati > n / 3);
    QVERIFY(rif > 10);
    // Referenced firms exist, are firms and are active.
    QCOMPARE(Sql::valore(db, u"select count(*) from soci p left join soci d on "
                             "d.IDSocio=p.IdDittaRif and d.FlagPrivato=0 and d.FlagAttivo=1 "
                             "where p.IdDittaRif<>0 and d.IDSocio is null"_s)
                 .toInt(),
             0);
    // Book numbers are 1..N without gaps, in order of joining.
    QCOMPARE(Sql::valore(db, u"select max(ProgrLibro) from soci"_s).toInt(), numerati);
    QCOMPARE(Sql::valore(db, u"select count(*) from soci a join soci b on "
                             "a.ProgrLibro<b.ProgrLibro where a.DataAdesione>b.DataAdesione"_s)
                 .toInt(),
             0);
    QVERIFY(Sql::valore(db, u"select count(*) from soci where FlagVariato=1"_s).toInt() > 0);
    QVERIFY(Sql::valore(db, u"select count(*) from soci where FlagVariato=0"_s).toInt() > 0);

    // Receipts: firms of types 1 to 4, several years, the section's code, numbers as digits,
    // the membership fee of the type from the schedule of the working year.
    QSqlQuery r = tutta(db, u"select r.idsocio, r.NumRicev, r.Anno, r.Dataricev, "
                            "r.quotaass, r.IDSezione, s.TipoSocio "
                            "from ricevute r join soci s on s.IDSocio=r.idsocio"_s);
    QSet<QString> anni, chiavi;
    int ricevute = 0;
    const QString tipiQuota[] = {u"DI"_s, u"SP"_s, u"SC"_s, u"CE"_s};
    while (r.next()) {
        ++ricevute;
        const int tipo = r.value(6).toInt();
        QVERIFY(tipo >= 1 && tipo <= 4);
        QCOMPARE(r.value(5).toString(), codSez);
        // Stored as a whole number (the driver's type says how the engine holds it; a
        // server's driver gives a positive one as unsigned).
        const int tipoQuota = r.value(4).typeId();
        QVERIFY2(tipoQuota == QMetaType::LongLong || tipoQuota == QMetaType::ULongLong,
                 r.value(4).metaType().name());
        bool numero = false;
        r.value(1).toString().toInt(&numero);
        QVERIFY(numero);
        const QDate data = Sql::data(r.value(3));
        QVERIFY(data.isValid() && data <= oggi);
        QCOMPARE(QString::number(data.year()), r.value(2).toString());
        anni.insert(r.value(2).toString());
        const QString chiave =
            r.value(0).toString() + u'/' + r.value(1).toString() + u'/' + r.value(2).toString();
        QVERIFY2(!chiavi.contains(chiave), qPrintable(chiave));
        chiavi.insert(chiave);
        if (r.value(2).toString() == QString::number(anno)) {
            const QString tariffa =
                Sql::valore(db, u"select PValue from parametri where PName=:n"_s,
                            {{u":n"_s, QString(u"QUOTASOC"_s + tipiQuota[tipo - 1] +
                                               QString::number(anno))}})
                    .toString();
            QCOMPARE(Importo::daDb(r.value(4)), *Importo::daTesto(tariffa));
        }
    }
    QVERIFY(ricevute > 300);
    QVERIFY(anni.size() >= 4);
    QVERIFY(Sql::valore(db, u"select count(*) from ricevute where quotavisto>0 and VCUnico=1"_s)
                .toInt() > 0);

    // Contracts and minutes belong to CST members only; choices are -1, 0 or 1.
    QCOMPARE(Sql::valore(db, u"select count(*) from visticonf v join soci s on "
                             "s.IDSocio=v.idsocio where s.TipoSocio<>6"_s)
                 .toInt(),
             0);
    QVERIFY(Sql::valore(db, u"select count(*) from visticonf where Contr_stampato=1 and "
                            "contr_prn_date is not null"_s)
                .toInt() > 0);
    QVERIFY(Sql::valore(db, u"select count(*) from visticonf where rgss=0 and "
                            "codss<>'' and Luogo<>''"_s)
                .toInt() > 0);
    QCOMPARE(Sql::valore(db,
                         u"select count(*) from visticonf where rgcongrua not in (-1,0,1) "
                         "or rgcoerente not in (-1,0,1) or rgadeguamento not in (-1,0,1) "
                         "or rgss not in (-1,0,1) or idsezione<>:s or "
                         "contr_prn_date>:oggi or DataStampa>:oggi"_s,
                         {{u":s"_s, codSez}, {u":oggi"_s, Sql::perDb(oggi)}})
                 .toInt(),
             0);
}

// The rows of the three tables, each table's sorted (rows that tie on their first columns
// come in no fixed order), without a server's own row number.
QStringList dump(const QSqlDatabase& db)
{
    QStringList t;
    for (const QString& tabella : {u"soci"_s, u"ricevute"_s, u"visticonf"_s}) {
        QSqlQuery q = Sql::esegui(db, u"select * from "_s + tabella);
        const QList<int> colonne = Sql::colonneDati(q);
        QStringList righe;
        while (q.next()) {
            QString riga;
            // A server's driver gives NULL as a typed value that reads as 0.
            for (const int i : colonne)
                riga += (q.isNull(i) ? u"NULL"_s : q.value(i).toString()) + u'|';
            righe << riga;
        }
        righe.sort();
        t << tabella << righe;
    }
    return t;
}
} // namespace

class TestAdmin : public QObject
{
    Q_OBJECT
private slots:
    void nuovaPostazione()
    {
        if (PostazioneTest::suServer())
            QSKIP("the new folder's database is a SQLite file, read by the sqlite3 tool");
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(u"nuova"_s);
        const Esito e = admin({u"nuova-postazione"_s, dir});
        QCOMPARE(e.codice, 0);
        QVERIFY(e.err.isEmpty());
        QDir d(dir);
        for (const QString& f : {u"dbvelmoran.udl"_s, u"dbsocivar.udl"_s, u"DBVELMORAN.sqlite"_s,
                                 u"Ateco2007.csv"_s, u"ISA.csv"_s})
            QVERIFY2(d.exists(f), qPrintable(f));
        for (const QString& h : kArgomentiHelp)
            QVERIFY2(d.exists(u"help/"_s + h + u".txt"_s), qPrintable(h));
        const QString db = d.filePath(u"DBVELMORAN.sqlite"_s);
        QCOMPARE(sqlite3(db, u"select count(*) from ateco2007"_s), u"3157"_s);
        QCOMPARE(sqlite3(db, u"select PValue from parametri where PName='DBVERSION'"_s), u"611"_s);
        QCOMPARE(sqlite3(db, u"select PValue from parametri where PName='PARVERSION'"_s), u"610"_s);
        QCOMPARE(sqlite3(db, u"select count(*) from soci"_s), u"0"_s);
    }

    void nuovaPostazioneDemo()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(u"demo"_s);
        const Esito e = admin({u"nuova-postazione"_s, dir, u"--demo"_s});
        QCOMPARE(e.codice, 0);
        QVERIFY2(e.err.isEmpty(), qPrintable(e.err));
        QVERIFY(e.out.contains(u"Sezione dimostrativa: 300 associati"_s));
        const QString file = QDir(dir).filePath(u"DBVELMORAN.sqlite"_s);
        QCOMPARE(sqlite3(file, u"select count(*) from soci"_s), u"300"_s);
        // The names' indexes of the program's own need its collation: the standard tool
        // checks the file once they are dropped (the program makes them again on opening).
        QCOMPARE(sqlite3(file, u"pragma integrity_check"_s).contains(u"NOCASEIT"_s), true);
        QCOMPARE(sqlite3(file, u"drop index soci_attivo_ditta_it; drop index soci_attivo_nome_it; "
                               "drop index soci_ditta_it; drop index soci_nome_it; "
                               "pragma integrity_check"_s),
                 u"ok"_s);

        TDMSoci dm(dir);
        QVERIFY(dm.apriSoci());
        const QDate oggi = QDate::currentDate();
        verificaDemo(dm.soci(), oggi.year(), oggi);
        if (QTest::currentTestFailed())
            return;

        // Fixed seed: a second run on the same day gives the same section, also when it is
        // made on a server.
        const QString secondo = tmp.filePath(u"demo2"_s);
        std::optional<DatabaseServer> server;
        QStringList argomenti{u"nuova-postazione"_s, u"--demo"_s, secondo};
        if (PostazioneTest::suServer()) {
            server.emplace();
            QVERIFY2(server->ok(), qPrintable(server->errore()));
            argomenti << u"--postgres"_s << server->conninfo();
        }
        const Esito e2 = admin(argomenti);
        QVERIFY2(e2.codice == 0, qPrintable(e2.err));
        TDMSoci dm2(secondo);
        QVERIFY(dm2.apriSoci());
        QCOMPARE(Dialetto::suServer(dm2.soci()), PostazioneTest::suServer());
        QCOMPARE(dump(dm2.soci()), dump(dm.soci()));
    }

    // A larger section keeps every rule of the sample (unique codes among active members
    // above all), with the longer history it is asked for.
    void sezioneInScala()
    {
        PostazioneTest p(2026);
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QDate oggi(2026, 11, 30);
        const auto r = DemoSezione::Popola(p.db(), 2026, oggi, {2000, 8, 1});
        QCOMPARE(r.soci, 2000);
        verificaDemo(p.db(), 2026, oggi, 2000);
        QCOMPARE(Sql::valore(p.db(), u"select min(Anno) from ricevute"_s).toString(), u"2019"_s);
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from soci where TipoSocio=6"_s).toInt(),
                 200);
        // Earlier minutes than the sample's: some CST member has four years of them.
        QVERIFY(Sql::valore(p.db(), u"select max(n) from (select count(*) as n from visticonf "
                                    "group by idsocio) as g"_s)
                    .toInt() >= 4);
    }

    // Early in the year nothing is dated after the day the sample is made.
    void demoAInizioAnno()
    {
        PostazioneTest p(2027);
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QDate oggi(2027, 1, 20);
        const auto r = DemoSezione::Popola(p.db(), 2027, oggi);
        QCOMPARE(r.soci, DemoSezione::NumeroSoci);
        QVERIFY(r.ricevute > 0 && r.visti > 0);
        verificaDemo(p.db(), 2027, oggi);
    }

    // Every active sample member opened in the member window and saved without changes
    // passes the window's validation and duplicate check; only older private records that
    // name no firm are stopped, with the message that asks for it.
    void demoSuperaIControlliDellaScheda()
    {
        PostazioneTest p(2026);
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DemoSezione::Popola(p.db(), 2026, QDate(2026, 11, 30));
        const ArchivioSoci archivio(p.db());
        const QStringList tipi = archivio.ListaTipi();
        QSqlQuery q = tutta(p.db(), u"select IDSocio from soci where FlagAttivo=1"_s);
        int senzaDitta = 0;
        while (q.next()) {
            const auto riga = archivio.Leggi(q.value(0).toInt());
            QVERIFY(riga);
            SchedaSocio s;
            s.campi = RecSocioDaRiga(*riga);
            s.campi.privacy = riga->ConsensoPrivacy ? 0 : -1;
            s.testoTipo = tipi.value(riga->TipoSocio);
            s.testoAttivita = riga->FlagPrivato ? QString() : ListaAttivita().value(riga->Attivita);
            s.inModifica = true;
            const EsitoScheda esito = ControllaScheda(s);
            const QString etichetta =
                QString::number(riga->IDSocio) + u": "_s +
                (esito.segnalazioni.isEmpty() ? QString() : esito.segnalazioni.last().messaggio);
            if (!esito.ok && riga->FlagPrivato && riga->IdDittaRif == 0) {
                ++senzaDitta;
                QCOMPARE(esito.segnalazioni.last().messaggio,
                         u"E' necessario specificare la ditta/società alla quale la persona "
                         "fa riferimento"_s);
                continue;
            }
            QVERIFY2(esito.ok && esito.segnalazioni.isEmpty(), qPrintable(etichetta));
            QVERIFY2(!archivio.CercaDoppione(s), qPrintable(etichetta));
        }
        QVERIFY(senzaDitta < 15);
    }

    void cartellaNonVuotaRifiutata_data()
    {
        QTest::addColumn<bool>("demo");
        QTest::newRow("senza demo") << false;
        QTest::newRow("con demo") << true;
    }
    void cartellaNonVuotaRifiutata()
    {
        QFETCH(bool, demo);
        QTemporaryDir tmp;
        QFile f(tmp.filePath(u"appunti.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("da non toccare");
        f.close();
        QStringList arg = {u"nuova-postazione"_s, tmp.path()};
        if (demo)
            arg << u"--demo"_s;
        const Esito e = admin(arg);
        QCOMPARE(e.codice, 2);
        QVERIFY2(e.err.contains(u"esiste già e non è vuota"_s), qPrintable(e.err));
        QVERIFY(e.out.isEmpty());
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{u"appunti.txt"_s});
    }

    // The help box shows the texts in a fixed-pitch font without wrapping them on purpose:
    // 78 characters fill it, and beside the about panels the box is narrower.
    void testiDiAiuto()
    {
        for (const QString& argomento : kArgomentiHelp) {
            QFile f(Postazione::cartellaRisorse() + u"/help/"_s + argomento + u".txt"_s);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(argomento));
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString testo = utf8(f.readAll());
            QVERIFY2(!utf8.hasError(), qPrintable(argomento));
            QVERIFY(!testo.startsWith(QChar(0xFEFF)));
            QVERIFY(testo.size() > 400);
            const int massimo = argomento == u"About"_s ? 55 : 78;
            const QStringList righe = testo.split(u'\n');
            for (qsizetype i = 0; i < righe.size(); ++i)
                QVERIFY2(righe[i].size() <= massimo && !righe[i].contains(u'\t'),
                         qPrintable(argomento + u" riga "_s + QString::number(i + 1)));
        }
    }

    // --help and --version answer on standard output with exit code 0; the usage lists every
    // command.
    void aiutoEVersione_data()
    {
        QTest::addColumn<QString>("opzione");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("--help") << u"--help"_s
                                << QStringList{u"Uso: corvalesi-admin COMANDO"_s,
                                               u"  nuova-postazione CARTELLA"_s,
                                               u"  pacchetto-sede CARTELLA"_s,
                                               u"  esporta-riferimenti CARTELLA"_s};
        QTest::newRow("-h") << u"-h"_s << QStringList{u"Uso: corvalesi-admin COMANDO"_s};
        QTest::newRow("--version")
            << u"--version"_s << QStringList{u"corvalesi-admin 6.1.1\n"_s, u"GPL"_s};
    }
    void aiutoEVersione()
    {
        QFETCH(QString, opzione);
        QFETCH(QStringList, attesi);
        const Esito e = admin({opzione});
        QCOMPARE(e.codice, 0);
        QCOMPARE(e.err, QString());
        for (const QString& atteso : attesi)
            QVERIFY2(e.out.contains(atteso), qPrintable(e.out));
        for (const QString& riga : e.out.split(u'\n'))
            QVERIFY2(riga.size() <= 80, qPrintable(riga));
    }

    void usoErrato_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::newRow("nessun comando") << QStringList();
        QTest::newRow("comando sconosciuto") << QStringList{u"cancella-tutto"_s};
        QTest::newRow("cartella mancante") << QStringList{u"nuova-postazione"_s};
        QTest::newRow("due cartelle") << QStringList{u"nuova-postazione"_s, u"a"_s, u"b"_s};
    }
    void usoErrato()
    {
        QFETCH(QStringList, argomenti);
        const Esito e = admin(argomenti);
        QCOMPARE(e.codice, 1);
        QVERIFY(e.err.contains(u"Uso: corvalesi-admin"_s));
    }
};

CORVALESI_REGISTRA_TEST(TestAdmin)
#include "tst_admin.moc"
