/*
 * Runs the RiferimentiDb queries against a small ATECO tree whose right answers can be read off by
 * eye. One database serves the whole class, and each case refills `ateco2007` from `kAlbero`
 * before it runs, so no case depends on the rows the application ships. Results pass through
 * `codici`, which turns them into plain code lists and checks the descriptions on the way. The
 * comparisons are between ordered lists, so they cover the order of the rows as well as their
 * presence.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/RiferimentiDb.h"
#include "data/Sql.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// A small classification: each row given by its path from the section down to its own code.
const QStringList kAlbero[] = {
    {u"A"_s},
    {u"A"_s, u"01"_s},
    {u"A"_s, u"01"_s, u"01.1"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.11"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.11"_s, u"01.11.1"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.11"_s, u"01.11.1"_s, u"01.11.10"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.11"_s, u"01.11.2"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.11"_s, u"01.11.2"_s, u"01.11.20"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.13"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.13"_s, u"01.13.1"_s},
    {u"A"_s, u"01"_s, u"01.1"_s, u"01.13"_s, u"01.13.1"_s, u"01.13.10"_s},
    {u"A"_s, u"02"_s},
    {u"A"_s, u"02"_s, u"02.1"_s},
    {u"A"_s, u"02"_s, u"02.1"_s, u"02.10"_s},
    {u"A"_s, u"02"_s, u"02.1"_s, u"02.10"_s, u"02.10.0"_s},
    {u"A"_s, u"02"_s, u"02.1"_s, u"02.10"_s, u"02.10.0"_s, u"02.10.00"_s},
    {u"G"_s},
    {u"G"_s, u"47"_s},
    {u"G"_s, u"47"_s, u"47.8"_s},
    {u"G"_s, u"47"_s, u"47.8"_s, u"47.81"_s},
    {u"G"_s, u"47"_s, u"47.8"_s, u"47.81"_s, u"47.81.0"_s},
    {u"G"_s, u"47"_s, u"47.8"_s, u"47.81"_s, u"47.81.0"_s, u"47.81.01"_s},
    {u"G"_s, u"47"_s, u"47.8"_s, u"47.81"_s, u"47.81.0"_s, u"47.81.02"_s},
};

// A description that doesn't match its code replaces the whole result with one explanatory string,
// so the caller's QCOMPARE fails and prints the wrong text instead of a bare mismatch.
QStringList codici(const QList<VoceAteco>& voci)
{
    QStringList r;
    for (const VoceAteco& v : voci) {
        if (v.descrizione != u"Voce "_s + v.codice)
            return {u"descrizione errata: "_s + v.descrizione};
        r << v.codice;
    }
    return r;
}
} // namespace

class TestRiferimentiDb : public QObject
{
    Q_OBJECT
private slots:
    // The rows are replaced by the small classification inside a transaction undone after
    // each case.
    void initTestCase()
    {
        // Opened once for the class. If this check fails, Qt Test runs none of the test functions,
        // so they can use `m_p` without testing it.
        m_p = std::make_unique<PostazioneTest>();
        QVERIFY2(m_p->ok(), qPrintable(m_p->errore()));
    }
    void init()
    {
        // The transaction has to start before the delete, otherwise the emptied table would
        // outlive the case.
        m_t = std::make_unique<Transazione>(m_p->db());
        Sql::eseguiDiretto(m_p->db(), u"delete from ateco2007"_s);
        // Prepared once and run for every row. Code, description and the six levels fill the eight
        // placeholders by position, so the order of the bindings must follow the column list.
        QSqlQuery q = Sql::prepara(
            m_p->db(), u"insert into ateco2007 (Codice, Descrizione, Sezione, Divisione, Gruppo, "
                       "Classe, Categoria, SottoCategoria) values (?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (const QStringList& percorso : kAlbero) {
            q.addBindValue(percorso.last());
            q.addBindValue(QString(u"Voce "_s + percorso.last()));
            // Levels below the row's own are bound as typed Nulls. The path {A, 01} gives
            // Sezione=A, Divisione=01 and four Nulls.
            for (int i = 0; i < 6; ++i)
                q.addBindValue(i < percorso.size() ? QVariant(percorso[i])
                                                   : QVariant(QMetaType::fromType<QString>()));
            Sql::esegui(q);
        }
    }
    void cleanup() { m_t.reset(); }
    void cleanupTestCase() { m_p.reset(); }

    // Each level picks its own statement: the nodes one level down and the sub-categories
    // anywhere below the chosen node.
    void perLivello_data()
    {
        QTest::addColumn<int>("livello");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QStringList>("figli");
        QTest::addColumn<QStringList>("foglie");
        // In code order, so the shorter expectations are cut from the front: the first three lie
        // under 01 and 01.1, the first two under 01.11.
        const QStringList tutteA = {u"01.11.10"_s, u"01.11.20"_s, u"01.13.10"_s, u"02.10.00"_s};
        QTest::newRow("sezione A")
            << int(RiferimentiDb::Sezione) << u"A"_s << QStringList{u"01"_s, u"02"_s} << tutteA;
        QTest::newRow("sezione G") << int(RiferimentiDb::Sezione) << u"G"_s << QStringList{u"47"_s}
                                   << QStringList{u"47.81.01"_s, u"47.81.02"_s};
        QTest::newRow("divisione") << int(RiferimentiDb::Divisione) << u"01"_s
                                   << QStringList{u"01.1"_s} << tutteA.mid(0, 3);
        QTest::newRow("gruppo") << int(RiferimentiDb::Gruppo) << u"01.1"_s
                                << QStringList{u"01.11"_s, u"01.13"_s} << tutteA.mid(0, 3);
        QTest::newRow("classe") << int(RiferimentiDb::Classe) << u"01.11"_s
                                << QStringList{u"01.11.1"_s, u"01.11.2"_s} << tutteA.mid(0, 2);
        // A category has no children to list, even though 01.11.20 lies below it: that row comes
        // back from `sottocategorie` alone.
        QTest::newRow("categoria") << int(RiferimentiDb::Categoria) << u"01.11.2"_s << QStringList()
                                   << QStringList{u"01.11.20"_s};
        // 01 exists, but as a division. Asked for as a group it must match nothing, which shows
        // that the level counts and not just the code.
        QTest::newRow("codice di un altro livello")
            << int(RiferimentiDb::Gruppo) << u"01"_s << QStringList() << QStringList();
    }
    void perLivello()
    {
        QFETCH(int, livello);
        QFETCH(QString, codice);
        QFETCH(QStringList, figli);
        QFETCH(QStringList, foglie);
        const RiferimentiDb rif(m_p->db());
        const auto l = RiferimentiDb::Livello(livello);
        QCOMPARE(codici(rif.figli(l, codice)), figli);
        QCOMPARE(codici(rif.sottocategorie(l, codice)), foglie);
    }

    // The lists over the whole classification, and the description of a sub-category only.
    void interaClassificazione()
    {
        const RiferimentiDb rif(m_p->db());
        const QStringList foglie = {u"01.11.10"_s, u"01.11.20"_s, u"01.13.10"_s,
                                    u"02.10.00"_s, u"47.81.01"_s, u"47.81.02"_s};
        // The extra parentheses keep the comma inside the braces from being read as a separator of
        // macro arguments.
        QCOMPARE(codici(rif.sezioni()), (QStringList{u"A"_s, u"G"_s}));
        QCOMPARE(codici(rif.sottocategorie()), foglie);
        QCOMPARE(rif.codiciSottocategoria(), foglie);
        // One entry for each row of the table, blank where the row isn't a sub-category: 23
        // entries, of which 17 are blank and 6 hold a code. Blanks are removed and the rest
        // sorted, so the row order doesn't matter here.
        QStringList colonna = rif.colonnaSottocategoria();
        QCOMPARE(colonna.size(), qsizetype(std::size(kAlbero)));
        colonna.removeAll(QString());
        colonna.sort();
        QCOMPARE(colonna, foglie);
        QCOMPARE(rif.descrizione(u"01.13.10"_s).value_or(u"?"_s), u"Voce 01.13.10"_s);
        // 01.13 is in the table with a description of its own, yet as a class it must give no
        // value.
        QVERIFY(!rif.descrizione(u"01.13"_s));
    }

private:
    // Declared before `m_t` so that it is destroyed after it: the transaction works on this
    // object's connection and must end first.
    std::unique_ptr<PostazioneTest> m_p;
    std::unique_ptr<Transazione> m_t;
};

// The `.moc` include that follows is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
CORVALESI_REGISTRA_TEST(TestRiferimentiDb)
#include "tst_riferimentidb.moc"
