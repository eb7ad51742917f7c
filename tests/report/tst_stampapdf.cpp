/*
 * Renders one document twice, through EsportaPdf() and through Stampa() on a QPrinter that writes
 * a PDF, then compares the two files word by word. The rows vary the printer resolution while the
 * exported file serves as the reference. The texts cover cases where font metrics rounded to
 * device pixels would show: runs of spaces, justified and wrapped paragraphs, centred and
 * right-aligned text, and rich text.
 */
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "report/Renderer.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

// The printer and the PDF export paint one layout: words land in the same places whatever
// the printer's resolution (the preview's printer works at the screen's).
class TestStampaPdf : public QObject
{
    Q_OBJECT
private slots:
    // Zero is not a resolution: it keeps the printer in ScreenResolution mode with no explicit
    // setting.
    void stampanteComePdf_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("schermo") << 0;
        QTest::newRow("300 dpi") << 300;
        QTest::newRow("1200 dpi") << 1200;
    }
    void stampanteComePdf()
    {
        QFETCH(int, dpi);
        Documento doc(u"Scheda"_s);
        Pagina& p = doc.nuovaPagina();
        p.testo({2, 2, 187, 5}, u"Con la sottoscrizione della presente                     alla"_s,
                {u"Arial"_s, 10})
            .aCapo = false;
        // Sits on the same line as the previous text, 57 mm after its start, in the gap left by
        // the run of spaces. If those spaces changed width with the resolution, the two texts
        // would drift against each other.
        p.testo({59, 2, 22, 5}, u"ADERISCE"_s, {u"Arial"_s, 10, true}).aCapo = false;
        auto& g = p.testo({2, 10, 177, 40},
                          u"Dichiara di conoscere e di accettare lo statuto ed i regolamenti "
                          "associativi, assumendo insieme con i diritti, gli obblighi conseguenti. "
                          "La quota associativa viene versata contestualmente alla presente."_s,
                          {u"Arial"_s, 10});
        g.giustificato = true;
        p.testo({0, 60, 190, 12}, u"S C H E D A    D I    A D E S I O N E"_s,
                {u"Arial Black"_s, 12, true}, Qt::AlignHCenter);
        p.testo({100, 80, 60, 20}, u"Testo in Calibri a capo più volte nella casella"_s,
                {u"Calibri"_s, 9, false, true}, Qt::AlignRight);
        p.testoRicco({0, 110, 150, 20}, u"<p><b>Grassetto</b> e testo normale ricco</p>"_s);

        QTemporaryDir dir;
        const QString esportato = dir.filePath(u"esportato.pdf"_s);
        const QString stampato = dir.filePath(u"stampato.pdf"_s);
        QVERIFY(EsportaPdf(doc, esportato));
        QPrinter stampante(dpi == 0 ? QPrinter::ScreenResolution : QPrinter::HighResolution);
        if (dpi)
            stampante.setResolution(dpi);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(stampato);
        // Takes the page size and margins from the document; otherwise the printer's defaults
        // could shift every word.
        stampante.setPageLayout(doc.impaginazione());
        Stampa(doc, stampante);

        QString errore;
        const auto a = StrumentiPdf::parole(esportato, &errore);
        const auto b = StrumentiPdf::parole(stampato, &errore);
        // Guards against two empty extractions comparing equal. The texts hold 49 words even
        // without the spaced-out title.
        QVERIFY2(a.size() > 40, qPrintable(errore));
        // Must come before the loop, which indexes b with positions of a; a failed QCOMPARE leaves
        // the function.
        QCOMPARE(b.size(), a.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].testo, a[i].testo);
            const QPointF d = b[i].rett.topLeft() - a[i].rett.topLeft();
            const QPointF e = b[i].rett.bottomRight() - a[i].rett.bottomRight();
            // Checks the left, top and right edges within half a millimetre, so a word that starts
            // in place but is stretched still fails.
            QVERIFY2(std::abs(d.x()) < 0.5 && std::abs(d.y()) < 0.5 && std::abs(e.x()) < 0.5,
                     qPrintable(u"%1: %2 mm, %3 mm"_s.arg(a[i].testo).arg(d.x()).arg(d.y())));
        }
    }
};
CORVALESI_REGISTRA_TEST(TestStampaPdf)
#include "tst_stampapdf.moc"
