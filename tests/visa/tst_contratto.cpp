/*
 * Checks how a printed contract is looked up and recorded in the visticonf table. The database
 * tests each open their own PostazioneTest, seed rows with RigaContratto, call VerificaContratto
 * or RegistraStampaContratto, and compare the state, the returned outcome or the rows read back by
 * Righe. Today's date is always passed in as a fixed value, so the results do not depend on the
 * clock.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "visa/Contratto.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString Sez = u"S01"_s;

// Writes one row with flagvariato at 0 and the choice columns left out, so Righe shows those as
// "-". An invalid QDate stands for a row that has no print date.
void RigaContratto(const QSqlDatabase& db, int socio, const QString& anno, const QString& sez,
                   bool stampato, const QDate& data)
{
    Sql::esegui(db,
                u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, contr_prn_date, "
                u"flagvariato) values (:s, :a, :z, :p, :d, 0)"_s,
                {{u":s"_s, socio},
                 {u":a"_s, anno},
                 {u":z"_s, sez},
                 {u":p"_s, stampato ? 1 : 0},
                 {u":d"_s, Sql::perDb(data)}});
}

// Every row of the member as "anno|stampato|data|flag|choices", in insertion order.
QStringList Righe(const QSqlDatabase& db, int socio)
{
    QSqlQuery q = Sql::esegui(
        db,
        u"select anno, Contr_stampato, contr_prn_date, flagvariato, criteriorimanenze, rgss, "
        u"rgcongrua, rgcoerente, rgadeguamento, idsezione from visticonf where idsocio=:s "
        u"order by rowid"_s,
        {{u":s"_s, socio}});
    QStringList out;
    while (q.next()) {
        QStringList c;
        // The limit must equal the number of columns selected above. NULL is written as "-" and an
        // empty string stays empty, so the two can be told apart in the expected rows.
        for (int i = 0; i < 10; ++i)
            c << (q.value(i).isNull() ? u"-"_s : q.value(i).toString());
        out << c.join(u'|');
    }
    return out;
}
} // namespace

class TestContratto : public QObject
{
    Q_OBJECT
private slots:
    void validita_data()
    {
        QTest::addColumn<QDate>("stampa");
        QTest::addColumn<QDate>("oggi");
        QTest::addColumn<bool>("valido");
        // Validity ends on 31 December of the print year plus two: 2023 + 2 gives 31/12/2025,
        // still valid on that day and expired on the next. The day and month of printing do not
        // matter.
        QTest::newRow("31/12/2023, ultimo giorno")
            << QDate(2023, 12, 31) << QDate(2025, 12, 31) << true;
        QTest::newRow("31/12/2023, il giorno dopo")
            << QDate(2023, 12, 31) << QDate(2026, 1, 1) << false;
        QTest::newRow("01/01/2023 vale lo stesso triennio")
            << QDate(2023, 1, 1) << QDate(2025, 12, 31) << true;
        QTest::newRow("stampato oggi") << QDate(2026, 3, 10) << QDate(2026, 3, 10) << true;
    }
    void validita()
    {
        QFETCH(QDate, stampa);
        QFETCH(QDate, oggi);
        QFETCH(bool, valido);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        RigaContratto(p.db(), 7, u"2023"_s, Sez, true, stampa);
        StatoContratto s;
        QCOMPARE(VerificaContratto(p.db(), u"7"_s, Sez, oggi, s), valido);
        QCOMPARE(s.valido, valido);
        // Also holds in the expired case: expiry turns only valido to false, while the printed
        // flag and both dates are still filled in.
        QVERIFY(s.stampato);
        QCOMPARE(s.data, stampa);
        QCOMPARE(s.validoFinoAl, QDate(stampa.year() + 2, 12, 31));
    }

    void verificaSenzaRighe()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // Printed on 01/01/2025, this contract would run to 31/12/2027, so only the different
        // section keeps it from being found.
        RigaContratto(p.db(), 7, u"2024"_s, u"ALTRA"_s, true, QDate(2025, 1, 1));
        StatoContratto s;
        // Starts as true to prove that the lookup resets it when there is no row.
        s.stampato = true;
        QVERIFY(!VerificaContratto(p.db(), u"7"_s, Sez, QDate(2026, 2, 3), s));
        QVERIFY(!s.stampato);
        // With no row found, both dates become the day passed in as today.
        QCOMPARE(s.data, QDate(2026, 2, 3));
        QCOMPARE(s.validoFinoAl, QDate(2026, 2, 3));
    }

    // Rows without a print date (minutes only) never hide a dated row, whatever the order
    // they were written in.
    void righeSenzaDataInFondo()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        RigaContratto(p.db(), 7, u"2026"_s, Sez, false, QDate());
        RigaContratto(p.db(), 7, u"2021"_s, Sez, true, QDate(2021, 5, 2));
        // Here the missing date is an empty string instead of NULL, and it must not win over a
        // dated row either.
        Sql::esegui(p.db(),
                    u"insert into visticonf (idsocio, anno, idsezione, contr_prn_date) "
                    u"values (7, '2025', :z, '')"_s,
                    {{u":z"_s, Sez}});
        RigaContratto(p.db(), 7, u"2024"_s, Sez, true, QDate(2024, 6, 1));
        StatoContratto s;
        // The row of 01/06/2024 runs to 31/12/2026 and is valid; the one of 2021 ended on
        // 31/12/2023, so picking it would make the lookup fail.
        QVERIFY(VerificaContratto(p.db(), u"7"_s, Sez, QDate(2026, 1, 10), s));
        QCOMPARE(s.data, QDate(2024, 6, 1));
    }

    void nonStampatoLasciaLeDate()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        RigaContratto(p.db(), 7, u"2026"_s, Sez, false, QDate());
        StatoContratto s;
        s.data = QDate(2020, 1, 1);
        s.validoFinoAl = QDate(2022, 12, 31);
        // A row exists but is neither printed nor dated. The caller's dates must then stay as they
        // were, unlike the case without rows, which sets them to today.
        QVERIFY(!VerificaContratto(p.db(), u"7"_s, Sez, QDate(2026, 1, 10), s));
        QCOMPARE(s.data, QDate(2020, 1, 1));
        QCOMPARE(s.validoFinoAl, QDate(2022, 12, 31));
    }

    void registra_data()
    {
        // The number selects the seed rows in the switch of registra, so a new case needs an entry
        // in both places.
        QTest::addColumn<int>("caso");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QDate>("data");
        // Today is 10/03/2026 and the membership year 2026 in every case.
        QTest::newRow("nessuna riga: inserisce")
            << 0 << int(Registrazione::Inserita)
            << QStringList{u"2026|1|2026-03-10|1|-1|-1|-1|-1|-1|S01"_s} << QDate(2026, 3, 10);
        // The contract of 31/12/2023 ended on 31/12/2025, before today. A new row is added with -1
        // in the choice columns, and the old one keeps its values.
        QTest::newRow("scaduto: nuova riga, la vecchia resta")
            << 1 << int(Registrazione::Inserita)
            << QStringList{u"2023|1|2023-12-31|0|-|-|-|-|-|S01"_s,
                           u"2026|1|2026-03-10|1|-1|-1|-1|-1|-1|S01"_s}
            << QDate(2026, 3, 10);
        // Valid to 31/12/2026, so nothing is written and the outcome carries the old print date,
        // not today's.
        QTest::newRow("valido e stampato: nessuna modifica")
            << 2 << int(Registrazione::Invariata)
            << QStringList{u"2024|1|2024-11-05|0|-|-|-|-|-|S01"_s} << QDate(2024, 11, 5);
        // Only one of the two undated rows is marked. An update leaves the choice columns NULL,
        // where an insert writes -1.
        QTest::newRow("solo righe del verbale: segna la prima")
            << 3 << int(Registrazione::Aggiornata)
            << QStringList{u"2026|1|2026-03-10|1|-|-|-|-|-|S01"_s, u"2025|0|-|0|-|-|-|-|-|S01"_s}
            << QDate(2026, 3, 10);
        // The date of 01/02/2025 alone would still be in its period, but the row is not marked as
        // printed. It gets today's date and keeps its own year, 2025.
        QTest::newRow("datato ma non segnato stampato: aggiorna")
            << 4 << int(Registrazione::Aggiornata)
            << QStringList{u"2025|1|2026-03-10|1|-|-|-|-|-|S01"_s} << QDate(2026, 3, 10);
    }
    void registra()
    {
        QFETCH(int, caso);
        QFETCH(int, tipo);
        QFETCH(QStringList, righe);
        QFETCH(QDate, data);
        PostazioneTest p;
        QVERIFY(p.ok());
        auto db = p.db();
        switch (caso) {
        case 1:
            RigaContratto(db, 7, u"2023"_s, Sez, true, QDate(2023, 12, 31));
            break;
        case 2:
            RigaContratto(db, 7, u"2024"_s, Sez, true, QDate(2024, 11, 5));
            break;
        case 3:
            RigaContratto(db, 7, u"2026"_s, Sez, false, QDate());
            RigaContratto(db, 7, u"2025"_s, Sez, false, QDate());
            break;
        case 4:
            RigaContratto(db, 7, u"2025"_s, Sez, false, QDate(2025, 2, 1));
            break;
        default:
            break;
        }
        // Another member and another section are never touched.
        RigaContratto(db, 8, u"2023"_s, Sez, true, QDate(2023, 1, 1));
        const EsitoRegistrazione e =
            RegistraStampaContratto(db, u"7"_s, u"2026"_s, Sez, QDate(2026, 3, 10));
        QCOMPARE(int(e.tipo), tipo);
        QCOMPARE(e.data, data);
        QCOMPARE(e.validoFinoAl, QDate(data.year() + 2, 12, 31));
        QCOMPARE(Righe(db, 7), righe);
        QCOMPARE(Righe(db, 8), QStringList{u"2023|1|2023-01-01|0|-|-|-|-|-|S01"_s});

        // What is recorded is what the next lookup finds.
        StatoContratto s;
        QVERIFY(VerificaContratto(db, u"7"_s, Sez, QDate(2026, 3, 10), s));
        QCOMPARE(s.data, data);
    }

    void codiceNonNumericoSoloSeSiInserisce()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // With no row to update the call has to insert, and a member code that is not a number
        // makes it throw. The count below proves that nothing was left in the table.
        QVERIFY_THROWS_EXCEPTION(ErroreDb, RegistraStampaContratto(p.db(), u"12a"_s, u"2026"_s, Sez,
                                                                   QDate(2026, 3, 10)));
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 0);
    }

    void testiRigaDiStato()
    {
        QCOMPARE(
            TestiContratto::Valido(QDate(2026, 3, 10), QDate(2028, 12, 31)),
            u"Il contratto è già stato stampato il 10/03/2026 ed è valido fino al 31/12/2028"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestContratto)
#include "tst_contratto.moc"
