#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "data/VistiDb.h"

#include <QSqlRecord>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Valori = QList<std::pair<QString, QVariant>>;

namespace {
// A name as the table's list spells it (a server gives names in small letters).
QString spelling(const QString& nome)
{
    for (const QString& c : VistiDb::colonne())
        if (c.compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return nome;
}

// The row's columns as "name=value" ("-" for Null), `riga` (and the server's `rowid`) left
// out.
QStringList contenuto(const VistiDb& visti)
{
    const auto r = visti.verbale(u"7"_s, u"2026"_s, u"S01"_s);
    if (!r)
        return {};
    QStringList out;
    for (int i = 0; i < r->count(); ++i)
        if (r->fieldName(i) != u"riga"_s && r->fieldName(i) != u"rowid"_s)
            out << spelling(r->fieldName(i)) + u'=' +
                       (r->value(i).isNull() ? u"-"_s : r->value(i).toString());
    return out;
}
} // namespace

class TestVistiDb : public QObject
{
    Q_OBJECT
private slots:
    // The list that statements are built from is the table's own columns, in its order: a
    // column added to the table and not to the list (or the reverse) shows here.
    void colonneDellaTabella()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlRecord r = p.db().record(u"visticonf"_s);
        QStringList tabella;
        for (int i = 0; i < r.count(); ++i)
            if (!PostazioneTest::suServer() || r.fieldName(i) != u"rowid"_s)
                tabella << spelling(r.fieldName(i));
        QCOMPARE(VistiDb::colonne(), tabella);
    }

    // The update is built only from the table's column names, whatever their case; any other
    // name is refused before anything is written, so the row stays as it was.
    void aggiorna_data()
    {
        QTest::addColumn<Valori>("valori");
        QTest::addColumn<QStringList>("cambiate"); // empty: refused
        QTest::newRow("colonne della tabella")
            << Valori{{u"Luogo"_s, u"Roma"_s}, {u"rgss"_s, 0}, {u"flagvariato"_s, 1}}
            << QStringList{u"flagvariato=1"_s, u"Luogo=Roma"_s, u"rgss=0"_s};
        QTest::newRow("maiuscole diverse")
            << Valori{{u"LUOGO"_s, u"Roma"_s}, {u"datastampa"_s, u"2026-05-04"_s}}
            << QStringList{u"Luogo=Roma"_s, u"DataStampa=2026-05-04"_s};
        QTest::newRow("valore con testo SQL") << Valori{{u"annotazioni"_s, u"x', anno='1999"_s}}
                                              << QStringList{u"annotazioni=x', anno='1999"_s};
        QTest::newRow("colonna che non esiste")
            << Valori{{u"Luogo"_s, u"Roma"_s}, {u"Citta"_s, u"Roma"_s}} << QStringList{};
        QTest::newRow("numero di riga") << Valori{{u"rowid"_s, 99}} << QStringList{};
        QTest::newRow("testo SQL come nome")
            << Valori{{u"Luogo=Luogo, anno"_s, u"1999"_s}} << QStringList{};
    }
    void aggiorna()
    {
        QFETCH(Valori, valori);
        QFETCH(QStringList, cambiate);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const VistiDb visti(p.db());
        const qint64 riga = visti.inserisciVerbale(7, u"2026"_s, u"S01"_s);
        QCOMPARE(visti.verbale(u"7"_s, u"2026"_s, u"S01"_s)->value(u"riga"_s).toLongLong(), riga);
        const QStringList prima = contenuto(visti);

        if (cambiate.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(ErroreDb, visti.aggiorna(riga, valori));
            QCOMPARE(contenuto(visti), prima);
            return;
        }
        visti.aggiorna(riga, valori);
        QStringList attese = prima;
        for (const QString& c : cambiate) {
            const QString nome = c.section(u'=', 0, 0) + u'=';
            const auto i = std::find_if(attese.begin(), attese.end(),
                                        [&](const QString& x) { return x.startsWith(nome); });
            QVERIFY(i != attese.end());
            *i = c;
        }
        QCOMPARE(contenuto(visti), attese);
    }

    // Many rows through one statement built from the table's names: each row as given, a row
    // with a value too few or a name the table lacks refused; clearing the changed marks
    // touches every row.
    void inserimentoEVariati()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const VistiDb visti(p.db());
        const QStringList colonne{u"idsocio"_s, u"anno"_s, u"idsezione"_s, u"Luogo"_s,
                                  u"flagvariato"_s};
        QVERIFY_THROWS_EXCEPTION(ErroreDb,
                                 VistiDb::Inserimento(p.db(), colonne + QStringList{u"x"_s}));
        VistiDb::Inserimento ins(p.db(), colonne);
        ins.aggiungi({7, u"2026"_s, u"S01"_s, u"Roma"_s, 1});
        ins.aggiungi({7, u"2025"_s, u"S01"_s, QVariant(QMetaType::fromType<QString>()), 1});
        QVERIFY_THROWS_EXCEPTION(ErroreDb, ins.aggiungi({8, u"2026"_s, u"S01"_s, u"Roma"_s}));
        QVERIFY(contenuto(visti).contains(u"Luogo=Roma"_s));
        const auto r2025 = visti.verbale(u"7"_s, u"2025"_s, u"S01"_s);
        QVERIFY(r2025 && r2025->value(u"Luogo"_s).isNull());

        visti.azzeraVariati();
        QCOMPARE(
            Sql::valore(p.db(), u"select count(*) from visticonf where flagvariato<>0"_s).toInt(),
            0);
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 2);
    }
};

CORVALESI_REGISTRA_TEST(TestVistiDb)
#include "tst_vistidb.moc"
