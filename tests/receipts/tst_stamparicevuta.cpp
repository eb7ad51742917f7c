/*
 * A receipt record, the member's and the section's data and a note go through
 * CalcolaStampaRicevuta, which works out the values to print, and then through
 * CostruisciReportRicevuta, which places them as named objects on a page. The tests look these
 * objects up by name, or ask the calculated values directly before any report is built. Two tests
 * start earlier, from the TFRicevute editor on a test database, and two go on to the text read
 * back from an exported PDF. One test does both, so an amount typed by hand is followed down to
 * paper.
 */
#include "BancoRicevute.h"
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "receipts/DatiStampaRicevuta.h"
#include "receipts/ReportRicevuta.h"
#include "receipts/URicevute.h"
#include "report/Renderer.h"
#include "ui/CampoImporto.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The result of daTesto is unwrapped without a check, so the literals must be amounts it can read:
// a comma before the cents and, if wanted, a dot for the thousands, as in 1.234,50.
Importo eur(const QString& t)
{
    return Importo::daTesto(t).value();
}

TDatiSys sezione()
{
    TDatiSys d;
    d.Associaz = u"Z.E.P.I."_s;
    d.DescLunga = u"Zona Economica Piccole Imprese"_s;
    d.DescLungaNew = u"Confederazione Z.E.P.I. - Piccole Imprese Italiane"_s;
    // The first day on which the new name is printed: a receipt of 11 June 2009 carries
    // DescLungaNew, one of the day before still carries DescLunga.
    d.datacambioZepiDenom = QDate(2009, 6, 11);
    d.Sede = u"Viale Regina Margherita 279 - 00198 Roma"_s;
    d.CodFisc = u"97123450584"_s;
    d.NumTel = u"06 4412 3000"_s;
    d.NumFax = u"06 4412 3099"_s;
    d.CodSez = u"RM01"_s;
    d.NominativoSez = u"Sezione di Esempio"_s;
    d.IndirCed = u"Via Roma 1"_s;
    d.CittaCed = u"Tivoli"_s;
    d.CapCed = u"00019"_s;
    d.provCed = u"RM"_s;
    return d;
}

// The values go to the fields by position. Seven of the eight are strings, so two swapped ones
// would still compile. The code 7 is the idsocio of soloQuota().
SocioStampa socio()
{
    return {7,
            u"Ferramenta Esempio S.n.c."_s,
            u"Via Garibaldi"_s,
            u"12"_s,
            u"00019"_s,
            u"Tivoli"_s,
            u"RM"_s,
            u"01234567897"_s};
}

// Base record with a single amount, which the other tests copy and add to. Amounts not set here
// count as not charged.
RecRicevuta soloQuota()
{
    RecRicevuta r;
    r.idsocio = 7;
    r.NumRicev = u"42"_s;
    r.Anno = u"2026"_s;
    r.Dataricev = QDate(2026, 3, 10);
    r.quotaass = eur(u"230,00"_s);
    return r;
}

// Searches the first page only. A missing name ends the run with qFatal instead of returning null,
// so callers can dereference the result at once, even to check that an object is hidden. The
// pointer leads into doc, which must outlive it.
const Report::Testo* t(const Report::Documento& doc, const QString& nome)
{
    const Report::Testo* x = doc.pagine.at(0).testoDi(nome);
    if (!x)
        qFatal("manca %s", qPrintable(nome));
    return x;
}
} // namespace

class TestStampaRicevuta : public QObject
{
    Q_OBJECT
private slots:
    void soloQuotaAssociativa()
    {
        const auto d = CalcolaStampaRicevuta(soloQuota(), socio(), sezione(), QString(), true);
        const Report::Documento doc = CostruisciReportRicevuta(d);
        QCOMPARE(doc.pagine.size(), std::size_t(1));
        QCOMPARE(doc.copie, 3);
        QCOMPARE(doc.formato, QPageSize::A4);
        // All eight boxes are counted, since an extra X in a wrong box would spoil the receipt
        // even with the right one marked.
        int x = 0;
        for (const char* n :
             {"XQASS", "XQASSI", "XQASSSUPP", "XQASSASL", "XQASSST", "XVISTO", "XALTRO", "XBOLLO"})
            x += t(doc, QString::fromLatin1(n))->testo == u"X"_s ? 1 : 0;
        QCOMPARE(x, 1);
        QCOMPARE(t(doc, u"XQASS"_s)->testo, u"X"_s);
        QCOMPARE(t(doc, u"quotaass"_s)->testo, u"230,00"_s);
        // An amount of zero is left blank, not printed as 0,00.
        QCOMPARE(t(doc, u"quotaint"_s)->testo, QString());
        // Objects that do not apply stay on the page and are switched off through visibile. If
        // they were left out of the page, t() would abort here.
        QVERIFY(!t(doc, u"desc_quotavisto"_s)->visibile);
        QVERIFY(!t(doc, u"NumSoci"_s)->visibile);
        QVERIFY(!t(doc, u"desc_VALBOLLO"_s)->visibile);
        QVERIFY(!t(doc, u"Bollo2"_s)->visibile);
        QCOMPARE(t(doc, u"TOTALE"_s)->testo, u"230,00"_s);
        QCOMPARE(t(doc, u"NumeroRicevuta"_s)->testo, u"Ricevuta N. 42 / 2026"_s);
        QCOMPARE(t(doc, u"DataRicevuta"_s)->testo, u"Lì, 10/03/2026"_s);
        QCOMPARE(t(doc, u"Comune"_s)->testo, u"00019 Tivoli - (RM)"_s);
        QCOMPARE(t(doc, u"CodiceSocio"_s)->testo, u"(Codice Socio: 7)"_s);
        QCOMPARE(doc.pagine[0].trova<Report::CodiceBarre>(u"BarrePIva"_s)->dati, u"01234567897"_s);
        QCOMPARE(t(doc, u"TelFaxAssociaz"_s)->testo, u"Tel.: 06 4412 3000  Fax:06 4412 3099"_s);
    }

    void vistoEBollo()
    {
        RecRicevuta r = soloQuota();
        r.quotavisto = eur(u"300,00"_s);
        r.quotasupp = eur(u"100,00"_s);
        const auto d = CalcolaStampaRicevuta(r, socio(), sezione(), QString(), true);
        // The record sets no stamp duty, it comes from the calculation. The fee of 230,00 alone
        // carries none, but 230,00 + 300,00 + 100,00 = 630,00 gets 2,00, hence the total of 632,00
        // below.
        QCOMPARE(d.ImportoBollo, eur(u"2,00"_s));
        const Report::Documento doc = CostruisciReportRicevuta(d);
        QCOMPARE(t(doc, u"XVISTO"_s)->testo, u"X"_s);
        QVERIFY(t(doc, u"desc_quotavisto"_s)->visibile);
        // With a visto amount this line is printed even when its number is 0.
        QCOMPARE(t(doc, u"NumSoci"_s)->testo, u"( di cui 0 soci/collaboratori)"_s);
        QVERIFY(t(doc, u"NumSoci"_s)->visibile);
        QCOMPARE(t(doc, u"XBOLLO"_s)->testo, u"X"_s);
        QVERIFY(t(doc, u"Bollo2"_s)->visibile);
        QCOMPARE(t(doc, u"VALBOLLO"_s)->testo, u"2,00"_s);
        QCOMPARE(t(doc, u"TOTALE"_s)->testo, u"632,00"_s);
        QVERIFY(!t(doc, u"quotaassev"_s)->visibile);
    }

    void bolloDiUnaRicevutaRiletta()
    {
        // Printed again as an existing receipt of 2012: contributions are not taxed.
        RecRicevuta r = soloQuota();
        r.Anno = u"2012"_s;
        r.Dataricev = QDate(2012, 3, 1);
        r.quotaint = eur(u"200,00"_s);
        const auto d = CalcolaStampaRicevuta(r, socio(), sezione(), QString(), false);
        QCOMPARE(d.ImportoBollo, Importo());
        QCOMPARE(d.variabile(u"TOTALE"_s), u"430,00"_s);
        // The same record gets 1,81 once the last argument is true, so it is this argument that
        // drops the duty above, where the total is just 230,00 + 200,00. The duty also follows the
        // period: vistoEBollo, in 2026, gets 2,00.
        QCOMPARE(CalcolaStampaRicevuta(r, socio(), sezione(), QString(), true).ImportoBollo,
                 eur(u"1,81"_s));
    }

    void denominazioneEStruttura()
    {
        RecRicevuta r = soloQuota();
        TDatiSys s = sezione();
        r.Dataricev = QDate(2009, 6, 10);
        auto d = CalcolaStampaRicevuta(r, socio(), s, QString(), true);
        QCOMPARE(d.variabile(u"DescAssociaz"_s), s.DescLunga);
        QCOMPARE(d.variabile(u"NominativoStrutt"_s), u"Sezione di Esempio"_s);
        QCOMPARE(d.variabile(u"CapEProvStrutt"_s), u"00019 - RM"_s);
        r.Dataricev = QDate(2009, 6, 11);
        s.CodCst = u"C042"_s;
        s.NominativoCst = u"Servizi Esempio S.r.l."_s;
        s.IndirCst = u"Piazza Duomo 3"_s;
        s.CittaCst = u"Guidonia"_s;
        s.CapCst = u"00012"_s;
        s.ProvCst = u"RM"_s;
        d = CalcolaStampaRicevuta(r, socio(), s, QString(), true);
        QCOMPARE(d.variabile(u"DescAssociaz"_s), s.DescLungaNew);
        // With CodCst filled in, the structure is taken from the Cst fields and its code follows
        // the name after two spaces. Without it, as in the first call, the section itself is the
        // structure and its name stands alone.
        QCOMPARE(d.variabile(u"NominativoStrutt"_s), u"Servizi Esempio S.r.l.  (Cod.C042)"_s);
        QCOMPARE(d.variabile(u"IndirizzoStrutt"_s), u"Piazza Duomo 3"_s);
        QCOMPARE(d.variabile(u"CittaStrutt"_s), u"Guidonia"_s);
        QCOMPARE(d.variabile(u"CapEProvStrutt"_s), u"00012 - RM"_s);
    }

    void dalEditorAllaStampa()
    {
        BancoRicevute b;
        // The member must be in the table before printing, which reads both receipt and member
        // back from the database.
        Sql::esegui(b.p.db(),
                    u"insert into soci (IDSocio, Ditta, Via, Num, CAP, Comune, Prov, PIva, "
                    "TipoSocio, FlagAttivo) values (7, 'Ferramenta Esempio S.n.c.', 'Via "
                    "Garibaldi', '12', '00019', 'Tivoli', 'RM', '01234567897', 2, 1)"_s);
        TFRicevute ed(b.p.dm(), b.d, b.dati, b.p.impostazioni());
        ed.CodSocio = 7;
        ed.TipoSocio = 2;
        ed.NuovaRic = true;
        ed.AzzeraRicevuta();
        ed.ImpostaNumero(u"5"_s);
        ed.ImpostaQuotaAss(true);
        ed.findChild<QPlainTextEdit*>(u"notericev"_s)->setPlainText(u"Pagato in contanti"_s);
        ed.show();
        ed.findChild<QPushButton*>(u"BtnStampaRic"_s)->click();
        // The scripted dialogs keep the document that would have gone to the printer.
        QCOMPARE(b.d.documenti.size(), 1);
        const Report::Documento& doc = b.d.documenti.first();
        QCOMPARE(t(doc, u"MEMO"_s)->testo, u"Pagato in contanti"_s);
        QCOMPARE(t(doc, u"quotaass"_s)->testo, u"230,00"_s);

        // A receipt or member that cannot be read back prints nothing.
        b.d.azzera();
        ed.CodSocio = 99;
        ed.StampaRicevuta();
        QCOMPARE(b.d.testi(u"messaggio"_s), QStringList{TFRicevute::MsgErroreStampa});
        // The one document left is the earlier print: azzera() drops the recorded events but keeps
        // the documents.
        QCOMPARE(b.d.documenti.size(), 1);
    }

    void importoConPuntoFinoAlPdf()
    {
        BancoRicevute b;
        Sql::esegui(b.p.db(),
                    u"insert into soci (IDSocio, Ditta, Via, Num, CAP, Comune, Prov, PIva, "
                    "TipoSocio, FlagAttivo) values (7, 'Ferramenta Esempio S.n.c.', 'Via "
                    "Garibaldi', '12', '00019', 'Tivoli', 'RM', '01234567897', 2, 1)"_s);
        TFRicevute ed(b.p.dm(), b.d, b.dati, b.p.impostazioni());
        ed.CodSocio = 7;
        ed.TipoSocio = 2;
        ed.NuovaRic = true;
        ed.AzzeraRicevuta();
        ed.ImpostaNumero(u"5"_s);
        ed.ImpostaQuotaAss(true);
        ed.show();
        ed.activateWindow();
        // The amount is checked when the focus leaves its field, so the window must be active.
        // Otherwise the Tab key below might move no focus and the check would not run.
        QVERIFY(QTest::qWaitForWindowActive(&ed));
        auto* asl = ed.findChild<CampoImporto*>(u"JvVECAASL"_s);
        auto* stampa = ed.findChild<QPushButton*>(u"BtnStampaRic"_s);

        // Twelve thousand five hundred or twelve and a half: asked again, never taken as 0.
        asl->setFocus();
        asl->selectAll();
        QTest::keyClicks(asl, u"12.500"_s);
        QTest::keyClick(asl, Qt::Key_Tab);
        QCOMPARE(b.d.testi(u"errore"_s), QStringList{MsgImportoIllegibile(u"12.500"_s)});
        // The focus may come back only after some turns of the event loop, hence the retry. The
        // cast gives QCOMPARE two operands of the same type.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(asl));
        QVERIFY(!stampa->isEnabled());
        // Saving is also tried by a direct call, because a disabled button only stops the click.
        // Nothing may reach the table.
        QVERIFY(!ed.SalvaRicevuta());
        QCOMPARE(b.contaRicevute(), 0);

        b.d.azzera();
        asl->selectAll();
        // Two digits after the dot leave no doubt: it marks the decimals, and the field rewrites
        // it as a comma. The total becomes 230,00 + 12,50 = 242,50.
        QTest::keyClicks(asl, u"12.50"_s);
        QTest::keyClick(asl, Qt::Key_Tab);
        QVERIFY(b.d.eventi.isEmpty());
        QCOMPARE(asl->text(), u"12,50"_s);
        QCOMPARE(ed.TotaleRicevuta, eur(u"242,50"_s));
        stampa->click();
        // The print button saves a new receipt as well as printing it, so the row can be found
        // here by member, number, year and section.
        const auto r = ArchivioRicevute::cerca(b.p.db(), 7, u"5"_s, b.dati.AnnoSoc, u"RM01"_s);
        QVERIFY(r);
        QCOMPARE(r->quotaASL, eur(u"12,50"_s));
        QCOMPARE(b.d.documenti.size(), 1);
        const Report::Documento& doc = b.d.documenti.first();
        QCOMPARE(t(doc, u"XQASSASL"_s)->testo, u"X"_s);
        QCOMPARE(t(doc, u"quotaASL"_s)->testo, u"12,50"_s);
        QCOMPARE(t(doc, u"TOTALE"_s)->testo, u"242,50"_s);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"ricevuta.pdf"_s);
        QString errore;
        QVERIFY2(Report::EsportaPdf(doc, pdf, &errore), qPrintable(errore));
        const QString testo = StrumentiPdf::testo(pdf, 1, &errore);
        QVERIFY2(testo.contains(u"12,50"_s) && testo.contains(u"242,50"_s), qPrintable(testo));
    }

    // Both rows give eight lines; only their length changes, since a line that wraps takes up more
    // height.
    void ottoRigheDiNote_data()
    {
        QTest::addColumn<QString>("riga");
        QTest::newRow("brevi") << u"Pagato in contanti"_s;
        QTest::newRow("piene") << QString(u"Saldo del contributo straordinario deliberato "
                                          "dall'assemblea, versato con bonifico bancario "_s);
    }
    void ottoRigheDiNote()
    {
        QFETCH(QString, riga);
        QStringList righe;
        for (int i = 1; i <= 8; ++i)
            righe << QString::number(i) + u". "_s + riga;
        const auto d = CalcolaStampaRicevuta(soloQuota(), socio(), sezione(), righe.join(u'\n'),
                                             true);
        const Report::Documento doc = CostruisciReportRicevuta(d);
        const Report::Testo* memo = t(doc, u"MEMO"_s);
        QCOMPARE(memo->testo, righe.join(u'\n'));
        // All eight lines fit the NOTE box, none is cut by its lower edge.
        QVERIFY2(Report::AltezzaTesto(*memo) <= memo->rett.height(),
                 qPrintable(QString::number(Report::AltezzaTesto(*memo))));
        // The font may be reduced to make the note fit, but not below 5 points.
        QVERIFY(memo->carattere.punti >= 5);
    }

    void pdfLeggibile()
    {
        RecRicevuta r = soloQuota();
        r.quotavisto = eur(u"300,00"_s);
        r.Altro = u"Diritti di segreteria"_s;
        r.quotaaltro = eur(u"1.234,50"_s);
        // The charges are 230,00 + 300,00 + 1.234,50 = 1.764,50; with 2,00 of stamp duty they make
        // the 1.766,50 looked for below.
        const auto d = CalcolaStampaRicevuta(r, socio(), sezione(), u"Nota di prova"_s, true);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(u"ricevuta.pdf"_s);
        QString errore;
        QVERIFY2(Report::EsportaPdf(CostruisciReportRicevuta(d), pdf, &errore), qPrintable(errore));
        QCOMPARE(StrumentiPdf::pagine(pdf), 1);
        const QString testo = StrumentiPdf::testo(pdf, 1, &errore);
        // Checked first, so that a failed reading is reported with its own reason and not as a
        // missing phrase.
        QVERIFY2(!testo.isEmpty(), qPrintable(errore));
        for (const QString& atteso :
             {u"Ricevuta N. 42 / 2026"_s, u"Ferramenta Esempio S.n.c."_s,
              u"Quota Associativa 2026"_s, u"Visto di conformità per CAF"_s, u"1.234,50"_s,
              u"Diritti di segreteria"_s, u"Totale Complessivo"_s, u"1.766,50"_s,
              u"Nota di prova"_s, u"Per quietanza"_s})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso));
        QVERIFY(!testo.contains(u"Asseverazione"_s));
    }
};
// A class with Q_OBJECT defined in a .cpp file needs its .moc included after it, or the link fails
// for lack of the meta-object code.
CORVALESI_REGISTRA_TEST(TestStampaRicevuta)
#include "tst_stamparicevuta.moc"
