#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Dialetto.h"
#include "data/GrigliaSociDb.h"
#include "data/OrdineTesti.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QTest>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
struct Socio
{
    qint64 id;
    QVariant ditta, nome;
    bool attivo;
};

// Empty names, equal names in other letter case or with accents, codes out of name order.
const Socio kSoci[] = {{1, u"Zeta"_s, u"mario"_s, true},      {2, QVariant(), u"Anna"_s, true},
                       {3, u"àncora"_s, QVariant(), false},   {4, u"ANCORA"_s, u"bruno"_s, true},
                       {5, u"Beta"_s, u"Àlba"_s, true},       {6, QVariant(), QVariant(), false},
                       {7, u"beta"_s, u"alba"_s, false},      {8, u"Mezzo"_s, u"Carla"_s, true},
                       {9, u"ancora"_s, u"zoe"_s, true},      {10, u"Omega"_s, u"Nino"_s, false},
                       {11, u"Ancora Due"_s, u"anna"_s, true}};

// The list as the grid must show it, worked out here without the database: the members of
// the state, empty values first, then by folded value, then by code.
QList<const Socio*> attesi(OrdineSoci ordine, StatoSoci stato)
{
    QList<const Socio*> l;
    for (const Socio& s : kSoci)
        if (stato == StatoSoci::Tutti || s.attivo == (stato == StatoSoci::Attivi))
            l << &s;
    const auto chiave = [ordine](const Socio* s) {
        const QVariant& v = ordine == OrdineSoci::Ditta ? s->ditta : s->nome;
        return v.isNull() ? QString() : OrdineTesti::Piega(v.toString());
    };
    std::stable_sort(l.begin(), l.end(), [&](const Socio* a, const Socio* b) {
        if (ordine == OrdineSoci::Codice)
            return a->id < b->id;
        const QVariant& va = ordine == OrdineSoci::Ditta ? a->ditta : a->nome;
        const QVariant& vb = ordine == OrdineSoci::Ditta ? b->ditta : b->nome;
        if (va.isNull() != vb.isNull())
            return va.isNull();
        const QString ka = chiave(a), kb = chiave(b);
        return ka != kb ? ka < kb : a->id < b->id;
    });
    return l;
}

QList<qint64> codici(QSqlQuery q)
{
    QList<qint64> c;
    while (q.next())
        c << q.value(GrigliaSociDb::CIDSocio).toLongLong();
    return c;
}
} // namespace

class TestGrigliaSociDb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY2(m_p->ok(), qPrintable(m_p->errore()));
        for (const Socio& s : kSoci)
            Sql::esegui(m_p->db(),
                        u"insert into soci (IDSocio, Ditta, NomeCognome, FlagAttivo) values "
                        u"(:id, :d, :n, :a)"_s,
                        {{u":id"_s, s.id},
                         {u":d"_s, s.ditta},
                         {u":n"_s, s.nome},
                         {u":a"_s, s.attivo ? 1 : 0}});
    }

    void scelte_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::addColumn<int>("stato");
        for (int o : {0, 1, 2})
            for (int s : {0, 1, 2})
                QTest::addRow("ordine %d stato %d", o, s) << o << s;
    }

    // Every statement the grid assembles, for each choice: the count, the rows from the start
    // and the end, the rows before and from each row, each row's place, and the counts around
    // a text, against the list worked out above.
    void scelte()
    {
        QFETCH(int, ordine);
        QFETCH(int, stato);
        const auto o = OrdineSoci(ordine);
        const GrigliaSociDb g(m_p->db(), o, StatoSoci(stato));
        const QList<const Socio*> lista = attesi(o, StatoSoci(stato));
        QList<qint64> ids;
        for (const Socio* s : lista)
            ids << s->id;
        const int n = int(ids.size());
        QCOMPARE(g.conta(), n);
        QCOMPARE(codici(g.righe(GrigliaSociDb::Da::Inizio, true, nullptr, n, 0)), ids);
        QList<qint64> rovescio(ids.crbegin(), ids.crend());
        QCOMPARE(codici(g.righe(GrigliaSociDb::Da::Inizio, false, nullptr, 2, 1)),
                 rovescio.mid(1, 2));
        for (const Socio& s : kSoci)
            QCOMPARE(g.chiaveDi(s.id).has_value(), ids.contains(s.id));

        for (int i = 0; i < n; ++i) {
            const auto chiave = g.chiaveDi(ids[i]);
            QVERIFY(chiave);
            QCOMPARE(g.contaPrima(*chiave, ids[i]), i);
            const GrigliaSociDb::Segno segno{*chiave, ids[i]};
            if (chiave->isNull())
                continue; // an empty value is no place to read from
            QCOMPARE(codici(g.righe(GrigliaSociDb::Da::Dopo, true, &segno, n, 0)), ids.mid(i));
            QList<qint64> prima = ids.mid(0, i);
            std::reverse(prima.begin(), prima.end());
            // Rows before an empty value are not all reachable from a pair: only those with
            // a value.
            QList<qint64> conValore;
            for (qint64 id : prima)
                if (!g.chiaveDi(id)->isNull())
                    conValore << id;
            QCOMPARE(codici(g.righe(GrigliaSociDb::Da::Prima, false, &segno, n, 0)), conValore);
        }

        if (o == OrdineSoci::Codice)
            return;
        int vuoti = 0;
        for (const Socio* s : lista)
            vuoti += (o == OrdineSoci::Ditta ? s->ditta : s->nome).isNull() ? 1 : 0;
        QCOMPARE(g.contaVuoti(), vuoti);
        for (const QString& testo : {u"a"_s, u"ANC"_s, u"àncora"_s, u"b"_s, u"n"_s, u"zz"_s}) {
            const QString p = OrdineTesti::Piega(testo);
            int primaDi = 0, da = 0, traAETesto = 0;
            const Socio* primo = nullptr;
            for (const Socio* s : lista) {
                const QVariant& v = o == OrdineSoci::Ditta ? s->ditta : s->nome;
                if (v.isNull())
                    continue;
                const QString k = OrdineTesti::Piega(v.toString());
                if (k < p) {
                    ++primaDi;
                    traAETesto += k >= u"a"_s ? 1 : 0;
                } else {
                    ++da;
                    if (!primo)
                        primo = s;
                }
            }
            QCOMPARE(g.contaPrimaDi(testo), primaDi);
            QCOMPARE(g.contaDa(testo), da);
            QCOMPARE(g.contaTra(u"a"_s, testo), traAETesto);
            const auto trovato = g.primoDa(testo);
            QCOMPARE(trovato.has_value(), primo != nullptr);
            if (primo)
                QCOMPARE(trovato->id, primo->id);
        }
    }

    // The list keeps its statements prepared between keys: no read stays open after one,
    // and a connection closed and opened again (as the head-office package may do) leaves
    // the list working.
    void statementiPreparati()
    {
        const GrigliaSociDb g(m_p->db(), OrdineSoci::Ditta, StatoSoci::Tutti);
        const int prima = g.contaPrimaDi(u"n"_s);
        const auto primo = g.primoDa(u"b"_s);
        QVERIFY(primo);
        QVERIFY(!Dialetto::haLettureAperte(m_p->db()));
        QSqlDatabase db = m_p->db();
        db.close();
        QVERIFY(db.open());
        TDMSoci::impostaConnessione(db);
        QCOMPARE(g.contaPrimaDi(u"n"_s), prima);
        QCOMPARE(g.primoDa(u"b"_s)->id, primo->id);
        QVERIFY(!Dialetto::haLettureAperte(m_p->db()));
    }

private:
    std::unique_ptr<PostazioneTest> m_p;
};
CORVALESI_REGISTRA_TEST(TestGrigliaSociDb)
#include "tst_grigliasocidb.moc"
