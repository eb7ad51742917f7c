/*
 * Checks the content of the printed visa documents, first as report structures and then as real
 * PDF files and through the windows that produce them. Most tests alter one consistent set of
 * minutes, build the report and look up named elements by page, text, colour or tick. The window
 * tests script the file dialog or the preview outcome before clicking, then check what was opened
 * and what visticonf recorded. A contract counts as printed only once the file is written or the
 * preview reports a print, and several tests rest on that rule.
 */
#include "DatiVisti.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "report/Renderer.h"
#include "visa/IntestazioneCaf.h"
#include "visa/ReportContratto.h"
#include "visa/ReportVerbale.h"
#include "visa/UManVisto.h"
#include "visa/UVerbale.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
// Consistent minutes: ISA attested, adequate and coherent.
DatiStampaVerbale Verbale()
{
    // Each test gets its own copy and changes what it needs. rgadeguamento and attmancrispss keep
    // their defaults, because neither applies when both indices are Si; a test that sets an index
    // to No should also clear the matching tick to stay consistent.
    DatiStampaVerbale d;
    auto& r = d.riga;
    r.EdITacuraDi = u"Sezione di Borgovalle"_s;
    r.MemAnnotPart = u"Nessuna annotazione."_s;
    r.Luogo = u"Borgovalle"_s;
    r.DataStampa = u"10032026"_s;
    r.rgSS = Scelta::Si;
    r.atecofin = u"47.81.01"_s;
    r.codss = u"AM03U"_s;
    r.rgcongrua = Scelta::Si;
    r.rgcoerente = Scelta::Si;
    r.CostVend = r.ElencoSpese = r.BeniStrumentali = r.DatiContExtracont = true;
    r.RicaviCongrui = r.CoerEcon = r.calcss = true;
    d.delegato = u"Rag. Delegato Di Prova"_s;
    d.ditta = u"Servizi Borgovalle Srl"_s;
    return d;
}

// Pages count from 0 here, so the second printed page is 1. A missing element ends the run through
// qFatal with its name, instead of a null dereference. The reference points into doc, which must
// outlive it: do not pass a temporary document and keep the result.
const Testo& T(const Documento& doc, int pagina, const QString& nome)
{
    const Testo* t = doc.pagine.at(pagina).trova<Testo>(nome);
    if (!t)
        qFatal("manca %s", qPrintable(nome));
    return *t;
}

// Like T, but for tick boxes: a missing box ends the run, so a false result always means a box
// that exists and is clear.
bool Spuntata(const Documento& doc, int pagina, const QString& nome)
{
    const Casella* c = doc.pagine.at(pagina).trova<Casella>(nome);
    if (!c)
        qFatal("manca %s", qPrintable(nome));
    return c->spuntata;
}
} // namespace

class TestStampeVisti : public QObject
{
    Q_OBJECT
private slots:
    void verbaleCongruaSi()
    {
        const Documento doc = VerbaleAsseverazione(DatiVisti(), Verbale());
        QCOMPARE(doc.pagine.size(), std::size_t(3));
        // With congrua at Si the adjustment question does not apply, so the printout keeps its
        // place but shows "--" in grey, frame included, instead of leaving a gap.
        QCOMPARE(T(doc, 1, u"MAdeguamento"_s).testo, u"--"_s);
        QCOMPARE(T(doc, 1, u"MAdeguamento"_s).colore, Grigio);
        QCOMPARE(T(doc, 1, u"Dadeguamento1"_s).colore, Grigio);
        QCOMPARE(doc.pagine[1].trova<Cornice>(u"SAdeguamento"_s)->tratto.colore, Grigio);
        QCOMPARE(T(doc, 1, u"MCongrua"_s).testo, u"Si"_s);
        // Both "CORRETTO" boxes: causes and attached report grey and empty.
        for (const QString& n :
             {u"Dcong3"_s, u"DCong4"_s, u"Dcong5"_s, u"Dcoer3"_s, u"DCoer4"_s, u"DCoer5"_s})
            QCOMPARE(T(doc, 1, n).colore, Grigio);
        for (const QString& n : {u"RicaviSogg"_s, u"RicaviOgg"_s, u"CoerSogg"_s, u"CoerOgg"_s})
            QVERIFY(T(doc, 1, n).testo.isEmpty());
        QCOMPARE(T(doc, 2, u"DRelaz"_s).colore, Grigio);
        QVERIFY(T(doc, 2, u"Relaz"_s).testo.isEmpty());
        // Page 1's three boxes and attachment 1 always ticked; attachment 2 grey.
        for (const QString& n : {u"Casella1"_s, u"Casella2"_s, u"Casella3"_s})
            QVERIFY(Spuntata(doc, 0, n));
        QVERIFY(Spuntata(doc, 2, u"Calc"_s));
        QCOMPARE(T(doc, 2, u"AttestD1"_s).colore, Grigio);
        QVERIFY(!Spuntata(doc, 2, u"Attest"_s));
        // Place and date are joined on output: "Borgovalle" and the eight digits 10032026 become
        // "Borgovalle, lì 10/03/2026".
        QCOMPARE(T(doc, 2, u"Luogoedata"_s).testo, u"Borgovalle, lì 10/03/2026"_s);
        QCOMPARE(T(doc, 0, u"ZEPIDenom"_s).testo,
                 u"ZEPI Zona Economica dei Produttori ed Esercenti, Associati per lo Sviluppo"_s);
    }

    void verbaleNonCongruo()
    {
        DatiStampaVerbale v = Verbale();
        auto& r = v.riga;
        // Only the revenue side turns to No while coherence stays at Si. The revenue captions go
        // black and their cause is printed, the coherence ones stay grey, and the attached report
        // comes back because one index is No.
        r.rgcongrua = Scelta::No;
        r.rgadeguamento = Scelta::Si;
        r.RicaviCongrui = false;
        r.mem_rnc_causogg = u"Malattia del titolare"_s;
        r.RelAlleg = u"Relazione del 10/03/2026"_s;
        r.attmancrispss = true; // as stored; the printout's rule decides
        const Documento doc = VerbaleAsseverazione(DatiVisti(), v);
        QCOMPARE(T(doc, 1, u"MAdeguamento"_s).testo, u"Si"_s);
        QCOMPARE(T(doc, 1, u"MAdeguamento"_s).colore, Nero);
        QCOMPARE(T(doc, 1, u"Dcong3"_s).colore, Nero);
        QCOMPARE(T(doc, 1, u"RicaviSogg"_s).testo, u"Malattia del titolare"_s);
        QCOMPARE(T(doc, 1, u"Dcoer3"_s).colore, Grigio);
        QCOMPARE(T(doc, 2, u"Relaz"_s).testo, u"Relazione del 10/03/2026"_s);
        QCOMPARE(T(doc, 2, u"DRelaz"_s).colore, Nero);
        // The stored tick is ignored here: with the adjustment answered Si, attachment 2 stays
        // grey and clear although attmancrispss is true.
        QCOMPARE(T(doc, 2, u"AttestD2"_s).colore, Grigio);
        QVERIFY(!Spuntata(doc, 2, u"Attest"_s));
    }

    // The printout's own attachment rule: congrua "Si", coerente "No", adeguamento "No".
    void allegato2DellaStampa()
    {
        DatiStampaVerbale v = Verbale();
        // Here the coherence index is the one at No, and attachment 2 turns black and ticked. Page
        // 2 still prints "--" for the adjustment because congrua is Si, even though the row holds
        // a No that counts for the attachment.
        v.riga.rgcoerente = Scelta::No;
        v.riga.rgadeguamento = Scelta::No;
        v.riga.CoerEcon = false;
        v.riga.attmancrispss = true;
        const Documento doc = VerbaleAsseverazione(DatiVisti(), v);
        QCOMPARE(T(doc, 2, u"AttestD1"_s).colore, Nero);
        QCOMPARE(T(doc, 2, u"AttestD2"_s).colore, Nero);
        QVERIFY(Spuntata(doc, 2, u"Attest"_s));
        QCOMPARE(T(doc, 1, u"MAdeguamento"_s).testo, u"--"_s);
    }

    void verbaleDenominazionePrecedente()
    {
        DatiStampaVerbale v = Verbale();
        // The digits read ddMMyyyy, so this is 20 December 2023, before the change of name in
        // 2024. The printout follows the date of the minutes and not the day it is printed.
        v.riga.DataStampa = u"20122023"_s;
        const Documento doc = VerbaleAsseverazione(DatiVisti(), v);
        QCOMPARE(T(doc, 0, u"ZEPIDenom"_s).testo,
                 u"ZEPI Zona Economica dei Piccoli Imprenditori"_s);
        v.riga.DataStampa = u"24072003"_s; // before the CAF moved: its former seat
        // Joining the visible texts lets the address be found wherever it is printed, without
        // naming the element.
        const QStringList testi = VerbaleAsseverazione(DatiVisti(), v).testiVisibili();
        QVERIFY(testi.join(u'\n').contains(IndirizzoPrecedente));
    }

    void verbalePdf()
    {
        // The directory and the PDF in it are deleted when dir goes out of scope, so the file has
        // to be read within this test.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"Verb_VC_2026_01234567890.pdf"_s);
        QString errore;
        QVERIFY2(EsportaPdf(VerbaleAsseverazione(DatiVisti(), Verbale()), file, &errore),
                 qPrintable(errore));
        // StrumentiPdf counts pages from 1, unlike the report structure: page 2 here is index 1 in
        // the tests above.
        QCOMPARE(StrumentiPdf::pagine(file), 3);
        const QString p1 = StrumentiPdf::testo(file, 1);
        QVERIFY2(p1.contains(u"VERBALE del SERVIZIO DI ASSISTENZA FISCALE"_s), qPrintable(p1));
        QVERIFY(p1.contains(u"Servizi Borgovalle Srl"_s));
        QVERIFY(p1.contains(u"Pag. 1"_s));
        const QString p2 = StrumentiPdf::testo(file, 2);
        QVERIFY2(p2.contains(u"ASSEVERAZIONE ISA"_s), qPrintable(p2));
        QVERIFY(p2.contains(u"AM03U"_s));
        QVERIFY(StrumentiPdf::testo(file, 3).contains(u"Borgovalle, lì 10/03/2026"_s));
        // The subject is in the standard document information, not only in the XMP packet.
        QCOMPARE(StrumentiPdf::info(file, u"Subject"_s), u"Verbale servizio assistenza fiscale"_s);
        // The CAF's lines carry their captions, and no line is a lone "-".
        QVERIFY2(p1.contains(u"C.F. 00000000000 - P.IVA 00000000000"_s), qPrintable(p1));
    }

    void intestazioneCaf_data()
    {
        QTest::addColumn<QString>("regImpr");
        QTest::addColumn<QString>("codFisc");
        QTest::addColumn<QString>("partIva");
        QTest::addColumn<QString>("albo");
        QTest::addColumn<QStringList>("righe");
        // Bare values get their caption added, while values that already contain one are printed
        // as they are, so "C.F. 1" does not become "C.F. C.F. 1".
        QTest::newRow("valori nudi")
            << u"RM-1012345"_s << u"01234567890"_s << u"01234567890"_s << u"00045"_s
            << QStringList{u"R.E.A. RM-1012345"_s, u"C.F. 01234567890 - P.IVA 01234567890"_s,
                           u"Iscr. Albo CAF n. 00045"_s};
        QTest::newRow("con le loro didascalie")
            << u"Reg. Imprese di Roma n. 1"_s << u"C.F. 1"_s << u"P.IVA 2"_s
            << u"Iscritto all'Albo n. 3"_s
            << QStringList{u"Reg. Imprese di Roma n. 1"_s, u"C.F. 1 - P.IVA 2"_s,
                           u"Iscritto all'Albo n. 3"_s};
        // An empty code and one made of a blank are treated alike: the line for the two codes
        // disappears altogether instead of leaving a lone separator.
        QTest::newRow("codici vuoti") << u"RM-1012345"_s << u""_s << u" "_s << u"00045"_s
                                      << QStringList{u"R.E.A. RM-1012345"_s,
                                                     u"Iscr. Albo CAF n. 00045"_s};
        // With one code missing, its caption and the separator go with it, leaving "P.IVA
        // 01234567890". The empty register and roll entries produce no lines either.
        QTest::newRow("solo la partita IVA")
            << u""_s << u""_s << u"01234567890"_s << u""_s
            << QStringList{u"P.IVA 01234567890"_s};
    }
    void intestazioneCaf()
    {
        QFETCH(QString, regImpr);
        QFETCH(QString, codFisc);
        QFETCH(QString, partIva);
        QFETCH(QString, albo);
        QFETCH(QStringList, righe);
        TDatiSys d = DatiVisti();
        d.CaafRegImpr = regImpr;
        d.CaafCodFisc = codFisc;
        d.CaafPartIva = partIva;
        d.CaafAlbo = albo;
        QCOMPARE(RigheIdentificativeCaf(d), righe);
        // The lines are checked in both documents' text as well as in the function's result, so a
        // report that built its heading in some other way would be caught. Joining and splitting
        // on line breaks makes the last check compare whole lines.
        const QString testi = VerbaleAsseverazione(d, Verbale()).testiVisibili().join(u'\n') +
                              ContrattoUtenza(d, SocioCst(), QDate(2026, 3, 10))
                                  .testiVisibili()
                                  .join(u'\n');
        for (const QString& r : righe)
            QVERIFY2(testi.contains(r), qPrintable(r));
        QVERIFY(!testi.split(u'\n').contains(u"-"_s));
    }

    // Without the CAF's chairman, residence or web site the contract refuses, naming the
    // parameter, and nothing is recorded as printed.
    void contrattoSenzaParametri_data()
    {
        QTest::addColumn<QString>("parametro");
        QTest::newRow("presidente") << u"CAAFPRESIDENTE"_s;
        QTest::newRow("residenza") << u"CAAFRESIDPRES"_s;
        QTest::newRow("sito") << u"CAAFSITOWEB"_s;
    }
    void contrattoSenzaParametri()
    {
        QFETCH(QString, parametro);
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        // Not const, because the parameter must be blank before the window is built. The
        // conditional below yields the chosen field itself rather than a copy, so clear() empties
        // it in dati.
        TDatiSys dati = DatiVisti();
        (parametro == u"CAAFPRESIDENTE"_s  ? dati.CaafPresidente
         : parametro == u"CAAFRESIDPRES"_s ? dati.CaafResidPres
                                           : dati.CaafSitoWeb)
            .clear();
        TFManVisto w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(QDate(2026, 3, 10));
        w.show();
        // Scripts a printed preview, so a contract that got past the check would be recorded. The
        // empty table afterwards therefore shows that the refusal comes before the preview.
        dlg.anteprimaStampata = true;
        w.findChild<QPushButton*>(u"BtnContrattoUt"_s)->click();
        QCOMPARE(dlg.testi(u"anteprima"_s).size(), 0);
        const QStringList errori = dlg.testi(u"errore"_s);
        QCOMPARE(errori.size(), 1);
        QVERIFY2(errori[0].contains(u"manca il parametro "_s + parametro), qPrintable(errori[0]));
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 0);
    }

    void variabiliContratto()
    {
        const TDatiSys d = DatiVisti();
        DatiSocio s = SocioCst();
        // The blanks and the tab around the name must be trimmed, or they would end up in the
        // middle of the contract's sentences.
        s.ditta = u"  Servizi Borgovalle Srl \t"_s;
        const auto v = VariabiliContratto(d, s, QDate(2026, 3, 10));
        QCOMPARE(v[u"Contribuente"_s], u"Servizi Borgovalle Srl"_s);
        // The leading space is part of the value. The weekday and the month are written out in
        // Italian.
        QCOMPARE(v[u"Luogo_E_Data"_s], u" Borgovalle, lì martedì 10 marzo 2026"_s);
        QCOMPARE(v[u"DescZEPI"_s], d.DescLungaNew);
        QCOMPARE(v[u"DESCZEPILUNGA"_s], u"Z.E.P.I. - "_s + d.DescLungaNew);
        QCOMPARE(v[u"IndirCAFZEPI"_s], d.CaafSede);
        QCOMPARE(v[u"CEDSede"_s], u"Borgovalle - Via dei Tigli 4, 00999 (BV)"_s);
        // The contract date selects the association's name as in the minutes: 2 May 2023 gives
        // DescLunga, 10 March 2026 gives DescLungaNew.
        const auto vecchio = VariabiliContratto(d, s, QDate(2023, 5, 2));
        QCOMPARE(vecchio[u"DescZEPI"_s], d.DescLunga);
    }

    void contrattoPdfDallaFinestra()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        DatiSocio s = SocioCst();
        // Without a VAT number the proposed file name simply ends at the underscore, and the
        // contract is still produced.
        s.pIva.clear();
        const QString file = p.cartella() + u"/contratto.pdf"_s;
        dlg.fileScelti = {file};
        TFManVisto w(p.dm(), dlg, dati, s);
        w.impostaOggi(QDate(2026, 3, 10));
        w.show();
        w.findChild<QPushButton*>(u"BtnContrattoPdf"_s)->click();
        QCOMPARE(dlg.testi(u"salva"_s), QStringList{p.dm().percorso(u"Contr_VC_2026_.pdf"_s)});
        // The exported file is the one handed to the desktop for opening, and the export counts as
        // a print, so the current date is recorded in the row.
        QCOMPARE(dlg.testi(u"desktop"_s), QStringList{file});
        QCOMPARE(Sql::valore(p.db(), u"select contr_prn_date from visticonf"_s).toString(),
                 u"2026-03-10"_s);
        QCOMPARE(StrumentiPdf::pagine(file), 1);
        const QString t = StrumentiPdf::testo(file);
        for (const QString& atteso :
             {u"CONTRATTO D'UTENZA per il SERVIZIO D'ASSISTENZA FISCALE"_s,
              u"Servizi Borgovalle Srl"_s, u"Rag. Delegato Di Prova"_s, u"Timbro"_s,
              u"CAF ZEPI IMPRESA SRL"_s, u"Borgovalle, lì martedì 10 marzo 2026"_s,
              u"Sig. Presidente Di Prova, Ragioniere residente a Borgovalle (BV)"_s,
              u"(nel sito www.caf-prova.invalid)"_s, dati.CaafAlbo})
            QVERIFY2(t.simplified().contains(atteso.simplified()), qPrintable(atteso));
    }

    void contrattoAnteprima()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        TFManVisto w(p.dm(), dlg, dati, SocioCst());
        w.impostaOggi(QDate(2026, 3, 10));
        w.show();
        auto* bottone = w.findChild<QPushButton*>(u"BtnContrattoUt"_s);
        // Closed without printing: nothing recorded.
        bottone->click();
        QCOMPARE(dlg.testi(u"anteprima"_s).size(), 1);
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 0);
        // Printed: recorded, and the minutes are reachable.
        dlg.anteprimaStampata = true;
        bottone->click();
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from visticonf"_s).toInt(), 1);
        QVERIFY(w.findChild<QPushButton*>(u"BtnVistoVerbale"_s)->isEnabled());
        // A reprint of the valid contract, confirmed: same date, nothing changed.
        Sql::eseguiDiretto(p.db(),
                           u"update visticonf set contr_prn_date='2025-02-03', flagvariato=0"_s);
        // A contract of 3 February 2025 runs until 31/12/2027, so printing again asks first. Today
        // moves to 11 March and flagvariato was reset to 0, so a write of the current date or a
        // raised flag would show up in the row.
        dlg.risposte = {true};
        w.impostaOggi(QDate(2026, 3, 11));
        bottone->click();
        QCOMPARE(dlg.testi(u"domanda"_s).size(), 1);
        // Three previews in total: closed, printed and reprinted. The last one carries the
        // recorded date, not today's, since it repeats an existing contract.
        QCOMPARE(dlg.documenti.size(), 3);
        QVERIFY(
            dlg.documenti.last().testiVisibili().join(u'\n').contains(u"lunedì 3 febbraio 2025"_s));
        QSqlQuery q = Sql::esegui(p.db(), u"select contr_prn_date, flagvariato from visticonf"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"2025-02-03"_s);
        QCOMPARE(q.value(1).toInt(), 0);
    }

    void verbalePdfDallaFinestra()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // Stores complete minutes directly, so the checks pass on opening and BtnPdf is enabled
        // without filling in the window. In the choice columns 0 is Si and -1 unset; rgadeguamento
        // may stay unset because congrua is Si.
        Sql::eseguiDiretto(
            p.db(),
            u"insert into visticonf (idsocio, anno, idsezione, Contr_stampato, contr_prn_date, "
            u"it_acuradi, Luogo, DataStampa, rgVisto, criteriorimanenze, rgss, codistat, codss, "
            u"rgcongrua, rgcoerente, rgadeguamento, CostVend, ElencoSpese, BeniStrumentali, "
            u"DatiContExtracont, RicaviCongrui, CoerEcon, calcss) values (41, '2026', 'S01', 1, "
            u"'2026-01-05', 'Sezione', 'Borgovalle', '2026-03-10', 1, -1, 0, '47.81.01', 'AM03U', "
            u"0, 0, -1, 1, 1, 1, 1, 1, 1, 1)"_s);
        DialoghiScriptati dlg;
        const TDatiSys dati = DatiVisti();
        DatiSocio s = SocioCst();
        s.pIva.clear();
        // The VAT number and the tax code are both cleared, so the proposed name has nothing left
        // after the year.
        s.codFiscNP.clear();
        TFVerbale w(p.dm(), dlg, dati, s);
        w.show();
        auto* pdf = w.findChild<QPushButton*>(u"BtnPdf"_s);
        QVERIFY(pdf->isEnabled());
        pdf->click(); // cancelled: the window stays open
        QCOMPARE(dlg.testi(u"salva"_s), QStringList{p.dm().percorso(u"Verb_VC_2026_.pdf"_s)});
        QVERIFY(w.isVisible());
        const QString file = p.cartella() + u"/verbale.pdf"_s;
        // Queued only after the first click, which needed an empty script to act as a cancelled
        // dialog. With a file chosen the export runs and the window closes as accepted.
        dlg.fileScelti = {file};
        pdf->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(StrumentiPdf::pagine(file), 3);
        // The subject travels in the XMP metadata.
        QVERIFY(StrumentiPdf::xmp(file).contains(u"Verbale servizio assistenza fiscale"_s));
        QCOMPARE(dlg.testi(u"desktop"_s), QStringList{file});
    }
};
CORVALESI_REGISTRA_TEST(TestStampeVisti)
#include "tst_stampevisti.moc"
