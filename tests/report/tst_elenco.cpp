#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "report/Elenco.h"
#include "report/Renderer.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
// Top of the first visible text equal to `testo` on page `p`, or -1.
double topDi(const Documento& doc, size_t p, const QString& testo)
{
    const Testo* t = doc.pagine.at(p).cerca(testo);
    return t ? t->rett.top() : -1;
}

// A list shaped like the register book: title 51, column header 10, rows 15, footer 6, on
// the 277 mm of an A4 page with 10 mm margins.
Documento elenco(int righe, double altezzaRiepilogo, bool inFondo)
{
    Documento doc(u"Elenco"_s);
    Elenco e(doc);
    e.titolo.altezza = 51;
    e.titolo.testo({20, 28, 149, 6}, u"TITOLO"_s, {u"Arial"_s, 14, true}, Qt::AlignHCenter);
    e.intestazioneColonne.altezza = 10;
    e.intestazioneColonne.testo({1, 0, 17, 4}, u"Progr."_s);
    e.piedePagina.altezza = 6;
    e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {}, Qt::AlignRight);
    for (int i = 1; i <= righe; ++i) {
        Banda r;
        r.altezza = 15;
        r.testo({0, 1, 19, 4}, u"R%1"_s.arg(i), {}, Qt::AlignHCenter);
        e.riga(r,
               {{u"quota"_s, Importo::daCentesimi(100 * i)}, {u"uno"_s, Importo::daCentesimi(1)}});
    }
    e.riepilogo.altezza = altezzaRiepilogo;
    e.riepilogo.testo({22, 0, 50, 4}, u"Totale: "_s + e.somma(u"quota"_s).testo());
    e.riepilogoInFondo = inFondo;
    e.impagina();
    return doc;
}
} // namespace

class TestElenco : public QObject
{
    Q_OBJECT
private slots:
    void interruzioniDiPagina()
    {
        // First page body: 277 - 6 - 51 - 10 = 210 mm -> 14 rows; next pages 261 -> 17 rows.
        const Documento doc = elenco(40, 7, true);
        QCOMPARE(doc.pagine.size(), size_t(3));
        QCOMPARE(topDi(doc, 0, u"TITOLO"_s), 28.0);
        QCOMPARE(topDi(doc, 0, u"Progr."_s), 51.0);
        QCOMPARE(topDi(doc, 0, u"R1"_s), 62.0);
        QCOMPARE(topDi(doc, 0, u"R14"_s), 62.0 + 13 * 15);
        QCOMPARE(topDi(doc, 1, u"R15"_s), 11.0); // column header repeated, no title
        QCOMPARE(topDi(doc, 1, u"Progr."_s), 0.0);
        QCOMPARE(topDi(doc, 1, u"TITOLO"_s), -1.0);
        QCOMPARE(topDi(doc, 1, u"R31"_s), 11.0 + 16 * 15);
        QCOMPARE(topDi(doc, 2, u"R32"_s), 11.0);
        QCOMPARE(topDi(doc, 0, u"Pag. 1 di 3"_s), 272.0);
        QCOMPARE(topDi(doc, 2, u"Pag. 3 di 3"_s), 272.0);
    }

    void riepilogo_data()
    {
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("inFondo");
        QTest::addColumn<int>("pagine");
        QTest::addColumn<int>("paginaRiepilogo");
        QTest::addColumn<double>("topRiepilogo");
        // 3 rows end at 106: the summary goes to the foot (271 - 7) or right after them.
        QTest::newRow("in fondo") << 3 << true << 1 << 0 << 264.0;
        QTest::newRow("dopo le righe") << 3 << false << 1 << 0 << 106.0;
        // 14 rows fill the first page up to the footer at 271: the summary needs a page of its own.
        QTest::newRow("pagina nuova, in fondo") << 14 << true << 2 << 1 << 264.0;
        QTest::newRow("pagina nuova, dopo") << 14 << false << 2 << 1 << 10.0;
        // 13 rows end at 256: 7 mm still fit before the footer at 271.
        QTest::newRow("ci sta ancora") << 13 << true << 1 << 0 << 264.0;
        QTest::newRow("nessuna riga") << 0 << true << 1 << 0 << 264.0;
    }
    void riepilogo()
    {
        QFETCH(int, righe);
        QFETCH(bool, inFondo);
        QFETCH(int, pagine);
        QFETCH(int, paginaRiepilogo);
        QFETCH(double, topRiepilogo);
        const Documento doc = elenco(righe, 7, inFondo);
        QCOMPARE(int(doc.pagine.size()), pagine);
        Importo totale;
        for (int i = 1; i <= righe; ++i)
            totale += Importo::daCentesimi(100 * i);
        const QString testo = u"Totale: "_s + totale.testo();
        QCOMPARE(topDi(doc, size_t(paginaRiepilogo), testo), topRiepilogo);
    }

    void somme()
    {
        Documento doc;
        Elenco e(doc);
        Banda r;
        r.altezza = 5;
        e.riga(r, {{u"a"_s, Importo::daCentesimi(25050)}});
        e.riga(r, QHash<QString, Importo>{{u"a"_s, Importo::daCentesimi(-50)},
                                          {u"b"_s, Importo::daCentesimi(7)}});
        e.riga(r);
        QCOMPARE(e.righe(), 3);
        QCOMPARE(e.somma(u"a"_s), Importo::daCentesimi(25000));
        QCOMPARE(e.somma(u"b"_s), Importo::daCentesimi(7));
        QCOMPARE(e.somma(u"c"_s), Importo());
    }

    void elencoInPdf()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"elenco.pdf"_s);
        QVERIFY(EsportaPdf(elenco(40, 7, true), file));
        QCOMPARE(StrumentiPdf::pagine(file), 3);
        const QString p3 = StrumentiPdf::testo(file, 3);
        QVERIFY2(p3.contains(u"R40"_s) && p3.contains(u"Totale: 820,00"_s) &&
                     p3.contains(u"Pag. 3 di 3"_s),
                 qPrintable(p3));
    }
};
CORVALESI_REGISTRA_TEST(TestElenco)
#include "tst_elenco.moc"
