/*
 * Long lists are laid out whole or from rows read while the pages are asked for, and both ways
 * must give the same pages. The first test compares them on lists built by lista(), and also tries
 * a list kept whole but laid out on demand. The others open Anteprima on a list still being read,
 * then print it, export it or let it fail. The window advances the row source of the document it
 * was given, so doc.numeroPagine() is final once the window is complete. DialoghiScriptati answers
 * the dialogs, and the PDF files produced are read back.
 */
#include "common/DialoghiScriptati.h"
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "report/Anteprima.h"
#include "report/Elenco.h"
#include "report/Renderer.h"

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
const QString Arial = u"Arial"_s;

// A row of a list shaped like the member list: a firm's row has a frame a private member's
// has not (two shapes), and every seventh name is long enough to wrap and grow its row.
Banda banda(int i)
{
    Banda r;
    r.altezza = 10;
    r.testo({0, 1, 19, 4}, QString::number(i), {Arial, 9}, Qt::AlignHCenter);
    // Multiples of 7 wrap and multiples of 3 get a frame, so row 21 has both and the combination
    // is covered too.
    const QString nome = i % 7 == 0 ? u"Ditta dal nome molto lungo numero %1 che va a capo "
                                      u"almeno una volta nella sua colonna"_s.arg(i)
                                    : u"Socio %1"_s.arg(i);
    r.testo({20, 1, 60, 4}, nome, {Arial, 9}).cresce().nome = u"Ditta"_s;
    // Pads the number to ten digits after a fixed 0: row 7 gives 00000000007, eleven digits.
    r.testo({90, 1, 30, 4}, u"0%1"_s.arg(i, 10, 10, QChar(u'0')), {Arial, 8});
    if (i % 3 == 0)
        r.cornice({85, 0, 40, 6});
    return r;
}

// `righe` rows laid out whole, or read one at a time while the pages are asked for.
Documento lista(int righe, bool progressivo, const QString& nomeTroppoLungo = {})
{
    Documento doc(u"Elenco lungo"_s);
    // Held on the heap because in the progressive case ownership passes to Progressivo, and rows
    // are still added to it after this function has returned.
    auto e = std::make_unique<Elenco>(doc);
    e->titolo.altezza = 20;
    e->titolo.testo({0, 0, 190, 6}, u"TITOLO DELL'ELENCO"_s, {Arial, 14, true});
    e->intestazioneColonne.altezza = 6;
    e->intestazioneColonne.testo({0, 0, 19, 5}, u"Codice"_s, {Arial, 9, true});
    e->piedePagina.altezza = 6;
    e->piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                         Qt::AlignRight);
    // The summary is set when the rows are over: by a direct call before impagina() in the whole
    // list, as a callback in the progressive one. It captures by value because the callback
    // outlives this function.
    const auto fine = [righe](Elenco& x) {
        x.riepilogo.altezza = 7;
        x.riepilogo.testo({0, 1, 100, 5}, u"Ultimo stampato: %1"_s.arg(righe), {Arial, 10});
        x.riepilogoInFondo = true;
    };
    // The over-long text goes on the middle row, 400 of 800, so a progressive list has already
    // produced pages when it is met. Its box has no cresce() and can't adapt by growing.
    const auto rigaN = [nomeTroppoLungo, righe](int i) {
        Banda r = banda(i);
        if (i == righe / 2 && !nomeTroppoLungo.isEmpty())
            r.testo({130, 1, 20, 4}, nomeTroppoLungo, {Arial, 9}).nome = u"Note"_s;
        return r;
    };
    if (!progressivo) {
        for (int i = 1; i <= righe; ++i)
            e->riga(rigaN(i));
        fine(*e);
        e->impagina();
        return doc;
    }
    // The count must last from one call of the reader to the next and after lista() has returned,
    // so the lambda shares it instead of referring to a local variable.
    auto letti = std::make_shared<int>(0);
    // Each call of the reader adds one row and returns true, or returns false when there are no
    // more. The increment comes before the use, so rows are numbered from 1 as in the loop above.
    Elenco::Progressivo(
        std::move(e),
        [letti, righe, rigaN](Elenco& x) {
            if (*letti >= righe)
                return false;
            x.riga(rigaN(++*letti));
            return true;
        },
        fine);
    return doc;
}
} // namespace

// Long lists: pages made from compact rows when they are asked for, and a preview that shows
// the first pages while the others are still being read.
class TestAnteprima : public QObject
{
    Q_OBJECT
private slots:
    void pagineSuRichiestaComeIntere_data()
    {
        QTest::addColumn<int>("righe");
        QTest::newRow("nessuna riga") << 0;
        QTest::newRow("una pagina") << 5;
        QTest::newRow("molte pagine") << 700;
    }
    void pagineSuRichiestaComeIntere()
    {
        QFETCH(int, righe);
        const Documento intero = lista(righe, false);
        const Documento progressivo = lista(righe, true);
        // Only a progressive document has a source. Its pagine stays empty, so its pages must be
        // reached through numeroPagine() and pagina().
        QVERIFY(intero.sorgente == nullptr);
        QVERIFY(progressivo.pagine.empty());
        QVERIFY(!progressivo.sorgente->completa());
        // Shorter lists could end before a second page exists, and the loop below would then not
        // hold.
        if (righe > 100) {
            // The first pages are ready before the last row is read; the number of pages
            // is not known yet.
            while (progressivo.numeroPagine() < 2)
                QVERIFY(!progressivo.sorgente->prosegui(0));
            QVERIFY(!progressivo.sorgente->completa());
            // The ellipsis stands for the total until the last row has been read.
            QVERIFY(progressivo.pagina(0).cerca(u"Pag. 1 di …"_s));
        }
        progressivo.completa();
        QCOMPARE(progressivo.sorgente->righe(), righe);
        QCOMPARE(progressivo.numeroPagine(), int(intero.pagine.size()));
        // This includes page 1, read above with the ellipsis: it must be made again with the real
        // total, or it would differ from the whole list.
        for (int i = 0; i < progressivo.numeroPagine(); ++i)
            QVERIFY2(progressivo.pagina(i).oggetti() == intero.pagine[size_t(i)].oggetti(),
                     qPrintable(u"pagina %1"_s.arg(i + 1)));
        // A single arg() replaces both %1, so the text reads "Pag. 7 di 7" for seven pages.
        const QString ultima = u"Pag. %1 di %1"_s.arg(progressivo.numeroPagine());
        QVERIFY(progressivo.pagina(progressivo.numeroPagine() - 1).cerca(ultima));

        // The same list left whole but laid out on demand.
        Documento suRichiesta(u"Elenco lungo"_s);
        Elenco e(suRichiesta);
        e.suRichiesta = true;
        e.piedePagina.altezza = 6;
        e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s);
        for (int i = 1; i <= righe; ++i)
            e.riga(banda(i));
        // The pages are counted here but not built. An empty list must still count one, since page
        // fatte - 1 is asked for below.
        const int fatte = e.impagina();
        QVERIFY(suRichiesta.pagine.empty());
        QCOMPARE(suRichiesta.numeroPagine(), fatte);
        QVERIFY(suRichiesta.pagina(fatte - 1).cerca(u"Pag. %1 di %1"_s.arg(fatte)));
    }

    void anteprimaMentreSiLegge()
    {
        // The window works on this document, which is declared first so that it is destroyed last.
        const Documento doc = lista(3000, true);
        DialoghiScriptati d;
        QTemporaryDir dir;
        Anteprima finestra(doc, d);
        QVERIFY(!finestra.completo());
        finestra.resize(900, 1000);
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
        QTRY_VERIFY(finestra.pagineDisegnate() > 0);
        // Reading goes on in the event loop, which this wait keeps running; the generous limit is
        // for slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(finestra.completo(), 60000);
        const int n = doc.numeroPagine();
        QVERIFY(n > 100);
        QCOMPARE(finestra.findChild<QLabel*>(u"TotalePagine"_s)->text().trimmed(),
                 u"di %1"_s.arg(n));
        finestra.findChild<QAction*>(u"UltimaPagina"_s)->trigger();
        // paginaCorrente() counts from 0, the number shown to the user from 1.
        QCOMPARE(finestra.paginaCorrente(), n - 1);
        QCOMPARE(finestra.findChild<QSpinBox*>(u"NumeroPagina"_s)->value(), n);

        // A range of pages printed, then every page exported: the PDF holds the document.
        d.gestoreModale = [](QDialog&) { return int(QDialog::Accepted); };
        // The print dialog is accepted by the script without being touched, so output and range
        // must be set on the printer beforehand.
        finestra.printer()->setOutputFormat(QPrinter::PdfFormat);
        finestra.printer()->setOutputFileName(dir.filePath(u"stampa.pdf"_s));
        finestra.printer()->setPrintRange(QPrinter::PageRange);
        // setFromTo counts from 1 and includes both ends, so this prints the last two pages.
        finestra.printer()->setFromTo(n - 1, n);
        QVERIFY(finestra.stampa());
        QCOMPARE(StrumentiPdf::pagine(dir.filePath(u"stampa.pdf"_s)), 2);
        // The second page of the file still carries its number in the whole document.
        QVERIFY(StrumentiPdf::testo(dir.filePath(u"stampa.pdf"_s), 2)
                    .contains(u"Pag. %1 di %1"_s.arg(n)));

        const QString pdf = dir.filePath(u"tutto.pdf"_s);
        // Queued before the export, which takes it as the answer of the file dialog.
        d.fileScelti << pdf;
        QVERIFY(finestra.esportaPdf());
        QCOMPARE(StrumentiPdf::pagine(pdf), n);
        // First, middle and last page. They are numbered from 1 in the PDF and from 0 in the
        // document, hence p - 1 below.
        for (int p : {1, n / 2, n}) {
            // Word by word: a wrapped name shares its lines with the other columns.
            const QStringList parole = StrumentiPdf::testo(pdf, p).split(
                QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
            for (const QString& atteso : doc.pagina(p - 1).testiVisibili())
                for (const QString& parola : atteso.split(u' ', Qt::SkipEmptyParts))
                    QVERIFY2(parole.contains(parola),
                             qPrintable(u"pagina %1: %2"_s.arg(p).arg(parola)));
        }
        QVERIFY(StrumentiPdf::testo(pdf, n).contains(u"Ultimo stampato: 3000"_s));
    }

    void stampaPrimaCheSiaPronta()
    {
        // Printing at once reads the rest of the list first: every page is printed.
        const Documento doc = lista(1500, true);
        DialoghiScriptati d;
        QTemporaryDir dir;
        Anteprima finestra(doc, d);
        d.gestoreModale = [](QDialog&) { return int(QDialog::Accepted); };
        finestra.printer()->setOutputFormat(QPrinter::PdfFormat);
        finestra.printer()->setOutputFileName(dir.filePath(u"stampa.pdf"_s));
        // Makes sure the case is the intended one: the list must still be incomplete when printing
        // starts.
        QVERIFY(!finestra.completo());
        QVERIFY(finestra.stampa());
        QVERIFY(finestra.completo());
        // The count is asked after printing, when the list has been read to its end; before that
        // it would be partial.
        QCOMPARE(StrumentiPdf::pagine(dir.filePath(u"stampa.pdf"_s)), doc.numeroPagine());
    }

    void elencoCheNonSiStampa_data()
    {
        QTest::addColumn<bool>("interrotto");
        QTest::newRow("testo troppo lungo") << false;
        QTest::newRow("lettura interrotta") << true;
    }
    void elencoCheNonSiStampa()
    {
        // Found only once the preview is open: the window says why and closes, and nothing is
        // printed or exported.
        QFETCH(bool, interrotto);
        // Two hundred letters without a space can't be wrapped into the 20 mm box, so the list is
        // refused when that row is reached.
        Documento doc = interrotto ? lista(800, true) : lista(800, true, QString(200, u'x'));
        if (interrotto) {
            Documento guasto(u"Elenco lungo"_s);
            auto e = std::make_unique<Elenco>(guasto);
            auto letti = std::make_shared<int>(0);
            Elenco::Progressivo(std::move(e), [letti](Elenco& x) {
                // The counter goes up first, so 499 rows are delivered and the 500th call fails.
                // Returning false alone would mean a normal end; interrompi() makes it an error
                // with its own text.
                if (++*letti == 500) {
                    x.interrompi(u"Lettura non riuscita."_s);
                    return false;
                }
                x.riga(banda(*letti));
                return true;
            });
            // guasto ends with this block, so the copy must keep the row source alive for the
            // window.
            doc = guasto;
        }
        DialoghiScriptati d;
        QTemporaryDir dir;
        Anteprima finestra(doc, d);
        finestra.show();
        QTRY_VERIFY_WITH_TIMEOUT(!finestra.isVisible(), 60000);
        const QStringList errori = d.testi(u"errore"_s);
        // One message only, even though many rows would still follow the faulty one.
        QCOMPARE(errori.size(), 1);
        QVERIFY2(interrotto ? errori[0] == u"Lettura non riuscita."_s
                            : errori[0].contains(u"\"Note\""_s),
                 qPrintable(errori[0]));
        QVERIFY(!EsportaPdf(doc, dir.filePath(u"x.pdf"_s)));
        // A refused export must not leave an empty or partial file behind.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};
CORVALESI_REGISTRA_TEST(TestAnteprima)
#include "tst_anteprima.moc"
