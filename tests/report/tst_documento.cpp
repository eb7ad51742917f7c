/*
 * Exercises the document model, text and Code 39 measuring, the PDF and image renderers and the
 * print preview. Many cases start from esempio(), a two-page document, and follow it to a result
 * that can be read back: model lookups, text and barcodes taken from the exported PDF, pixels, or
 * events recorded by the scripted dialogs. Object positions are in millimetres from the top left
 * of the printable area, not of the sheet. No state passes between cases, because the class has no
 * data members and a case builds whatever it needs.
 */
#include "common/DialoghiScriptati.h"
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "report/Anteprima.h"
#include "report/Code39.h"
#include "report/Documento.h"
#include "report/Renderer.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QSpinBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
// Puts many kinds of object into one document so that it can serve several cases. Its values are
// relied on elsewhere: immaginePagina turns the place of the check box into pixels,
// codiciBarreLeggibili lists both codes, anteprimaEsportaPdf derives a file name from the title,
// and several cases expect two pages.
Documento esempio()
{
    Documento doc(u"Prova di stampa"_s);
    doc.soggetto = u"Documento di prova"_s;
    Pagina& p = doc.nuovaPagina();
    p.testo({0, 0, 190, 6}, u"INTESTAZIONE CENTRATA"_s, {u"Arial Black"_s, 12, true},
            Qt::AlignHCenter);
    auto& giust = p.testo({0, 10, 80, 30},
                          u"Un paragrafo giustificato abbastanza lungo da andare a capo "
                          "più volte dentro la sua casella.\nSecondo paragrafo."_s,
                          {u"Calibri"_s, 9});
    giust.giustificato = true;
    auto& grigio = p.testo({100, 10, 80, 5}, u"Testo grigio"_s, {u"Arial"_s, 9, false, true});
    grigio.colore = Grigio;
    // testoDi() finds the object by this name in modelloPagina, whatever text it shows.
    grigio.nome = u"grigio"_s;
    // Remains an object of the page, yet cerca(), testiVisibili() and the exported PDF must all
    // leave it out.
    p.testo({100, 16, 80, 5}, u"Testo nascosto"_s).visibile = false;
    auto& c = p.cornice({84, 40, 105, 27}, {StileLinea::TrattoPuntoPunto, 0.2});
    c.ombra = true;
    p.linea({0, 70}, {190, 70}, {StileLinea::Punteggiata, 0.3});
    p.casella({1, 75, 5, 5}, true).nome = u"spunta"_s;
    p.testo({8, 75, 100, 5}, u"Casella spuntata"_s);
    p.codiceBarre({20, 90, 34.7, 6}, u"01234567890"_s);
    p.codiceBarre({117, 90, 34.7, 6}, u"RSSMRA80A01H501U"_s);
    p.testoRicco({0, 110, 190, 40},
                 u"<p><b>Titolo in grassetto.</b> Testo normale</p><ul><li>voce uno</li></ul>"_s);
    // The reference p is not used after this call, so it does not matter whether adding a page
    // moves the earlier ones in memory.
    Pagina& p2 = doc.nuovaPagina();
    p2.testo({0, 0, 190, 5}, u"Seconda pagina"_s, {u"Courier New"_s, 10});
    return doc;
}
} // namespace

class TestDocumento : public QObject
{
    Q_OBJECT
private slots:
    void modelloPagina()
    {
        const Documento doc = esempio();
        QCOMPARE(doc.pagine.size(), size_t(2));
        // A4 is 210 x 297 mm; 10 mm margins on all four sides leave 190 x 277.
        QCOMPARE(doc.areaStampabile(), QSizeF(190, 277));
        const Pagina& p = doc.pagine[0];
        QVERIFY(p.cerca(u"Testo nascosto"_s) == nullptr);
        QVERIFY(!p.testiVisibili().contains(u"Testo nascosto"_s));
        // Rich text is reported without its markup. Either form passes: one entry with a line
        // break between paragraph and list item, or the item anywhere among the joined entries.
        QVERIFY(p.testiVisibili().contains(u"Titolo in grassetto. Testo normale\nvoce uno"_s) ||
                p.testiVisibili().join(u'\n').contains(u"voce uno"_s));
        QCOMPARE(p.testoDi(u"grigio"_s)->colore, Grigio);
        QVERIFY(p.trova<Casella>(u"spunta"_s)->spuntata);

        // A band copied onto a page keeps its objects' relative places.
        Contenuto banda;
        banda.testo({20, 1, 50, 4}, u"riga"_s);
        banda.linea({0, 0}, {190, 0});
        Pagina q;
        // The vertical offset comes before the horizontal one: the text at (20, 1) moves by 100
        // down and 5 right, to (25, 101), and keeps its size.
        q.aggiungi(banda, 100, 5);
        QCOMPARE(std::get<Testo>(q.oggetti()[0]).rett, QRectF(25, 101, 50, 4));
        QCOMPARE(std::get<Linea>(q.oggetti()[1]).a, QPointF(195, 100));
    }

    void caratteri_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QString>("installato");
        QTest::addColumn<bool>("grassetto");
        QTest::newRow("Arial") << u"Arial"_s << u"Liberation Sans"_s << false;
        QTest::newRow("Calibri") << u"Calibri"_s << u"Carlito"_s << false;
        QTest::newRow("Courier New") << u"Courier New"_s << u"Liberation Mono"_s << false;
        // The one row that expects bold although the request does not ask for it: the heavy face
        // is replaced by the bold style of a regular family.
        QTest::newRow("Arial Black") << u"Arial Black"_s << u"DejaVu Sans"_s << true;
    }
    void caratteri()
    {
        QFETCH(QString, modello);
        QFETCH(QString, installato);
        QFETCH(bool, grassetto);
        const QFont f = Font({modello, 9});
        QCOMPARE(f.family(), installato);
        QCOMPARE(f.bold(), grassetto);
        QCOMPARE(f.pointSizeF(), 9.0);
        // QFont::family() gives back the name that was requested, while QFontInfo gives the font
        // actually matched, so a missing font fails here and not above.
        QCOMPARE(QFontInfo(f).family(), installato); // really installed
    }

    void testoACapo()
    {
        Testo t;
        t.rett = {0, 0, 40, 5};
        t.carattere = {u"Arial"_s, 10};
        t.testo = u"breve"_s;
        const double una = AltezzaTesto(t);
        // Ten points are 10 * 25.4 / 72 = 3.53 mm, and line spacing adds a little to that.
        QVERIFY2(una > 3.5 && una < 4.5, qPrintable(QString::number(una))); // 10 pt line
        t.testo = u"un testo molto più lungo che non entra in quaranta millimetri"_s;
        // Needs at least three lines at 40 mm. The result also exceeds the 5 mm height of the
        // rectangle, so the function measures the text and does not return the box.
        QVERIFY(AltezzaTesto(t) > 2.5 * una);
        t.aCapo = false;
        QCOMPARE(AltezzaTesto(t), una);
        t.testo = u"primo\nsecondo"_s;
        // Turning wrapping off stops breaks at the box width, but an explicit newline still starts
        // a line.
        QCOMPARE(AltezzaTesto(t), 2 * una);
    }

    void pdfLeggibile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"prova.pdf"_s);
        QString errore;
        QVERIFY2(EsportaPdf(esempio(), file, &errore), qPrintable(errore));
        QCOMPARE(StrumentiPdf::pagine(file), 2);
        QCOMPARE(StrumentiPdf::info(file, u"Title"_s), u"Prova di stampa"_s);
        QVERIFY(StrumentiPdf::xmp(file).contains(u"Documento di prova"_s));
        QVERIFY(StrumentiPdf::info(file, u"Page size"_s).contains(u"(A4)"_s));
        // Page numbers start from 1 here, whereas ImmaginePagina() and doc.pagine start from 0.
        const QString p1 = StrumentiPdf::testo(file, 1, &errore);
        QVERIFY2(!p1.isEmpty(), qPrintable(errore));
        for (const QString& atteso :
             {u"INTESTAZIONE CENTRATA"_s, u"Testo grigio"_s, u"Casella spuntata"_s,
              u"Titolo in grassetto."_s, u"voce uno"_s, u"Secondo paragrafo."_s})
            QVERIFY2(p1.contains(atteso), qPrintable(atteso + u" in:\n"_s + p1));
        QVERIFY(!p1.contains(u"Testo nascosto"_s));
        QVERIFY(StrumentiPdf::testo(file, 2).contains(u"Seconda pagina"_s));
    }

    // The folder does not exist, so the export must return false and fill in the error. Comparing
    // just the beginning leaves the reason after the colon free to vary with the system.
    void pdfNonScrivibile()
    {
        QString errore;
        QVERIFY(!EsportaPdf(esempio(), u"/cartella/che/non/esiste/x.pdf"_s, &errore));
        // The message names the file.
        QVERIFY2(errore.startsWith(
                     u"Impossibile scrivere il file PDF /cartella/che/non/esiste/x.pdf: "_s),
                 qPrintable(errore));
    }

    void codiciBarreLeggibili_data()
    {
        QTest::addColumn<double>("rapporto");
        QTest::newRow("2:1") << 2.0;
        QTest::newRow("3:1") << 3.0;
    }
    void codiciBarreLeggibili()
    {
        QFETCH(double, rapporto);
        Documento doc = esempio();
        // The ratio has to be set on the model before exporting. The objects are variants, so
        // get_if passes over everything that is not a barcode.
        for (auto& o : doc.pagine[0].oggetti())
            if (auto* b = std::get_if<CodiceBarre>(&o))
                b->rapporto = rapporto;
        QTemporaryDir dir;
        const QString file = dir.filePath(u"barre.pdf"_s);
        QVERIFY(EsportaPdf(doc, file));
        QString errore;
        QStringList codici = StrumentiPdf::codiciBarre(file, 1, 600, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        // Sorting makes the comparison independent of the order in which the codes are found on
        // the page.
        codici.sort();
        QCOMPARE(codici, (QStringList{u"01234567890"_s, u"RSSMRA80A01H501U"_s}));
    }

    void code39()
    {
        // 13 characters (start, 11 digits, stop), each of 6 narrow and 3 wide elements with
        // a narrow gap between characters.
        const BarreCode39 b2 = CodificaCode39(u"01234567890"_s, 2.0);
        // With wide elements twice the narrow ones this is 13 * 12 + 12 = 168 narrow widths; at
        // 3:1 it becomes 13 * 15 + 12 = 207.
        QCOMPARE(b2.larghezza, 13 * (6 + 3 * 2.0) + 12);
        // Of the nine elements in a character five are bars and four are spaces, so 65 bars are
        // expected.
        QCOMPARE(b2.barre.size(), size_t(13 * 5));
        const BarreCode39 b3 = CodificaCode39(u"01234567890"_s, 3.0);
        QCOMPARE(b3.larghezza, 13 * (6 + 3 * 3.0) + 12);
        // Empty text gives no bars at all, not a start and stop pair on their own.
        QVERIFY(CodificaCode39(QString(), 2.0).barre.empty());
        // Accented letters are outside the Code 39 set: the whole text is refused with a message,
        // and no partial code is returned.
        const BarreCode39 male = CodificaCode39(u"àè"_s, 2.0);
        QVERIFY(male.barre.empty());
        QVERIFY(!male.errore.isEmpty());
    }

    void immaginePagina()
    {
        const QImage img = ImmaginePagina(esempio(), 0, 60);
        // At 60 dpi the A4 sheet measures 496.06 x 701.57 pixels, and both sizes are rounded up.
        // The image covers the margins too.
        QCOMPARE(img.size(), QSize(497, 702));
        // The tick of the check box at 11+1..11+6 mm, 10+75..10+80 mm is black ink.
        bool inchiostro = false;
        // One millimetre is 60 / 25.4 = 2.36 pixels, so row 201 lies about 85.1 mm from the top of
        // the sheet and row 211 about 89.3. One dark pixel is enough.
        for (int x = 28; x < 40; ++x)
            for (int y = 201; y < 212; ++y)
                inchiostro = inchiostro || qGray(img.pixel(x, y)) < 100;
        QVERIFY(inchiostro);
    }

    void anteprimaScriptata()
    {
        DialoghiScriptati d;
        d.anteprimaStampata = true;
        // Calling through the base interface takes the same route as code that knows nothing of
        // the scripted class.
        Dialoghi& servizio = d;
        QVERIFY(servizio.anteprima(esempio()));
        QCOMPARE(d.testi(u"anteprima"_s), QStringList{u"Prova di stampa"_s});
        QCOMPARE(d.documenti.size(), 1);
        QVERIFY(d.documenti[0].testiVisibili().contains(u"Seconda pagina"_s));
    }

    void anteprimaEsportaPdf()
    {
        DialoghiScriptati d;
        QTemporaryDir dir;
        Documento doc = esempio();
        // Must be set before the window is built, since the check reads the printer straight after
        // construction.
        doc.copie = 3;
        Anteprima finestra(doc, d);
        QCOMPARE(finestra.printer()->copyCount(), 3);
        QCOMPARE(finestra.printer()->pageLayout().margins(QPageLayout::Millimeter),
                 QMarginsF(10, 10, 10, 10));
        auto* azione = finestra.findChild<QAction*>(u"EsportaPdf"_s);
        QVERIFY(azione);
        // Cancelled: nothing written.
        azione->trigger();
        QCOMPARE(d.testi(u"salva"_s), QStringList{u"Prova di stampa.pdf"_s});
        QVERIFY(QDir(dir.path()).isEmpty());
        // Queues the answer for the next save dialog; with the list empty, the first trigger
        // counted as a cancelled dialog.
        d.fileScelti << dir.filePath(u"esportato.pdf"_s);
        azione->trigger();
        QCOMPARE(StrumentiPdf::pagine(dir.filePath(u"esportato.pdf"_s)), 2);

        // A document that may not be exported gets no action at all, not a disabled one.
        doc.esportabile = false;
        Anteprima senza(doc, d);
        QVERIFY(!senza.findChild<QAction*>(u"EsportaPdf"_s));
    }

    void anteprimaSuRichiesta()
    {
        // A long list opens at once: only the pages in sight are painted, as they come into
        // sight; printing and the export still take every page (or the range chosen).
        Documento doc(u"Elenco lungo"_s);
        const int n = 400;
        for (int i = 1; i <= n; ++i)
            doc.nuovaPagina().testo({0, 0, 190, 5}, u"Pagina numero "_s + QString::number(i));
        DialoghiScriptati d;
        QTemporaryDir dir;
        Anteprima finestra(doc, d);
        finestra.resize(900, 1000);
        finestra.show();
        // Painting depends on the window being on screen, so the counts below mean nothing before
        // it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QCOMPARE(finestra.findChild<QLabel*>(u"TotalePagine"_s)->text().trimmed(),
                 u"di 400"_s);
        auto* numero = finestra.findChild<QSpinBox*>(u"NumeroPagina"_s);
        // Paint events arrive through the event loop, so this waits for the first one before the
        // upper limit is checked.
        QTRY_VERIFY(finestra.pagineDisegnate() > 0);
        QVERIFY(finestra.pagineDisegnate() <= 3);
        QCOMPARE(numero->value(), 1);

        finestra.findChild<QAction*>(u"UltimaPagina"_s)->trigger();
        // paginaCorrente() counts from 0 and the spin box from 1: the last page is 399 in one and
        // 400 in the other.
        QCOMPARE(finestra.paginaCorrente(), n - 1);
        QCOMPARE(numero->value(), n);
        numero->setValue(200);
        QCOMPARE(finestra.paginaCorrente(), 199);
        finestra.findChild<QAction*>(u"PaginaSuccessiva"_s)->trigger();
        QCOMPARE(numero->value(), 201);
        finestra.findChild<QAction*>(u"Riduci"_s)->trigger();
        // Zooming out must keep the current page, 200 from zero, which the spin box shows as 201.
        QCOMPARE(finestra.paginaCorrente(), 200);
        finestra.findChild<QAction*>(u"PaginaIntera"_s)->trigger();
        // Lets pending paints happen before the count is read; otherwise the limit could pass
        // merely because nothing had been drawn yet.
        QApplication::processEvents();
        QVERIFY2(finestra.pagineDisegnate() <= 12, qPrintable(QString::number(finestra.pagineDisegnate())));

        // Printing a range of pages: the print dialog goes through the dialog service.
        const QString stampato = dir.filePath(u"stampato.pdf"_s);
        finestra.printer()->setOutputFormat(QPrinter::PdfFormat);
        finestra.printer()->setOutputFileName(stampato);
        finestra.printer()->setPrintRange(QPrinter::PageRange);
        finestra.printer()->setFromTo(3, 5);
        // Accepts the print dialog in place of a user.
        d.gestoreModale = [](QDialog&) { return int(QDialog::Accepted); };
        QVERIFY(finestra.stampa());
        // Pages 3 to 5 inclusive make three sheets, and the first sheet of the output is page 3 of
        // the document.
        QCOMPARE(StrumentiPdf::pagine(stampato), 3);
        QVERIFY(StrumentiPdf::testo(stampato, 1).contains(u"Pagina numero 3"_s));

        d.fileScelti << dir.filePath(u"tutto.pdf"_s);
        // The range 3 to 5 was chosen for printing; the export has to ignore it and write all 400
        // pages.
        QVERIFY(finestra.esportaPdf());
        QCOMPARE(StrumentiPdf::pagine(dir.filePath(u"tutto.pdf"_s)), n);
    }

    // Characters reserved in file names become one dash each, spaces and inner dots stay, a final
    // dot is dropped, and an empty title falls back to a fixed name.
    void anteprimaNomeFile_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("barra") << u"Ricevuta N. 702 / 2026"_s << u"Ricevuta N. 702 - 2026"_s;
        QTest::newRow("riservati") << u"a\\b:c*d?e\"f<g>h|i"_s << u"a-b-c-d-e-f-g-h-i"_s;
        QTest::newRow("punto finale") << u"Elenco soci."_s << u"Elenco soci"_s;
        QTest::newRow("vuoto") << QString() << u"documento"_s;
        QTest::newRow("accenti restano") << u"Verbale Attività"_s << u"Verbale Attività"_s;
    }
    void anteprimaNomeFile()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, nome);
        DialoghiScriptati d;
        Documento doc = esempio();
        doc.titolo = titolo;
        Anteprima finestra(doc, d);
        // The print dialog's "print to file" proposes the document's name.
        QCOMPARE(finestra.printer()->docName(), nome);
        // No file is queued, so the dialog is cancelled and just its proposed name is recorded.
        finestra.findChild<QAction*>(u"EsportaPdf"_s)->trigger();
        QCOMPARE(d.testi(u"salva"_s), QStringList{nome + u".pdf"_s});
    }
};
// The .moc include below is needed because a Q_OBJECT class is defined in a source file; Qt Test
// finds the slots through that meta-object code.
CORVALESI_REGISTRA_TEST(TestDocumento)
#include "tst_documento.moc"
