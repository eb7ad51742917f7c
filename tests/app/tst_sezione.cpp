/*
 * Checks the list of members without a paid fee (SenzaQuota) and the statistics tables of a
 * section. Each is tested twice: on the small sample from PopolaSezioneCampione against figures
 * written out by hand, and on the larger DemoSezione data against SQL worded differently from the
 * function called. Every test that needs data builds its own PostazioneTest, so none depends on
 * another. Amounts are compared as whole ten-thousandths of a euro, the unit of the stored quota
 * columns.
 */
#include "app/DemoSezione.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "common/SezioneCampione.h"
#include "data/SociSenzaQuota.h"
#include "data/Sql.h"
#include "data/Statistiche.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace SenzaQuota;
using Statistiche::Tabella;

namespace {
QList<int> codici(const std::vector<Riga>& righe)
{
    QList<int> c;
    for (const Riga& r : righe)
        c << r.IDSocio;
    return c;
}

// Reads the first column of each row, in the order the statement gives; the comparisons depend on
// that order, so the statements end with ORDER BY.
QList<int> codiciSql(const QSqlDatabase& db, const QString& sql,
                     std::initializer_list<std::pair<QString, QVariant>> valori = {})
{
    QSqlQuery q = Sql::esegui(db, sql, valori);
    QList<int> c;
    while (q.next())
        c << q.value(0).toInt();
    return c;
}

// The stamp duty of a stored receipt from 2017 on, for these tests: 2,00 on a base (all but
// the membership fee) above 77,47.
Importo bolloRecente(int, Importo qa, Importo contributi, Importo partite, const QDate&)
{
    // The comparison is strict: a base of exactly 77,47 owes nothing, 77,48 owes 2,00. With
    // contributi 185, partite 0 and qa 150 the base is 35, so no duty is due. The unnamed
    // parameters play no part in the result.
    return contributi + partite - qa > Importo::daCentesimi(7747) ? Importo::daCentesimi(200)
                                                                  : Importo();
}

// Turns whole euros into ten-thousandths: 620 becomes 6200000.
std::vector<qint64> euro(std::initializer_list<qint64> e)
{
    std::vector<qint64> v;
    for (qint64 x : e)
        v.push_back(x * 10000);
    return v;
}
} // namespace

class TestSezione : public QObject
{
    Q_OBJECT
private slots:
    void senzaQuota_data()
    {
        QTest::addColumn<bool>("precedente");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("comune");
        QTest::addColumn<QDate>("da");
        QTest::addColumn<QDate>("a");
        QTest::addColumn<int>("ordine");
        // The codes are listed in the order expected, since comparing two QLists compares
        // positions too.
        QTest::addColumn<QList<int>>("attesi");

        // A receipt without the fee (3) does not count; private, CST and ceased never listed.
        QTest::newRow("anno") << false << 0 << QString() << QDate() << QDate()
                              << int(Ordine::Codice) << QList<int>{2, 3, 4};
        // The year before: 8 paid only this year, 9 has no joining date (an older member);
        // 4 joined this year and owes nothing for the last.
        QTest::newRow("anche precedente") << true << 0 << QString() << QDate() << QDate()
                                          << int(Ordine::Codice) << QList<int>{2, 3, 4, 8, 9};
        // A type of 0, as in the rows above, sets no filter; type 2 keeps two of the five members.
        QTest::newRow("tipo 2") << true << 2 << QString() << QDate() << QDate()
                                << int(Ordine::Codice) << QList<int>{2, 9};
        // The blanks around the name and the capitals must not matter in the search.
        QTest::newRow("comune in ogni forma") << false << 0 << u" CESENA "_s << QDate() << QDate()
                                              << int(Ordine::Codice) << QList<int>{2, 4};
        // Member 9, who has no joining date, drops out as soon as either date bound is set, here
        // and in the next row.
        QTest::newRow("adesioni dal 2024") << true << 0 << QString() << QDate(2024, 1, 1) << QDate()
                                           << int(Ordine::Codice) << QList<int>{3, 4};
        // Member 3 is in this row and in the one before, so that joining date lies between
        // 2024-01-01 and 2024-02-15.
        QTest::newRow("adesioni fino al 2024-02-15")
            << true << 0 << QString() << QDate() << QDate(2024, 2, 15) << int(Ordine::Codice)
            << QList<int>{2, 3, 8};
        QTest::newRow("ordine ditta") << true << 0 << QString() << QDate() << QDate()
                                      << int(Ordine::Ditta) << QList<int>{3, 2, 4, 9, 8};
        // Members 2 and 4, the two found by the Cesena search above, come first and next to each
        // other.
        QTest::newRow("ordine comune") << true << 0 << QString() << QDate() << QDate()
                                       << int(Ordine::Comune) << QList<int>{2, 4, 3, 8, 9};
    }
    void senzaQuota()
    {
        QFETCH(bool, precedente);
        QFETCH(int, tipo);
        QFETCH(QString, comune);
        QFETCH(QDate, da);
        QFETCH(QDate, a);
        QFETCH(int, ordine);
        QFETCH(QList<int>, attesi);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        PopolaSezioneCampione(p.db());
        // The fields are filled by position, so this list must follow their order in the struct.
        // The sort order travels through the data table as an int and becomes the enum again here;
        // an invalid QDate sets no bound.
        const auto righe =
            Elenco(p.db(), {u"2026"_s, precedente, tipo, comune, da, a, Ordine(ordine)});
        QCOMPARE(codici(righe), attesi);
    }

    // Which years are missing and the last fee paid, member by member.
    void ultimaQuota()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        PopolaSezioneCampione(p.db());
        const auto righe = Elenco(p.db(), {.anno = u"2026"_s, .ancheAnnoPrecedente = true});
        // Stops the test on any other size, so the loop below cannot read past the five expected
        // entries.
        QCOMPARE(righe.size(), size_t(5));
        struct Atteso
        {
            bool anno, prec;
            QString ultimo;
            qint64 centesimi;
        };
        // The entries match members 2, 3, 4, 8 and 9 by position, in the default order by code.
        // Member 3 lacks both years and last paid 280,00 for 2024. Member 4 joined in 2026, so
        // only that year is missing, and without a fee ever paid the last year is empty and the
        // amount 0.
        const Atteso attesi[] = {{true, false, u"2025"_s, 29000},
                                 {true, true, u"2024"_s, 28000},
                                 {true, false, QString(), 0},
                                 {false, true, u"2026"_s, 31000},
                                 {false, true, u"2026"_s, 15000}};
        for (size_t i = 0; i < righe.size(); ++i) {
            QCOMPARE(righe[i].senzaAnno, attesi[i].anno);
            QCOMPARE(righe[i].senzaPrecedente, attesi[i].prec);
            QCOMPARE(righe[i].UltimoAnno, attesi[i].ultimo);
            QCOMPARE(righe[i].UltimoImporto, Importo::daCentesimi(attesi[i].centesimi));
        }
        QCOMPARE(righe[1].Ditta, u"\"Gamma\" S.r.l."_s);
        // The postal code is text; as a number it would lose its leading zeros.
        QCOMPARE(righe[2].CAP, u"00100"_s);
        QCOMPARE(righe[2].DataAdesione, QDate(2026, 2, 1));
        // Each town appears once, in alphabetical order.
        QCOMPARE(Comuni(p.db()), (QStringList{u"Cesena"_s, u"Forlì"_s, u"Ravenna"_s, u"Rimini"_s}));
    }

    // On the sample section the list equals a statement written another way.
    void senzaQuotaComeSqlIndipendente()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DemoSezione::Popola(p.db(), 2026, QDate(2026, 11, 30));
        // A member counts as paid with at least one receipt whose quotaass is not zero. One who
        // has only receipts without the fee is missing from this subquery, so the outer join
        // leaves p.idsocio null and the member is listed.
        const QString pagato = u"SELECT idsocio FROM ricevute WHERE Anno=:y GROUP BY idsocio "
                               u"HAVING sum(case when quotaass<>0 then 1 else 0 end)>0"_s;
        const QList<int> anno = codiciSql(
            p.db(),
            u"SELECT s.IDSocio FROM soci s LEFT JOIN ("_s + pagato +
                u") p ON p.idsocio=s.IDSocio WHERE s.FlagAttivo=1 AND s.TipoSocio IN (1,2,3,4) "
                u"AND p.idsocio IS NULL ORDER BY s.IDSocio"_s,
            {{u":y"_s, u"2026"_s}});
        // Two empty lists would be equal as well, so the expected one must hold something.
        QVERIFY(!anno.isEmpty());
        QCOMPARE(codici(Elenco(p.db(), {.anno = u"2026"_s})), anno);

        // The dates are compared as text: '2025-12-31' comes before '2026', while '2026-01-01'
        // comes after it, being longer with the same start. A null date becomes '' and so counts
        // as an older member, who owes the fee of 2025 too.
        const QList<int> prec = codiciSql(
            p.db(),
            u"SELECT s.IDSocio FROM soci s WHERE s.FlagAttivo=1 AND s.TipoSocio IN (1,2,3,4) "
            u"AND (s.IDSocio NOT IN (SELECT idsocio FROM ricevute WHERE Anno='2026' AND "
            u"quotaass<>0) OR (coalesce(s.DataAdesione,'')<'2026' AND s.IDSocio NOT IN (SELECT "
            u"idsocio FROM ricevute WHERE Anno='2025' AND quotaass<>0))) ORDER BY s.IDSocio"_s);
        const auto righe = Elenco(p.db(), {.anno = u"2026"_s, .ancheAnnoPrecedente = true});
        QCOMPARE(codici(righe), prec);
        // Shows that the demo data has members listed only for the year before; without them the
        // second condition would go untested.
        QVERIFY(prec.size() > anno.size());

        // The last fee: the latest year with a fee, and the fees of that year summed.
        QSqlQuery q = Sql::esegui(
            p.db(), u"SELECT r.idsocio, r.Anno, sum(r.quotaass) FROM ricevute r WHERE "
                    u"r.quotaass<>0 AND r.Anno=(SELECT max(Anno) FROM ricevute x WHERE "
                    u"x.idsocio=r.idsocio AND x.quotaass<>0) GROUP BY r.idsocio, r.Anno"_s);
        // One entry per member, because the statement keeps a single year for each: the latest one
        // with a fee.
        QHash<int, std::pair<QString, qint64>> ultime;
        while (q.next())
            ultime[q.value(0).toInt()] = {q.value(1).toString(), q.value(2).toLongLong()};
        for (const Riga& r : righe) {
            // A member who never paid is not in the hash; value() then gives an empty text and 0,
            // which is what the row must hold as well.
            const auto u = ultime.value(r.IDSocio);
            QCOMPARE(r.UltimoAnno, u.first);
            QCOMPARE(r.UltimoImporto.decimillesimi(), u.second);
        }
    }

    void tabelleCampione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        PopolaSezioneCampione(p.db());
        // Builds an expected row. The `totale` flag is part of the comparison, so a total that is
        // not marked as such fails.
        const auto riga = [](const QString& e, std::vector<qint64> v, bool totale = false) {
            return Tabella::Riga{e, std::move(v), totale};
        };

        const Tabella tipi = Statistiche::SociPerTipo(p.db());
        // The two values are active and ceased members. The six types add up to 8 and 1, the
        // figures of the last row.
        QCOMPARE(
            tipi.righe,
            (std::vector<Tabella::Riga>{
                riga(u"Ditta individuale"_s, {2, 1}), riga(u"Società di Persone"_s, {2, 0}),
                riga(u"Società di capitale"_s, {1, 0}),
                riga(u"Consorzi, Cooperative,Enti,etc"_s, {1, 0}), riga(u"Privato"_s, {1, 0}),
                riga(u"CST o Società del Gruppo"_s, {1, 0}), riga(u"Totale"_s, {8, 1}, true)}));

        // The limit of 2 keeps the two largest towns and gathers the others in one row: 4 + 2 + 2
        // = 8.
        const Tabella comuni = Statistiche::SociPerComune(p.db(), 2);
        QCOMPARE(comuni.righe, (std::vector<Tabella::Riga>{
                                   riga(u"Forlì"_s, {4}), riga(u"Cesena"_s, {2}),
                                   riga(u"Altri comuni"_s, {2}), riga(u"Totale"_s, {8}, true)}));

        const Tabella adesioni = Statistiche::AdesioniCessazioni(p.db(), 2026);
        // Ten years ending with the one asked for, plus the total. Row i is the year 2017 + i, so
        // row 8 is 2025 and row 9 is 2026.
        QCOMPARE(adesioni.righe.size(), size_t(11));
        QCOMPARE(adesioni.righe.front().etichetta, u"2017"_s);
        QCOMPARE(adesioni.righe[1], riga(u"2018"_s, {1, 0}));
        QCOMPARE(adesioni.righe[8], riga(u"2025"_s, {0, 1}));
        QCOMPARE(adesioni.righe[9], riga(u"2026"_s, {1, 0}));
        QCOMPARE(adesioni.righe.back(), riga(u"Totale"_s, {6, 1}, true));

        const Tabella ricevute = Statistiche::RiscossioniPerMese(p.db(), u"2026"_s, &bolloRecente);
        QVERIFY(ricevute.importi);
        // Twelve months, one row for receipts without a date, and the total.
        QCOMPARE(ricevute.righe.size(), size_t(14));
        // The eighth value is the stamp duty from bolloRecente. January's 120 is above 77,47 and
        // brings 2,00; April's 35 is below it and brings none, because the fee of 150 stays out of
        // the base.
        QCOMPARE(ricevute.righe[0], riga(u"Gennaio"_s, euro({620, 0, 0, 120, 0, 0, 0, 2})));
        QCOMPARE(ricevute.righe[1], riga(u"Febbraio"_s, euro({0, 0, 0, 0, 0, 0, 0, 0})));
        QCOMPARE(ricevute.righe[2], riga(u"Marzo"_s, euro({0, 0, 100, 0, 0, 300, 0, 2})));
        QCOMPARE(ricevute.righe[3], riga(u"Aprile"_s, euro({150, 0, 0, 0, 0, 0, 35, 0})));
        QCOMPARE(ricevute.righe[12], riga(u"Senza data"_s, euro({0, 0, 0, 0, 0, 0, 15, 0})));
        // The undated receipt counts here too: the seventh value is 35 from April plus 15 without
        // a date.
        QCOMPARE(ricevute.righe[13],
                 riga(u"Totale"_s, euro({770, 0, 100, 120, 0, 300, 50, 4}), true));

        const Tabella visti = Statistiche::VistiPerAnno(p.db(), 2026);
        // The three values are the receipts with a quotavisto, the visticonf rows with a
        // DataStampa and those with rgss 0, as the SQL of the next test counts them.
        QCOMPARE(visti.righe[8], riga(u"2025"_s, {0, 1, 1}));
        QCOMPARE(visti.righe[9], riga(u"2026"_s, {1, 1, 0}));
        QCOMPARE(visti.righe.back(), riga(u"Totale"_s, {1, 2, 1}, true));
    }

    // On the sample section every figure equals a statement written another way.
    void tabelleComeSqlIndipendente()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DemoSezione::Popola(p.db(), 2026, QDate(2026, 11, 30));
        const QSqlDatabase db = p.db();
        const auto conta = [&](const QString& sql,
                               std::initializer_list<std::pair<QString, QVariant>> v = {}) {
            return Sql::valore(db, sql, v).toLongLong();
        };

        const Tabella tipi = Statistiche::SociPerTipo(db);
        // The rows follow the type codes, so type t is at index t - 1.
        for (int t = 1; t <= 6; ++t) {
            QCOMPARE(tipi.righe[size_t(t - 1)].valori[0],
                     conta(u"select count(*) from soci where TipoSocio=:t and FlagAttivo<>0"_s,
                           {{u":t"_s, t}}));
            QCOMPARE(tipi.righe[size_t(t - 1)].valori[1],
                     conta(u"select count(*) from soci where TipoSocio=:t and FlagAttivo=0"_s,
                           {{u":t"_s, t}}));
        }
        // Active and ceased together must reach the whole of soci, so no member is left out or
        // counted twice.
        QCOMPARE(tipi.righe.back().valori[0] + tipi.righe.back().valori[1],
                 conta(u"select count(*) from soci"_s));

        const Tabella comuni = Statistiche::SociPerComune(db);
        QCOMPARE(comuni.righe.back().valori[0],
                 conta(u"select count(*) from soci where FlagAttivo<>0"_s));
        // The first row must be the largest town. Names that differ only in outer blanks or
        // capitals are grouped as one, hence lower(trim()).
        QCOMPARE(comuni.righe.front().valori[0],
                 conta(u"select max(n) from (select count(*) as n from soci where FlagAttivo<>0 "
                       u"group by lower(trim(Comune))) as c"_s));

        const Tabella adesioni = Statistiche::AdesioniCessazioni(db, 2026);
        // Leaves out the closing total, whose label is not a year. Adding 1 to i, instead of
        // taking 1 from an unsigned size, cannot wrap around on an empty table.
        for (size_t i = 0; i + 1 < adesioni.righe.size(); ++i) {
            const QString y = adesioni.righe[i].etichetta;
            QCOMPARE(adesioni.righe[i].valori[0],
                     conta(u"select count(*) from soci where substr(DataAdesione, 1, 4)=:y"_s,
                           {{u":y"_s, y}}));
            // A cessation date counts only while the member is inactive; one who has the date but
            // is active is not a cessation.
            QCOMPARE(adesioni.righe[i].valori[1],
                     conta(u"select count(*) from soci where substr(DataCess, 1, 4)=:y and "
                           u"FlagAttivo=0"_s,
                           {{u":y"_s, y}}));
        }

        const Tabella ricevute = Statistiche::RiscossioniPerMese(db, u"2026"_s, &bolloRecente);
        // One SQL expression for each of the first seven values, in the order of the table's
        // columns. The sixth adds two stored amounts.
        const QStringList colonne = {u"quotaass"_s,  u"quotaint"_s,     u"quotasupp"_s,
                                     u"quotaASL"_s,  u"quotastraord"_s, u"quotavisto+quotaassev"_s,
                                     u"quotaaltro"_s};
        for (int mese = 1; mese <= 12; ++mese) {
            const auto& r = ricevute.righe[size_t(mese - 1)];
            // Pads the month to two digits, so 3 becomes "03", the text that substr takes from a
            // date such as 2026-03-14.
            const QString m = u"%1"_s.arg(mese, 2, 10, QChar(u'0'));
            // A month without receipts makes sum() null, which coalesce turns into the 0 of the
            // table. The column goes in by arg() because SQL cannot bind an expression.
            for (int c = 0; c < colonne.size(); ++c)
                QCOMPARE(
                    r.valori[size_t(c)],
                    conta(u"select coalesce(sum(%1), 0) from ricevute where Anno='2026' "
                          u"and substr(Dataricev, 6, 2)=:m"_s.arg(colonne[c]),
                          {{u":m"_s, m}}));
            // The rule of bolloRecente written in stored units: 774700 is 77,47 and 20000 is 2,00.
            // The base adds up every amount but quotaass, and each receipt above the limit brings
            // one duty, so three of them would give 60000.
            QCOMPARE(r.valori[7],
                     conta(u"select 20000*count(*) from ricevute where Anno='2026' and "
                           u"substr(Dataricev, 6, 2)=:m and quotaint+quotasupp"
                           u"+quotaASL+quotastraord+quotavisto+quotaassev+quotaaltro>774700"_s,
                           {{u":m"_s, m}}));
        }
        // Guards against a year without fees, where the comparisons of the fee column above would
        // only match zeros.
        QVERIFY(ricevute.righe.back().valori[0] > 0);

        const Tabella visti = Statistiche::VistiPerAnno(db, 2026);
        for (size_t i = 0; i + 1 < visti.righe.size(); ++i) {
            const QString y = visti.righe[i].etichetta;
            QCOMPARE(visti.righe[i].valori[0],
                     conta(u"select count(*) from ricevute where quotavisto>0 and Anno=:y"_s,
                           {{u":y"_s, y}}));
            // count(DataStampa) skips the nulls, so rows of visticonf that were never given a date
            // are not counted.
            QCOMPARE(
                visti.righe[i].valori[1],
                conta(u"select count(DataStampa) from visticonf where anno=:y"_s, {{u":y"_s, y}}));
            QCOMPARE(visti.righe[i].valori[2],
                     conta(u"select count(*) from visticonf where rgss=0 and anno=:y"_s,
                           {{u":y"_s, y}}));
        }
    }

    void testoTsv()
    {
        Tabella t;
        t.intestazione = u"Mese"_s;
        t.serie = {u"Quota"_s, u"Bollo"_s};
        t.importi = true;
        // In ten-thousandths 12345600 is 1234,56 and 20000 is 2,00. February is zero, so the total
        // must repeat January's figures.
        t.righe = {{u"Gennaio"_s, {12345600, 20000}}, {u"Febbraio"_s, {0, 0}}};
        t.aggiungiTotale();
        // The exported text has a decimal comma but no thousands separator, and every line ends
        // with CR LF, the last one included.
        QCOMPARE(t.TestoTsv(), u"Mese\tQuota\tBollo\r\nGennaio\t1234,56\t2,00\r\nFebbraio\t0,00\t"
                               u"0,00\r\nTotale\t1234,56\t2,00\r\n"_s);
        // On screen the same amount takes a point between the thousands, unlike in the export.
        QCOMPARE(t.testo(12345600), u"1.234,56"_s);
        // The table now has three rows; the total stays out of the chart, where it would dwarf the
        // others.
        QCOMPARE(t.righeGrafico().size(), size_t(2));
        Tabella n;
        n.serie = {u"Attivi"_s};
        // Without `importi` the value is a plain count: 12345 stays whole and is not divided into
        // euros.
        QCOMPARE(n.testo(12345), u"12.345"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestSezione)
#include "tst_sezione.moc"
