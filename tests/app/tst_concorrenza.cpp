/*
 * Runs two copies of a helper program against one PostgreSQL test database at the same time and
 * checks the outcome from two sides. The sets built from the lines each child prints show whether
 * a number or code was given twice, and the row counts taken before and after show whether the
 * saves reached the tables.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"

#include <QProcess>
#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Two workstations of one server database saving at the same time, each a process of its own
// with its own connection: 300 receipts of one year and 100 new members each.
class TestConcorrenza : public QObject
{
    Q_OBJECT
private slots:
    void dueProcessiSulloStessoDatabase()
    {
        if (qEnvironmentVariableIsEmpty("CORVALESI_TEST_PG"))
            QSKIP("nessun server PostgreSQL di prova (CORVALESI_TEST_PG)");
        PostazioneTest p(2026, PostazioneTest::Motore::Server);
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const auto conta = [&](const QString& sql) { return Sql::valore(p.db(), sql).toInt(); };
        // Counts taken beforehand keep the final checks relative, whatever rows the database
        // already holds.
        const int sociPrima = conta(u"select count(*) from soci"_s);
        const int ricevutePrima = conta(u"select count(*) from ricevute where Anno='2026'"_s);

        constexpr int kRicevute = 300;
        constexpr int kSoci = 100;
        QProcess a, b;
        // Both children are started before either is waited for; otherwise their saves would not
        // overlap.
        for (auto [processo, etichetta] : {std::pair{&a, u"A"_s}, std::pair{&b, u"B"_s}})
            processo->start(QStringLiteral(CORVALESI_POSTAZIONE_CONCORRENTE),
                            {p.cartella(), etichetta, QString::number(kRicevute),
                             QString::number(kSoci)});
        QSet<QString> numeri;
        QSet<QString> codici;
        for (QProcess* processo : {&a, &b}) {
            QVERIFY(processo->waitForFinished(300'000));
            QVERIFY2(processo->exitStatus() == QProcess::NormalExit && processo->exitCode() == 0,
                     processo->readAllStandardError().constData());
            const QStringList righe =
                QString::fromUtf8(processo->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            // One line per saved row: 300 + 100 = 400 from each process.
            QCOMPARE(righe.size(), kRicevute + kSoci);
            for (const QString& r : righe) {
                // "ricevuta " is nine characters long; the other lines are cut at index 6.
                if (r.startsWith(u"ricevuta "_s))
                    numeri.insert(r.mid(9));
                else
                    codici.insert(r.mid(6));
            }
        }
        // No number of the year given twice, no code given twice, every row in the table.
        QCOMPARE(numeri.size(), 2 * kRicevute);
        QCOMPARE(codici.size(), 2 * kSoci);
        QCOMPARE(conta(u"select count(*) from soci"_s), sociPrima + 2 * kSoci);
        QCOMPARE(conta(u"select count(*) from ricevute where Anno='2026'"_s),
                 ricevutePrima + 2 * kRicevute);
        // This also needs the receipts present beforehand to have distinct numbers.
        QCOMPARE(conta(u"select count(distinct NumRicev) from ricevute where Anno='2026'"_s),
                 ricevutePrima + 2 * kRicevute);
    }
};

CORVALESI_REGISTRA_TEST(TestConcorrenza)
#include "tst_concorrenza.moc"
