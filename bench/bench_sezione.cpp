// The program at the scale of a large section (100,000 members, about 500,000 receipts and
// 20,000 rows of contracts and minutes): each work measured next to a baseline doing the same
// work with standard tools (the sqlite3 program, plain SQLite, zip, Qt's PDF writer) on the
// same machine. The table at the end puts our figure, the baseline, their ratio and the
// target side by side.
#include "comune/Banco.h"

#include "app/GrigliaSoci.h"
#include "app/GrigliaSociModello.h"
#include "app/ImportaParametri.h"
#include "app/InvioSede.h"
#include "app/PacchettoSede.h"
#include "app/VersioneDb.h"
#include "data/CodiciFiscali.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Impostazioni.h"
#include "data/Parametri.h"
#include "data/RicevuteDb.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "members/ImportaSoci.h"
#include "members/LibroSoci.h"
#include "members/ListaAnagSoci.h"
#include "members/StampaLibroSoci.h"
#include "members/UAnagrafica.h"
#include "receipts/ListaRicev.h"
#include "receipts/RegoleRicevute.h"
#include "receipts/USenzaQuota.h"
#include "report/Renderer.h"
#include "statistics/UStatistiche.h"
#include "ui/Avanzamento.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace Banco;

namespace {

const QString kProgramma = QStringLiteral(CORVALESI_PROGRAMMA);
const QDate kOggi(2026, 11, 30); // the day the large section was generated
constexpr int kSociLibro = 10'000;
constexpr int kRigheIsa = 50'000;
// A key in the search box: the grid shows the member found within one frame of a 60 Hz
// screen; the slowest first key within what a typist does not notice.
constexpr int TastoMs = 16;
constexpr int PrimoTastoMaxMs = 50;

double ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// The longest time this thread's event loop did not turn while a piece of work ran: a 5 ms
// timer's largest gap, the start and the end of the work included. It is what the clerk sees
// as a window that does not repaint.
class Sorvegliante
{
public:
    Sorvegliante()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { segna(); });
        m_orologio.start();
        m_timer.start();
    }
    double fine()
    {
        m_timer.stop();
        segna();
        return m_max;
    }

private:
    void segna()
    {
        const double ora = ms(m_orologio);
        m_max = std::max(m_max, ora - m_ultimo);
        m_ultimo = ora;
    }
    QTimer m_timer;
    QElapsedTimer m_orologio;
    double m_ultimo = 0;
    double m_max = 0;
};

// Answers every question the way the measured work needs; counts the messages shown.
class DialoghiMuti : public Dialoghi
{
public:
    void messaggio(const QString& t) override { mostrati << t; }
    void errore(const QString& t) override { mostrati << t; }
    void avviso(const QString& t) override { mostrati << t; }
    bool domanda(const QString& testo, const QString&) override
    {
        return !risposta || risposta(testo);
    }
    QString scegliFileDaAprire(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString scegliFileDaSalvare(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    int mostraModale(QDialog& d) override
    {
        if (modale)
            modale(d);
        return 0;
    }
    void apriConDesktop(const QString&) override {}
    void attesa(bool) override {}

    QStringList mostrati;
    std::function<bool(const QString&)> risposta;
    std::function<void(QDialog&)> modale;
};

// The main window open on a copy of the large section, as the program shows it.
struct Finestra
{
    QString cartella;
    DialoghiMuti dialoghi;
    TDMSoci dm{cartella};
    TFSoci f{dm, dialoghi, Impostazioni::utente()};

    explicit Finestra(const QString& c) : cartella(c)
    {
        QDir::setCurrent(cartella);
        if (!f.avvia())
            qFatal("Avvio non riuscito: %s", qPrintable(dialoghi.mostrati.join(u'\n')));
        f.resize(1000, 700);
        f.show();
        QApplication::processEvents();
    }
    QString db() const { return fileDb(cartella); }
    void scegli(OrdineSoci o, StatoSoci s)
    {
        f.findChild<QAbstractButton*>(u"RadioGroup1_"_s + QString::number(int(o)))
            ->setChecked(true);
        f.findChild<QAbstractButton*>(u"RGStatoSoci_"_s + QString::number(int(s)))
            ->setChecked(true);
        f.CambiaQuery();
    }
    void ridisegna() { f.griglia()->viewport()->repaint(); }
    // What painting the grid reads of the model: every column of the rows in view.
    void leggiRigheVisibili()
    {
        QTableView* g = f.griglia();
        const int prima = g->rowAt(0);
        int ultima = g->rowAt(g->viewport()->height() - 1);
        if (ultima < 0)
            ultima = f.modello().rowCount() - 1;
        for (int r = qMax(prima, 0); r <= ultima; ++r)
            for (int c = 0; c < TModelloSoci::NumColonne; ++c)
                benchmark::DoNotOptimize(f.modello().data(f.modello().index(r, c)));
    }
};

std::unique_ptr<Finestra> g_finestra;
Finestra& finestra()
{
    if (!g_finestra)
        g_finestra = std::make_unique<Finestra>(copia(cartellaGrande()));
    return *g_finestra;
}

// The same window on the large section on the server; null without a server. Its database is
// the run's own: the work that writes goes there directly.
std::unique_ptr<Finestra> g_finestraServer;
Finestra* finestraServer()
{
    if (!g_finestraServer && !cartellaGrandeServer().isEmpty())
        g_finestraServer = std::make_unique<Finestra>(cartellaGrandeServer());
    return g_finestraServer.get();
}

// The window a benchmark of both engines measures, or a skip without a server.
Finestra* finestraDi(benchmark::State& state, bool server)
{
    if (!server)
        return &finestra();
    Finestra* w = finestraServer();
    if (!w)
        state.SkipWithError("nessun server PostgreSQL (CORVALESI_TEST_PG)");
    return w;
}

QMap<QString, QString> ambiente(const QString& misura)
{
    return {{u"CORVALESI_MISURA"_s, misura}, {u"QT_QPA_PLATFORM"_s, u"offscreen"_s}};
}

// ---- Start-up and memory, in a process of the program ------------------------------------

void BM_Avvio(benchmark::State& state)
{
    const bool grande = state.range(0) == 1;
    const QString cartella = grande ? cartellaGrande() : cartellaVuota();
    std::vector<double> t;
    for (auto _ : state) {
        const Esito e = esegui(kProgramma, {u"--cartella"_s, cartella}, ambiente(u"avvio"_s));
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            return;
        }
        t.push_back(e.secondi);
    }
    registra(grande ? u"avvio.grande"_s : u"avvio.vuota"_s, mediana(t));
}
BENCHMARK(BM_Avvio)->ArgName("grande")->Arg(0)->Arg(1)->Iterations(7)->UseRealTime()->Unit(
    benchmark::kMillisecond);

void BM_AvvioServer(benchmark::State& state)
{
    const QString cartella = cartellaGrandeServer();
    if (cartella.isEmpty()) {
        state.SkipWithError("nessun server PostgreSQL (CORVALESI_TEST_PG)");
        return;
    }
    std::vector<double> t;
    for (auto _ : state) {
        const Esito e = esegui(kProgramma, {u"--cartella"_s, cartella}, ambiente(u"avvio"_s));
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            return;
        }
        t.push_back(e.secondi);
    }
    registra(u"avvio.server"_s, mediana(t));
}
BENCHMARK(BM_AvvioServer)->Iterations(7)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Memoria(benchmark::State& state)
{
    const bool grande = state.range(0) == 1;
    const QString cartella = grande ? cartellaGrande() : cartellaVuota();
    double mb = 0;
    for (auto _ : state) {
        const Esito e = esegui(kProgramma, {u"--cartella"_s, cartella}, ambiente(u"memoria"_s));
        const int i = e.errori.indexOf("picco_kb=");
        if (e.codice != 0 || i < 0) {
            state.SkipWithError(e.errori.constData());
            return;
        }
        mb = e.errori.mid(i + 9).trimmed().split('\n').value(0).toDouble() / 1024.0;
    }
    state.counters["picco_MB"] = mb;
    registra(grande ? u"memoria.grande"_s : u"memoria.vuota"_s, mb);
}
BENCHMARK(BM_Memoria)
    ->ArgName("grande")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- Previews of long lists, in a process of the program ----------------------------------

// The program started on a copy of the large section with CORVALESI_MISURA=anteprima-...: from
// the painted grid it opens the "Stampe/Liste" window, clicks as the clerk does and waits for
// the preview (AvvioProgramma.cpp). Figures from its standard error; a new copy per run (the
// first print numbers the book).
const char* const kAnteprime[] = {"anteprima-lista", "anteprima-ristampa", "anteprima-libro"};
const QString kChiaviAnteprima[] = {u"anteprima.lista"_s, u"anteprima.ristampa"_s,
                                    u"anteprima.libro"_s};
constexpr int kSociPrimaStampa = 90'000;

void BM_Anteprima(benchmark::State& state)
{
    const int caso = int(state.range(0));
    const QString chiave = kChiaviAnteprima[caso];
    QMap<QString, std::vector<double>> campioni;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cartella = copia(cartellaGrande());
        if (caso == 2) {
            // The 90,000 most recent members are not in the book yet.
            DbC c(fileDb(cartella));
            c.passi(u"update soci set ProgrLibro=null, DataStampa=null where IDSocio in (select "
                    "IDSocio from soci where TipoSocio<>6 order by DataAdesione desc, IDSocio "
                    "desc limit ?)"_s,
                    {QString::number(kSociPrimaStampa)});
        }
        state.ResumeTiming();
        const Esito e = esegui(kProgramma, {u"--cartella"_s, cartella},
                               ambiente(QString::fromLatin1(kAnteprime[caso])));
        if (e.codice != 0 || !e.errori.contains("picco_kb=")) {
            state.SkipWithError(e.errori.constData());
            return;
        }
        QMap<QString, double> f;
        for (const QByteArray& riga : e.errori.split('\n'))
            if (const int i = riga.indexOf('='); i > 0)
                f[QString::fromLatin1(riga.left(i))] = riga.mid(i + 1).trimmed().toDouble();
        f[u"primo_ms"_s] -= f.value(u"copia_ms"_s);
        for (auto it = f.begin(); it != f.end(); ++it)
            campioni[it.key()].push_back(it.value());
    }
    // The middle run of each figure.
    QMap<QString, double> f;
    for (auto it = campioni.begin(); it != campioni.end(); ++it)
        f[it.key()] = mediana(it.value());
    const double primo = f.value(u"primo_ms"_s);
    state.counters["primo_ms"] = primo;
    state.counters["copia_ms"] = f.value(u"copia_ms"_s);
    state.counters["completo_ms"] = f.value(u"completo_ms"_s);
    state.counters["blocco_ms"] = f.value(u"blocco_ms"_s);
    state.counters["pagine"] = f.value(u"pagine"_s);
    state.counters["picco_MB"] = f.value(u"picco_kb"_s) / 1024;
    registra(chiave + u".primo"_s, primo);
    registra(chiave + u".blocco"_s, f.value(u"blocco_ms"_s));
    registra(chiave + u".memoria"_s, f.value(u"picco_kb"_s) / 1024);
    registra(chiave + u".completo"_s, f.value(u"completo_ms"_s) / 1000);
}
BENCHMARK(BM_Anteprima)
    ->ArgName("lista_ristampa_primastampa")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- The grid ----------------------------------------------------------------------------

// The baseline's own filter and sort column for the main window's two choices.
QString filtro(const QuerySoci& q)
{
    switch (q.stato) {
    case StatoSoci::Attivi:
        return u"FlagAttivo=1"_s;
    case StatoSoci::NonAttivi:
        return u"FlagAttivo=0"_s;
    case StatoSoci::Tutti:
        break;
    }
    return {};
}

QString colonna(const QuerySoci& q)
{
    switch (q.ordine) {
    case OrdineSoci::Ditta:
        return u"ditta"_s;
    case OrdineSoci::Nome:
        return u"nomecognome"_s;
    case OrdineSoci::Codice:
        break;
    }
    return u"idsocio"_s;
}

QString pagina(const QuerySoci& q, const QString& condizione = {})
{
    QString dove = filtro(q);
    if (!condizione.isEmpty())
        dove = dove.isEmpty() ? condizione : dove + u" and ("_s + condizione + u')';
    return dove.isEmpty() ? QString() : u" where "_s + dove;
}

// Each of the nine ordering and state choices rebuilt and painted; the slowest choice counts.
void BM_CambiaQuery(benchmark::State& state, bool server)
{
    Finestra* pw = finestraDi(state, server);
    if (!pw)
        return;
    Finestra& w = *pw;
    const auto ordine = OrdineSoci(state.range(0));
    const auto stato = StatoSoci(state.range(1));
    w.scegli(ordine, stato);
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        w.f.CambiaQuery();
        w.ridisegna();
        t.push_back(ms(c));
    }
    const QString chiave = server ? u"cambia.server"_s : u"cambia.nostro"_s;
    static double peggiore[2] = {};
    peggiore[server] = std::max(peggiore[server], media(t));
    registra(chiave, peggiore[server]);
}
BENCHMARK_CAPTURE(BM_CambiaQuery, sqlite, false)
    ->ArgNames({"ordine", "stato"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CambiaQuery, server, true)
    ->ArgNames({"ordine", "stato"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// Baseline: the count and the first screen of rows of the same statement, with plain SQLite.
void BM_CambiaQueryBase(benchmark::State& state)
{
    DbC db(finestra().db());
    const QuerySoci q = ComponiQuerySoci(OrdineSoci(state.range(0)), StatoSoci(state.range(1)));
    const QString ordine = u" order by "_s + colonna(q) +
                           (q.ordine == OrdineSoci::Codice ? QString() : u", idsocio"_s);
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        db.passi(u"select count(*) from soci"_s + pagina(q));
        db.passi(u"select IDSocio, FlagAttivo, FlagVariato, Ditta, NomeCognome, Comune, Prov, "
                 "Via, Num, CAP, CodFisc, PIva from soci"_s +
                 pagina(q) + ordine + u" limit 30"_s);
        t.push_back(ms(c));
    }
    static double peggiore = 0;
    peggiore = std::max(peggiore, media(t));
    registra(u"cambia.base"_s, peggiore);
}
BENCHMARK(BM_CambiaQueryBase)
    ->ArgNames({"ordine", "stato"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// Texts typed key by key in the search box, for each ordering: a firm, a name, a code of
// the section, and a few words that are not there.
struct Digitazione
{
    OrdineSoci ordine;
    QString testo;
};

std::vector<Digitazione> digitazioni()
{
    static std::vector<Digitazione> v;
    if (!v.empty())
        return v;
    DbC db(finestra().db());
    const auto valore = [](const QString& file, const QString& sql) {
        QSqlDatabase c = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"digitazioni"_s);
        c.setDatabaseName(file);
        c.open();
        QString r = Sql::valore(c, sql).toString();
        c.close();
        c = {};
        QSqlDatabase::removeDatabase(u"digitazioni"_s);
        return r;
    };
    const QString file = finestra().db();
    for (int id : {1234, 45678, 87654}) {
        const QString w = u" where IDSocio="_s + QString::number(id);
        v.push_back({OrdineSoci::Ditta, valore(file, u"select Ditta from soci"_s + w).left(12)});
        v.push_back(
            {OrdineSoci::Nome, valore(file, u"select NomeCognome from soci"_s + w).left(12)});
        v.push_back({OrdineSoci::Codice, QString::number(id)});
    }
    v.push_back({OrdineSoci::Ditta, u"zzz inesistente"_s});
    v.push_back({OrdineSoci::Nome, u"Qwerty"_s});
    return v;
}

void BM_Ricerca(benchmark::State& state, bool server)
{
    Finestra* pw = finestraDi(state, server);
    if (!pw)
        return;
    Finestra& w = *pw;
    auto* cerca = w.f.findChild<QLineEdit*>(u"RiCerca"_s);
    // Every text typed key by key from an empty box; `attendi` is what the clerk waits for
    // after a key, `tempo` is told the key's number (from 1) and its time.
    const auto digitaTutto = [&](const std::function<void()>& attendi,
                                 const std::function<void(qsizetype, double)>& tempo) {
        for (const Digitazione& d : digitazioni()) {
            w.scegli(d.ordine, StatoSoci::Tutti);
            cerca->clear();
            w.ridisegna();
            for (qsizetype n = 1; n <= d.testo.size(); ++n) {
                QElapsedTimer c;
                c.start();
                cerca->setText(d.testo.left(n));
                QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier,
                                   d.testo.mid(n - 1, 1));
                QApplication::sendEvent(cerca, &rilascio);
                attendi();
                tempo(n, ms(c));
            }
        }
    };
    // The first key of a text moves the list from wherever it was; the next ones only a
    // little further: two figures, not one median over both. The clerk waits until the grid
    // shows the member found.
    std::vector<double> primi, seguenti;
    for (auto _ : state)
        digitaTutto([&w] { w.ridisegna(); },
                    [&](qsizetype n, double t) { (n == 1 ? primi : seguenti).push_back(t); });
    // The same keys once more, the rows in view read from the model but not painted: the
    // key's own work, without the 4 ms or so of the painting that both engines share.
    std::vector<double> lavoro;
    digitaTutto([&w] { w.leggiRigheVisibili(); }, [&](qsizetype n, double t) {
        if (n > 1)
            lavoro.push_back(t);
    });
    state.counters["tasti"] = double(primi.size() + seguenti.size());
    state.counters["primo_ms"] = mediana(primi);
    state.counters["mediana_ms"] = mediana(seguenti);
    state.counters["senza_ridisegno_ms"] = mediana(lavoro);
    if (server) {
        registra(u"ricerca.server"_s, mediana(seguenti));
        registra(u"ricerca.server.primo"_s, mediana(primi));
        registra(u"ricerca.server.lavoro"_s, mediana(lavoro));
        return;
    }
    registra(u"ricerca.lavoro"_s, mediana(lavoro));
    registra(u"ricerca.nostro"_s, mediana(seguenti));
    registra(u"ricerca.primo"_s, mediana(primi));
    registra(u"ricerca.primo.max"_s, *std::max_element(primi.begin(), primi.end()));
}
BENCHMARK_CAPTURE(BM_Ricerca, sqlite, false)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Ricerca, server, true)->Iterations(3)->Unit(benchmark::kMillisecond);

// Painting the grid once its rows are read (the same after any change of the list).
void BM_Ridisegno(benchmark::State& state)
{
    Finestra& w = finestra();
    w.scegli(OrdineSoci::Ditta, StatoSoci::Tutti);
    w.ridisegna();
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        w.ridisegna();
        t.push_back(ms(c));
    }
    registra(u"ridisegno"_s, mediana(t));
}
BENCHMARK(BM_Ridisegno)->Iterations(20)->Unit(benchmark::kMillisecond);

// Baseline: the row a key leads to, with plain SQLite: the first value at or after the text,
// the number of rows before it and the screen of rows from there.
void BM_RicercaBase(benchmark::State& state)
{
    DbC db(finestra().db());
    // The program's cache, and its way of counting: from the previous key's position when
    // the text grows, from the nearer end of the alphabet for the first key.
    db.passi(u"pragma cache_size=-32000"_s);
    std::vector<double> primi, seguenti;
    for (auto _ : state) {
        for (const Digitazione& d : digitazioni()) {
            const QuerySoci q = ComponiQuerySoci(d.ordine, StatoSoci::Tutti);
            const QString col = colonna(q);
            for (qsizetype n = 1; n <= d.testo.size(); ++n) {
                const QString testo = d.testo.left(n);
                QElapsedTimer c;
                c.start();
                if (d.ordine == OrdineSoci::Codice) {
                    db.passi(u"select count(*) from soci where idsocio < ?"_s, {testo});
                } else {
                    db.passi(u"select "_s + col + u" from soci where "_s + col +
                                 u" >= ? order by "_s + col + u", idsocio limit 1"_s,
                             {testo});
                    if (n > 1)
                        db.passi(u"select count(*) from soci where "_s + col + u" >= ? and "_s +
                                     col + u" < ?"_s,
                                 {d.testo.left(n - 1), testo});
                    else if (testo.toLower() < u"m"_s)
                        db.passi(u"select count(*) from soci where "_s + col + u" < ?"_s, {testo});
                    else
                        db.passi(u"select count(*) from soci where "_s + col + u" >= ?"_s, {testo});
                }
                db.passi(u"select IDSocio, FlagAttivo, FlagVariato, Ditta, NomeCognome, Comune, "
                         "Prov, Via, Num, CAP, CodFisc, PIva from soci where "_s +
                             col + u" >= ? order by "_s + col +
                             (d.ordine == OrdineSoci::Codice ? QString() : u", idsocio"_s) +
                             u" limit 30"_s,
                         {testo});
                (n == 1 ? primi : seguenti).push_back(ms(c));
            }
        }
    }
    state.counters["primo_ms"] = mediana(primi);
    state.counters["mediana_ms"] = mediana(seguenti);
    registra(u"ricerca.base"_s, mediana(seguenti));
    registra(u"ricerca.primo.base"_s, mediana(primi));
}
BENCHMARK(BM_RicercaBase)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- Saving a member ---------------------------------------------------------------------

// A changed house number saved from the member window: validation, duplicate check, write,
// the grid read again on the member.
void BM_Salva(benchmark::State& state, bool server)
{
    Finestra* pw = finestraDi(state, server);
    if (!pw)
        return;
    Finestra& w = *pw;
    w.scegli(OrdineSoci::Ditta, StatoSoci::Attivi);
    TFAnagrafica& a = w.f.FAnagrafica();
    double ultimo = 0;
    bool salvato = false;
    int numero = 1;
    w.dialoghi.modale = [&](QDialog& d) {
        auto* num = d.findChild<QLineEdit*>(u"EdNumNp"_s);
        num->setText(QString::number(++numero));
        w.dialoghi.mostrati.clear();
        QElapsedTimer c;
        c.start();
        d.findChild<QAbstractButton*>(u"SalvaBtn"_s)->click();
        w.ridisegna();
        ultimo = ms(c);
        salvato = w.dialoghi.mostrati.isEmpty();
    };
    // A firm that saves without any message.
    static int soci[2] = {};
    int& socio = soci[server];
    for (int id = 20000; socio == 0 && id < 20200; ++id) {
        const QVariant tipo = Sql::valore(w.dm.soci(),
                                          u"select TipoSocio from soci where IDSocio=:id and "
                                          "FlagAttivo=1"_s,
                                          {{u":id"_s, id}});
        if (tipo.toInt() < 2 || tipo.toInt() > 3)
            continue;
        a.Modificalo(id);
        if (salvato)
            socio = id;
    }
    if (socio == 0) {
        state.SkipWithError("nessun associato salvabile senza messaggi");
        return;
    }
    std::vector<double> t;
    for (auto _ : state) {
        a.Modificalo(socio);
        if (!salvato) {
            state.SkipWithError(qPrintable(w.dialoghi.mostrati.join(u' ')));
            break;
        }
        t.push_back(ultimo);
        state.SetIterationTime(ultimo / 1000);
    }
    w.dialoghi.modale = {};
    registra(server ? u"salva.server"_s : u"salva.nostro"_s, media(t));
}
BENCHMARK_CAPTURE(BM_Salva, sqlite, false)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Salva, server, true)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Baseline: the same statements with plain SQLite: duplicates, the row written, the grid's
// count, the member's row position and the first screen.
void BM_SalvaBase(benchmark::State& state)
{
    DbC db(finestra().db());
    std::vector<double> t;
    int numero = 1;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        db.passi(u"select * from soci where (CodFisc='01234567890' or PIva='01234567890') and "
                 "IDSocio<>20001 and +FlagAttivo=true"_s);
        db.passi(u"update soci set Num=?, FlagVariato=true, DataUltAgg=date('now') where "
                 "IDSocio=20001"_s,
                 {QString::number(++numero)});
        db.passi(u"select count(*) from soci where Flagattivo=true"_s);
        db.passi(u"select count(*) from soci where Flagattivo=true and (ditta, idsocio) < "
                 "(select ditta, idsocio from soci where IDSocio=20001)"_s);
        db.passi(u"select IDSocio, FlagAttivo, FlagVariato, Ditta, NomeCognome, Comune, Prov, "
                 "Via, Num, CAP, CodFisc, PIva from soci where Flagattivo=true and (ditta, "
                 "idsocio) >= (select ditta, idsocio from soci where IDSocio=20001) order by "
                 "ditta, idsocio limit 30"_s);
        t.push_back(ms(c));
    }
    registra(u"salva.base"_s, media(t));
}
BENCHMARK(BM_SalvaBase)->Iterations(30)->Unit(benchmark::kMillisecond);

// ---- Head-office package -----------------------------------------------------------------

// One package of the workstation `dm`, timed from the end of the safety copy it takes first
// (which has its own row) to its end, the timing paused around it; counters: each step's
// time and the archive's size. False, the benchmark told why, when no package was made.
bool unPacchetto(benchmark::State& state, TDMSoci& dm, std::vector<double>& tempi,
                 double& blocco)
{
    DialoghiMuti d;
    d.risposta = [](const QString& testo) { return testo == PacchettoSede::TestoDomanda; };
    InvioSede invio(d);
    PacchettoSede p(dm, d, invio, Impostazioni::utente());
    QElapsedTimer c;
    // Time of each step, to tell where it goes.
    double inizio[PacchettoSede::PassiTotali + 2] = {};
    p.avanzamento = [&](int n, const QString&) { inizio[n] = c.nsecsElapsed() / 1e9; };
    state.ResumeTiming();
    c.start();
    Sorvegliante sorvegliante;
    const auto esito = p.esegui({}, u"LT01"_s);
    const double totale = c.nsecsElapsed() / 1e9;
    state.PauseTiming();
    blocco = std::max(blocco, sorvegliante.fine());
    tempi.push_back(totale - inizio[1]);
    state.counters["copia_s"] = inizio[1];
    inizio[PacchettoSede::PassiTotali + 1] = totale;
    for (int n = 1; n <= PacchettoSede::PassiTotali; ++n)
        state.counters["passo" + std::to_string(n) + "_s"] = inizio[n + 1] - inizio[n];
    if (esito != PacchettoSede::Esito::Creato) {
        state.SkipWithError(qPrintable(d.mostrati.join(u' ')));
        return false;
    }
    state.counters["zip_MB"] = QFileInfo(p.archivio()).size() / 1048576.0;
    return true;
}

void BM_Pacchetto(benchmark::State& state)
{
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cartella = copia(cartellaGrande());
        bool fatto;
        {
            TDMSoci dm(cartella);
            dm.apriSoci();
            fatto = unPacchetto(state, dm, t, blocco);
        }
        QDir(cartella).removeRecursively();
        state.ResumeTiming();
        if (!fatto)
            break;
    }
    state.counters["blocco_max_ms"] = blocco;
    registra(u"pacchetto.nostro"_s, mediana(t));
    registra(u"pacchetto.blocco"_s, blocco);
}
BENCHMARK(BM_Pacchetto)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same package from the large section on the server: the working database is read from a
// snapshot into the SQLite file the head office expects. Its marks are put back before each
// run, so every run ships and clears the same rows.
void BM_PacchettoServer(benchmark::State& state)
{
    const QString cartella = cartellaGrandeServer();
    if (cartella.isEmpty()) {
        state.SkipWithError("nessun server PostgreSQL (CORVALESI_TEST_PG)");
        return;
    }
    std::vector<double> t;
    double blocco = 0;
    TDMSoci dm(cartella);
    dm.apriSoci();
    const QSqlDatabase db = dm.soci();
    // The marked rows of the generated section, kept beside it (the package copies only the
    // section's own tables).
    const char* const marchi[] = {
        "create table if not exists banco_soci_variati as select IDSocio from soci where "
        "FlagVariato<>0",
        "create table if not exists banco_ricevute_variate as select idsocio, Anno, NumRicev "
        "from ricevute where flagvariato<>0",
        "create table if not exists banco_visti_variati as select rowid from visticonf where "
        "flagvariato<>0"};
    const char* const ripristino[] = {
        "update soci s set FlagVariato=1 from banco_soci_variati b where s.IDSocio=b.IDSocio",
        "update ricevute r set flagvariato=1 from banco_ricevute_variate b where "
        "r.idsocio=b.idsocio and r.Anno=b.Anno and r.NumRicev=b.NumRicev",
        "update visticonf v set flagvariato=1 from banco_visti_variati b where v.rowid=b.rowid"};
    try {
        for (const char* sql : marchi)
            Sql::eseguiDiretto(db, QString::fromUtf8(sql));
    } catch (const ErroreDb& e) {
        state.SkipWithError(qPrintable(e.testo()));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* sql : ripristino)
            Sql::eseguiDiretto(db, QString::fromUtf8(sql));
        Sql::eseguiDiretto(db, u"analyze"_s);
        const bool fatto = unPacchetto(state, dm, t, blocco);
        state.ResumeTiming();
        if (!fatto)
            break;
    }
    state.counters["blocco_max_ms"] = blocco;
    registra(u"pacchetto.server"_s, mediana(t));
    registra(u"pacchetto.server.blocco"_s, blocco);
}
BENCHMARK(BM_PacchettoServer)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: sqlite3 "VACUUM INTO" a copy, then zip -6 of the copy.
void BM_PacchettoBase(benchmark::State& state)
{
    const QString cartella = copia(cartellaGrande());
    const QString copiaDb = cartella + u"/copia.sqlite"_s;
    const QString zip = cartella + u"/copia.zip"_s;
    // The program's own ordering indexes need its collation, which the sqlite3 program lacks;
    // our package leaves them out of the copy too.
    esegui(u"sqlite3"_s, {fileDb(cartella), u"drop index if exists soci_attivo_ditta_it; "
                                            "drop index if exists soci_attivo_nome_it; "
                                            "drop index if exists soci_ditta_it; "
                                            "drop index if exists soci_nome_it;"_s});
    std::vector<double> t;
    for (auto _ : state) {
        QFile::remove(copiaDb);
        QFile::remove(zip);
        const Esito a =
            esegui(u"sqlite3"_s, {fileDb(cartella), u"VACUUM INTO '"_s + copiaDb + u"'"_s});
        const Esito b = esegui(u"zip"_s, {u"-6"_s, u"-q"_s, u"-j"_s, zip, copiaDb});
        if (a.codice != 0 || b.codice != 0) {
            state.SkipWithError(QByteArray(a.errori + b.errori).constData());
            break;
        }
        t.push_back(a.secondi + b.secondi);
    }
    state.counters["zip_MB"] = QFileInfo(zip).size() / 1048576.0;
    registra(u"pacchetto.base"_s, mediana(t));
    QDir(cartella).removeRecursively();
}
BENCHMARK(BM_PacchettoBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Safety copy ---------------------------------------------------------------------------

// The copy of the working database as File, "Copia di sicurezza…" takes it: snapshot, check,
// compression, read-back. The longest gap between two progress calls is how long the window
// could not repaint.
void BM_CopiaSicurezza(benchmark::State& state)
{
    const QString cartella = copia(cartellaGrande());
    TDMSoci dm(cartella);
    dm.apriSoci();
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        QElapsedTimer c, passo;
        c.start();
        passo.start();
        const auto info = CopiaSicurezza::Crea(dm.soci(), dm.cartella(),
                                               {CopiaSicurezza::Tipo::Manuale, u"misura"_s, {}},
                                               [&](int, const QString&) {
                                                   blocco = std::max(blocco, ms(passo));
                                                   passo.restart();
                                               });
        t.push_back(c.nsecsElapsed() / 1e9);
        state.PauseTiming();
        state.counters["gz_MB"] = QFileInfo(info.percorso).size() / 1048576.0;
        QFile::remove(info.percorso);
        state.ResumeTiming();
    }
    state.counters["blocco_max_ms"] = blocco;
    registra(u"copia.nostro"_s, mediana(t));
    registra(u"copia.blocco"_s, blocco);
    dm.chiudiSoci();
    QDir(cartella).removeRecursively();
}
BENCHMARK(BM_CopiaSicurezza)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the sqlite3 program's ".backup", then gzip -6 of the result.
void BM_CopiaSicurezzaBase(benchmark::State& state)
{
    const QString cartella = copia(cartellaGrande());
    const QString copiaDb = cartella + u"/backup.sqlite"_s;
    std::vector<double> t;
    for (auto _ : state) {
        QFile::remove(copiaDb);
        QFile::remove(copiaDb + u".gz"_s);
        const Esito a = esegui(u"sqlite3"_s, {fileDb(cartella), u".backup '"_s + copiaDb + u"'"_s});
        const Esito b = esegui(u"gzip"_s, {u"-6"_s, copiaDb});
        if (a.codice != 0 || b.codice != 0) {
            state.SkipWithError(QByteArray(a.errori + b.errori).constData());
            break;
        }
        t.push_back(a.secondi + b.secondi);
    }
    state.counters["gz_MB"] = QFileInfo(copiaDb + u".gz"_s).size() / 1048576.0;
    registra(u"copia.base"_s, mediana(t));
    QDir(cartella).removeRecursively();
}
BENCHMARK(BM_CopiaSicurezzaBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Reference tables reloaded (upgrade step 611) ----------------------------------------

QString cartellaRiferimenti()
{
    static const QString c = [] {
        const QString cartella = copia(cartellaGrande());
        scriviIsaGrande(cartella, kRigheIsa);
        return cartella;
    }();
    return c;
}

void BM_Riferimenti(benchmark::State& state)
{
    const QString cartella = cartellaRiferimenti();
    DialoghiMuti d;
    TDMSoci dm(cartella);
    dm.apriSoci();
    Parametri parametri(dm.soci());
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        VersioneDb v(dm.soci(), cartella, parametri, d);
        QElapsedTimer c;
        c.start();
        Sorvegliante sorvegliante;
        const bool ok = v.AggiornaDb611();
        t.push_back(c.nsecsElapsed() / 1e9);
        blocco = std::max(blocco, sorvegliante.fine());
        if (!ok) {
            state.SkipWithError(qPrintable(d.mostrati.join(u' ')));
            break;
        }
    }
    state.counters["righe_ISA"] = Sql::valore(dm.soci(), u"select count(*) from ISA"_s).toDouble();
    state.counters["blocco_max_ms"] = blocco;
    registra(u"riferimenti.nostro"_s, mediana(t));
    registra(u"riferimenti.blocco"_s, blocco);
}
BENCHMARK(BM_Riferimenti)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the sqlite3 program's .import of the two files into the emptied tables.
void BM_RiferimentiBase(benchmark::State& state)
{
    const QString cartella = cartellaRiferimenti();
    const QString db = cartella + u"/base.sqlite"_s;
    QFile::remove(db);
    QFile::copy(fileDb(cartella), db);
    std::vector<double> t;
    for (auto _ : state) {
        const Esito e =
            esegui(u"sqlite3"_s,
                   {db, u"-cmd"_s, u"delete from ISA; delete from ateco2007;"_s, u"-cmd"_s,
                    u".import --csv --skip 1 '"_s + cartella + u"/Ateco2007.csv' ateco2007"_s,
                    u".import --csv --skip 1 '"_s + cartella + u"/ISA.csv' ISA"_s});
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            break;
        }
        t.push_back(e.secondi);
    }
    registra(u"riferimenti.base"_s, mediana(t));
}
BENCHMARK(BM_RiferimentiBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Register book -----------------------------------------------------------------------

// The latest kSociLibro members (CST never listed) made as yet unlisted.
void togliDalLibro(const QSqlDatabase& db)
{
    Sql::esegui(db,
                u"update soci set ProgrLibro=null, DataStampa=null where IDSocio in (select "
                "IDSocio from soci where TipoSocio<>6 order by DataAdesione desc, IDSocio "
                "desc limit :n)"_s,
                {{u":n"_s, kSociLibro}});
}

void BM_LibroNumera(benchmark::State& state)
{
    const QSqlDatabase db = finestra().dm.soci();
    std::vector<double> t;
    int assegnati = 0;
    for (auto _ : state) {
        state.PauseTiming();
        togliDalLibro(db);
        state.ResumeTiming();
        QElapsedTimer c;
        c.start();
        assegnati = LibroSoci::Numera(db, kOggi).assegnati;
        t.push_back(c.nsecsElapsed() / 1e9);
    }
    state.counters["numerati"] = assegnati;
    registra(u"libro.numera"_s, mediana(t));
}
BENCHMARK(BM_LibroNumera)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: one UPDATE numbering the same members with a window function.
void BM_LibroNumeraBase(benchmark::State& state)
{
    DbC c(finestra().db());
    std::vector<double> t;
    for (auto _ : state) {
        state.PauseTiming();
        togliDalLibro(finestra().dm.soci());
        state.ResumeTiming();
        QElapsedTimer k;
        k.start();
        c.passi(u"with n as (select IDSocio, row_number() over (order by DataAdesione, IDSocio) "
                "+ (select coalesce(max(ProgrLibro), 0) from soci) as p from soci where "
                "DataAdesione <= ? and (ProgrLibro=0 or ProgrLibro is null) and TipoSocio<>6) "
                "update soci set ProgrLibro=n.p, DataStampa=? from n where "
                "n.IDSocio=soci.IDSocio"_s,
                {Sql::perDb(kOggi).toString(), Sql::perDb(kOggi).toString()});
        t.push_back(k.nsecsElapsed() / 1e9);
    }
    registra(u"libro.numera.base"_s, mediana(t));
}
BENCHMARK(BM_LibroNumeraBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The first print of the book just numbered, built and written to PDF.
void BM_LibroPdf(benchmark::State& state)
{
    Finestra& w = finestra();
    const QString pdf = w.cartella + u"/libro.pdf"_s;
    double pagineAlSecondo = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        const Report::Documento doc =
            StampaLibroSoci(w.dm.soci(), LibroSoci::QueryStampa(kOggi),
                            LibroSoci::CalcolaIntestazione(w.f.DatiSys, false, kOggi, kOggi));
        QString errore;
        if (!Report::EsportaPdf(doc, pdf, &errore)) {
            state.SkipWithError(qPrintable(errore));
            break;
        }
        const double s = c.nsecsElapsed() / 1e9;
        state.counters["pagine"] = double(doc.pagine.size());
        pagineAlSecondo = double(doc.pagine.size()) / s;
    }
    registra(u"libro.pdf"_s, pagineAlSecondo);
    registra(u"libro.pagine"_s, state.counters["pagine"]);
}
BENCHMARK(BM_LibroPdf)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the same rows read and drawn as plain text lines with Qt's PDF writer, as many
// pages as the book has (known once the book has been made: benchmarks run in this order).
void BM_LibroPdfBase(benchmark::State& state)
{
    Finestra& w = finestra();
    const QString pdf = w.cartella + u"/base.pdf"_s;
    double pagineAlSecondo = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        QSqlQuery q = SociDb(w.dm.soci()).elencoLibro(LibroSoci::QueryStampa(kOggi));
        QPdfWriter scrittore(pdf);
        scrittore.setPageSize(QPageSize(QPageSize::A4));
        scrittore.setResolution(300);
        QPainter p(&scrittore);
        p.setFont(QFont(u"Liberation Sans"_s, 8));
        int righe = 0;
        const int perPagina = int(std::ceil(kSociLibro / std::max(1.0, figura(u"libro.pagine"_s))));
        int y = 0;
        int pagine = 1;
        while (q.next()) {
            if (righe > 0 && righe % perPagina == 0) {
                scrittore.newPage();
                ++pagine;
                y = 0;
            }
            y += 60;
            p.drawText(100, y, q.value(u"ProgrLibro"_s).toString());
            p.drawText(300, y, q.value(u"Ditta"_s).toString());
            p.drawText(1200, y, q.value(u"NomeCognome"_s).toString());
            p.drawText(1800, y, q.value(u"CodFisc"_s).toString());
            p.drawText(300, y + 25,
                       q.value(u"Via"_s).toString() + u' ' + q.value(u"Num"_s).toString() + u' ' +
                           q.value(u"Comune"_s).toString());
            p.drawText(2200, y, q.value(u"DataAdesione"_s).toString());
            ++righe;
        }
        p.end();
        pagineAlSecondo = pagine / (c.nsecsElapsed() / 1e9);
        state.counters["pagine"] = pagine;
    }
    registra(u"libro.pdf.base"_s, pagineAlSecondo);
}
BENCHMARK(BM_LibroPdfBase)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Member list export ------------------------------------------------------------------

void BM_ListaExport(benchmark::State& state)
{
    Finestra& w = finestra();
    const QString file = w.cartella + u'/' + ListaAnag::NomeFileExport;
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        // As the window runs it: rows read and written on a second thread, the progress
        // window counting them here.
        Sorvegliante sorvegliante;
        {
            AvanzamentoLavoro avanzamento(&w.f, u"Esporta Lista Anagrafica"_s,
                                          u"Associati esportati: %1"_s);
            const ListaAnag::Query q = ListaAnag::CostruisciQuery({});
            const auto tipi = ListaAnag::CaricaTesti(w.dm.soci(), u"TIPOLSA"_s);
            const auto attivita = ListaAnag::CaricaTesti(w.dm.soci(), u"TIPATTSA"_s);
            LeggiInSecondoPiano(w.dm.soci(), avanzamento,
                                [&](const QSqlDatabase& db, const auto& conta) {
                                    return ListaAnag::EsportaFile(db, q, tipi, attivita, file,
                                                                  conta);
                                });
        }
        t.push_back(c.nsecsElapsed() / 1e9);
        blocco = std::max(blocco, sorvegliante.fine());
    }
    state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["blocco_max_ms"] = blocco;
    registra(u"export.nostro"_s, mediana(t));
    registra(u"export.blocco"_s, blocco);
}
BENCHMARK(BM_ListaExport)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the sqlite3 program writing the same bytes (the texts quoted as a spreadsheet
// reads them, codes as ="…" formulas, dates converted, type and activity texts, CR LF) and
// iconv turning them into Windows-1252. Counter `identico`: 1 when both files hold the same
// bytes.
void BM_ListaExportBase(benchmark::State& state)
{
    Finestra& w = finestra();
    const ListaAnag::Query q = ListaAnag::CostruisciQuery({});
    const QString file = w.cartella + u"/base.xls"_s;
    const QString istruzione = w.cartella + u"/base.sql"_s;
    const QString speciali = u"instr(%1,char(9)) OR instr(%1,char(13)) OR instr(%1,char(10)) OR "
                             u"instr(%1,',') OR instr(%1,';') OR instr(%1,'\"')"_s;
    const auto quotato = [](const QString& x) {
        return u"'\"'||replace(%1,'\"','\"\"')||'\"'"_s.arg(x);
    };
    // A text as the program writes it: protected as a formula when it starts with '=' or is a
    // number with leading zeros, quoted when it holds a separator.
    const auto campo = [&](const QString& x) {
        return u"(CASE WHEN %1 IS NULL THEN '' WHEN %1 GLOB '=*' OR (length(%1)>=2 AND %1 "
               u"GLOB '0*' AND %1 NOT GLOB '*[^0-9]*') THEN '='||%2 WHEN %3 THEN %2 ELSE %1 "
               u"END)"_s.arg(x, quotato(x), speciali.arg(x));
    };
    const auto data = [](const QString& x) {
        return u"(CASE WHEN %1 IS NULL THEN '' WHEN length(%1)=10 AND substr(%1,5,1)='-' AND "
               u"substr(%1,8,1)='-' THEN substr(%1,9,2)||'/'||substr(%1,6,2)||'/'||"
               u"substr(%1,1,4) ELSE %1 END)"_s.arg(x);
    };
    const auto codice = [&](const QString& x) -> QString {
        return u"'='||"_s + quotato(u"coalesce(%1,'')"_s.arg(x));
    };
    // The type and activity texts by the last digit of the parameter's name (the later row
    // wins, as in the program), joined below.
    const QString tabelle =
        u"WITH tipi(n, t, r) AS (SELECT substr(PName,-1), PValue, max(rowid) FROM parametri "
        u"WHERE PName LIKE 'TIPOLSA%' GROUP BY 1), attivita(n, t, r) AS (SELECT "
        u"substr(PName,-1), PValue, max(rowid) FROM parametri WHERE PName LIKE 'TIPATTSA%' "
        u"GROUP BY 1) "_s;
    const QString unioni = u"FROM Soci LEFT JOIN tipi ON tipi.n = CAST(Soci.TipoSocio AS TEXT) "
                           u"LEFT JOIN attivita ON attivita.n = CAST(Soci.Attivita AS TEXT) "
                           u"LEFT JOIN Ateco2007"_s;
    const auto croce = [](const QString& x) {
        return u"(CASE WHEN coalesce(%1,0)<>0 THEN 'X' ELSE '' END)"_s.arg(x);
    };
    const QStringList colonne = {campo(u"IDSocio"_s),
                                 campo(u"IDAssociaz"_s),
                                 campo(u"IDSezione"_s),
                                 campo(u"NomeCognome"_s),
                                 campo(u"NatoA"_s),
                                 data(u"NatoIl"_s),
                                 campo(u"Ditta"_s),
                                 campo(u"Comune"_s),
                                 campo(u"Prov"_s),
                                 campo(u"Via"_s),
                                 campo(u"Num"_s),
                                 codice(u"CAP"_s),
                                 codice(u"CodFisc"_s),
                                 codice(u"PIva"_s),
                                 campo(u"attivita.t"_s),
                                 campo(u"tipi.t"_s),
                                 campo(u"Ateco2007"_s),
                                 campo(u"Descrizione"_s),
                                 data(u"DataAdesione"_s),
                                 croce(u"FlagAttivo"_s),
                                 data(u"DataCess"_s),
                                 croce(u"FlagPrivato"_s),
                                 campo(u"IdDittaRif"_s),
                                 campo(u"ProgrLibro"_s),
                                 data(u"DataStampa"_s),
                                 campo(u"Note"_s)};
    const SociDb::Istruzione lista = SociDb::istruzioneAnagrafica(q.filtri);
    QString sql = lista.sql;
    sql.replace(u"SELECT Soci.*, Ateco2007.Descrizione"_s,
                tabelle + u"SELECT "_s + colonne.join(u"||char(9)||"_s) + u"||char(13)"_s);
    sql.replace(u"FROM Soci LEFT JOIN Ateco2007"_s, unioni);
    for (const auto& [nome, valore] : lista.valori)
        sql.replace(nome, u'\'' + valore.toString() + u'\'');
    {
        QFile f(istruzione);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("impossibile scrivere %s", qPrintable(istruzione));
        const QString intestazione = ListaAnag::IntestazioneExport;
        f.write(u".print \"%1\\r\"\n"_s.arg(QString(intestazione).replace(u'\t', u"\\t"_s))
                    .toUtf8());
        f.write(sql.toUtf8() + '\n');
    }
    std::vector<double> t;
    for (auto _ : state) {
        const Esito e = esegui(u"sh"_s,
                               {u"-c"_s, u"sqlite3 -list -noheader \"$1\" < \"$2\" | iconv -f "
                                         u"UTF-8 -t WINDOWS-1252 > \"$3\""_s,
                                u"sh"_s, w.db(), istruzione, file});
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            break;
        }
        t.push_back(e.secondi);
    }
    const auto leggi = [](const QString& nome) {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray nostro = leggi(w.cartella + u'/' + ListaAnag::NomeFileExport);
    state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["identico"] = !nostro.isEmpty() && nostro == leggi(file);
    registra(u"export.base"_s, mediana(t));
}
BENCHMARK(BM_ListaExportBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The receipts of the generation's year in order of firm, exported as the receipts list
// window does it (second thread, progress window); the longest block of the event loop
// meanwhile, and for comparison the sqlite3 program writing the same statement tab-separated.
void BM_ListaRicevExport(benchmark::State& state)
{
    Finestra& w = finestra();
    const QString anno = QString::number(kOggi.year());
    const QString file = w.cartella + u'/' + ListaRicev::NomeFile;
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        Sorvegliante sorvegliante;
        {
            AvanzamentoLavoro avanzamento(&w.f, u"Esporta Lista"_s, u"Ricevute esportate: %1"_s);
            LeggiInSecondoPiano(w.dm.soci(), avanzamento,
                                [&](const QSqlDatabase& db, const auto& conta) {
                                    return ListaRicev::Esporta(db, anno, ListaRicev::Ordine::Ditta,
                                                               file, conta);
                                });
        }
        t.push_back(c.nsecsElapsed() / 1e9);
        blocco = std::max(blocco, sorvegliante.fine());
    }
    state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["blocco_max_ms"] = blocco;
    registra(u"ricevute.export"_s, mediana(t));
    registra(u"ricevute.export.blocco"_s, blocco);

    QString sql = RicevuteDb::testoElencoAnno(RicevuteDb::Ordine::Ditta);
    sql.replace(u":panno"_s, anno);
    const Esito e = esegui(u"sqlite3"_s, {u"-tabs"_s, u"-header"_s, w.db(), sql}, {},
                           w.cartella + u"/base_ricevute.tsv"_s);
    if (e.codice == 0)
        registra(u"ricevute.export.base"_s, e.secondi);
}
BENCHMARK(BM_ListaRicevExport)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same 100,000 members as a spreadsheet file (.xlsx) with typed cells, as the window
// writes it (second thread, progress window); its baseline is the tab-separated export above.
void BM_ListaXlsx(benchmark::State& state)
{
    Finestra& w = finestra();
    const QString file = w.cartella + u'/' + ListaAnag::NomeFileXlsx;
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        Sorvegliante sorvegliante;
        {
            AvanzamentoLavoro avanzamento(&w.f, u"Esporta come foglio di calcolo"_s,
                                          u"Associati esportati: %1"_s);
            const ListaAnag::Query q = ListaAnag::CostruisciQuery({});
            const auto tipi = ListaAnag::CaricaTesti(w.dm.soci(), u"TIPOLSA"_s);
            const auto attivita = ListaAnag::CaricaTesti(w.dm.soci(), u"TIPATTSA"_s);
            const QDateTime quando = QDateTime::currentDateTime();
            LeggiInSecondoPiano(w.dm.soci(), avanzamento,
                                [&](const QSqlDatabase& db, const auto& conta) {
                                    ListaAnag::ScriviXlsx(db, q, tipi, attivita, file,
                                                          u"Sezione"_s, quando, conta);
                                    return QString();
                                });
        }
        t.push_back(c.nsecsElapsed() / 1e9);
        blocco = std::max(blocco, sorvegliante.fine());
    }
    state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
    state.counters["blocco_max_ms"] = blocco;
    registra(u"xlsx.nostro"_s, mediana(t));
    registra(u"xlsx.blocco"_s, blocco);
}
BENCHMARK(BM_ListaXlsx)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Member import ------------------------------------------------------------------------

constexpr int kRigheImporta = 10000;

// kRigheImporta new firms as a spreadsheet saves them, with valid codes.
QString fileImporta()
{
    static const QString file = [] {
        const QString f = QDir(cartellaGrande()).absoluteFilePath(u"../importa.csv"_s);
        QString t = u"Tipo;Ragione sociale;Nominativo;Nato a;Nato il;Codice fiscale;"
                    u"Partita IVA;ATECO;Indirizzo;Num;CAP;Comune;Prov;Data adesione;Attività;"
                    u"Privacy\r\n"_s;
        for (int i = 0; i < kRigheImporta; ++i) {
            const QString dieci = u"09"_s + QString::number(i).rightJustified(8, u'0');
            const QString pv = dieci + CifraControlloPartitaIva(dieci);
            t += u"1;Importata "_s + QString::number(i) +
                 u" S.r.l.;Mario Rossi;Roma;01/01/1970;"_s + pv + u';' + pv +
                 u";47.11.10;Via Roma;"_s + QString::number(i % 200 + 1) +
                 u";00100;Roma;RM;01/06/2020;1;Sì\r\n"_s;
        }
        QFile out(f);
        if (!out.open(QIODevice::WriteOnly) || out.write(t.toUtf8()) < 0)
            qFatal("impossibile scrivere %s", qPrintable(f));
        return f;
    }();
    return file;
}

// Read, every row checked against the 100,000 members, written in one transaction (the safety
// copy taken before it is measured by its own row).
void BM_Importa(benchmark::State& state)
{
    const QString file = fileImporta();
    std::vector<double> t;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cartella = copia(cartellaGrande());
        TDatiSys dati;
        {
            TDMSoci dm(cartella);
            dm.apriSoci();
            state.ResumeTiming();
            QElapsedTimer c;
            c.start();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            const auto foglio = FoglioCsv::Leggi(f.readAll());
            const auto v = ImportaSoci::Controlla(dm.soci(), *foglio,
                                                  ImportaSoci::Mappa(foglio->righe.first()));
            const int scritti = ImportaSoci::Scrivi(dm.soci(), v, dati);
            t.push_back(c.nsecsElapsed() / 1e9);
            state.PauseTiming();
            if (scritti != kRigheImporta) {
                state.SkipWithError(qPrintable(v.rapporto().left(400)));
                break;
            }
            dm.chiudiSoci();
        }
        QDir(cartella).removeRecursively();
        state.ResumeTiming();
    }
    registra(u"importa.nostro"_s, mediana(t));
}
BENCHMARK(BM_Importa)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: the sqlite3 program's .import of the same file into a scratch table.
void BM_ImportaBase(benchmark::State& state)
{
    const QString file = fileImporta();
    const QString cartella = copia(cartellaGrande());
    std::vector<double> t;
    for (auto _ : state) {
        const Esito e =
            esegui(u"sqlite3"_s,
                   {fileDb(cartella), u"-cmd"_s, u"drop table if exists prova_importa"_s, u"-cmd"_s,
                    u".separator ;"_s, u".import '"_s + file + u"' prova_importa"_s});
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            break;
        }
        t.push_back(e.secondi);
    }
    registra(u"importa.base"_s, mediana(t));
    QDir(cartella).removeRecursively();
}
BENCHMARK(BM_ImportaBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor under any import: the same file brought into the members table by plain SQL in one
// transaction (.import, the duplicates looked up by fiscal code and VAT number, dates
// converted, INSERT … SELECT through the table's eleven indexes), without the member window's
// checks: the import's baseline. The scratch table above costs a third of it, as it writes no
// index and no member.
void BM_ImportaSoglia(benchmark::State& state)
{
    const QString file = fileImporta();
    const QString cartella = copia(cartellaGrande());
    {
        // The sqlite3 program lacks the program's collation: its four name indexes become the
        // same indexes under the built-in NOCASE, so that as many index entries are written.
        DbC db(fileDb(cartella));
        for (const auto& [nome, colonne] :
             {std::pair{u"soci_attivo_ditta_it"_s, u"FlagAttivo, Ditta"_s},
              std::pair{u"soci_attivo_nome_it"_s, u"FlagAttivo, NomeCognome"_s},
              std::pair{u"soci_ditta_it"_s, u"Ditta"_s},
              std::pair{u"soci_nome_it"_s, u"NomeCognome"_s}}) {
            db.passi(u"DROP INDEX IF EXISTS "_s + nome);
            db.passi(u"CREATE INDEX "_s + nome + u" ON soci ("_s + colonne + u" COLLATE NOCASE)"_s);
        }
    }
    const auto data = [](const QString& x) {
        return u"substr(\"%1\",7,4)||'-'||substr(\"%1\",4,2)||'-'||substr(\"%1\",1,2)"_s.arg(x);
    };
    const QString sql =
        u"BEGIN;\n"
        u"CREATE TEMP TABLE doppi AS SELECT s.rowid FROM prova_importa i JOIN soci s ON "
        u"s.CodFisc=i.\"Codice fiscale\" OR s.PIva=i.\"Partita IVA\";\n"
        u"INSERT INTO soci (IDAssociaz, IDSezione, NomeCognome, NatoA, NatoIl, Ditta, Comune, "
        u"Prov, Via, Num, CAP, CodFisc, PIva, Ateco2007, Attivita, TipoSocio, DataAdesione, "
        u"DataUltAgg, FlagAttivo, FlagPrivato, FlagVariato, ConsensoPrivacy) SELECT 'ASS', 'SEZ', "
        u"Nominativo, \"Nato a\", %1, \"Ragione sociale\", Comune, Prov, Indirizzo, Num, CAP, "
        u"\"Codice fiscale\", \"Partita IVA\", ATECO, CAST(\"Attività\" AS INTEGER), "
        u"CAST(Tipo AS INTEGER), %2, date('now'), 1, 0, 1, Privacy='Sì' FROM prova_importa;\n"
        u"COMMIT;\n"_s.arg(data(u"Nato il"_s), data(u"Data adesione"_s));
    std::vector<double> t;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = fileDb(copia(cartella));
        state.ResumeTiming();
        const Esito e = esegui(u"sqlite3"_s, {db, u"-cmd"_s, u".separator ;"_s, u"-cmd"_s,
                                              u".import '"_s + file + u"' prova_importa"_s, sql});
        if (e.codice != 0) {
            state.SkipWithError(e.errori.constData());
            break;
        }
        t.push_back(e.secondi);
    }
    registra(u"importa.soglia"_s, mediana(t));
}
BENCHMARK(BM_ImportaSoglia)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Parameter file from the head office ---------------------------------------------------

constexpr int kRigheParametri = 20'000;

// A parameter file of 20,000 records: new keys, updates and deletions.
QString fileParametri()
{
    static const QString file = [] {
        const QString f = QDir(cartellaGrande()).absoluteFilePath(u"../parametri.txt"_s);
        QString t = ImportaParametri::Intestazione + u"20261130]\r\n; misura\r\n"_s;
        for (int i = 0; i < kRigheParametri; ++i) {
            const QString chiave = u"MISURA"_s + QString::number(i % 15'000);
            const QChar op = i < 15'000 ? u'I' : (i % 2 ? u'U' : u'D');
            t += op + u'$' + chiave + u"$STRING$valore "_s + QString::number(i) + u"\r\n"_s;
        }
        QFile out(f);
        if (!out.open(QIODevice::WriteOnly) || out.write(t.toLatin1()) < 0)
            qFatal("impossibile scrivere %s", qPrintable(f));
        return f;
    }();
    return file;
}

// The import as the menu runs it: one transaction, progress every 64 lines. The longest gap
// between two progress calls is how long the window could not repaint.
void BM_Parametri(benchmark::State& state)
{
    const QString file = fileParametri();
    std::vector<double> t;
    double blocco = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cartella = copia(cartellaGrande());
        {
            TDMSoci dm(cartella);
            dm.apriSoci();
            Parametri parametri(dm.soci());
            state.ResumeTiming();
            QElapsedTimer c, passo;
            c.start();
            passo.start();
            ImportaParametri::Resoconto resoconto;
            const bool ok = ImportaParametri::ImportaFileParametri(
                parametri, dm.soci(), file, &resoconto, [&](qint64, qint64) {
                    blocco = std::max(blocco, ms(passo));
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    passo.restart();
                });
            blocco = std::max(blocco, ms(passo));
            t.push_back(c.nsecsElapsed() / 1e9);
            state.PauseTiming();
            if (!ok) {
                state.SkipWithError(
                    qPrintable(u"importazione non riuscita "_s + resoconto.erroreDb));
                break;
            }
        }
        QDir(cartella).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["blocco_max_ms"] = blocco;
    registra(u"parametri.nostro"_s, mediana(t));
    registra(u"parametri.blocco"_s, blocco);
}
BENCHMARK(BM_Parametri)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Dues collection and statistics ------------------------------------------------------

// "Associati senza quota" opened as the menu opens it: the towns, the list of the working
// year and the window shown.
void BM_SenzaQuota(benchmark::State& state)
{
    Finestra& w = finestra();
    std::vector<double> t;
    size_t righe = 0;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        TFSenzaQuota f(w.dm, w.dialoghi, w.f.DatiSys, &w.f);
        f.show();
        QApplication::processEvents();
        t.push_back(c.nsecsElapsed() / 1e9);
        righe = f.righe().size();
    }
    state.counters["righe"] = double(righe);
    registra(u"senzaquota.nostro"_s, mediana(t));
}
BENCHMARK(BM_SenzaQuota)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: plain SQLite reading the same members with a grouped join instead.
void BM_SenzaQuotaBase(benchmark::State& state)
{
    DbC c(finestra().db());
    const QString anno = finestra().f.DatiSys.AnnoSoc;
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer k;
        k.start();
        c.passi(u"select s.* from soci s left join (select idsocio from ricevute where Anno=? "
                "group by idsocio having sum(quotaass<>0)>0) p on p.idsocio=s.IDSocio where "
                "s.FlagAttivo=1 and s.TipoSocio between 1 and 4 and p.idsocio is null order by "
                "s.IDSocio"_s,
                {anno});
        t.push_back(k.nsecsElapsed() / 1e9);
    }
    registra(u"senzaquota.base"_s, mediana(t));
}
BENCHMARK(BM_SenzaQuotaBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// "Statistiche" opened as the menu opens it: every table read, every chart built, shown.
void BM_Statistiche(benchmark::State& state)
{
    Finestra& w = finestra();
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer c;
        c.start();
        TFStatistiche f(
            w.dm, w.dialoghi, w.f.DatiSys,
            [](int anno, Importo qa, Importo contributi, Importo partite, const QDate& data) {
                return CalcolaBollo(anno, qa, contributi, partite, data, false);
            },
            &w.f);
        f.show();
        QApplication::processEvents();
        t.push_back(c.nsecsElapsed() / 1e9);
    }
    registra(u"statistiche.nostro"_s, mediana(t));
}
BENCHMARK(BM_Statistiche)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// Baseline: plain SQLite running one grouped statement per chart.
void BM_StatisticheBase(benchmark::State& state)
{
    DbC c(finestra().db());
    const int anno = finestra().f.DatiSys.AnnoSoc.toInt();
    const QString da = QString::number(anno - 9), a = QString::number(anno);
    std::vector<double> t;
    for (auto _ : state) {
        QElapsedTimer k;
        k.start();
        c.passi(u"select TipoSocio, sum(FlagAttivo), sum(not FlagAttivo) from soci group by 1"_s);
        c.passi(u"select Comune, count(*) from soci where FlagAttivo group by 1 order by 2 desc"_s);
        c.passi(u"select substr(DataAdesione,1,4), count(*) from soci where DataAdesione>=? "
                "group by 1"_s,
                {da});
        c.passi(u"select substr(DataCess,1,4), count(*) from soci where DataCess>=? group by 1"_s,
                {da});
        c.passi(u"select strftime('%m', Dataricev), sum(quotaass), sum(quotaint), "
                "sum(quotasupp), sum(quotaASL), sum(quotastraord), sum(quotavisto), "
                "sum(quotaaltro) from ricevute where Anno=? group by 1"_s,
                {a});
        c.passi(u"select Anno, count(*) from ricevute where quotavisto<>0 and Anno between ? and "
                "? group by 1"_s,
                {da, a});
        c.passi(u"select anno, count(DataStampa), sum(rgss=0) from visticonf where anno between "
                "? and ? group by 1"_s,
                {da, a});
        t.push_back(k.nsecsElapsed() / 1e9);
    }
    registra(u"statistiche.base"_s, mediana(t));
}
BENCHMARK(BM_StatisticheBase)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows and the programs started here keep their settings in a folder of the run,
    // never in the user's own.
    const QTemporaryDir impostazioni;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(impostazioni.path()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Generated before any timing starts.
    cartellaGrande();
    cartellaVuota();
    cartellaGrandeServer();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_finestra.reset();
    g_finestraServer.reset();

    const auto rapporto = [](double massimo) {
        return [massimo](double n, double b) { return b > 0 && n / b <= massimo; };
    };
    const auto alPiu = [](double massimo) {
        return [massimo](double n, double) { return n <= massimo; };
    };
    std::vector<Riga> righe{
        {u"Avvio fino alla prima pagina della griglia (base: sezione vuota)"_s, u"avvio.grande"_s,
         u"avvio.vuota"_s, u"s"_s, rapporto(1.5), u"<= 1,5 x base"_s},
        {u"CambiaQuery, la scelta piu' lenta delle nove"_s, u"cambia.nostro"_s, u"cambia.base"_s,
         u"ms"_s, alPiu(20), u"<= 20 ms"_s},
        {u"Ricerca mentre si digita, griglia ridisegnata: tasti seguenti"_s, u"ricerca.nostro"_s,
         u"ricerca.base"_s, u"ms"_s, alPiu(TastoMs), u"<= "_s + QString::number(TastoMs) + u" ms"_s},
        {u"  primo tasto di ogni testo (mediana)"_s, u"ricerca.primo"_s, u"ricerca.primo.base"_s,
         u"ms"_s, alPiu(TastoMs), u"<= "_s + QString::number(TastoMs) + u" ms"_s},
        {u"  primo tasto, il piu' lento"_s, u"ricerca.primo.max"_s, {}, u"ms"_s,
         alPiu(PrimoTastoMaxMs), u"<= "_s + QString::number(PrimoTastoMaxMs) + u" ms"_s},
        {u"  (ridisegno della griglia da solo; informativo)"_s, u"ridisegno"_s, {}, u"ms"_s,
         [](double, double) { return true; }, u"-"_s},
        {u"Memoria di picco con la griglia aperta (base: sezione vuota)"_s, u"memoria.grande"_s,
         u"memoria.vuota"_s, u"MB"_s, alPiu(150), u"<= 150 MB"_s},
        {u"Salvataggio di un associato"_s, u"salva.nostro"_s, u"salva.base"_s, u"ms"_s, alPiu(30),
         u"<= 30 ms"_s},
        {u"File dati per la sede, senza invio (base: VACUUM INTO + zip -6)"_s,
         u"pacchetto.nostro"_s, u"pacchetto.base"_s, u"s"_s, rapporto(1.3), u"<= 1,3 x base"_s},
        {u"  (blocco piu' lungo della finestra, la copia compresa)"_s,
         u"pacchetto.blocco"_s,
         {},
         u"ms"_s,
         alPiu(200),
         u"<= 200 ms"_s},
        // The same work on a PostgreSQL server on this machine (bench.sh starts one), beside
        // the SQLite figure of the same run.
        {u"Sul server PostgreSQL: avvio (base: lo stesso su SQLite)"_s, u"avvio.server"_s,
         u"avvio.grande"_s, u"s"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  CambiaQuery, la scelta piu' lenta (base: SQLite)"_s, u"cambia.server"_s,
         u"cambia.nostro"_s, u"ms"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  ricerca, tasti seguenti (base: SQLite)"_s, u"ricerca.server"_s, u"ricerca.nostro"_s,
         u"ms"_s, [](double n, double b) { return b > 0 && n / b <= 3 && n < 5; },
         u"<= 3 x base, < 5 ms"_s},
        // The key's own work: its ratio to SQLite's tens of microseconds says little.
        {u"  ricerca, tasti seguenti, senza il ridisegno (base: SQLite)"_s,
         u"ricerca.server.lavoro"_s, u"ricerca.lavoro"_s, u"ms"_s,
         [](double n, double) { return n < 5; }, u"< 5 ms"_s},
        {u"  ricerca, primo tasto (base: SQLite)"_s, u"ricerca.server.primo"_s,
         u"ricerca.primo"_s, u"ms"_s, [](double n, double b) { return b > 0 && n / b <= 3 && n < 5; },
         u"<= 3 x base, < 5 ms"_s},
        {u"  salvataggio di un associato (base: SQLite)"_s, u"salva.server"_s, u"salva.nostro"_s,
         u"ms"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  file dati per la sede, senza invio (base: SQLite)"_s, u"pacchetto.server"_s,
         u"pacchetto.nostro"_s, u"s"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  (blocco piu' lungo della finestra)"_s, u"pacchetto.server.blocco"_s, {}, u"ms"_s,
         alPiu(200), u"<= 200 ms"_s},
        {u"Copia di sicurezza (base: sqlite3 .backup + gzip -6)"_s, u"copia.nostro"_s,
         u"copia.base"_s, u"s"_s, rapporto(1.5), u"<= 1,5 x base"_s},
        {u"  (blocco piu' lungo della finestra durante la copia)"_s,
         u"copia.blocco"_s,
         {},
         u"ms"_s,
         alPiu(200),
         u"<= 200 ms"_s},
        {u"Ricarica tabelle di riferimento (base: sqlite3 .import)"_s, u"riferimenti.nostro"_s,
         u"riferimenti.base"_s, u"s"_s, rapporto(2), u"<= 2 x base"_s},
        {u"  blocco piu' lungo della finestra"_s, u"riferimenti.blocco"_s, {}, u"ms"_s,
         alPiu(200), u"<= 200 ms"_s},
        {u"Libro soci: numerazione di 10.000 associati"_s, u"libro.numera"_s,
         u"libro.numera.base"_s, u"s"_s, alPiu(0.5), u"<= 0,5 s"_s},
        {u"Libro soci: PDF"_s, u"libro.pdf"_s, u"libro.pdf.base"_s, u"pagine/s"_s,
         [](double n, double) { return n >= 150; }, u">= 150 pagine/s"_s},
        {u"Esportazione lista associati, 100.000 (base: sqlite3 | iconv, stessi byte)"_s,
         u"export.nostro"_s, u"export.base"_s, u"s"_s, rapporto(1), u"<= 1 x base"_s},
        {u"  blocco piu' lungo della finestra"_s, u"export.blocco"_s, {}, u"ms"_s, alPiu(200),
         u"<= 200 ms"_s},
        {u"Esportazione ricevute di un anno per ditta (base: sqlite3 a tabulazioni; inf.)"_s,
         u"ricevute.export"_s, u"ricevute.export.base"_s, u"s"_s,
         [](double, double) { return true; }, u"-"_s},
        {u"  blocco piu' lungo della finestra"_s, u"ricevute.export.blocco"_s, {}, u"ms"_s,
         alPiu(200), u"<= 200 ms"_s},
        {u"Lista associati in .xlsx, 100.000 (base: lista a tabulazioni)"_s, u"xlsx.nostro"_s,
         u"export.nostro"_s, u"s"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  blocco piu' lungo della finestra"_s, u"xlsx.blocco"_s, {}, u"ms"_s, alPiu(200),
         u"<= 200 ms"_s},
        {u"Importazione di 10.000 associati (base: .import, doppi e INSERT in soci in SQL)"_s,
         u"importa.nostro"_s, u"importa.soglia"_s, u"s"_s, rapporto(3), u"<= 3 x base"_s},
        {u"  (base: sqlite3 .import in una tabella di appoggio; informativo)"_s,
         u"importa.nostro"_s, u"importa.base"_s, u"s"_s, [](double, double) { return true; },
         u"-"_s},
        {u"File parametri della sede, 20.000 righe"_s, u"parametri.nostro"_s, {}, u"s"_s,
         alPiu(2), u"<= 2 s"_s},
        {u"  blocco piu' lungo della finestra"_s, u"parametri.blocco"_s, {}, u"ms"_s, alPiu(200),
         u"<= 200 ms"_s},
        {u"Associati senza quota: apertura (base: le sole righe in SQLite)"_s,
         u"senzaquota.nostro"_s, u"senzaquota.base"_s, u"s"_s, alPiu(1), u"<= 1 s"_s},
        {u"Statistiche: apertura con i grafici (base: le sole somme in SQLite)"_s,
         u"statistiche.nostro"_s, u"statistiche.base"_s, u"s"_s, alPiu(1), u"<= 1 s"_s},
    };
    // The previews of the long lists: first page, longest block, peak memory (and, for
    // information, the time until every page is made).
    const std::pair<QString, QString> anteprime[] = {
        {u"anteprima.lista"_s, u"Anteprima lista anagrafica, 100.000"_s},
        {u"anteprima.ristampa"_s, u"Anteprima ristampa libro soci"_s},
        {u"anteprima.libro"_s, u"Anteprima prima stampa libro, 90.000 (dopo la copia)"_s}};
    for (const auto& [k, nome] : anteprime) {
        righe.push_back({nome + u": prima pagina"_s,
                         k + u".primo"_s,
                         {},
                         u"ms"_s,
                         alPiu(1000),
                         u"<= 1000 ms"_s});
        righe.push_back({u"  blocco piu' lungo della finestra"_s,
                         k + u".blocco"_s,
                         {},
                         u"ms"_s,
                         alPiu(200),
                         u"<= 200 ms"_s});
        righe.push_back({u"  memoria di picco del programma"_s,
                         k + u".memoria"_s,
                         {},
                         u"MB"_s,
                         alPiu(200),
                         u"<= 200 MB"_s});
        righe.push_back({u"  tutte le pagine pronte (informativo)"_s,
                         k + u".completo"_s,
                         {},
                         u"s"_s,
                         [](double, double) { return true; },
                         u"-"_s});
    }
    stampaTabella(righe);
    return 0;
}
