#pragma once
// What the benchmarks share: the workstation folders they measure on, external programs run
// and timed, plain SQLite for the baselines, and the table of figures printed at the end.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;

namespace Banco {

// Data of the large section: members, receipts, rows of contracts and minutes.
struct Dimensione
{
    int soci = 0, ricevute = 0, visti = 0;
    qint64 byteDb = 0;
};

// The large section (100,000 members), generated once and kept under the benchmark data
// folder ($CORVALESI_BENCH_DATI, else beside the build) for the next runs; and a new section
// without members. Both are only read: work that writes goes on a copy.
QString cartellaGrande();
QString cartellaVuota();
// The same large section on the PostgreSQL server that CORVALESI_TEST_PG names (bench.sh runs
// the program beside a throwaway cluster), made once per run; empty without a server.
QString cartellaGrandeServer();
Dimensione dimensioneGrande();

// A fresh copy of a workstation folder in a temporary folder that lives until the end of
// the run.
QString copia(const QString& cartella);
QString fileDb(const QString& cartella);

// The ISA reference file of a large head-office table: `righe` rows on the real ATECO leaves.
void scriviIsaGrande(const QString& cartella, int righe);

// An external program run to its end.
struct Esito
{
    int codice = -1;
    double secondi = 0;
    QByteArray uscita, errori;
};
Esito esegui(const QString& programma, const QStringList& argomenti,
             const QMap<QString, QString>& ambiente = {}, const QString& fileUscita = {});

// Plain SQLite on a database file, for the baselines.
class DbC
{
public:
    explicit DbC(const QString& file);
    ~DbC();
    DbC(const DbC&) = delete;
    DbC& operator=(const DbC&) = delete;

    // Runs a statement to its end with the texts bound in order; returns the rows read.
    int passi(const QString& sql, const QStringList& valori = {});

private:
    sqlite3* m_db = nullptr;
};

// Middle value of the samples.
double mediana(std::vector<double> v);
double media(const std::vector<double>& v);

// Figures gathered by the benchmarks, printed as one table at the end of the run.
void registra(const QString& chiave, double valore);
double figura(const QString& chiave); // 0 when not measured

struct Riga
{
    QString lavoro;
    QString nostro, base; // keys of registra()
    QString unita;        // "s", "ms", "MB", "pagine/s"
    // The target on our figure and the baseline; its text for the table.
    std::function<bool(double nostro, double base)> rispettato;
    QString obiettivo;
};
void stampaTabella(const std::vector<Riga>& righe);

} // namespace Banco
