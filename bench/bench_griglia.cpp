// The main window's member list on a section of 100,000 members: rebuilding the list for a
// choice (count and first screen of rows), one search key, a jump to the end of the list,
// the refresh after a save. Targets: rebuild <= 20 ms, search key <= 2 ms.
#include "app/GrigliaSoci.h"
#include "app/GrigliaSociModello.h"
#include "data/Dialoghi.h"
#include "data/NuovaPostazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Fills one temporary workstation with generated members and times the list on it, first through
// the bare model and then through the real window. The database behind sezione() is shared by the
// benchmarks, while each run opens its own TModelloSoci or TFSoci on it. Model benchmarks end in
// data() reads or a row lookup, and the window benchmark ends in a forced paint. main() must
// create the QApplication first and then the section, so that neither cost falls inside a
// measurement.
constexpr int kSoci = 100000;

// Nobody is there to close a box during a run, so messages return at once, questions are answered
// yes and file choices come back as a null string, like a cancelled dialog.
class DialoghiMuti : public Dialoghi
{
public:
    void messaggio(const QString&) override {}
    void errore(const QString&) override {}
    void avviso(const QString&) override {}
    bool domanda(const QString&, const QString&) override { return true; }
    QString scegliFileDaAprire(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString scegliFileDaSalvare(const QString&, const QString&, const QString&) override
    {
        return {};
    }
    int mostraModale(QDialog&) override { return 0; }
    void apriConDesktop(const QString&) override {}
    void attesa(bool) override {}
};

// A workstation with kSoci members: firm names and persons drawn from word lists, a fifth
// ceased, one in twenty a private person without firm name.
struct Sezione
{
    // Declared before dm so that it is destroyed after it: the data module goes first, then the
    // folder holding its files is deleted.
    QTemporaryDir dir;
    std::unique_ptr<TDMSoci> dm;

    Sezione()
    {
        const QString cartella = dir.path() + u"/postazione"_s;
        QString errore;
        if (NuovaPostazione::crea(cartella, 2026, &errore) != NuovaPostazione::Esito::Ok)
            qFatal("%s", qPrintable(errore));
        dm = std::make_unique<TDMSoci>(cartella);
        dm->apriSoci();
        const QStringList parole = {u"Rossi"_s,   u"Bianchi"_s,  u"Verdi"_s,   u"Esposito"_s,
                                    u"Romano"_s,  u"Colombo"_s,  u"Ricci"_s,   u"Marino"_s,
                                    u"Greco"_s,   u"Bruno"_s,    u"Gallo"_s,   u"Conti"_s,
                                    u"De Luca"_s, u"Mancini"_s,  u"Costa"_s,   u"Giordano"_s,
                                    u"Rizzo"_s,   u"Lombardi"_s, u"Moretti"_s, u"Barbieri"_s};
        const QStringList attivita = {u"Costruzioni"_s,   u"Trasporti"_s, u"Alimentari"_s,
                                      u"Impianti"_s,      u"Servizi"_s,   u"Ferramenta"_s,
                                      u"Abbigliamento"_s, u"Ottica"_s};
        const QStringList forme = {u"srl"_s, u"snc"_s, u"sas"_s, u"spa"_s, QString()};
        // The fixed seed gives the same members on each run, which keeps timings comparable.
        // Adding or moving a draw changes the rows that follow.
        QRandomGenerator g(42);
        const QSqlDatabase db = dm->soci();
        // One transaction around all the inserts; committing row by row would make the set-up far
        // slower.
        Transazione t(db);
        QSqlQuery q = Sql::prepara(
            db, u"insert into soci (IDSocio, Ditta, NomeCognome, Comune, Prov, Via, Num, CAP, "
                "CodFisc, PIva, FlagAttivo, FlagVariato, TipoSocio, Attivita) values (:id, "
                ":ditta, :nome, 'Bologna', 'BO', 'Via Emilia', '12', '40100', "
                "'RSSMRA70A01A944X', '01234567890', :attivo, :variato, 1, 1)"_s);
        for (int i = 1; i <= kSoci; ++i) {
            const QString cognome = parole.at(g.bounded(int(parole.size())));
            const bool privato = g.bounded(20) == 0;
            // A private person gets a null firm name. The last legal form is null too, so about
            // one firm in five ends in a space, as in "Ottica Bruno 17 ".
            const QString ditta = privato ? QString()
                                          : (attivita.at(g.bounded(int(attivita.size()))) + u' ' +
                                             cognome + u' ' + QString::number(g.bounded(1000)) +
                                             u' ' + forme.at(g.bounded(int(forme.size()))));
            q.bindValue(u":id"_s, i);
            q.bindValue(u":ditta"_s, ditta);
            q.bindValue(u":nome"_s, QString(cognome + u" "_s + QString::number(g.bounded(5000))));
            q.bindValue(u":attivo"_s, g.bounded(5) != 0);
            q.bindValue(u":variato"_s, g.bounded(10) == 0);
            Sql::esegui(q);
        }
        t.commit();
        // Run after the load, so that the query planner's statistics describe the full table
        // rather than an empty one.
        Sql::eseguiDiretto(db, u"analyze"_s);
    }
};

Sezione& sezione()
{
    // Built on the first call and kept until the program exits.
    static Sezione s;
    return s;
}

// The model's rows of a first screen (30 rows, every column), as the grid reads them.
void leggiSchermata(const TModelloSoci& m, int primaRiga)
{
    // The upper bound stops at the row count, so a list shorter than 30 rows is read whole and an
    // empty one not at all.
    for (int r = primaRiga; r < qMin(primaRiga + 30, m.rowCount()); ++r)
        for (int c = 0; c < TModelloSoci::NumColonne; ++c)
            benchmark::DoNotOptimize(m.data(m.index(r, c)));
}

void BM_RicostruisciLista(benchmark::State& state)
{
    const auto ordine = OrdineSoci(state.range(0));
    const auto stato = StatoSoci(state.range(1));
    TModelloSoci m;
    for (auto _ : state) {
        m.apri(sezione().dm->soci(), ComponiQuerySoci(ordine, stato));
        // Inside the timed loop, so that the figure covers fetching the visible rows and not just
        // opening the query.
        leggiSchermata(m, 0);
    }
    state.counters["righe"] = m.rowCount();
}
BENCHMARK(BM_RicostruisciLista)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

void BM_FineLista(benchmark::State& state)
{
    TModelloSoci m;
    // This first opening gives the model the query that the loop then reopens through m.query().
    m.apri(sezione().dm->soci(), ComponiQuerySoci(OrdineSoci(state.range(0)), StatoSoci::Tutti));
    for (auto _ : state) {
        state.PauseTiming();
        m.apri(sezione().dm->soci(), m.query()); // empty cache
        state.ResumeTiming();
        // With 100,000 rows this reads rows 99,970 to 99,999.
        leggiSchermata(m, m.rowCount() - 30);
    }
}
BENCHMARK(BM_FineLista)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_TastoRicerca(benchmark::State& state)
{
    const auto ordine = OrdineSoci(state.range(0));
    const auto stato = StatoSoci(state.range(1));
    TModelloSoci m;
    m.apri(sezione().dm->soci(), ComponiQuerySoci(ordine, stato));
    // The texts must suit the column the list is sorted by: digits for codes, firm names or
    // surnames otherwise. They are used in rotation, so the reported time is an average over short
    // and long texts.
    const QStringList testi =
        ordine == OrdineSoci::Codice  ? QStringList{u"9"_s, u"99"_s, u"999"_s, u"99999"_s}
        : ordine == OrdineSoci::Ditta ? QStringList{u"t"_s, u"tr"_s, u"tra"_s, u"trasporti r"_s}
                                      : QStringList{u"v"_s, u"ve"_s, u"ver"_s, u"verdi 4"_s};
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(m.rigaDiRicerca(testi.at(i++ % testi.size())));
}
BENCHMARK(BM_TastoRicerca)->ArgsProduct({{0, 1, 2}, {0, 2}})->Unit(benchmark::kMicrosecond);

// The window: a choice clicked, a key typed in the search box, the refresh after a save.
void BM_Finestra(benchmark::State& state)
{
    DialoghiMuti d;
    TFSoci f(*sezione().dm, d);
    f.avvia();
    f.show();
    QApplication::processEvents();
    // Found by object name, so renaming the search box in the window needs the same change here.
    auto* cerca = f.findChild<QLineEdit*>(u"RiCerca"_s);
    const int caso = int(state.range(0));
    for (auto _ : state) {
        if (caso == 0) {
            f.CambiaQuery();
        } else if (caso == 1) {
            cerca->setText(u"ottica bruno"_s);
            // setText() produces no key event, so the release is made by hand. sendEvent()
            // delivers it before returning, which keeps the window's response inside the timing.
            QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier, u"o"_s);
            QApplication::sendEvent(cerca, &rilascio);
        } else {
            f.AggiornaLista();
        }
        // repaint() paints at once, whereas update() would only queue the work for an event loop
        // that does not run here.
        f.griglia()->viewport()->repaint();
    }
    f.chiudiSenzaChiedere();
}
BENCHMARK(BM_Finestra)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Generates the members now, as the first benchmark to call sezione() would otherwise include
    // that work in its time.
    sezione();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
