/*
 * Checks how fees are chosen and what is computed from them: which parameter key applies to a
 * working year, the bollo due on a receipt, the receipt totals, and the visto fee by type and
 * credit. The key tests start from a table cleared of fee keys, load it with CaricaQuote into a
 * TDatiSys and read the fields; the visto bands use the fees of a 2026 workstation instead. The
 * calculations are mostly table driven, with rows placed on both sides of a limit. Amounts may
 * carry more than two decimals, and some rows depend on that.
 */
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/Sql.h"
#include "receipts/QuoteVisto.h"
#include "receipts/RegoleRicevute.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
Importo eur(const char* testo)
{
    return Importo::daTesto(QString::fromLatin1(testo)).value();
}

// A workstation whose parameters hold no fee key but the ones given.
struct Schedario
{
    // The order of the members counts: par is built from p.db(), so p must be declared before it.
    PostazioneTest p;
    DialoghiScriptati d;
    Parametri par{p.db()};
    TDatiSys dati;

    // Fee keys are deleted whatever their case, because mixed-case names such as
    // QuotaVistoTRNOTSC2016 exist too. An empty list leaves the table with no fee key, as on a
    // first run.
    explicit Schedario(std::initializer_list<std::pair<const char*, const char*>> chiavi)
    {
        Sql::eseguiDiretto(p.db(), u"delete from parametri where upper(substr(PName, 1, 5)) = 'QUOTA'"_s);
        for (const auto& [k, v] : chiavi)
            Sql::esegui(p.db(),
                        u"insert into parametri (PName, PType, PValue) values (:n, 'STRING', :v)"_s,
                        {{u":n"_s, QString::fromLatin1(k)}, {u":v"_s, QString::fromUtf8(v)}});
    }
    // May be called again with another year on the same table; dati is kept and loaded over.
    void carica(const QString& anno)
    {
        dati.AnnoSoc = anno;
        CaricaQuote(par, dati);
    }
    // True only for exactly one row, so a key created twice fails as well as a missing one.
    bool esiste(const QString& chiave)
    {
        return Sql::valore(p.db(), u"select count(*) from parametri where PName=:n"_s,
                           {{u":n"_s, chiave}})
                   .toInt() == 1;
    }
};
} // namespace

class TestQuote : public QObject
{
    Q_OBJECT
private slots:
    void annoDiLavoro2016()
    {
        // For 2016 the personal key of SP wins with 300,00. The other three have no key of their
        // own and fall back to the single membership key of 2014, 250,00.
        Schedario s{{"QUOTASOC2014", "250,00"}, {"QUOTASOCSP2016", "300,00"}};
        s.carica(u"2016"_s);
        QCOMPARE(s.dati.QuotaSocDI.testo(), u"250,00"_s);
        QCOMPARE(s.dati.QuotaSocSP.testo(), u"300,00"_s);
        QCOMPARE(s.dati.QuotaSocSC.testo(), u"250,00"_s);
        QCOMPARE(s.dati.QuotaSocCE.testo(), u"250,00"_s);
        // Types 2 and 3 give the SP and SC fees. Types 5, 6 and 0 have no membership fee, and the
        // result is then empty, not zero.
        QCOMPARE(QuotaAssociativa(s.dati, 2)->testo(), u"300,00"_s);
        QCOMPARE(QuotaAssociativa(s.dati, 3)->testo(), u"250,00"_s);
        QVERIFY(!QuotaAssociativa(s.dati, 5));
        QVERIFY(!QuotaAssociativa(s.dati, 6));
        QVERIFY(!QuotaAssociativa(s.dati, 0));
    }

    void soloChiaviSenzaAnno()
    {
        Schedario s{};
        s.carica(u"2026"_s);
        // Without keys the visto fees take built-in amounts, while a membership fee has none and
        // stays empty.
        QCOMPARE(s.dati.QuotaVistoTSC.testo(), u"300,00"_s);
        QCOMPARE(s.dati.QuotaVistoNOTSC.testo(), u"384,00"_s);
        QCOMPARE(s.dati.QuotaVisto_Supp.testo(), u"100,00"_s);
        QCOMPARE(s.dati.QuotaSocSP.testo(), QString());
        // The first run creates the unsuffixed keys; missing year keys are not created.
        for (const char* k :
             {"QUOTAVISTOTSC", "QUOTAVISTONOTSC", "QUOTAVISTO_SUPP", "QUOTAINT", "QUOTAASSEV5"})
            QVERIFY2(s.esiste(QString::fromLatin1(k)), k);
        QVERIFY(!s.esiste(u"QUOTAINT2026"_s));
        QVERIFY(!s.esiste(u"QUOTASOCDI2026"_s));
    }

    void anniPrimaDel2003_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::newRow("2002") << u"2002"_s;
        QTest::newRow("vuoto") << QString();
        QTest::newRow("non numerico") << u"20x6"_s;
    }
    void anniPrimaDel2003()
    {
        // A year before 2003, an empty one and one that isn't a number are treated alike: the key
        // without a year is read, 10,00, and the 2003 keys are ignored, so the membership fee
        // stays empty.
        QFETCH(QString, anno);
        Schedario s{{"QUOTAINT", "10,00"}, {"QUOTAINT2003", "20,00"}, {"QUOTASOC2003", "90,00"}};
        s.carica(anno);
        QCOMPARE(s.dati.QuotaInt.testo(), u"10,00"_s);
        QCOMPARE(s.dati.QuotaSocDI.testo(), QString());
    }

    void ultimoAnnoNonOltreQuelloDiLavoro()
    {
        // The year follows the whole field name, so QUOTAVISTOTSCL22015 is the L2 fee for 2015 and
        // not a fee for another year. QUOTAVISTOTSCL2016 has no second 2 and belongs to a
        // different name.
        Schedario s{{"QUOTAINT", "10,00"},
                    {"QUOTAINT2010", "50,00"},
                    {"QUOTAINT2015", "60,00"},
                    {"QUOTAINT2017", "70,00"},
                    {"QUOTAVISTOTSCL2016", "ERR"},
                    {"QUOTAVISTOTSCL22015", "410,00"},
                    {"QUOTAVISTOTSCL22016", "ERR"},
                    {"QUOTASOC2015", "999,00"},
                    {"QuotaVistoTRNOTSC2016", "321,00"}};
        // The newest key not after the working year applies: 2014 takes the 2010 key, 50,00, and
        // 2016 takes the 2015 one, 60,00. The 2017 key is never reached.
        s.carica(u"2014"_s);
        QCOMPARE(s.dati.QuotaInt.testo(), u"50,00"_s);
        s.carica(u"2016"_s);
        QCOMPARE(s.dati.QuotaInt.testo(), u"60,00"_s);
        // A year key holding "ERR" reads as missing.
        QCOMPARE(s.dati.QuotaVistoTSCL2.testo(), u"410,00"_s);
        // From 2015 the single membership key is no longer read.
        QCOMPARE(s.dati.QuotaSocDI.testo(), QString());
        // Mixed-case keys name the same rows as their upper-case forms.
        QCOMPARE(s.dati.QuotaVistoTRNOTSC.testo(), u"321,00"_s);
    }

    // Year and date play different parts: the year, with the new or existing flag, decides which
    // amounts count, and the date decides the rate. That is why rows of year 2026 can carry dates
    // of 2005 and 2013. The rates are 1,29 up to 31/05/2005, 1,81 up to 25/06/2013 and 2,00
    // afterwards.
    void bollo_data()
    {
        QTest::addColumn<int>("anno");
        QTest::addColumn<QString>("quotaAss");
        QTest::addColumn<QString>("contributi");
        QTest::addColumn<QString>("partite");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<QString>("atteso");
        const QDate oggi(2026, 3, 10);
        // The limit of 77,47 is itself exempt. The comparison isn't rounded to the cent: 77,4701
        // already pays.
        QTest::newRow("77,47 esente") << 2026 << "0"
                                      << "0"
                                      << "77,47" << oggi << true << "0";
        QTest::newRow("77,48 paga") << 2026 << "0"
                                    << "0"
                                    << "77,48" << oggi << true << "2,00";
        QTest::newRow("77,4701 paga") << 2026 << "0"
                                      << "0"
                                      << "77,4701" << oggi << true << "2,00";
        QTest::newRow("31/05/2005") << 2026 << "0"
                                    << "0"
                                    << "100" << QDate(2005, 5, 31) << true << "1,29";
        QTest::newRow("01/06/2005") << 2026 << "0"
                                    << "0"
                                    << "100" << QDate(2005, 6, 1) << true << "1,81";
        QTest::newRow("25/06/2013") << 2026 << "0"
                                    << "0"
                                    << "100" << QDate(2013, 6, 25) << true << "1,81";
        QTest::newRow("26/06/2013") << 2026 << "0"
                                    << "0"
                                    << "100" << QDate(2013, 6, 26) << true << "2,00";
        // On a new receipt the membership fee is taken off the contributions: 300 - 300 leaves
        // nothing to tax.
        QTest::newRow("nuova solo quota ass.") << 2026 << "300"
                                               << "300"
                                               << "0" << oggi << true << "0";
        // An existing 2012 receipt doesn't count contributions at all, so 900 pays nothing. The
        // same amounts on a new receipt leave 900 - 250 = 650, over the limit.
        QTest::newRow("2012 esistente contributi") << 2012 << "250"
                                                   << "900"
                                                   << "0" << QDate(2012, 4, 2) << false << "0";
        QTest::newRow("2012 nuova contributi") << 2012 << "250"
                                               << "900"
                                               << "0" << QDate(2012, 4, 2) << true << "1,81";
        QTest::newRow("2012 esistente visto") << 2012 << "250"
                                              << "250"
                                              << "300" << QDate(2012, 4, 2) << false << "1,81";
        // For an existing 2009 receipt the membership fee isn't taken off: the full 80 is over
        // 77,47, where 80 - 80 would be exempt.
        QTest::newRow("2009 esistente tutto conta") << 2009 << "80"
                                                    << "80"
                                                    << "0" << QDate(2009, 4, 2) << false << "1,81";
        // An existing 2017 receipt takes the fee off again: 327,47 - 250 = 77,47 is exempt, and
        // one cent more in the next row pays.
        QTest::newRow("2017 esistente senza quota ass.")
            << 2017 << "250"
            << "327,47"
            << "0" << QDate(2017, 4, 2) << false << "0";
        QTest::newRow("2017 esistente oltre") << 2017 << "250"
                                              << "327,48"
                                              << "0" << QDate(2017, 4, 2) << false << "2,00";
    }
    void bollo()
    {
        QFETCH(int, anno);
        QFETCH(QString, quotaAss);
        QFETCH(QString, contributi);
        QFETCH(QString, partite);
        QFETCH(QDate, data);
        QFETCH(bool, nuova);
        QFETCH(QString, atteso);
        const Importo b =
            CalcolaBollo(anno, *Importo::daTesto(quotaAss), *Importo::daTesto(contributi),
                         *Importo::daTesto(partite), data, nuova);
        // Compared as amounts and not as text, so the tables can write "0" for 0,00.
        QCOMPARE(b, *Importo::daTesto(atteso));
    }

    void totali()
    {
        VociRicevuta v;
        v.qa = true;
        v.quotaAss = eur("230,00");
        v.quotaSupp = eur("100,00");
        v.visto = true;
        v.quotaVisto = eur("300,00");
        v.quotaAltro = eur("0,0001");
        // Contributions are 230 + 100 = 330. The visto and quotaAltro go to the other total,
        // 300,0001, and with a bollo of 2,00 the receipt comes to 632,0001. The fourth decimal
        // must survive the sums.
        TotaliRicevuta t = RicalcolaTotali(v, u"2026"_s, u"5"_s, u"10032026"_s, true);
        QCOMPARE(t.TotContributi, eur("330,00"));
        QCOMPARE(t.TotPartiteGiro, eur("300,0001"));
        QCOMPARE(t.ImportoBollo, eur("2,00"));
        QCOMPARE(t.TotaleRicevuta, eur("632,0001"));
        QVERIFY(t.stampaAbilitata);
        // A box unticked leaves its amount out; no number or no date, no printing.
        v.visto = false;
        // Without the visto the bollo is still due: 330 - 230 + 0,0001 is over 77,47, so the total
        // is 330 + 0,0001 + 2,00. The missing number blocks printing but not the calculation.
        t = RicalcolaTotali(v, u"2026"_s, QString(), u"10032026"_s, true);
        QCOMPARE(t.TotaleRicevuta, eur("332,0001"));
        QVERIFY(!t.stampaAbilitata);
        t = RicalcolaTotali(v, u"2026"_s, u"5"_s, QString(), true);
        QVERIFY(!t.stampaAbilitata);
        // An empty date counts as 01/01/1999.
        v.visto = true;
        t = RicalcolaTotali(v, u"2026"_s, u"5"_s, QString(), true);
        QCOMPARE(t.ImportoBollo, eur("1,29"));
        // Number and date aren't enough: a receipt without any item can't be printed.
        QVERIFY(!RicalcolaTotali(VociRicevuta{}, u"2026"_s, u"5"_s, u"10032026"_s, true)
                     .stampaAbilitata);
    }

    // Each type from 0 to 5 has its own series of bands. A band includes its upper limit, so 50000
    // is still in the first one of type 0 and 50000,01 is in the next. Field names ending in P
    // hold a rate instead of an amount, and the fee is then credit x rate x 1,22, rounded to the
    // cent.
    void fasceVisto_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("credito");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("quota");
        QTest::newRow("0 50000") << 0 << "50000"
                                 << "QuotaVistoTSC"
                                 << "300,00";
        QTest::newRow("0 50000,01") << 0 << "50000,01"
                                    << "QuotaVistoTSCL2"
                                    << "420,00";
        QTest::newRow("0 100000") << 0 << "100000"
                                  << "QuotaVistoTSCL3"
                                  << "560,00";
        QTest::newRow("0 150000") << 0 << "150000"
                                  << "QuotaVistoTSCL5"
                                  << "850,00";
        // 150000,01 x 0,004 x 1,22 = 732,0000488
        QTest::newRow("0 150000,01") << 0 << "150000,01"
                                     << "QuotaVistoTSCL6P"
                                     << "732,00";
        // 200001,23 x 0,004 x 1,22 = 976,0060024, charged to the cent
        QTest::newRow("0 200001,23") << 0 << "200001,23"
                                     << "QuotaVistoTSCL6P"
                                     << "976,01";
        // 150001,23 x 0,004 x 1,22 = 732,0060024
        QTest::newRow("0 150001,23") << 0 << "150001,23"
                                     << "QuotaVistoTSCL6P"
                                     << "732,01";
        // The limits differ between types: 12000 is already in the second band here, while type 2
        // keeps its first band up to 15000.
        QTest::newRow("1 10000") << 1 << "10000"
                                 << "QuotaVistoTRTSC"
                                 << "250,00";
        QTest::newRow("1 12000") << 1 << "12000"
                                 << "QuotaVistoTRTSCL2"
                                 << "330,00";
        // The last fixed band ends at 150000 here too, and one cent more moves to the rate:
        // 150000,01 x 0,004 x 1,22 gives 732,00 after rounding.
        QTest::newRow("1 150000") << 1 << "150000"
                                  << "QuotaVistoTRTSCL7"
                                  << "730,00";
        QTest::newRow("1 150000,01") << 1 << "150000,01"
                                     << "QuotaVistoTRTSCL8P"
                                     << "732,00";
        QTest::newRow("2 15000") << 2 << "15000"
                                 << "QuotaVistoORTSC"
                                 << "200,00";
        QTest::newRow("2 15000,01") << 2 << "15000,01"
                                    << "QuotaVistoORTSCL2"
                                    << "280,00";
        // 160000 x 0,003 x 1,22 = 585,60
        QTest::newRow("2 160000") << 2 << "160000"
                                  << "QuotaVistoORTSCL7P"
                                  << "585,60";
        QTest::newRow("3 0,01") << 3 << "0,01"
                                << "QuotaVistoNOTSC"
                                << "384,00";
        QTest::newRow("3 125000") << 3 << "125000"
                                  << "QuotaVistoNOTSCL4"
                                  << "840,00";
        // 1000000 x 0,005 x 1,22 = 6100
        QTest::newRow("3 1000000") << 3 << "1000000"
                                   << "QuotaVistoNOTSCL6P"
                                   << "6100,00";
        QTest::newRow("4 15000") << 4 << "15000"
                                 << "QuotaVistoTRNOTSCL2"
                                 << "420,00";
        QTest::newRow("4 125000,01") << 4 << "125000,01"
                                     << "QuotaVistoTRNOTSCL7"
                                     << "920,00";
        // The large credit checks that the product keeps enough digits: 602469,13515 is just over
        // the half cent and must round up to 602469,14.
        QTest::newRow("5 75000") << 5 << "75000"
                                 << "QuotaVistoORNOTSCL3"
                                 << "420,00";
        // 123456789,99 x 0,004 x 1,22 = 602469,13515...
        QTest::newRow("5 123456789,99") << 5 << "123456789,99"
                                        << "QuotaVistoORNOTSCL7P"
                                        << "602469,14";
    }
    void fasceVisto()
    {
        QFETCH(int, tipo);
        QFETCH(QString, credito);
        QFETCH(QString, campo);
        QFETCH(QString, quota);
        // The fees come from the parameters this workstation starts with, not from keys written by
        // the test.
        PostazioneTest p(2026);
        Parametri par(p.db());
        TDatiSys dati;
        dati.AnnoSoc = u"2026"_s;
        CaricaQuote(par, dati);
        const Importo a = *Importo::daTesto(credito);
        // Band and fee are checked separately, so a wrong limit and a wrong amount fail on
        // different lines. A missing fee shows as "-" in the failure message.
        QCOMPARE(QuoteVisto::fascia(tipo, a).campo, campo);
        QCOMPARE(QuoteVisto::quota(dati, tipo, a).value_or(u"-"_s), quota);
    }

    void aliquota()
    {
        // 150000,01 x 0,0037 x 1,22 = 677,10004..., rounded down to 677,10.
        QCOMPARE(*QuoteVisto::quotaAliquota(eur("150000,01"), u"0,0037"_s), eur("677,10"));
        // 1,00 x 0,00205 x 1,22 = 0,002501: half a cent and more goes up, less goes down.
        QCOMPARE(*QuoteVisto::quotaAliquota(eur("2"), u"0,00205"_s), eur("0,01"));
        // 1 x 0,004 x 1,22 = 0,00488 stays under half a cent and gives zero, while 2 x 0,00205 x
        // 1,22 = 0,005002 just above passes it and gives 0,01.
        QCOMPARE(*QuoteVisto::quotaAliquota(eur("1"), u"0,004"_s), eur("0,00"));
        QCOMPARE(*QuoteVisto::quotaAliquota(eur("1"), u"1"_s), eur("1,22"));
        // A rate that is empty or isn't a number gives no fee at all, so the caller can tell it
        // from a fee of zero.
        QVERIFY(!QuoteVisto::quotaAliquota(eur("1"), u""_s));
        QVERIFY(!QuoteVisto::quotaAliquota(eur("1"), u"abc"_s));
        // A dot is accepted as the decimal sign in "0.004", giving 1000 x 0,004 x 1,22 = 4,88.
        // "1.000" is refused, since it could also be read as one thousand.
        QCOMPARE(*QuoteVisto::quotaAliquota(eur("1000"), u"0.004"_s), eur("4,88"));
        QVERIFY(!QuoteVisto::quotaAliquota(eur("1"), u"1.000"_s));
        // 200000 falls in the rate band of type 0, so the unreadable rate "x" has to reach the
        // caller as a missing fee.
        TDatiSys dati;
        dati.QuotaVistoTSCL6P = u"x"_s;
        QVERIFY(!QuoteVisto::quota(dati, 0, eur("200000")));
    }
};
CORVALESI_REGISTRA_TEST(TestQuote)
#include "tst_quote.moc"
