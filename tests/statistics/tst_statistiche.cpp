/*
 * Checks the statistics window against tables computed directly from the same database, then
 * checks its exports, the grouping of towns and the way in from the main menu. The window and the
 * expected tables receive the same stamp duty function, so they can differ only through what the
 * window does. Dialogs are scripted: a test queues file names beforehand and afterwards reads the
 * recorded messages. Amounts in the tables are integers in ten-thousandths of a euro, so 40000
 * stands for 4,00.
 */
#include "app/GrigliaSoci.h"
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/LettoreXlsx.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "common/SezioneCampione.h"
#include "common/StrumentiPdf.h"
#include "data/DatiSys.h"
#include "data/SociSenzaQuota.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "receipts/RegoleRicevute.h"
#include "statistics/UStatistiche.h"

#include <QAction>
#include <QBarSet>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Statistiche::Tabella;

namespace {
// Adapts CalcolaBollo() to the five-argument form that the window and RiscossioniPerMese() accept,
// by fixing its last argument to false.
Importo bollo(int anno, Importo qa, Importo contributi, Importo partite, const QDate& data)
{
    return CalcolaBollo(anno, qa, contributi, partite, data, false);
}

// Declared first in a test, it outlives the window created after it, along with the database,
// dialogs and temporary folder that the window uses.
struct Ambiente
{
    PostazioneTest p;
    DialoghiScriptati d;
    TDatiSys dati;
    QTemporaryDir uscita;
    Ambiente()
    {
        PopolaSezioneCampione(p.db());
        // The window takes its starting year from here, so this must agree with the 2026 used for
        // the expected tables.
        dati.AnnoSoc = u"2026"_s;
        dati.NominativoSez = u"Sezione di Forlì"_s;
    }
};
} // namespace

class TestStatistiche : public QObject
{
    Q_OBJECT
private slots:
    // Every page shows the store's table, and its chart draws the same figures.
    void tabelleEGrafici()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFStatistiche w(a.p.dm(), a.d, a.dati, &bollo);
        w.show();
        QCOMPARE(w.windowTitle(), u"Statistiche"_s);
        QCOMPARE(Controllo<QTabWidget>(w, u"TabGrafici"_s)->count(), 5);
        // Listed in tab order: position g is also the suffix of the Tabella and Grafico widgets
        // and the index into tabelle().
        const std::vector<Tabella> attese = {
            Statistiche::SociPerTipo(a.p.db()), Statistiche::SociPerComune(a.p.db()),
            Statistiche::AdesioniCessazioni(a.p.db(), 2026),
            Statistiche::RiscossioniPerMese(a.p.db(), u"2026"_s, &bollo),
            Statistiche::VistiPerAnno(a.p.db(), 2026)};
        QCOMPARE(w.tabelle().size(), attese.size());
        for (size_t g = 0; g < attese.size(); ++g) {
            QCOMPARE(w.tabelle()[g].righe, attese[g].righe);
            auto* griglia = Controllo<QTableView>(w, u"Tabella"_s + QString::number(g));
            QCOMPARE(griglia->model()->rowCount(), int(attese[g].righe.size()));
            QVERIFY(!Controllo<QChartView>(w, u"Grafico"_s + QString::number(g))
                         ->chart()
                         ->series()
                         .isEmpty());
        }
        // Receipts: stamp duty of the real rule (2,00 on the two receipts above 77,47).
        const Tabella& ricevute = w.tabelle()[3];
        // The last figure of the total row is the stamp duty: two receipts at 2,00 make 4,00,
        // stored as 40000.
        QCOMPARE(ricevute.righe.back().valori.back(), qint64(40000));
        auto* griglia = Controllo<QTableView>(w, u"Tabella3"_s);
        QCOMPARE(griglia->model()->index(13, 1).data().toString(), u"770,00"_s);
        // The stacked bars add up to the table's total.
        auto* serie = qobject_cast<QStackedBarSeries*>(
            Controllo<QChartView>(w, u"Grafico3"_s)->chart()->series().front());
        QVERIFY(serie);
        // One bar set per series, matching the eight figures of the total row.
        QCOMPARE(serie->count(), 8);
        double somma = 0;
        for (QBarSet* s : serie->barSets())
            somma += s->sum();
        double totale = 0;
        for (qint64 v : ricevute.righe.back().valori)
            totale += Importo::daDecimillesimi(v).euro();
        // Both sides come to 1344,00. The total row must stay out of the bars, or their sum would
        // be doubled.
        QCOMPARE(somma, totale);

        // Another year reads every figure again.
        auto* anno = Controllo<QSpinBox>(w, u"SpinAnno"_s);
        anno->setValue(2025);
        // QSpinBox emits editingFinished on Enter or loss of focus, not after setValue(), so the
        // test sends it itself.
        emit anno->editingFinished();
        QCOMPARE(w.tabelle()[3].righe.back().valori[0], qint64(5900000));
        // Opening the window and changing the year must not raise any dialog.
        QVERIFY(a.d.eventi.isEmpty());
    }

    // The page number picks the chart, and the file extension later picks which check runs. The
    // .xls name goes to the last branch, where tab-separated text is expected.
    void esportazioni_data()
    {
        QTest::addColumn<int>("grafico");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("nome");
        QTest::newRow("png tipologia") << 0 << u"BtnPng"_s << u"tipi.png"_s;
        QTest::newRow("pdf riscossioni") << 3 << u"BtnPdf"_s << u"ricevute.pdf"_s;
        QTest::newRow("testo comuni") << 1 << u"BtnTesto"_s << u"comuni.xls"_s;
        QTest::newRow("foglio di calcolo riscossioni")
            << 3 << u"BtnEsportaXlsx"_s << u"ricevute.xlsx"_s;
    }
    void esportazioni()
    {
        QFETCH(int, grafico);
        QFETCH(QString, pulsante);
        QFETCH(QString, nome);
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFStatistiche w(a.p.dm(), a.d, a.dati, &bollo);
        w.show();
        w.mostra(TFStatistiche::Grafico(grafico));
        const QString file = a.uscita.filePath(nome);
        // Queued before the click, because the save dialog is answered during it.
        a.d.fileScelti << file;
        Controllo<QPushButton>(w, pulsante)->click();
        QVERIFY2(a.d.testi(u"errore"_s).isEmpty(), qPrintable(a.d.tutti().join(u'\n')));
        QCOMPARE(a.d.testi(u"messaggio"_s).size(), 1);
        // The single message must name the file written.
        QVERIFY(a.d.testi(u"messaggio"_s).front().contains(file));
        const Tabella& t = w.tabelle()[size_t(grafico)];
        if (nome.endsWith(u".png"_s)) {
            // A missing or unreadable file gives a null image, whose size is empty, so this
            // comparison also proves that the file exists.
            const QImage img(file);
            QCOMPARE(img.size(), QSize(2400, 1400));
        } else if (nome.endsWith(u".pdf"_s)) {
            // Collapses line breaks and column gaps to single spaces, so that a table row can be
            // searched for as one string.
            const QString testo = StrumentiPdf::testo(file).simplified();
            QVERIFY2(testo.contains(t.titolo), qPrintable(testo));
            QVERIFY(testo.contains(u"Sezione di Forlì"_s));
            QVERIFY(testo.contains(u"Totale 770,00 0,00 100,00 120,00 0,00 300,00 50,00 4,00"_s));
        } else if (nome.endsWith(u".xlsx"_s)) {
            // The table with its figures as numbers, amounts with two decimals.
            FileXlsx x;
            QString errore;
            QVERIFY2(LeggiXlsx(file, x, &errore), qPrintable(errore));
            QCOMPARE(x.proprieta[u"titolo"_s].toString(), t.titolo);
            QVERIFY(x.proprieta[u"oggetto"_s].toString().contains(u"Forlì"_s));
            // If there is no sheet, value(0) returns an empty one and the size check fails
            // cleanly. Binding to its member keeps the temporary alive until the end of the block.
            const auto& righe = x.fogli.value(0).righe;
            // The extra row is the header.
            QCOMPARE(righe.size(), qsizetype(t.righe.size()) + 1);
            QCOMPARE(righe[0][0].valore.toString(), t.intestazione);
            QCOMPARE(righe[0].size(), t.serie.size() + 1);
            for (size_t r = 0; r < t.righe.size(); ++r) {
                QCOMPARE(righe[r + 1][0].valore.toString(), t.righe[r].etichetta);
                for (size_t c = 0; c < t.righe[r].valori.size(); ++c) {
                    // Shifted by one in both directions: row 0 holds the headings and column 0 the
                    // labels.
                    const CellaXlsx& cella = righe[r + 1][c + 1];
                    QCOMPARE(cella.tipo, u"n"_s);
                    QCOMPARE(cella.formato, u"#,##0.00"_s);
                    // The cell holds euros and the table ten-thousandths: 770.0 becomes 7700000.
                    // Rounding absorbs the error of the binary fraction.
                    QCOMPARE(qRound64(cella.valore.toDouble() * 10000), t.righe[r].valori[c]);
                }
            }
            QCOMPARE(righe.back()[1].valore.toDouble(), 770.0);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Compared as bytes, so the encoding of the accented letter and the CR LF line ends
            // are checked as well. Towns come by falling count, and equal counts by name.
            QCOMPARE(f.readAll(),
                     TestoAnsi::codifica(u"Comune\tAttivi\r\nForlì\t4\r\nCesena\t2\r\n"
                                         u"Ravenna\t1\r\nRimini\t1\r\nTotale\t8\r\n"_s));
            QCOMPARE(t.TestoTsv().count(u"\r\n"_s), 6);
        }
    }

    // Towns are one whatever the case of A-Z, as SQLite's NOCASE compares: an accented
    // capital is another letter, on either engine (the count, the town list, the filter).
    void comuniSenzaRiguardoAlleMaiuscole()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Three spellings differ only in the case of A-Z and form one town. The one with the
        // accented capital stays apart, even from the spelling that matches it in every other
        // letter.
        const QString comuni[] = {u"Città"_s, u"CITTà"_s, u"CITTÀ"_s, u"città"_s, u"Forlì"_s};
        int codice = 1;
        for (const QString& c : comuni) {
            Sql::esegui(p.db(),
                        u"INSERT INTO soci (IDSocio, Ditta, Comune, TipoSocio, FlagAttivo) "
                        u"VALUES (:id, :d, :c, 1, 1)"_s,
                        {{u":id"_s, codice}, {u":d"_s, QString(u"Ditta "_s + QString::number(codice))},
                         {u":c"_s, c}});
            ++codice;
        }
        const Tabella t = Statistiche::SociPerComune(p.db());
        std::vector<std::pair<QString, qint64>> righe;
        for (const auto& r : t.righe)
            righe.push_back({r.etichetta, r.valori.front()});
        // The merged town counts 3 and is labelled with its second inserted spelling, not its
        // first.
        const std::vector<std::pair<QString, qint64>> attese = {
            {u"CITTà"_s, 3}, {u"CITTÀ"_s, 1}, {u"Forlì"_s, 1}, {u"Totale"_s, 5}};
        QCOMPARE(righe, attese);
        QCOMPARE(SenzaQuota::Comuni(p.db()),
                 (QStringList{u"CITTÀ"_s, u"CITTà"_s, u"Forlì"_s}));
        // The search text differs from the stored name in its unaccented letters, which are
        // folded, but has the same accented capital. It therefore finds one member and none of the
        // other three.
        const auto filtrati =
            SenzaQuota::Elenco(p.db(), {.anno = u"2026"_s, .comune = u"cittÀ"_s});
        QStringList trovati;
        for (const auto& r : filtrati)
            trovati << r.Comune;
        QCOMPARE(trovati, (QStringList{u"CITTÀ"_s}));
    }

    // Both windows open from the main window's "Stampe/Liste".
    void dalMenuPrincipale()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        // Drops whatever was recorded during startup, so that the lists checked at the end come
        // from the two menu entries alone.
        d.azzera();
        const std::pair<QString, QString> voci[] = {{u"SenzaQuota1"_s, u"Associati senza quota"_s},
                                                    {u"Statistiche1"_s, u"Statistiche"_s}};
        for (const auto& [nome, testo] : voci) {
            auto* voce = finestra.findChild<QAction*>(nome);
            QVERIFY(voce);
            QCOMPARE(voce->text(), testo);
            voce->trigger();
        }
        // The scripted service records the modal windows by name and lets trigger() return, so
        // both entries run without a user. The names must follow the order of the entries.
        QCOMPARE(d.testi(u"modale"_s), (QStringList{u"FSenzaQuota"_s, u"FStatistiche"_s}));
        QCOMPARE(d.testi(u"errore"_s), QStringList());
    }
};
CORVALESI_REGISTRA_TEST(TestStatistiche)
#include "tst_statistiche.moc"
