/*
 * Checks the window that lists members with unpaid fees, together with what it produces: a text
 * export, a spreadsheet, reminder letters and a printed list. The tests share one set of sample
 * data in which five members owe 1.450,00 for 2025 and 2026, and the same figures come back in
 * each output. Dialogs are scripted: a test queues the file name before it clicks a button, then
 * reads the file and the recorded messages. Without the previous-year box only 2026 is considered,
 * so most tests tick it first.
 */
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/LettoreXlsx.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "common/SezioneCampione.h"
#include "common/StrumentiPdf.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "receipts/StampaSenzaQuota.h"
#include "receipts/USenzaQuota.h"
#include "report/Renderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The sample section with the fees of 2026 of a new workstation (180, 230, 290, 260 by type)
// and those of 2025 (170, 220, 280, 250).
struct Ambiente
{
    // The database, the scripted dialogs and the fees must outlive the window, so each test
    // declares its Ambiente first and the window after it.
    PostazioneTest p;
    DialoghiScriptati d;
    TDatiSys dati;
    QTemporaryDir uscita;

    Ambiente()
    {
        PopolaSezioneCampione(p.db());
        Parametri par(p.db());
        const std::pair<const char16_t*, const char16_t*> quote2025[] = {
            {u"QUOTASOCDI2025", u"170,00"},
            {u"QUOTASOCSP2025", u"220,00"},
            {u"QUOTASOCSC2025", u"280,00"},
            {u"QUOTASOCCE2025", u"250,00"}};
        // QVERIFY returns from the function it stands in, so a failed write ends this constructor
        // and not the test that is building the object.
        for (const auto& [k, v] : quote2025)
            QVERIFY(par.WritedbParam(QString::fromUtf16(k), u"STRING"_s, QString::fromUtf16(v)));
        dati.AnnoSoc = u"2026"_s;
        dati.NominativoSez = u"Sezione di Forlì"_s;
        dati.IndirCed = u"Via dei Partigiani 4"_s;
        dati.CapCed = u"47121"_s;
        dati.CittaCed = u"Forlì"_s;
        dati.provCed = u"FC"_s;
        dati.TelCed = u"0543 123456"_s;
        // Comes last because the fees are read from the parameters written above and go into dati,
        // whose year is already set. A test that needs another fee changes dati afterwards and
        // before it creates the window.
        CaricaQuote(par, dati);
    }
    // Only builds a path inside the temporary folder; the file is not created. The folder is
    // deleted with the object, so results must be read while it is alive.
    QString file(const QString& nome) const { return uscita.filePath(nome); }
};

// The sixteen column titles as the text export writes them, line end included. The spreadsheet
// test reuses them without the last two characters.
const QString kIntestazione =
    u"id_socio\tRagione Sociale\tNomeCognome\tIndirizzo\tNum.\tCAP\tComune\tProv\tCod.Fisc.\t"
    u"P.IVA\tTipo Socio\tData Ad.\tAnni senza quota\tUltimo anno pagato\tUltima quota\tDovuto"
    u"\r\n"_s;
} // namespace

// The sample members in list order are Beta, Gamma, Delta, Theta and Iota, with ids 2, 3, 4, 8 and
// 9. Row, page and letter indexes in the tests below rely on that order.
class TestSenzaQuota : public QObject
{
    Q_OBJECT
private slots:
    // The window reads the list for its choices; the count and total follow.
    void finestraFiltri()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        w.show();
        QCOMPARE(w.windowTitle(), u"Associati senza quota"_s);
        auto* griglia = Controllo<QTableView>(w, u"GrigliaSenzaQuota"_s);
        // For 2026 alone: Beta owes 230, Gamma 290 and Delta 260, together 780.
        QCOMPARE(griglia->model()->rowCount(), 3);
        QCOMPARE(Controllo<QLabel>(w, u"LbTotale"_s)->text(),
                 u"Associati senza quota: 3    Totale dovuto: € 780,00"_s);
        // Adding 2025 brings in Theta (170) and Iota (220), who had paid 2026 only, and raises
        // Gamma from 290 to 570, so 780 becomes 1.450.
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        QCOMPARE(griglia->model()->rowCount(), 5);
        QCOMPARE(Controllo<QLabel>(w, u"LbTotale"_s)->text(),
                 u"Associati senza quota: 5    Totale dovuto: € 1.450,00"_s);
        // Row 1 is Gamma, who has paid neither year: 280 for 2025 plus 290 for 2026 makes 570.
        QCOMPARE(griglia->model()->index(1, 7).data().toString(), u"2025, 2026"_s);
        QCOMPARE(griglia->model()->index(1, 10).data().toString(), u"570,00"_s);
        auto* tipo = Controllo<QComboBox>(w, u"CbTipo"_s);
        tipo->setCurrentIndex(2);
        // Setting the index from code does not emit activated, which Qt sends only for a choice by
        // the user, so the test emits it to make the filter run.
        emit tipo->activated(2);
        // Type 2 leaves Beta and Iota, so the last row is member 9.
        QCOMPARE(griglia->model()->rowCount(), 2);
        QCOMPARE(w.righe().back().IDSocio, 9);
        QVERIFY(a.d.eventi.isEmpty());
    }

    // Export bytes: Windows-1252, CR LF, codes as formulas, a quoted name, a tab as a blank.
    void esportazione()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        // Queued before the click, because the file is asked for while the click is being handled.
        // The name has no extension: the window adds .xls, as the file opened below shows.
        a.d.fileScelti << a.file(u"lista"_s);
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        // The ="00100" form makes a spreadsheet keep the leading zeros of a code. Quotes inside
        // Gamma's name are doubled and the whole field is quoted. The last fee is the amount
        // really paid, so Beta shows 290,00 for 2025 although the schedule says 220. Delta joined
        // in 2026 and owes nothing for 2025, while Iota, with no joining date, does.
        const QString atteso =
            kIntestazione +
            u"2\tBeta & C. S.n.c.\tBruno Beta\tCorso Cavour\t12/A\t=\"47521\"\tCesena\tFC\t"
            u"=\"01987650403\"\t=\"01987650403\"\tSocietà di Persone\t10/05/2019\t2026\t2025\t"
            u"290,00\t230,00\r\n"
            u"3\t\"\"\"Gamma\"\" S.r.l.\"\tGiulia Gamma\tPiazza "
            u"Saffi\t12/A\t=\"47121\"\tForlì\tFC\t"
            u"=\"02345678901\"\t=\"02345678901\"\tSocietà di capitale\t15/02/2024\t2025, 2026\t"
            u"2024\t280,00\t570,00\r\n"
            u"4\tDelta Cooperativa\tDario Delta\tVia Roma\t12/A\t=\"00100\"\tcesena\tFC\t"
            u"=\"03456789012\"\t=\"03456789012\"\tConsorzi, Cooperative,Enti,etc\t01/02/2026\t"
            u"2026\t\t\t260,00\r\n"
            u"8\tTheta Bar\tTeo Theta\tVia Porto\t12/A\t=\"48121\"\tRavenna\tFC\t=\"06789012345\"\t"
            u"=\"06789012345\"\tDitta individuale\t09/09/2015\t2025\t2026\t310,00\t170,00\r\n"
            u"9\tIota S.a.s.\tIvo Iota\tVia Mare\t12/A\t=\"47921\"\tRimini\tFC\t=\"07890123456\"\t"
            u"=\"07890123456\"\tSocietà di Persone\t\t2025\t2026\t150,00\t220,00\r\n"_s;
        QFile f(a.file(u"lista.xls"_s));
        // Opened without the text flag, so that line ends are not converted and the comparison
        // covers the CR LF pairs too.
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), TestoAnsi::codifica(atteso));
        QCOMPARE(a.d.testi(u"messaggio"_s),
                 QStringList{u"E' stato creato il file "_s + a.file(u"lista.xls"_s) +
                             u"; potete aprirlo con Microsoft Excel o altri programmi in vostro "
                             u"possesso"_s});
    }

    // The same list as a spreadsheet file, cells typed.
    void esportazioneXlsx()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        a.d.fileScelti << a.file(u"lista"_s);
        Controllo<QPushButton>(w, u"BtnEsportaXlsx"_s)->click();
        QVERIFY2(a.d.testi(u"errore"_s).isEmpty(), qPrintable(a.d.tutti().join(u'\n')));
        FileXlsx x;
        QString errore;
        QVERIFY2(LeggiXlsx(a.file(u"lista.xlsx"_s), x, &errore), qPrintable(errore));
        const auto& righe = x.fogli.value(0).righe;
        // One row of titles and five members, so a member's row is one further down than in the
        // window: Gamma is at 2, Delta at 3.
        QCOMPARE(righe.size(), 6);
        QStringList titoli;
        for (const CellaXlsx& c : righe[0])
            titoli << c.valore.toString();
        // The titles match those of the text export once its final CR LF is cut off.
        QCOMPARE(titoli.join(u'\t'), kIntestazione.chopped(2));
        // Gamma: quoted name, codes as text, date, last year and amounts as numbers.
        const auto& g = righe[2];
        QCOMPARE(g[0].valore.toInt(), 3);
        QCOMPARE(g[1].valore.toString(), u"\"Gamma\" S.r.l."_s);
        // Type, value and format are joined so that one comparison checks all three: a string
        // cell, 47121, with the text format "@". Stored as a number, a code such as 00100 would
        // lose its zeros.
        QCOMPARE(g[5].tipo + g[5].valore.toString() + g[5].formato, u"s47121@"_s);
        QCOMPARE(g[8].tipo + g[8].valore.toString(), u"s02345678901"_s);
        QCOMPARE(g[11].valore.toString(), u"2024-02-15T00:00:00"_s);
        // Two years form a list and stay text, while the single last year paid, next to it, is a
        // number.
        QCOMPARE(g[12].valore.toString(), u"2025, 2026"_s);
        QCOMPARE(g[13].tipo + g[13].valore.toString(), u"n2024"_s);
        QCOMPARE(g[14].valore.toDouble(), 280.0);
        QCOMPARE(g[15].valore.toDouble(), 570.0);
        QCOMPARE(g[15].formato, u"#,##0.00"_s);
        // Delta never paid: no last year, no last fee.
        QCOMPARE(righe[3][5].valore.toString(), u"00100"_s);
        // Joining the two types gives an empty string only if both are empty, so the cells hold no
        // value at all, not a zero.
        QCOMPARE(righe[3][13].tipo + righe[3][14].tipo, QString());
        QCOMPARE(a.d.testi(u"messaggio"_s).size(), 1);
    }

    void esportazioneInCartellaNonScrivibile()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        // The folder "manca" does not exist and the export is not expected to create it, so
        // opening the file fails.
        const QString file = a.file(u"manca/lista.xls"_s);
        a.d.fileScelti << file;
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        QVERIFY(a.d.testi(u"messaggio"_s).isEmpty());
        QCOMPARE(a.d.testi(u"errore"_s).size(), 1);
        // Only the beginning is compared, up to the path; the wording that follows it is left
        // open.
        QVERIFY(a.d.testi(u"errore"_s)
                    .front()
                    .startsWith(QString(u"Impossibile scrivere il file "_s + file)));
    }

    // One letter per member: the fee of each missing year for the member's type, the total,
    // the section's text with the year and the name put in.
    void lettere_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<QStringList>("testi");
        QTest::newRow("tipo 2, anno") << 1
                                      << QStringList{u"Beta & C. S.n.c."_s,
                                                     u"Corso Cavour, 12/A"_s,
                                                     u"47521 Cesena (FC)"_s,
                                                     u"Quota associativa anno 2026 (Società di "
                                                     u"Persone)"_s,
                                                     u"€ 230,00"_s,
                                                     u"Spettabile Beta & C. S.n.c., manca la "
                                                     u"quota 2026."_s,
                                                     u"sollecito di versamento della quota "
                                                     u"associativa dell'anno 2026"_s};
        QTest::newRow("tipo 3, due anni")
            << 2
            << QStringList{u"€ 280,00"_s, u"€ 290,00"_s, u"€ 570,00"_s,
                           u"associativa degli anni 2025 e 2026"_s,
                           u"manca la quota 2025 e 2026."_s};
        QTest::newRow("tipo 4") << 3 << QStringList{u"Delta Cooperativa"_s, u"€ 260,00"_s};
        QTest::newRow("tipo 1, anno prima") << 4 << QStringList{u"Theta Bar"_s, u"€ 170,00"_s};
        QTest::newRow("tipo 2, senza data di adesione")
            << 5 << QStringList{u"Iota S.a.s."_s, u"€ 220,00"_s};
    }
    void lettere()
    {
        QFETCH(int, pagina);
        QFETCH(QStringList, testi);
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // Must be stored before the letters are made. [Ditta] and [Anno] are replaced by the
        // member's name and the missing years, so Gamma's letter reads "2025 e 2026".
        Sql::esegui(a.p.db(),
                    u"insert into parametri (PName, PType, PValue) values ('TESTOSOLLECITO', "
                    u"'STRING', 'Spettabile [Ditta], manca la quota [Anno].')"_s);
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        a.d.fileScelti << a.file(u"solleciti.pdf"_s);
        Controllo<QPushButton>(w, u"BtnSolleciti"_s)->click();
        QCOMPARE(a.d.testi(u"messaggio"_s),
                 QStringList{u"E' stato creato il file "_s + a.file(u"solleciti.pdf"_s) +
                             u" con 5 lettere."_s});
        QCOMPARE(StrumentiPdf::pagine(a.file(u"solleciti.pdf"_s)), 5);
        // Text taken from a PDF breaks where the lines wrap. simplified() turns each run of blanks
        // and line breaks into one space, so a phrase that spans two lines is still found.
        const QString testo = StrumentiPdf::testo(a.file(u"solleciti.pdf"_s), pagina).simplified();
        QVERIFY(testo.contains(u"Sezione di Forlì"_s));
        QVERIFY(testo.contains(u"Via dei Partigiani 4 - 47121 Forlì (FC)"_s));
        for (const QString& t : testi)
            QVERIFY2(testo.contains(t), qPrintable(QString(t + u" in: "_s + testo)));
    }

    // The page model: the total of each letter and the default text of a new workstation.
    void lettereModello()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        Parametri par(a.p.db());
        const QString testo = SenzaQuota::TestoSollecito(par);
        // No text of its own has been stored for this section, so the built-in one comes back.
        QCOMPARE(testo, SenzaQuota::TestoSollecitoPredefinito);
        // The letter date is passed in, which lets the test expect 14/12/2026 whatever day it
        // runs.
        const Report::Documento doc = SenzaQuota::Solleciti(
            w.righe(), a.dati, testo, w.quoteAnno(), w.quotePrecedente(), QDate(2026, 12, 14));
        QCOMPARE(doc.pagine.size(), size_t(5));
        // In list order, one total per letter; together they make the 1.450,00 shown by the
        // window.
        const QStringList totali = {u"€ 230,00"_s, u"€ 570,00"_s, u"€ 260,00"_s, u"€ 170,00"_s,
                                    u"€ 220,00"_s};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(doc.pagine[size_t(i)].testoDi(u"Totale"_s)->testo, totali[i]);
            QVERIFY(doc.pagine[size_t(i)].cerca(u"Forlì, 14/12/2026"_s));
        }
        // Pages of the model count from 0, so Gamma is page 1 here but page 2 in the PDF test.
        QVERIFY(doc.pagine[1]
                    .testoDi(u"Testo"_s)
                    ->testo.contains(u"quota associativa per l'anno 2025 e 2026."_s));
    }

    // A fee missing from the schedule stops the letters before the file is asked for.
    void quotaNonImpostata()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // Empties the 2026 fee for "Società di capitale" before the window is created. Gamma is of
        // that type and owes 2026, so the fee is needed even without the previous-year box.
        a.dati.QuotaSocSC = Quota();
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        // One unknown fee makes the whole total unavailable; a partial sum of 230 + 260 = 490
        // would look like a real figure.
        QVERIFY(
            Controllo<QLabel>(w, u"LbTotale"_s)->text().endsWith(u"n.d. (quote non impostate)"_s));
        a.d.fileScelti << a.file(u"solleciti.pdf"_s);
        Controllo<QPushButton>(w, u"BtnSolleciti"_s)->click();
        QCOMPARE(a.d.testi(u"errore"_s),
                 QStringList{u"La quota associativa dell'anno 2026 per la tipologia \"Società di "
                             u"capitale\" non è impostata nei parametri: impossibile preparare "
                             u"le lettere."_s});
        // The queued name is still there, which shows that the file was never asked for.
        QCOMPARE(a.d.fileScelti.size(), 1);
        QVERIFY(!QFile::exists(a.file(u"solleciti.pdf"_s)));
    }

    // The banded list in the preview: headings, one band per member, count and total; the
    // same document as a PDF that pdftotext reads.
    void elenco()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFSenzaQuota w(a.p.dm(), a.d, a.dati);
        Controllo<QCheckBox>(w, u"ChkAnnoPrec"_s)->setChecked(true);
        Controllo<QPushButton>(w, u"BtnStampa"_s)->click();
        QVERIFY2(a.d.testi(u"errore"_s).isEmpty(), qPrintable(a.d.testi(u"errore"_s).join(u'\n')));
        // The scripted dialogs keep the document handed to the preview, so its contents can be
        // checked without a printer or a window.
        QCOMPARE(a.d.documenti.size(), 1);
        const Report::Documento& doc = a.d.documenti.front();
        QCOMPARE(doc.pagine.size(), size_t(1));
        const auto& p = doc.pagine.front();
        QCOMPARE(p.testoDi(u"Anni"_s)->testo, u"Anni 2025 e 2026"_s);
        QCOMPARE(p.testoDi(u"Conteggio"_s)->testo, u"Associati elencati: 5"_s);
        QCOMPARE(p.testoDi(u"Totale"_s)->testo, u"Totale dovuto: € 1.450,00"_s);
        // No type or town has been chosen, so the headings say that all are included. The other
        // texts check Gamma's row, Delta's address as stored with its small initial, and the page
        // count.
        for (const QString& t :
             {u"ASSOCIATI SENZA QUOTA ASSOCIATIVA"_s, u"Tutte le tipologie"_s, u"Tutti i comuni"_s,
              u"\"Gamma\" S.r.l."_s, u"570,00"_s, u"00100 cesena (FC)"_s, u"Pag. 1 di 1"_s})
            QVERIFY2(p.cerca(t), qPrintable(t));
        const QString pdf = a.file(u"elenco.pdf"_s);
        // Exports the very document the preview received, so the total read back from the PDF
        // comes from the same pages checked above.
        QVERIFY(Report::EsportaPdf(doc, pdf));
        QVERIFY(StrumentiPdf::testo(pdf).contains(u"Totale dovuto: € 1.450,00"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestSenzaQuota)
#include "tst_senzaquota.moc"
