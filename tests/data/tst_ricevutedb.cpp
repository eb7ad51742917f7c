#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/RicevuteDb.h"
#include "data/Sql.h"

#include <QSqlRecord>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
using Ordine = RicevuteDb::Ordine;

RecRicevuta ricevuta(int socio, const QString& numero, const QString& anno)
{
    RecRicevuta r;
    r.idsocio = socio;
    r.NumRicev = numero;
    r.Anno = anno;
    r.Dataricev = QDate(anno.toInt(), 2, 3);
    r.quotaass = Importo::daCentesimi(socio * 100);
    r.IDSezione = u"RM01"_s;
    r.FlagVariato = true;
    return r;
}

// Three members whose code, firm and VAT number orders all differ, a receipt of each in 2025
// and one more of the first in 2024.
void riempi(const QSqlDatabase& db)
{
    const struct
    {
        int id;
        const char16_t* ditta;
        const char16_t* piva;
    } soci[] = {
        {1, u"Gamma", u"00000000002"}, {2, u"Alfa", u"00000000003"}, {3, u"Beta", u"00000000001"}};
    for (const auto& s : soci)
        Sql::esegui(db,
                    u"insert into soci (IDSocio, NomeCognome, Ditta, PIva) "
                    u"values (:id, :n, :d, :p)"_s,
                    {{u":id"_s, s.id},
                     {u":n"_s, u"Nome %1"_s.arg(s.id)},
                     {u":d"_s, QString::fromUtf16(s.ditta)},
                     {u":p"_s, QString::fromUtf16(s.piva)}});
    RicevuteDb::Inserimento ins(db);
    for (const RecRicevuta& r : {ricevuta(3, u"1"_s, u"2025"_s), ricevuta(2, u"2"_s, u"2025"_s),
                                 ricevuta(1, u"3"_s, u"2025"_s), ricevuta(1, u"9"_s, u"2024"_s)})
        ins.aggiungi(r);
}

QStringList righe(QSqlQuery& q)
{
    QStringList out;
    while (q.next())
        out << q.value(u"idsocio"_s).toString() + u'/' + q.value(u"NumRicev"_s).toString();
    return out;
}
} // namespace

class TestRicevuteDb : public QObject
{
    Q_OBJECT
private slots:
    // The year's list in each order the window offers: the year bound (a year holding SQL
    // text finds nothing), the receipt's columns then the member's four, read once through
    // unless a grid asks to move back.
    void elencoAnno_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("codice") << int(Ordine::Codice) << u"2025"_s
                                << QStringList{u"1/3"_s, u"2/2"_s, u"3/1"_s};
        QTest::newRow("ditta") << int(Ordine::Ditta) << u"2025"_s
                               << QStringList{u"2/2"_s, u"3/1"_s, u"1/3"_s};
        QTest::newRow("partita iva")
            << int(Ordine::PartitaIva) << u"2025"_s << QStringList{u"3/1"_s, u"1/3"_s, u"2/2"_s};
        QTest::newRow("altro anno") << int(Ordine::Ditta) << u"2024"_s << QStringList{u"1/9"_s};
        QTest::newRow("anno con testo SQL")
            << int(Ordine::Codice) << u"2025' or '1'='1"_s << QStringList{};
    }
    void elencoAnno()
    {
        QFETCH(int, ordine);
        QFETCH(QString, anno);
        QFETCH(QStringList, attese);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        const RicevuteDb ricevute(p.db());

        QSqlQuery q = ricevute.elencoAnno(anno, Ordine(ordine));
        // Row by row on the file; whole on a server, whose driver drops a row-by-row result
        // at the next statement on the connection.
        QCOMPARE(q.isForwardOnly(), !PostazioneTest::suServer());
        const int n = q.record().count();
        QCOMPARE(Sql::nomeCampo(q, 0).toLower(), u"idsocio"_s);
        QCOMPARE(Sql::nomeCampo(q, n - 4), u"NomeCognome"_s);
        QCOMPARE(Sql::nomeCampo(q, n - 1), u"PIva"_s);
        QCOMPARE(righe(q), attese);

        QSqlQuery g = ricevute.elencoAnno(anno, Ordine(ordine), true);
        QVERIFY(!g.isForwardOnly());
        QCOMPARE(righe(g), attese);
        if (!attese.isEmpty()) {
            QVERIFY(g.first());
            QCOMPARE(g.value(u"NumRicev"_s).toString(), attese.first().section(u'/', 1));
        }
    }

    // Rows written through one prepared statement read back whole, each its own; clearing the
    // changed marks touches every row and nothing else.
    void inserimentoEVariati()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        riempi(p.db());
        const RicevuteDb ricevute(p.db());
        QVERIFY(ricevute.leggi(2, u"2"_s, u"2025"_s, u"RM01"_s) == ricevuta(2, u"2"_s, u"2025"_s));
        QVERIFY(ricevute.leggi(1, u"9"_s, u"2024"_s, u"RM01"_s) == ricevuta(1, u"9"_s, u"2024"_s));

        ricevute.azzeraVariati();
        // Newest first.
        QList<RecRicevuta> attese = {ricevuta(1, u"3"_s, u"2025"_s),
                                     ricevuta(1, u"9"_s, u"2024"_s)};
        for (RecRicevuta& r : attese)
            r.FlagVariato = false;
        QVERIFY(ricevute.elencoSocio(1) == attese);
        QCOMPARE(
            Sql::valore(p.db(), u"select count(*) from ricevute where FlagVariato<>0"_s).toInt(),
            0);
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from ricevute"_s).toInt(), 4);
    }
};

CORVALESI_REGISTRA_TEST(TestRicevuteDb)
#include "tst_ricevutedb.moc"
