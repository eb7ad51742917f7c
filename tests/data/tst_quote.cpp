#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/OrdineTesti.h"
#include "data/Sql.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The fee keys a new workstation starts with are removed, so that each case states its own.
void soloChiavi(const QSqlDatabase& db, std::initializer_list<std::pair<QString, QString>> chiavi)
{
    Sql::eseguiDiretto(db, u"delete from parametri where upper(substr(PName, 1, 5)) = 'QUOTA'"_s);
    for (const auto& [n, v] : chiavi)
        Sql::esegui(db, u"insert into parametri (PName, PType, PValue) values (:n, 'STRING', :v)"_s,
                    {{u":n"_s, n}, {u":v"_s, v}});
}

int chiaviQuota(const QSqlDatabase& db, const QString& filtro)
{
    return Sql::valore(db, u"select count(*) from parametri where "_s +
                           OrdineTesti::Simile(db, u"PName"_s, u":f"_s),
                       {{u":f"_s, filtro}})
        .toInt();
}
} // namespace

class TestCaricaQuote : public QObject
{
    Q_OBJECT
private slots:
    // One workstation for the class; each case runs in a transaction rolled back afterwards,
    // so every case starts from a new workstation's rows.
    void initTestCase()
    {
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY2(m_p->ok(), qPrintable(m_p->errore()));
    }
    void init() { m_t = std::make_unique<Transazione>(m_p->db()); }
    void cleanup() { m_t.reset(); }
    void cleanupTestCase() { m_p.reset(); }

    // Up to 2014 one key sets the four membership fees; from 2015 each type has its own.
    void annoDiLavoro2016()
    {
        soloChiavi(m_p->db(),
                   {{u"QUOTASOC2014"_s, u"250,00"_s}, {u"QUOTASOCSP2016"_s, u"300,00"_s}});
        Parametri par(m_p->db());
        TDatiSys d;
        d.AnnoSoc = u"2016"_s;
        CaricaQuote(par, d);
        QCOMPARE(d.QuotaSocDI.testo(), u"250,00"_s);
        QCOMPARE(d.QuotaSocSP.testo(), u"300,00"_s);
        QCOMPARE(d.QuotaSocSC.testo(), u"250,00"_s);
        QCOMPARE(d.QuotaSocCE.testo(), u"250,00"_s);
    }

    void soloChiaviSenzaAnno()
    {
        soloChiavi(m_p->db(), {});
        Parametri par(m_p->db());
        TDatiSys d;
        d.AnnoSoc = u"2016"_s;
        CaricaQuote(par, d);
        QCOMPARE(d.QuotaVistoTSC.testo(), u"300,00"_s);
        QCOMPARE(d.QuotaVistoNOTSC.testo(), u"384,00"_s);
        QCOMPARE(d.QuotaVisto_Supp.testo(), u"100,00"_s);
        QCOMPARE(d.QuotaSocDI.testo(), u""_s);
        QCOMPARE(d.QuotaInt.testo(), u""_s);
        QCOMPARE(d.QuotaVistoTSCL2.testo(), u""_s); // no unsuffixed key, no year key
        // The first run creates the fourteen unsuffixed keys with their defaults ...
        const QStringList base = {u"QUOTASOC"_s,          u"QUOTAINT"_s,       u"QUOTAVISTOUNICO"_s,
                                  u"QUOTAVISTONOUNICO"_s, u"QUOTAVSOCI"_s,     u"QUOTAASSEV0"_s,
                                  u"QUOTAASSEV1"_s,       u"QUOTAASSEV2"_s,    u"QUOTAASSEV3"_s,
                                  u"QUOTAASSEV4"_s,       u"QUOTAASSEV5"_s,    u"QUOTAVISTOTSC"_s,
                                  u"QUOTAVISTONOTSC"_s,   u"QUOTAVISTO_SUPP"_s};
        for (const QString& k : base)
            QVERIFY2(Sql::valore(m_p->db(), u"select PType from parametri where PName=:n"_s,
                                 {{u":n"_s, k}})
                             .toString() == u"STRING"_s,
                     qPrintable(k));
        QCOMPARE(
            Sql::valore(m_p->db(), u"select PValue from parametri where PName='QUOTAVISTOTSC'"_s)
                .toString(),
            u"300,00"_s);
        QCOMPARE(chiaviQuota(m_p->db(), u"QUOTA%"_s), int(base.size()));
        // ... and never a year key.
        QCOMPARE(chiaviQuota(m_p->db(), u"QUOTA%20__"_s), 0);
    }

    // A working year that is not a number, or is 2002 or earlier, loads the unsuffixed keys.
    void annoNonValidoSoloChiaviBase_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::newRow("2002") << u"2002"_s;
        QTest::newRow("vuoto") << u""_s;
        QTest::newRow("lettere") << u"duemila"_s;
    }
    void annoNonValidoSoloChiaviBase()
    {
        QFETCH(QString, anno);
        soloChiavi(m_p->db(), {{u"QUOTAINT"_s, u"40,00"_s},
                               {u"QUOTAINT2002"_s, u"41,00"_s},
                               {u"QUOTAINT2003"_s, u"42,00"_s},
                               {u"QUOTASOC2003"_s, u"150,00"_s}});
        Parametri par(m_p->db());
        TDatiSys d;
        d.AnnoSoc = anno;
        CaricaQuote(par, d);
        QCOMPARE(d.QuotaInt.testo(), u"40,00"_s);
        QCOMPARE(d.QuotaSocDI.testo(), u""_s);
    }

    void chiaveAnnoConErrIgnorata()
    {
        soloChiavi(m_p->db(), {{u"QUOTAINT2015"_s, u"70,00"_s},
                               {u"QUOTAINT2016"_s, u"ERR"_s},
                               {u"QUOTAVISTOTSC2016"_s, u"ERR"_s},
                               {u"QUOTASOCDI2017"_s, u"999,00"_s}});
        Parametri par(m_p->db());
        TDatiSys d;
        d.AnnoSoc = u"2016"_s;
        CaricaQuote(par, d);
        QCOMPARE(d.QuotaInt.testo(), u"70,00"_s);
        QCOMPARE(d.QuotaVistoTSC.testo(), u"300,00"_s);
        QCOMPARE(d.QuotaSocDI.testo(), u""_s); // a later year does not count
    }

    // Each field takes the latest year not after the working year; a new workstation's
    // schedule of its own year is found.
    void ultimoAnnoValido()
    {
        soloChiavi(m_p->db(), {{u"QUOTAINT"_s, u"10,00"_s},
                               {u"QUOTAINT2010"_s, u"20,00"_s},
                               {u"QUOTAINT2020"_s, u"30,00"_s},
                               {u"QuotaVistoTRNOTSCL8P2019"_s.toUpper(), u"0,005"_s},
                               {u"QUOTAVISTOORTSCL7P2021"_s, u"0,003"_s}});
        Parametri par(m_p->db());
        TDatiSys d;
        d.AnnoSoc = u"2019"_s;
        CaricaQuote(par, d);
        QCOMPARE(d.QuotaInt.testo(), u"20,00"_s);
        QCOMPARE(d.QuotaVistoTRNOTSCL8P.testo(), u"0,005"_s);
        QCOMPARE(d.QuotaVistoORTSCL7P.testo(), u""_s);

        PostazioneTest nuova(2026);
        Parametri par2(nuova.db());
        TDatiSys d2;
        d2.AnnoSoc = u"2026"_s;
        CaricaQuote(par2, d2);
        QCOMPARE(d2.QuotaSocSP.testo(), u"230,00"_s);
        QCOMPARE(d2.QuotaVistoORNOTSCL7P.testo(), u"0,004"_s);
    }

    // A fee keeps the text it was loaded from and reads its amount once: not set and not an
    // amount both give no amount, so that neither is charged as 0.
    void quotaLettaUnaVolta_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("impostata");
        QTest::addColumn<qint64>("centesimi"); // -1: no amount
        QTest::newRow("virgola") << u"12,50"_s << true << qint64(1250);
        QTest::newRow("punto") << u"12.50"_s << true << qint64(1250);
        QTest::newRow("migliaia") << u"1.234,56"_s << true << qint64(123456);
        QTest::newRow("zero") << u"0,00"_s << true << qint64(0);
        QTest::newRow("vuota") << u""_s << false << qint64(-1);
        QTest::newRow("spazi") << u"   "_s << false << qint64(-1);
        QTest::newRow("lettere") << u"12,5x"_s << true << qint64(-1);
    }
    void quotaLettaUnaVolta()
    {
        QFETCH(QString, testo);
        QFETCH(bool, impostata);
        QFETCH(qint64, centesimi);
        const Quota q(testo);
        QCOMPARE(q.testo(), testo);
        QCOMPARE(q.impostata(), impostata);
        QCOMPARE(q.importo().has_value(), centesimi >= 0);
        if (centesimi >= 0)
            QCOMPARE(*q.importo(), Importo::daCentesimi(centesimi));
    }

private:
    std::unique_ptr<PostazioneTest> m_p;
    std::unique_ptr<Transazione> m_t;
};

CORVALESI_REGISTRA_TEST(TestCaricaQuote)
#include "tst_quote.moc"
