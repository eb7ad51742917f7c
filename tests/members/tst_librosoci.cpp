/*
 * Checks the members' book from numbering to the printed PDF. Numera gives the members still
 * without a number the next ones and stamps them with the print date; QueryStampa then finds a
 * batch by that date, and QueryRistampa lists what has been numbered so far. The order of calls
 * therefore matters: insert, number, then query or print. The helpers write members straight into
 * the table and read numbers back, so results are checked against stored rows as well as against
 * what Numera returns.
 */
#include "common/GuastoDb.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "members/LibroSoci.h"
#include "members/StampaLibroSoci.h"
#include "report/Renderer.h"

#include <QTemporaryDir>

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace LibroSoci;

namespace {
// A null progr leaves the print date null too; any other value, 0 included, comes with the print
// date 2020-01-01. That allows a member with number 0 and an old date, a case numerazione() uses.
void socio(const QSqlDatabase& db, int id, const QString& adesione, int tipo = 1,
           QVariant progr = {}, bool privato = false, bool attivo = true)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, Ditta, TipoSocio, DataAdesione, ProgrLibro, "
                u"DataStampa, FlagPrivato, FlagAttivo) values (:id, :d, :t, :ad, :p, :ds, :pr, "
                u":at)"_s,
                {{u":id"_s, id},
                 {u":d"_s, u"Ditta %1"_s.arg(id)},
                 {u":t"_s, tipo},
                 {u":ad"_s, adesione},
                 {u":p"_s, progr},
                 {u":ds"_s, progr.isNull() ? QVariant() : QVariant(u"2020-01-01"_s)},
                 {u":pr"_s, privato ? 1 : 0},
                 {u":at"_s, attivo ? 1 : 0}});
}

// A null number reads as 0 and a null date as an empty string, so a first value of 0 means "not
// numbered" whether the column holds null or 0.
QMap<int, QPair<int, QString>> numeri(const QSqlDatabase& db)
{
    QMap<int, QPair<int, QString>> m;
    QSqlQuery q = Sql::esegui(db, u"select IDSocio, ProgrLibro, DataStampa from soci"_s);
    while (q.next())
        m[q.value(0).toInt()] = {q.value(1).toInt(), q.value(2).toString()};
    return m;
}

// Keeps the order in which the query returns the rows, so comparing the list checks sorting as
// well as selection.
QList<int> codici(const QSqlDatabase& db, const Query& query)
{
    QSqlQuery q = SociDb(db).elencoLibro(query);
    QList<int> c;
    while (q.next())
        c << q.value(u"IDSocio"_s).toInt();
    return c;
}
} // namespace

class TestLibroSoci : public QObject
{
    Q_OBJECT
private slots:
    // Numbers follow the adhesion date, ties by member code, after the highest number; CST
    // members, later adhesions and numbered members are left alone; private and ceased
    // members are numbered.
    void numerazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        // Trace for print date 2025-01-20: 57 is the highest number, members 9 and 12 share 5
        // January and get 58 and 59 by code, and 20 gets 60. Member 30 is the earliest of the new
        // ones but is type 6, and 31 joined after the print date.
        socio(db, 1, u"2019-01-01"_s, 1, 57);
        socio(db, 20, u"2025-01-10"_s);
        socio(db, 12, u"2025-01-05"_s, 5, 0, true);
        socio(db, 9, u"2025-01-05"_s, 2, {}, false, false);
        socio(db, 30, u"2025-01-02"_s, 6);
        socio(db, 31, u"2025-02-01"_s);
        const QDate data(2025, 1, 20);
        const Numerazione n = Numera(db, data);
        QCOMPARE(n.ultimoPrecedente, 57);
        QCOMPARE(n.assegnati, 3);
        auto m = numeri(db);
        QCOMPARE(m[9], qMakePair(58, u"2025-01-20"_s));
        QCOMPARE(m[12], qMakePair(59, u"2025-01-20"_s));
        QCOMPARE(m[20], qMakePair(60, u"2025-01-20"_s));
        QCOMPARE(m[30].first, 0);
        QCOMPARE(m[31].first, 0);
        QCOMPARE(m[1], qMakePair(57, u"2020-01-01"_s));
        QCOMPARE(codici(db, QueryStampa(data)), (QList<int>{9, 12, 20}));

        // Again with the same date: only the member added since, and both batches printed.
        socio(db, 40, u"2025-01-15"_s);
        // Member 40 takes 61, after the highest number in use. Numbers already given are not
        // moved, even when a member with an earlier adhesion date is added later.
        QCOMPARE(Numera(db, data).assegnati, 1);
        QCOMPARE(numeri(db)[40].first, 61);
        QCOMPARE(codici(db, QueryStampa(data)), (QList<int>{9, 12, 20, 40}));
        // With nobody left to number, a repeat assigns nothing, so calling Numera again for the
        // same date is harmless.
        QCOMPARE(Numera(db, data).assegnati, 0);

        // The reprint lists every numbered member but CST, in number order, within bounds.
        socio(db, 50, u"2019-01-01"_s, 6, 5);
        QCOMPARE(codici(db, QueryRistampa({})), (QList<int>{1, 9, 12, 20, 40}));
        // The first two bounds limit the adhesion date and include both ends: 5 and 10 January are
        // in, member 40 on the 15th is out. An empty QDate sets no limit.
        QCOMPARE(codici(db, QueryRistampa({QDate(2025, 1, 5), QDate(2025, 1, 10), {}, {}})),
                 (QList<int>{9, 12, 20}));
        // The last two bounds limit the print date. Member 50 also has 2020-01-01 but is type 6,
        // so member 1 stands alone.
        QCOMPARE(codici(db, QueryRistampa({{}, {}, QDate(2020, 1, 1), QDate(2020, 1, 1)})),
                 QList<int>{1});
    }

    // A failure on any row leaves no number assigned.
    void erroreAMetaNumerazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        socio(db, 1, u"2025-01-01"_s);
        socio(db, 2, u"2025-01-02"_s);
        socio(db, 3, u"2025-01-03"_s);
        // The refusal comes at number 2, when member 1 has already been given 1. A count of zero
        // afterwards shows that the earlier update was undone as well, not merely that the failing
        // one was refused.
        GuastoDb::rifiuta(db, u"soci"_s, u"update of ProgrLibro"_s, u"new.ProgrLibro = 2"_s,
                          u"disco pieno"_s);
        try {
            Numera(db, QDate(2025, 2, 1));
            QFAIL("no error");
        } catch (const ErroreDb& e) {
            QVERIFY2(e.testo().contains(u"disco pieno"_s), qPrintable(e.testo()));
        }
        QCOMPARE(Sql::valore(db, u"select count(*) from soci where ProgrLibro > 0 or "
                                 u"DataStampa is not null"_s)
                     .toInt(),
                 0);
    }

    // One workstation of a database numbers the book at a time: while another does, nothing
    // is numbered and the caller is told; once it is done the book is numbered, and the lock
    // is given back. On SQLite's file (one workstation) numbering always runs.
    void numerazioneInCorsoAltrove()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // A second connection to the same folder plays the other workstation. It must outlive the
        // block below, because the lock is taken through it.
        TDMSoci altra(p.cartella());
        QString errore;
        QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
        const QSqlDatabase db = p.db();
        const bool server = PostazioneTest::suServer();
        socio(db, 1, u"2025-01-01"_s);
        const QDate data(2025, 2, 1);
        {
            // The lock lasts as long as this named object, hence the inner braces; a temporary
            // would give it up at the end of the statement and Numera would find nothing in its
            // way.
            const Dialetto::BloccoCondiviso altrove = SociDb(altra.soci()).bloccoNumerazione();
            QVERIFY(altrove.preso());
            const Numerazione n = Numera(db, data);
            QCOMPARE(n.inCorsoAltrove, server);
            QCOMPARE(n.assegnati, server ? 0 : 1);
            QCOMPARE(numeri(db)[1].first, server ? 0 : 1);
        }
        // On a server this call does the numbering. On SQLite the member was numbered inside the
        // block and nothing is left to do. Number and date come out the same either way.
        const Numerazione n = Numera(db, data);
        QVERIFY(!n.inCorsoAltrove);
        QCOMPARE(numeri(db)[1], qMakePair(1, u"2025-02-01"_s));
        // Taking the lock from the other connection shows that Numera released its own.
        QVERIFY(SociDb(altra.soci()).bloccoNumerazione().preso());
    }

    void dataStampa_data()
    {
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("ok");
        const QDate oggi(2025, 6, 15);
        QTest::newRow("oggi") << oggi << true;
        QTest::newRow("ieri") << oggi.addDays(-1) << true;
        QTest::newRow("domani") << oggi.addDays(1) << false;
        QTest::newRow("vuota") << QDate() << false;
    }
    void dataStampa()
    {
        QFETCH(QDate, data);
        QFETCH(bool, ok);
        // Today is passed in, so the result does not depend on the clock. It must stay equal to
        // oggi in the data function, from which the rows are derived.
        QCOMPARE(DataStampaAccettabile(data, QDate(2025, 6, 15)), ok);
    }

    void intestazione()
    {
        TDatiSys d;
        d.Associaz = u"ZEPI"_s;
        d.DescLunga = u"Vecchia"_s;
        d.DescLungaNew = u"Nuova"_s;
        d.CodFisc = u"80000000000"_s;
        d.NominativoSez = u"Sezione di Prova"_s;
        d.CodSez = u"RM01"_s;
        d.IndirCed = u"Via Uno 1"_s;
        d.CapCed = u"00100"_s;
        d.CittaCed = u"Roma"_s;
        d.provCed = u"RM"_s;
        d.datacambioZepiDenom = QDate(2024, 1, 1);
        const QDate oggi(2025, 6, 15);
        // The print date is the day before the change of name, so the old description is expected;
        // the change date itself already gives the new one.
        auto i = CalcolaIntestazione(d, false, QDate(2023, 12, 31), oggi);
        QCOMPARE(i.StpNomeSez, u"Sezione di Prova  (Cod.RM01)"_s);
        QCOMPARE(i.StpSedeSez, u"Via Uno 1 00100-Roma (RM)"_s);
        QCOMPARE(i.StpDescLunga, u"Vecchia"_s);
        QCOMPARE(i.StpUsoInteno, QString());
        QCOMPARE(CalcolaIntestazione(d, false, QDate(2024, 1, 1), oggi).StpDescLunga, u"Nuova"_s);
        // Internal-use print: the date is empty, the extra line appears and the new description is
        // used.
        i = CalcolaIntestazione(d, true, {}, oggi);
        QCOMPARE(i.StpUsoInteno, u"Stampa ad uso Inteno"_s);
        QCOMPARE(i.StpDescLunga, u"Nuova"_s);
        // Once the CST fields are filled in, its name, code and address take the place of the
        // section's in the heading.
        d.CodCst = u"C9"_s;
        d.NominativoCst = u"Centro"_s;
        d.IndirCst = u"Via Due 2"_s;
        d.CapCst = u"00200"_s;
        d.CittaCst = u"Tivoli"_s;
        d.ProvCst = u"RM"_s;
        i = CalcolaIntestazione(d, true, {}, oggi);
        QCOMPARE(i.StpNomeSez, u"Centro  (Cod.C9)"_s);
        QCOMPARE(i.StpSedeSez, u"Via Due 2 00200-Tivoli (RM)"_s);
    }
    // The book lists the batch in number order with the last number at the foot, and a real
    // PDF comes out of it.
    void stampaLibro()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // The day is id % 28 + 1, padded to two digits: id 1 gives 02, id 27 gives 28, id 28 gives
        // 01. The 40 dates all fall in January, before the print date, so numbers run from 1 to 40
        // and the last one printed is 40.
        for (int id = 1; id <= 40; ++id)
            socio(p.db(), id, u"2025-01-%1"_s.arg(id % 28 + 1, 2, 10, QChar(u'0')));
        const QDate data(2025, 3, 1);
        Numera(p.db(), data);
        TDatiSys d;
        d.Associaz = u"ZEPI"_s;
        const Report::Documento doc =
            StampaLibroSoci(p.db(), QueryStampa(data), CalcolaIntestazione(d, false, data, data));
        // With a single page, front() and back() would be the same and the checks below would not
        // tell first page from last.
        QVERIFY(doc.pagine.size() >= 2);
        const QStringList ultima = doc.pagine.back().testiVisibili();
        QVERIFY(ultima.contains(u"Ultimo Associato stampato:"_s));
        // The number is read as the text that follows its label, so this depends on the footer
        // placing the two one after the other.
        QCOMPARE(ultima.at(ultima.indexOf(u"Ultimo Associato stampato:"_s) + 1), u"40"_s);
        QVERIFY(
            doc.pagine.front().testiVisibili().contains(u"Libro Associati ufficio periferico"_s));
        QTemporaryDir dir;
        QVERIFY(Report::EsportaPdf(doc, dir.filePath(u"libro.pdf"_s)));
        QVERIFY(QFileInfo(dir.filePath(u"libro.pdf"_s)).size() > 1000);
    }
};

CORVALESI_REGISTRA_TEST(TestLibroSoci)
#include "tst_librosoci.moc"
