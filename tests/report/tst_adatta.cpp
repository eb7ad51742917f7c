/*
 * Adatta makes the texts of a document fit their boxes before printing. Following the rule set on
 * each text it shrinks the font, grows the box and moves what lies below, or carries text on to
 * added pages; when it can't, it returns false and leaves the reason in rifiuto. The tests build
 * small pages, run it or lay out a list with Elenco, and measure the boxes. Two further checks are
 * used throughout: VerificaImpaginazione lists layout faults and is empty when there are none, and
 * TestoStampato gives the text that would appear on paper, without spaces.
 */
#include "common/Registro.h"
#include "report/Adatta.h"
#include "report/Elenco.h"
#include "report/Renderer.h"
#include "report/Verifica.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
const QString Lungo = u"Costruzioni Generali Mastrogiacomo dell'Appennino Meridionale e Figli"_s;

// A page with one 60 mm wide, 5 mm high box holding `testo`, a caption under it and a frame
// around both.
Documento modulo(const QString& testo, Eccedenza e)
{
    Documento doc(u"Modulo"_s);
    Pagina& p = doc.nuovaPagina();
    p.cornice({0, 0, 70, 20}).nome = u"Riquadro"_s;
    // The box ends at 7 mm and the caption starts at 8, so growth of more than 1 mm would run into
    // the caption unless it is moved down.
    Testo& t = p.testo({2, 2, 60, 5}, testo, {u"Arial"_s, 10});
    t.nome = u"Ditta"_s;
    t.eccedenza = e;
    p.testo({2, 8, 60, 5}, u"(Codice Socio: 41)"_s, {u"Arial"_s, 9}).nome = u"Codice"_s;
    return doc;
}
} // namespace

// QTest::addColumn and QFETCH need the type known to Qt's meta-type system. The macro has to stand
// outside any namespace and before its first use.
Q_DECLARE_METATYPE(Report::Eccedenza)

class TestAdatta : public QObject
{
    Q_OBJECT
private slots:
    // A value of -1 means that the exact figure depends on the font: for punti the test then
    // accepts a range, for the other two it adds the measured growth to the starting position.
    // Rows that are refused stop before these three columns are looked at.
    void eccedenze_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<Eccedenza>("eccedenza");
        QTest::addColumn<bool>("rifiuta");
        QTest::addColumn<double>("punti");     // the font size printed
        QTest::addColumn<double>("yCodice");   // where the caption under it ends up
        QTest::addColumn<double>("hRiquadro"); // the frame around both
        QTest::newRow("entra: nulla cambia") << u"Ferramenta Rossi"_s << Eccedenza::Rifiuta
                                             << false << 10.0 << 8.0 << 20.0;
        QTest::newRow("rifiuta") << Lungo << Eccedenza::Rifiuta << true << 10.0 << 8.0 << 20.0;
        // Forty characters are too wide at 10 points but fit with a moderate reduction, unlike the
        // three full copies in the next row.
        QTest::newRow("riduce") << Lungo.left(40) << Eccedenza::Riduce << false << -1.0 << 8.0
                                << 20.0;
        QTest::newRow("riduce oltre il minimo")
            << Lungo + u" "_s + Lungo + u" "_s + Lungo << Eccedenza::Riduce << true << 10.0 << 8.0
            << 20.0;
        QTest::newRow("cresce") << Lungo << Eccedenza::Cresce << false << 10.0 << -1.0 << -1.0;
    }
    void eccedenze()
    {
        QFETCH(QString, testo);
        QFETCH(Eccedenza, eccedenza);
        QFETCH(bool, rifiuta);
        QFETCH(double, punti);
        QFETCH(double, yCodice);
        QFETCH(double, hRiquadro);
        Documento doc = modulo(testo, eccedenza);
        // The return value and rifiuto must agree: false comes with a reason naming both the text
        // and the document, true with an empty one.
        QCOMPARE(Adatta(doc), !rifiuta);
        const Pagina& p = doc.pagine.at(0);
        const Testo* ditta = p.testoDi(u"Ditta"_s);
        if (rifiuta) {
            QVERIFY2(doc.rifiuto.contains(u"\"Ditta\""_s), qPrintable(doc.rifiuto));
            QVERIFY(doc.rifiuto.contains(u"\"Modulo\""_s));
            return;
        }
        QVERIFY(doc.rifiuto.isEmpty());
        QVERIFY(Entra(*ditta));
        QVERIFY2(VerificaImpaginazione(doc).isEmpty(),
                 qPrintable(VerificaImpaginazione(doc).join(u'\n')));
        // Spaces are removed on both sides because wrapping drops the one at each line break. What
        // is compared is that no character was lost.
        QVERIFY(TestoStampato(doc, u"Ditta"_s) == QString(testo).remove(u' '));
        if (punti > 0)
            QCOMPARE(ditta->carattere.punti, punti);
        else
            QVERIFY(ditta->carattere.punti < 10 && ditta->carattere.punti >= 7);
        // Growth beyond the original 5 mm. If the box became 10 mm high, dy would be 5, the
        // caption would move from 8 to 13 and the frame would go from 20 to 25.
        const double dy = ditta->rett.height() - 5;
        QCOMPARE(p.testoDi(u"Codice"_s)->rett.top(), yCodice >= 0 ? yCodice : 8 + dy);
        QCOMPARE(p.trova<Cornice>(u"Riquadro"_s)->rett.height(), hRiquadro >= 0 ? hRiquadro : 20 + dy);
        // The long name needs a second line, so a growth near zero would mean that the box was not
        // enlarged.
        if (eccedenza == Eccedenza::Cresce)
            QVERIFY(dy > 3);
    }

    // Text that continues flows on to pages that repeat the furniture and are numbered.
    void prosegue()
    {
        Documento doc(u"Verbale"_s);
        // Objects in seguito are the model for the added pages, and fisso marks those that keep
        // their place whatever the text does.
        doc.seguito.testo({0, 0, 190, 6}, u"INTESTAZIONE"_s).fisso = true;
        doc.seguito.testo({150, 270, 40, 5}, u"Pag. [Pagina] di [Pagine]"_s).fisso = true;
        doc.inizioSeguito = 10;
        // Continued text runs from 10 to 265 mm, between the heading, which ends at 6, and the
        // page number at 270.
        doc.fineSeguito = 265;
        QStringList righe;
        for (int i = 1; i <= 90; ++i)
            righe << u"Riga %1 delle annotazioni del delegato"_s.arg(i);
        for (int i = 0; i < 2; ++i) {
            Pagina& p = doc.nuovaPagina();
            // The model serves the added pages only, so the two original ones get the same
            // furniture by hand.
            p.aggiungi(doc.seguito, 0);
            if (i == 0) {
                p.testo({0, 100, 190, 40}, righe.join(u'\n'), {u"Calibri"_s, 10}).prosegue().nome =
                    u"Annotazioni"_s;
                p.testo({0, 150, 190, 5}, u"Il Delegato CAF"_s);
            }
        }
        QVERIFY(Adatta(doc));
        // The 40 mm box takes 9 lines and the 255 mm of an added page take 61, which leaves 20 for
        // a second one. Both are inserted before the original second page, which becomes the
        // fourth.
        QCOMPARE(doc.pagine.size(), size_t(4)); // 9 lines + 61 + 20, then the last page
        QVERIFY(VerificaImpaginazione(doc).isEmpty());
        QCOMPARE(TestoStampato(doc, u"Annotazioni"_s), QString(righe.join(QString())).remove(u' '));
        QCOMPARE(doc.pagine[1].testiVisibili().value(0), u"INTESTAZIONE"_s);
        // The page numbers are filled in after the pages are added: this was page 2 of 2 when it
        // was built.
        QVERIFY(doc.pagine[3].cerca(u"Pag. 4 di 4"_s));
        QVERIFY(doc.pagine[0].cerca(u"Il Delegato CAF"_s)); // what followed stays in its place
    }

    // Objects pushed off the page by a growing text flow on to a page added after it.
    void travasa()
    {
        // The parameter decides the outcome: with 10 the document has a place to continue, with 0
        // it has none.
        const auto verbale = [](double inizioSeguito) {
            Documento doc(u"Verbale"_s);
            doc.seguito.testo({0, 0, 190, 6}, u"INTESTAZIONE"_s).fisso = true;
            doc.inizioSeguito = inizioSeguito;
            Pagina& p = doc.nuovaPagina();
            p.aggiungi(doc.seguito, 0);
            QStringList righe;
            for (int i = 1; i <= 40; ++i)
                righe << u"Causa %1"_s.arg(i);
            p.testo({0, 100, 190, 16}, righe.join(u'\n'), {u"Calibri"_s, 10}).cresce().nome =
                u"Cause"_s;
            p.testo({0, 120, 190, 5}, u"CAUSE OGGETTIVE:"_s);
            return doc;
        };
        Documento doc = verbale(10);
        QVERIFY(Adatta(doc));
        // The causes no longer fit under 100 mm: they and what follows start the next page.
        QCOMPARE(doc.pagine.size(), size_t(2));
        // The text is moved as a whole: unlike one marked prosegue(), it is not split between the
        // pages.
        QVERIFY(!doc.pagine[0].testoDi(u"Cause"_s));
        const Testo* cause = doc.pagine[1].testoDi(u"Cause"_s);
        const Testo* seguito = doc.pagine[1].cerca(u"CAUSE OGGETTIVE:"_s);
        QVERIFY(cause && seguito);
        QCOMPARE(cause->rett.top(), 10.0);
        // The gap is the one of the original layout, where the box ended at 116 mm and the next
        // text began at 120.
        QCOMPARE(seguito->rett.top(), cause->rett.bottom() + 4);
        QCOMPARE(doc.pagine[1].testiVisibili().value(0), u"INTESTAZIONE"_s);
        QVERIFY(VerificaImpaginazione(doc).isEmpty());

        // A document of one page with nowhere to flow refuses instead.
        Documento unaPagina = verbale(0);
        QVERIFY(!Adatta(unaPagina));
        QVERIFY(unaPagina.rifiuto.contains(u"\"Cause\""_s));
    }

    // A row of a list grows with a wrapped name; the rows under it move down.
    void rigaCresce()
    {
        Documento doc(u"Lista"_s);
        Elenco e(doc);
        for (const QString& nome : {u"Rossi"_s, u"Francesca Mastrogiacomo Bartolomei"_s, u"Bianchi"_s}) {
            Banda r;
            r.altezza = 6;
            r.cornice({0, 0, 190, 6});
            r.testo({110, 1, 36, 4}, nome, {u"Arial"_s, 9}).cresce().nome = u"Nome"_s;
            e.riga(r);
        }
        // Rows are fitted and placed only here, so all of them must have been added before.
        e.impagina();
        QVERIFY(doc.rifiuto.isEmpty());
        QVERIFY(VerificaImpaginazione(doc).isEmpty());
        QVERIFY(TestoStampato(doc, u"Nome"_s).contains(u"FrancescaMastrogiacomoBartolomei"_s));
        const Testo* bianchi = doc.pagine[0].cerca(u"Bianchi"_s);
        // Without growth the third name would stand at 6 + 6 + 1 = 13 mm. Asking for more than 16
        // proves that the middle row grew by more than 3 mm and pushed it down.
        QVERIFY(bianchi->rett.top() > 1 + 6 + 6 + 3);
    }

    // The checks of the page model find what would be wrong on paper.
    void verifica_data()
    {
        // The same string picks the page to build and is then searched for in the reported fault.
        // The last row is the exception: its page is checked another way.
        QTest::addColumn<QString>("difetto");
        QTest::newRow("sopra") << u"sopra"_s;
        QTest::newRow("opaco") << u"opaco"_s;
        QTest::newRow("casella") << u"esce dalla sua casella"_s;
        QTest::newRow("margini") << u"esce dai margini"_s;
        QTest::newRow("ritagliato") << u"manca"_s;
    }
    void verifica()
    {
        QFETCH(QString, difetto);
        Documento doc;
        Pagina& p = doc.nuovaPagina();
        const QString nome = u"Francesca Mastrogiacomo"_s;
        if (difetto == u"sopra") {
            p.testo({0, 0, 20, 10}, nome, {u"Arial"_s, 10}); // wraps onto the next line's box
            p.testo({0, 4, 60, 5}, u"(Codice Socio: 41)"_s);
        } else if (difetto == u"opaco") {
            // The frame is added after the text and filled with white, so it would cover the part
            // between 3 and 5 mm.
            p.testo({0, 0, 60, 5}, nome);
            p.cornice({0, 3, 60, 10}).riempimento = Qt::white;
        } else if (difetto == u"casella") {
            // With wrapping off, a name wider than 20 mm runs out at the side.
            p.testo({0, 0, 20, 5}, nome).aCapo = false;
        } else if (difetto == u"margini") {
            // The box reaches 220 mm, well past the 190 mm used as full width in these tests.
            p.testo({180, 0, 40, 5}, nome);
        } else {
            Testo& t = p.testo({0, 0, 20, 5}, nome);
            // Clipping is allowed by the text itself, so the layout check reports nothing. Only
            // TestoStampato shows that the surname, wrapped on to a line below the box, is lost.
            t.ritaglia = true;
            QVERIFY(VerificaImpaginazione(doc).isEmpty());
            QVERIFY(!TestoStampato(doc).contains(u"Mastrogiacomo"_s));
            return;
        }
        const QStringList d = VerificaImpaginazione(doc);
        QVERIFY2(d.join(u'\n').contains(difetto), qPrintable(d.join(u'\n')));
    }
};

CORVALESI_REGISTRA_TEST(TestAdatta)
#include "tst_adatta.moc"
