/*
 * Checks the printed membership form from the stored member to the PDF. A test inserts one member
 * with a chosen join date into a test database, reads it back, lets ValoriScheda work out the
 * texts and CostruisciScheda lay out the pages, then looks up named objects on them. Other tests
 * drive StampaScheda through scripted dialogs, or export the PDF and read its text and barcodes
 * back. The join date is the main input, since it decides the privacy text, the number of pages
 * and the association's name.
 */
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "common/StrumentiPdf.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "members/StampaScheda.h"
#include "report/Renderer.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Section data shared by the tests. The two change dates decide whether an old or a new name is
// printed, and AssProv picks the provincial association: TERMADA takes CodAss, DescAss and
// IndirAss, VOSK their counterparts with an L. The Cst fields stay unset, so the section itself is
// the structure printed.
TDatiSys datiSezione()
{
    TDatiSys d;
    d.Associaz = u"Z.E.P.I."_s;
    d.DescLunga = u"Zona Economica Piccole Imprese"_s;
    d.DescLungaNew = u"Confederazione Z.E.P.I. - Piccole Imprese Italiane"_s;
    d.Sede = u"Viale Regina Margherita 279 - 00198 Roma"_s;
    d.CodFisc = u"97123450584"_s;
    d.NumTel = u"06 4412 3000"_s;
    d.NumFax = u"06 4412 3099"_s;
    d.CodAss = u"TRM"_s;
    d.DescAss = u"Associazione Termada del Commercio e dei Servizi"_s;
    d.IndirAss = u"Via dei Mille 24 - 00185 Roma"_s;
    d.CodAssL = u"VSK"_s;
    d.DescAssL = u"Unione Vosk delle Imprese"_s;
    d.DescAssLNew = u"Confederazione Vosk delle Imprese e delle Professioni"_s;
    d.IndirAssL = u"Corso Vittorio Emanuele II 140 - 00186 Roma"_s;
    d.AssProv = u"TERMADA"_s;
    d.CodSez = u"S0421"_s;
    d.NominativoSez = u"Sezione di Borgovalle"_s;
    d.IndirCed = u"Via Roma 12"_s;
    d.CapCed = u"12345"_s;
    d.CittaCed = u"Borgovalle"_s;
    d.provCed = u"BV"_s;
    d.datacambioZepiDenom = QDate(2009, 6, 11);
    d.datacambioVoskDenom = QDate(2003, 6, 30);
    return d;
}

// A firm of type 3 (Società di capitale), activity 2 (Servizi).
void inserisciSocio(QSqlDatabase db, int id, const QDate& adesione, int tipo = 3)
{
    // Id, type and join date are bound because the tests vary them. The rest is fixed, and the
    // expected texts further down repeat these literals, so change both together.
    Sql::esegui(db,
                u"insert into soci (IDSocio, NomeCognome, NatoA, NatoIl, Ditta, Comune, Prov, "
                "Via, Num, CAP, CodFisc, PIva, Ateco2007, Attivita, TipoSocio, DataAdesione, "
                "FlagAttivo, FlagPrivato) values (:id, 'Mario Bianchi', 'Borgovalle', "
                "'1970-03-15', 'Ferramenta Esempio S.r.l.', 'Borgovalle', 'BV', 'Via dei "
                "Tigli', '7/B', '12345', 'BNCMRA70C15A001X', '01234567897', '47.52.10', 2, "
                ":tipo, :adesione, 1, 0)"_s,
                {{u":id"_s, id}, {u":tipo"_s, tipo}, {u":adesione"_s, Sql::perDb(adesione)}});
}

// With CORVALESI_PDF_PROVA set to a folder, the PDFs are kept there to be looked at.
void conserva(const QString& file, const QString& nome)
{
    // An unset variable reads as empty, so a normal run copies nothing.
    const QString cartella = qEnvironmentVariable("CORVALESI_PDF_PROVA");
    if (!cartella.isEmpty()) {
        // QFile::copy() does not overwrite, so a file from an earlier run has to go first.
        QFile::remove(cartella + u'/' + nome);
        QFile::copy(file, cartella + u'/' + nome);
    }
}

// Takes the record out without testing that one was found, so the member must have been inserted
// before the call.
QSqlRecord socio(QSqlDatabase db, int id)
{
    return LeggiSocioScheda(db, id).value();
}

// Visible text of the named object of page `p`, or "<nascosto>"/"<assente>".
QString testoDi(const Report::Documento& doc, size_t p, const QString& nome)
{
    // Pages count from 0 here. The two markers keep a missing object and a hidden one apart from a
    // visible one with no text, which gives an empty string; tipologiaSenzaParametro relies on
    // that.
    const Report::Testo* t = doc.pagine.at(p).testoDi(nome);
    if (!t)
        return u"<assente>"_s;
    return t->visibile ? t->testo : u"<nascosto>"_s;
}

} // namespace

class TestStampaScheda : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit on both sides of the two changes of law: 31/12/2003 gives the 675/96 text and
    // 01/01/2004 the 196/2003 one; 24/05/2018 still has one page, while 25/05/2018 hides the frame
    // and the texts on page one and adds a second page.
    void privacyPerData_data()
    {
        QTest::addColumn<QDate>("adesione");
        QTest::addColumn<bool>("cornice");
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("pagine");
        const QString art13 =
            u"La sottoscritta consente l'utilizzo dei propri dati personali ai sensi dell'art. "
            "13 D.lgs. 196/2003, nella misura necessaria per il perseguimento degli scopi "
            "statutari, dei relativi regolamenti e in attuazione alle normative fiscali."_s;
        QTest::newRow("24/05/2018")
            << QDate(2018, 5, 24) << true << u"INFORMATIVA art. 13 D.lgs. 196/2003"_s << art13 << 1;
        QTest::newRow("25/05/2018")
            << QDate(2018, 5, 25) << false << u"<nascosto>"_s << u"<nascosto>"_s << 2;
        QTest::newRow("01/01/2004")
            << QDate(2004, 1, 1) << true << u"INFORMATIVA art. 13 D.lgs. 196/2003"_s << art13 << 1;
        // The double blanks in this older text are part of it, since it is compared exactly.
        QTest::newRow("31/12/2003")
            << QDate(2003, 12, 31) << true << u"INFORMATIVA art. 10 Legge 675/96"_s
            << u"La sottoscritta consente l'utilizzo dei propri dati personali ai sensi "
               "dell'art. 10  della Legge 675/96, nella  misura  necessaria  per il "
               "perseguimento degli scopi statutari, dei relativi regolamenti e in attuazione "
               "alle normative fiscali."_s
            << 1;
    }
    void privacyPerData()
    {
        QFETCH(QDate, adesione);
        QFETCH(bool, cornice);
        QFETCH(QString, titolo);
        QFETCH(QString, testo);
        QFETCH(int, pagine);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        inserisciSocio(p.db(), 7, adesione);
        const TDatiSys d = datiSezione();
        const ValoriScheda v(p.db(), d, socio(p.db(), 7));
        const Report::Documento doc = CostruisciScheda(v, {u"l'Associato"_s});
        // The page count comes first because a failure here ends the test before a missing second
        // page is accessed.
        QCOMPARE(int(doc.pagine.size()), pagine);
        QCOMPARE(doc.pagine[0].trova<Report::Cornice>(u"CornicePrivacy"_s)->visibile, cornice);
        QCOMPARE(testoDi(doc, 0, u"DescInfPrivacy"_s), titolo);
        QCOMPARE(testoDi(doc, 0, u"TestoInfPrivacy"_s), testo);
        if (pagine == 2) {
            const QStringList p2 = doc.pagine[1].testiVisibili();
            QVERIFY(p2.contains(u"CONSENSO AL TRATTAMENTO DEI DATI PERSONALI"_s));
            QCOMPARE(testoDi(doc, 1, u"Privacy_nome"_s), u"( Mario Bianchi )"_s);
            QCOMPARE(testoDi(doc, 1, u"Privacy_data_sottoscrizione"_s),
                     u"venerdì, 25 maggio 2018"_s);
            QCOMPARE(testoDi(doc, 1, u"Privacy_testo_personalizzato_1"_s),
                     u"Io sottoscritto/a Mario Bianchi, nella qualità di interessato, letta la "
                     "suddetta informativa resa ai sensi dell'art. 13 GDPR,"_s);
            // The inserted row sets no consent value, and the box is still expected to be ticked.
            QVERIFY(doc.pagine[1].trova<Report::Casella>(u"CasellaConsenso"_s)->spuntata);
            const QString info = doc.pagine[1].testiVisibili().join(u'\n');
            // Each title must lie inside a single text object, because the objects are joined with
            // line breaks. The curved apostrophes must match the form's text too.
            for (const QString& titoloSezione :
                 {u"1. Finalità del trattamento e base giuridica."_s,
                  u"2. Modalità e principi del trattamento."_s, u"3. Necessità del conferimento."_s,
                  u"4. Comunicazione dei dati e trasferimento all’estero dei dati."_s,
                  u"5. Periodo di conservazione dei dati."_s, u"6. Diritti dell’interessato."_s,
                  u"7. Titolare del trattamento."_s, u"Caro associato,"_s,
                  u"per analisi statistiche, anche in forma aggregata."_s})
                QVERIFY2(info.contains(titoloSezione), qPrintable(titoloSezione));
        }
    }

    void dataNellaFinestraSceglieITesti()
    {
        // The privacy texts follow the date typed in the window; the frame the stored one.
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2010, 3, 1));
        const TDatiSys d = datiSezione();
        // The last argument takes the place of the stored join date for the texts: 1 March 2010
        // alone would give the art. 13 text, while 1 May 2003 gives that of Law 675/96.
        const ValoriScheda v(p.db(), d, socio(p.db(), 7), QDate(2003, 5, 1));
        QCOMPARE(v.testo(u"DescInfPrivacy"_s), u"INFORMATIVA art. 10 Legge 675/96"_s);
        QVERIFY(!v.gdpr());
    }

    void copieInOrdineDiNome()
    {
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2020, 2, 3));
        // The doubled quote is how SQL stores the apostrophe of l'Archivio. The row is added last
        // but expected first, ahead of the two copies the test database already has.
        Sql::esegui(p.db(), u"insert into parametri (PName, PType, PValue) values ('COPIESCHEDA0', "
                            "'STRING', 'l''Archivio')"_s);
        const QStringList copie = CopieScheda(p.db());
        QCOMPARE(copie, (QStringList{u"l'Archivio"_s, u"l'Associato"_s, u"la Sezione"_s}));

        // The scripted dialogs record what would be shown, so the previewed document can be
        // inspected without a window.
        DialoghiScriptati dialoghi;
        const TDatiSys d = datiSezione();
        QVERIFY(StampaScheda(p.db(), dialoghi, d, 7));
        QCOMPARE(dialoghi.documenti.size(), 1);
        const Report::Documento& doc = dialoghi.documenti[0];
        QCOMPARE(doc.pagine.size(), size_t(6)); // three complete copies of two pages
        // A join date in 2020 gives two pages per copy, so the copies start at pages 0, 2 and 4.
        // Page 3 is the second page of the middle copy and carries the signer's name.
        QCOMPARE(testoDi(doc, 0, u"CopiaPer"_s), u"l'Archivio"_s);
        QCOMPARE(testoDi(doc, 2, u"CopiaPer"_s), u"l'Associato"_s);
        QCOMPARE(testoDi(doc, 4, u"CopiaPer"_s), u"la Sezione"_s);
        QVERIFY(doc.pagine[3].testiVisibili().contains(u"( Mario Bianchi )"_s));
    }

    void senzaCopieSenzaSocio()
    {
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2020, 2, 3));
        DialoghiScriptati dialoghi;
        const TDatiSys d = datiSezione();
        QVERIFY(!StampaScheda(p.db(), dialoghi, d, 99)); // no such member: nothing at all
        QVERIFY(dialoghi.eventi.isEmpty());

        // COPIESCHEDA is 11 characters long, so this removes the parameters whose names begin with
        // it, whatever their case. The member still exists, but there is no copy to print.
        Sql::esegui(p.db(), u"delete from parametri where upper(substr(PName, 1, 11)) = 'COPIESCHEDA'"_s);
        QVERIFY(!StampaScheda(p.db(), dialoghi, d, 7));
        QCOMPARE(dialoghi.testi(u"anteprima"_s), QStringList());
        // The same dialog object is reused: it was still empty after the first half, so this
        // single warning comes from the missing copies.
        QCOMPARE(dialoghi.testi(u"avviso"_s).size(), 1);
        QVERIFY(dialoghi.testi(u"avviso"_s)[0].contains(u"COPIESCHEDA"_s));
    }

    void struttura_data()
    {
        QTest::addColumn<bool>("cst");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("sezione") << false
                                 << QStringList{u"Sezione di Borgovalle  (Codice Sezione "
                                                "staccata:S0421)"_s,
                                                u"Via Roma 12"_s, u"Borgovalle"_s, u"12345 - BV"_s};
        QTest::newRow("CST") << true
                             << QStringList{u"CST Valle Alta  (Codice Sezione staccata:C77)"_s,
                                            u"Piazza Grande 3"_s, u"Altavilla"_s, u"54321 - AV"_s};
    }
    void struttura()
    {
        QFETCH(bool, cst);
        QFETCH(QStringList, attesi);
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2020, 2, 3));
        TDatiSys d = datiSezione();
        // Filling the Cst fields is enough to replace the section's name, code, address and town
        // with those of the CST; otherwise the section's own are printed.
        if (cst) {
            d.CodCst = u"C77"_s;
            d.NominativoCst = u"CST Valle Alta"_s;
            d.IndirCst = u"Piazza Grande 3"_s;
            d.CittaCst = u"Altavilla"_s;
            d.CapCst = u"54321"_s;
            d.ProvCst = u"AV"_s;
        }
        // The ValoriScheda temporary ends with this statement, so the document has to hold its
        // texts itself to be read below. One copy is enough here, and its name does not matter.
        const Report::Documento doc =
            CostruisciScheda(ValoriScheda(p.db(), d, socio(p.db(), 7)), {u"x"_s});
        const QStringList trovati{
            testoDi(doc, 0, u"NominativoStrutt"_s), testoDi(doc, 0, u"IndirizzoStrutt"_s),
            testoDi(doc, 0, u"CittaStrutt"_s), testoDi(doc, 0, u"CapEProvStrutt"_s)};
        QCOMPARE(trovati, attesi);
    }

    // The dates follow datacambioZepiDenom in datiSezione(): the new name starts on the day of the
    // change itself, 11/06/2009, not the day after.
    void denominazionePerData_data()
    {
        QTest::addColumn<QDate>("adesione");
        QTest::addColumn<QString>("descrizione");
        QTest::newRow("giorno prima") << QDate(2009, 6, 10) << u"Zona Economica Piccole Imprese"_s;
        QTest::newRow("giorno del cambio")
            << QDate(2009, 6, 11) << u"Confederazione Z.E.P.I. - Piccole Imprese Italiane"_s;
    }
    void denominazionePerData()
    {
        QFETCH(QDate, adesione);
        QFETCH(QString, descrizione);
        PostazioneTest p;
        inserisciSocio(p.db(), 7, adesione);
        const TDatiSys d = datiSezione();
        const Report::Documento doc =
            CostruisciScheda(ValoriScheda(p.db(), d, socio(p.db(), 7)), {u"x"_s});
        QCOMPARE(testoDi(doc, 0, u"DescAssociaz"_s), descrizione);
        QCOMPARE(testoDi(doc, 0, u"DescAssociaz2"_s), descrizione);
    }

    void tipologiaSenzaParametro()
    {
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2020, 2, 3), 4);
        // The description of type 4 comes from this parameter. Without it the object is still
        // visible and prints an empty text, and the activity beside it is not affected.
        Sql::esegui(p.db(), u"delete from parametri where PName = 'TIPOLSA4'"_s);
        const TDatiSys d = datiSezione();
        const Report::Documento doc =
            CostruisciScheda(ValoriScheda(p.db(), d, socio(p.db(), 7)), {u"x"_s});
        QCOMPARE(testoDi(doc, 0, u"TipologiaSA"_s), QString());
        QCOMPARE(testoDi(doc, 0, u"TipAttivSA"_s), u"Servizi"_s);
    }

    // The expected texts combine datiSezione() with the row of inserisciSocio(): IndirAssociaz,
    // for example, joins Sede and CodFisc after a fixed heading. Blanks count, such as the two
    // before "denominata".
    void gestoreValori_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("Associaz") << u"Associaz"_s << u"Z.E.P.I."_s;
        QTest::newRow("IndirAssociaz")
            << u"IndirAssociaz"_s
            << u"Sede Legale: Viale Regina Margherita 279 - 00198 Roma - 97123450584"_s;
        QTest::newRow("IndirAssociaz2")
            << u"IndirAssociaz2"_s << u"con sede in Viale Regina Margherita 279 - 00198 Roma"_s;
        QTest::newRow("CdfDenomAssociaz2")
            << u"CdfDenomAssociaz2"_s << u"97123450584,  denominata Z.E.P.I.;"_s;
        QTest::newRow("CodSezStacc") << u"CodSezStacc"_s << u"S0421"_s;
        QTest::newRow("AssocProv") << u"AssocProv"_s << u"TRM"_s;
        QTest::newRow("AssocProvDesc")
            << u"AssocProvDesc"_s << u"Associazione Termada del Commercio e dei Servizi"_s;
        QTest::newRow("AssocProvIndir")
            << u"AssocProvIndir"_s << u"Via dei Mille 24 - 00185 Roma"_s;
        QTest::newRow("TipologiaSA") << u"TipologiaSA"_s << u"Società di capitale"_s;
        QTest::newRow("TipAttivSA") << u"TipAttivSA"_s << u"Servizi"_s;
        QTest::newRow("sconosciuta") << u"NonEsiste"_s << u"<nulla>"_s;
    }
    void gestoreValori()
    {
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        PostazioneTest p;
        inserisciSocio(p.db(), 7, QDate(2020, 2, 3));
        const TDatiSys d = datiSezione();
        const ValoriScheda v(p.db(), d, socio(p.db(), 7));
        const QVariant valore = v.valore(nome);
        // An unknown name must give an invalid QVariant; the marker tells it apart from a known
        // value that is empty.
        QCOMPARE(valore.isValid() ? valore.toString() : u"<nulla>"_s, atteso);
    }

    void provinciaVosk()
    {
        PostazioneTest p;
        // 29/06/2003 is the day before datacambioVoskDenom, so DescAssL is expected and not
        // DescAssLNew. Setting AssProv to VOSK switches code, name and address together.
        inserisciSocio(p.db(), 7, QDate(2003, 6, 29));
        TDatiSys d = datiSezione();
        d.AssProv = u"VOSK"_s;
        const ValoriScheda v(p.db(), d, socio(p.db(), 7));
        QCOMPARE(v.testo(u"AssocProv"_s), u"VSK"_s);
        QCOMPARE(v.testo(u"AssocProvDesc"_s), u"Unione Vosk delle Imprese"_s);
        QCOMPARE(v.testo(u"AssocProvIndir"_s), u"Corso Vittorio Emanuele II 140 - 00186 Roma"_s);
    }

    void pdfLeggibileConCodiciABarre()
    {
        PostazioneTest p;
        // The last join date with a privacy text on page one and no second page, so the whole form
        // can be checked on a single page.
        inserisciSocio(p.db(), 7, QDate(2018, 5, 24));
        const TDatiSys d = datiSezione();
        const Report::Documento doc =
            CostruisciScheda(ValoriScheda(p.db(), d, socio(p.db(), 7)), {u"l'Associato"_s});
        // The folder and the PDF in it are deleted when the test ends; conserva() copies the file
        // out before that.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"scheda.pdf"_s);
        QVERIFY(Report::EsportaPdf(doc, file));
        QString errore;
        // PDF pages count from 1 here, unlike the index of testoDi().
        QString testo = StrumentiPdf::testo(file, 1, &errore);
        QVERIFY2(!testo.isEmpty(), qPrintable(errore));
        // Only makes the failure message easier to read: the comparison below drops all blanks
        // anyway.
        testo.replace(QRegularExpression(u"\\s+"_s), u" "_s);
        const QStringList attesi{
            u"Z.E.P.I."_s,
            u"Confederazione Z.E.P.I. - Piccole Imprese Italiane"_s,
            u"Sede Legale: Viale Regina Margherita 279 - 00198 Roma - 97123450584"_s,
            u"Aderente a CORALDINA"_s,
            u"Sezione di Borgovalle (Codice Sezione staccata:S0421)"_s,
            u"Via Roma 12"_s,
            u"12345 - BV"_s,
            u"S C H E D A D I A D E S I O N E"_s,
            u"A S S O C I A T O A G G R E G A T O"_s,
            u"CODICE ASSOCIATO"_s,
            u"DITTA"_s,
            u"Ferramenta Esempio S.r.l."_s,
            u"TIPOLOGIA RAGIONE SOCIALE"_s,
            u"Società di capitale"_s,
            u"PARTITA IVA"_s,
            u"01234567897"_s,
            u"CODICE FISCALE"_s,
            u"BNCMRA70C15A001X"_s,
            u"DOMICILIATA - COMUNE"_s,
            u"PROVINCIA"_s,
            u"INDIRIZZO"_s,
            u"Via dei Tigli"_s,
            u"NUMERO"_s,
            u"7/B"_s,
            u"CAP"_s,
            u"ESERCENTE L'ATTIVITA'"_s,
            u"Servizi"_s,
            u"COD,ATECO"_s,
            u"47.52.10"_s,
            u"IL SOTTOSCRITTO/A ( Titolare / Rapp. Legale )"_s,
            u"Mario Bianchi"_s,
            u"NATO/A A"_s,
            u"IL"_s,
            u"15/03/1970"_s,
            u"Con la sottoscrizione della presente ADERISCE alla"_s,
            u"con sede in Viale Regina Margherita 279 - 00198 Roma"_s,
            u"97123450584, denominata Z.E.P.I.;"_s,
            u"Dichiara di conoscere e di accettare"_s,
            u"Sezione Staccata di riferimento."_s,
            u"INFORMATIVA art. 13 D.lgs. 196/2003"_s,
            u"in attuazione alle normative fiscali."_s,
            u"Lì, giovedì, 24 maggio 2018"_s,
            u"Firma dell'associato"_s,
            u"Copia per: l'Associato"_s};
        // pdftotext reads the letter-spaced title without its blanks: compare without them.
        const QRegularExpression spazi(u"\\s+"_s);
        // remove() changes the string it is called on, so a copy is used; testo is still needed
        // for the message.
        const QString compatto = QString(testo).remove(spazi);
        // Blanks are dropped on both sides, so "S C H E D A" matches "SCHEDA". The order of the
        // texts on the page is not checked.
        for (const QString& a : attesi)
            QVERIFY2(compatto.contains(QString(a).remove(spazi)),
                     qPrintable(a + u"\nin: "_s + testo));

        QStringList codici = StrumentiPdf::codiciBarre(file, 1, 600, &errore);
        QVERIFY2(errore.isEmpty(), qPrintable(errore));
        // Sorting makes the result independent of the order in which the codes are found; digits
        // sort before letters, so the VAT number comes first.
        codici.sort();
        QCOMPARE(codici, (QStringList{u"01234567897"_s, u"BNCMRA70C15A001X"_s}));
        conserva(file, u"scheda-2018-05-24.pdf"_s);
    }

    void pdfPaginaGdpr()
    {
        PostazioneTest p;
        // One day later the form changes shape: the privacy text leaves page one, and a second
        // page holds the GDPR information and the consent.
        inserisciSocio(p.db(), 7, QDate(2018, 5, 25));
        const TDatiSys d = datiSezione();
        const Report::Documento doc =
            CostruisciScheda(ValoriScheda(p.db(), d, socio(p.db(), 7)), {u"la Sezione"_s});
        QTemporaryDir dir;
        const QString file = dir.filePath(u"scheda.pdf"_s);
        QVERIFY(Report::EsportaPdf(doc, file));
        QCOMPARE(StrumentiPdf::pagine(file), 2);
        QVERIFY(!StrumentiPdf::testo(file, 1).contains(u"INFORMATIVA art."_s));
        const QRegularExpression spazi(u"\\s+"_s);
        const QString p2 = StrumentiPdf::testo(file, 2).remove(spazi);
        // As above, blanks are removed on both sides, because line breaks in the extracted text
        // would split the longer sentences.
        for (const QString& a :
             {u"INFORMATIVA EX ART. 13 GDPR PER CORVALESI E CONSENSO AL TRATTAMENTO"_s,
              u"Caro associato,"_s, u"7. Titolare del trattamento."_s,
              u"CONSENSO AL TRATTAMENTO DEI DATI PERSONALI"_s,
              u"Io sottoscritto/a Mario Bianchi, nella qualità di interessato"_s,
              u"autorizzo / do il consenso"_s,
              u"nel rispetto delle disposizioni del GDPR e del D.Lgs. n. 196/03 (*)"_s,
              u"Data Sottoscrizione:"_s, u"venerdì, 25 maggio 2018"_s, u"L'INTERESSATO"_s,
              u"(firma leggibile)"_s, u"( Mario Bianchi )"_s,
              u"l'impossibilità di perfezionare la pratica."_s})
            QVERIFY2(p2.contains(QString(a).remove(spazi)), qPrintable(a));
        conserva(file, u"scheda-2018-05-25.pdf"_s);
    }
};
// The class has Q_OBJECT and is declared in a .cpp file, so its moc output is included right after
// it, where the full class is visible.
CORVALESI_REGISTRA_TEST(TestStampaScheda)
#include "tst_stampascheda.moc"
