/*
 * Prepares the folders the benchmarks work on, runs and times external programs or plain SQLite
 * statements, and prints the figures gathered. Prepared folders sit behind function-local statics,
 * so the first call finds or generates one and later calls in the same process return the same
 * path. The large and empty sections persist between runs, while the server section's folder and
 * the copies live in one temporary folder. Measurements are stored under text keys with
 * registra(), and stampaTabella() looks those keys up, so it has to come after them. Failures
 * while preparing data end the process through fallisci() instead of being returned.
 */
#include "Banco.h"

#include "app/DemoSezione.h"
#include "data/NuovaPostazione.h"
#include "data/Postazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace Banco {
namespace {

// Changes whenever the generator's output changes, so that an old copy is made again.
const QString kVersioneDati = u"grande-5"_s;
// A fixed day, not the current one, so that the year and date given to the generator are the same
// whenever the data is made.
const QDate kOggi(2026, 11, 30);

// A variable that is set but empty counts as unset and gives the compiled-in default.
QString cartellaDati()
{
    const QString d = qEnvironmentVariable("CORVALESI_BENCH_DATI");
    return d.isEmpty() ? QStringLiteral(CORVALESI_BENCH_DATI_PREDEFINITA) : d;
}

// Does not return, and callers rely on that: they go on without checking again. std::exit destroys
// statics, so the temporary folder is still removed, but not the local objects of the functions
// being left.
void fallisci(const QString& testo)
{
    std::fprintf(stderr, "%s\n", qPrintable(testo));
    std::exit(1);
}

// Created on first use and deleted with its contents when statics are destroyed at exit.
QTemporaryDir& temporanea()
{
    static QTemporaryDir d;
    return d;
}

// Fills a new workstation's database with the large section. A server's copy is then vacuumed
// and analysed, as its autovacuum leaves a section that has been working a while (statistics
// for the planner, the visibility map of index-only scans).
void popolaGrande(const QString& cartella, const QElapsedTimer& t)
{
    std::fprintf(stderr, "Generazione della sezione grande in %s...\n", qPrintable(cartella));
    TDMSoci dm(cartella);
    QString errore;
    if (!dm.apriSoci(&errore))
        fallisci(errore);
    try {
        const auto r = DemoSezione::Popola(dm.soci(), kOggi.year(), kOggi,
                                           DemoSezione::Dimensioni::Grande());
        // The timer was started by the caller before the workstation was created, so the seconds
        // printed include that step too.
        std::fprintf(stderr, "  %d associati, %d ricevute, %d verbali in %.1f s\n", r.soci,
                     r.ricevute, r.visti, t.elapsed() / 1000.0);
        if (dm.suServer())
            Sql::eseguiDiretto(dm.soci(), u"vacuum analyze"_s);
    } catch (const ErroreDb& e) {
        fallisci(e.testo());
    }
}

// Returns the folder `nome`, reusing it if its marker file holds the current kVersioneDati and
// otherwise building it from nothing.
QString prepara(const QString& nome, bool grande)
{
    const QString cartella = cartellaDati() + u'/' + nome;
    const QString segno = cartella + u"/.pronta"_s;
    QFile f(segno);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == kVersioneDati.toUtf8())
        return cartella;
    // The marker may be open for reading here, with an old version in it; it must be closed before
    // the folder is removed and the same QFile is reopened for writing.
    f.close();
    QDir(cartella).removeRecursively();
    QDir().mkpath(cartellaDati());
    QElapsedTimer t;
    t.start();
    QString errore;
    if (NuovaPostazione::crea(cartella, kOggi.year(), &errore) != NuovaPostazione::Esito::Ok)
        fallisci(errore);
    if (grande)
        popolaGrande(cartella, t);
    // The marker is written last. A generation that stops halfway leaves none, so the next run
    // starts over instead of measuring on partial data.
    if (!f.open(QIODevice::WriteOnly))
        fallisci(u"Impossibile scrivere "_s + segno);
    f.write(kVersioneDati.toUtf8());
    return cartella;
}

} // namespace

QString cartellaGrande()
{
    static const QString c = prepara(u"grande"_s, true);
    return c;
}

QString cartellaGrandeServer()
{
    static const QString c = [] {
        const QString conninfo = qEnvironmentVariable("CORVALESI_TEST_PG");
        if (conninfo.isEmpty())
            return QString();
        QString errore;
        auto link = Postazione::linkDaConninfo(conninfo, &errore);
        if (!link)
            fallisci(errore);
        {
            // The inner block makes `adm` go out of scope before removeDatabase(), since Qt wants
            // no QSqlDatabase object left on a connection that is being removed.
            QSqlDatabase adm = TDMSoci::apriServer(u"banco_amministrazione"_s, *link, &errore);
            if (!adm.isValid())
                fallisci(errore);
            try {
                // The database has a fixed name and may remain from an earlier run, so it is
                // dropped before being created.
                Sql::eseguiDiretto(adm, u"drop database if exists corvalesi_banco_grande"_s);
                Sql::eseguiDiretto(adm, u"create database corvalesi_banco_grande"_s);
            } catch (const ErroreDb& e) {
                fallisci(e.testo());
            }
            adm.close();
        }
        QSqlDatabase::removeDatabase(u"banco_amministrazione"_s);
        // Up to here the link named the database used for administration; from now on it points
        // the new workstation at the one just created.
        link->database = u"corvalesi_banco_grande"_s;
        const QString cartella = temporanea().filePath(u"grande-server"_s);
        QElapsedTimer t;
        t.start();
        if (NuovaPostazione::crea(cartella, kOggi.year(), &errore, &*link) !=
            NuovaPostazione::Esito::Ok)
            fallisci(errore);
        popolaGrande(cartella, t);
        return cartella;
    }();
    return c;
}

QString cartellaVuota()
{
    static const QString c = prepara(u"vuota"_s, false);
    return c;
}

QString fileDb(const QString& cartella)
{
    return cartella + u"/DBVELMORAN.sqlite"_s;
}

// Counts straight from the SQLite file of the large section. The first call to cartellaGrande()
// may have to generate that section, which takes a while.
Dimensione dimensioneGrande()
{
    Dimensione d;
    d.byteDb = QFileInfo(fileDb(cartellaGrande())).size();
    const auto conta = [](const QString& file, const QString& tabella) {
        sqlite3* c = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &c, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        int n = 0;
        // `n` stays 0 if the statement cannot be prepared or gives no row. The table name is
        // concatenated because SQL parameters cannot stand for identifiers; only the literals
        // below reach it.
        if (sqlite3_prepare_v2(c, ("select count(*) from " + tabella.toStdString()).c_str(), -1, &s,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(c);
        return n;
    };
    d.soci = conta(fileDb(cartellaGrande()), u"soci"_s);
    d.ricevute = conta(fileDb(cartellaGrande()), u"ricevute"_s);
    d.visti = conta(fileDb(cartellaGrande()), u"visticonf"_s);
    return d;
}

// The counter gives each call its own folder (copia1, copia2, ...), so copies never overwrite one
// another. Only files directly in the folder are copied, hidden ones included, not subfolders.
QString copia(const QString& cartella)
{
    static int n = 0;
    const QString dest = temporanea().path() + u"/copia"_s + QString::number(++n);
    QDir().mkpath(dest);
    const QDir da(cartella);
    for (const QString& nome : da.entryList(QDir::Files | QDir::Hidden))
        if (!QFile::copy(da.filePath(nome), dest + u'/' + nome))
            fallisci(u"Impossibile copiare "_s + nome);
    return dest;
}

void scriviIsaGrande(const QString& cartella, int righe)
{
    QStringList foglie, descrizioni;
    {
        TDMSoci dm(cartella);
        QString errore;
        if (!dm.apriSoci(&errore))
            fallisci(errore);
        // Rows whose code equals their own subcategory are the leaves; the order keeps the output
        // the same from run to run.
        QSqlQuery q = Sql::esegui(dm.soci(), u"select Codice, Descrizione from ateco2007 "
                                             "where Codice=SottoCategoria order by Codice"_s);
        while (q.next()) {
            foglie << q.value(0).toString();
            descrizioni << q.value(1).toString();
        }
    }
    QFile f(cartella + u"/ISA.csv"_s);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fallisci(u"Impossibile scrivere ISA.csv"_s);
    QTextStream out(&f);
    out << "Anno,Categoria,CodiceISA,DescISA,CodiceATECO\n";
    static const char* categorie[] = {"Commercio", "Servizi", "Manifatture", "Professioni"};
    static const char* prefissi[] = {"CM", "DG", "DM", "DK"};
    int scritte = 0;
    // Goes through the leaves again for each following year until `righe` rows are written. With
    // 900 leaves and 2000 rows, 2018 and 2019 take 900 each and 2020 the first 200.
    for (int anno = 2018; scritte < righe; ++anno) {
        for (qsizetype i = 0; i < foglie.size() && scritte < righe; ++i) {
            // The first two digits choose the category: 47 gives index 0, 10 gives 2, 70 gives 3
            // and 62 gives 1.
            const int divisione = foglie.at(i).left(2).toInt();
            const int c = divisione >= 45 && divisione <= 47   ? 0
                          : divisione < 45                     ? 2
                          : divisione >= 69 && divisione <= 75 ? 3
                                                               : 1;
            QString descrizione = descrizioni.at(i);
            // Inside a quoted CSV field a quote is written twice.
            descrizione.replace(u'"', u"\"\""_s);
            // The code joins prefix, two-digit division, a letter that cycles every 26 leaves, and
            // U: the second leaf (i = 1), if in division 47, gets CM47BU.
            out << anno << ',' << categorie[c] << ',' << prefissi[c]
                << QString::number(divisione).rightJustified(2, u'0')
                << QChar(char16_t(u'A' + i % 26)) << "U,\"" << descrizione << "\"," << foglie.at(i)
                << '\n';
            ++scritte;
        }
    }
}

// `ambiente` is laid over the system environment, replacing variables of the same name. With
// `fileUscita` given, standard output goes to that file and `uscita` stays empty.
Esito esegui(const QString& programma, const QStringList& argomenti,
             const QMap<QString, QString>& ambiente, const QString& fileUscita)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = ambiente.begin(); it != ambiente.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    if (!fileUscita.isEmpty())
        p.setStandardOutputFile(fileUscita, QIODevice::Truncate);
    QElapsedTimer t;
    t.start();
    p.start(programma, argomenti);
    Esito e;
    // -1 means no time limit, here and below, so a long job is not cut off by the default of 30
    // seconds.
    if (!p.waitForStarted(-1))
        fallisci(u"Impossibile avviare "_s + programma);
    p.waitForFinished(-1);
    // Taken before the output is read; it covers process start-up as well as the work.
    e.secondi = t.nsecsElapsed() / 1e9;
    // A crashed program has no meaningful exit code and is reported as -1.
    e.codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.uscita = p.readAllStandardOutput();
    e.errori = p.readAllStandardError();
    return e;
}

DbC::DbC(const QString& file)
{
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        fallisci(u"Impossibile aprire "_s + file);
}

DbC::~DbC()
{
    sqlite3_close(m_db);
}

// Only the first statement in `sql` is compiled and run. Values are bound as text, and a parameter
// left without a value is NULL.
int DbC::passi(const QString& sql, const QStringList& valori)
{
    sqlite3_stmt* s = nullptr;
    const QByteArray testo = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, testo.constData(), int(testo.size()), &s, nullptr) != SQLITE_OK)
        fallisci(u"SQL non valido: "_s + QString::fromUtf8(sqlite3_errmsg(m_db)) + u" in "_s + sql);
    for (int i = 0; i < valori.size(); ++i) {
        const QByteArray v = valori.at(i).toUtf8();
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, as `v` is gone at
        // the end of each iteration.
        sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    }
    int righe = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // Read every column, as a caller that shows the rows would.
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            (void)sqlite3_column_text(s, c);
        ++righe;
    }
    if (rc != SQLITE_DONE)
        fallisci(u"Errore SQL: "_s + QString::fromUtf8(sqlite3_errmsg(m_db)));
    sqlite3_finalize(s);
    return righe;
}

// Takes the samples by value so that sorting leaves the caller's order alone. An even count
// averages the two middle values: 4, 1, 3, 2 gives 2.5. No samples give 0.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double media(const std::vector<double>& v)
{
    // The 0.0 start value matters: an integer 0 would make accumulate truncate at every step.
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

namespace {
QMap<QString, double>& figure()
{
    static QMap<QString, double> m;
    return m;
}

QString numero(double v)
{
    const int decimali = v >= 100 ? 0 : v >= 10 ? 1 : v >= 1 ? 2 : 3;
    return QString::number(v, 'f', decimali);
}
} // namespace

// A second value under the same key replaces the first.
void registra(const QString& chiave, double valore)
{
    figure()[chiave] = valore;
}

double figura(const QString& chiave)
{
    return figure().value(chiave);
}

void stampaTabella(const std::vector<Riga>& righe)
{
    QTextStream out(stdout);
    const Dimensione d = dimensioneGrande();
    out << "\nSezione grande: " << d.soci << " associati, " << d.ricevute << " ricevute, "
        << d.visti << " righe di contratti e verbali, database di " << numero(d.byteDb / 1048576.0)
        << " MB\n\n";
    // Pads but does not cut, so a text longer than its column pushes the rest of the row right.
    const auto col = [](const QString& t, int w) { return t.leftJustified(w, u' '); };
    out << col(u"Lavoro"_s, 66) << col(u"Nostro"_s, 16) << col(u"Base"_s, 16)
        << col(u"Rapporto"_s, 10) << col(u"Obiettivo"_s, 24) << "Esito\n";
    out << QString(138, u'-') << '\n';
    for (const Riga& r : righe) {
        // Presence is tested apart from the value, because value() gives 0 for a missing key and a
        // measured 0 would look the same.
        const bool haNostro = figure().contains(r.nostro);
        // A row without a baseline (an absolute target) is judged on our figure alone.
        const bool senzaBase = r.base.isEmpty();
        const bool haBase = senzaBase || figure().contains(r.base);
        const double n = figure().value(r.nostro);
        const double b = figure().value(r.base);
        // Our figure over the baseline: 1.5 against 3 prints 0.500. A zero baseline shows a dash
        // instead of dividing.
        const QString rapporto = haNostro && haBase && !senzaBase && b > 0 ? numero(n / b) : u"-"_s;
        // The target is evaluated only once the needed figures exist, so a benchmark that was
        // skipped does not count as a miss.
        const QString esito = !haNostro || !haBase ? u"non misurato"_s
                              : r.rispettato(n, b) ? u"OK"_s
                                                   : u"NON RAGGIUNTO"_s;
        out << col(r.lavoro, 66) << col(haNostro ? numero(n) + u' ' + r.unita : u"-"_s, 16)
            << col(haBase && !senzaBase ? numero(b) + u' ' + r.unita : u"-"_s, 16)
            << col(rapporto, 10) << col(r.obiettivo, 24) << esito << '\n';
    }
    out.flush();
}

} // namespace Banco
