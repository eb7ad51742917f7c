/*
 * Builds the adhesion form, the member list and the members' book from filler texts of set lengths
 * and hands the laid-out pages to the shared layout check. A data row names the document. The test
 * then opens its own database, inserts a firm and a private member, and builds that document
 * through the program's own functions. Beside it goes a list of pairs, a name (left empty for the
 * form) and the text expected on the page.
 */
#include "common/Impaginazione.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "members/LibroSoci.h"
#include "members/ListaAnagSoci.h"
#include "members/StampaLibroSoci.h"
#include "members/StampaListaAnag.h"
#include "members/StampaScheda.h"

#include <QTest>

namespace {

// System data with every text as long as a head office would plausibly make it.
TDatiSys sezioneLunga()
{
    TDatiSys d;
    d.Associaz = u"Z.E.P.I."_s;
    // The second argument is different in every TestoLungo call here: 1 to 8 in this function, 9
    // to 13 in Socio, 14 for the copy label. Give a new call an unused number.
    d.DescLunga = TestoLungo(91, 1);
    d.DescLungaNew = TestoLungo(91, 2);
    // Both change dates come before the adhesion dates used below (2017-05-02 and 2025-02-01), and
    // the form is expected to carry DescLungaNew in both cases.
    d.datacambioZepiDenom = QDate(2009, 6, 11);
    d.datacambioVoskDenom = QDate(2003, 6, 30);
    d.Sede = TestoLungo(99, 3);
    d.CodFisc = u"97123450584"_s;
    d.PartIva = u"01234567897"_s;
    d.NumTel = u"+39 06 4412 3000"_s;
    d.NumFax = u"+39 06 4412 3099"_s;
    d.AssProv = u"TERMADA"_s;
    d.CodAss = u"TRM"_s;
    d.DescAss = TestoLungo(91, 4);
    d.IndirAss = TestoLungo(99, 5);
    d.CodSez = u"S0421"_s;
    d.NominativoSez = TestoLungo(80, 6);
    d.IndirCed = TestoLungo(60, 7);
    d.CapCed = u"12345"_s;
    d.CittaCed = TestoLungo(45, 8);
    d.provCed = u"BV"_s;
    return d;
}

// An aggregate with defaults: Socio{99999, false} sets the first two fields and leaves the texts
// as written here, so id and privato must stay first. Two members built this way have identical
// texts.
struct Socio
{
    int id;
    bool privato;
    QString NomeCognome = TestoLungo(50, 9), NatoA = TestoLungo(50, 10),
            Ditta = TestoLungo(80, 11), Comune = TestoLungo(45, 12), Via = TestoLungo(50, 13),
            Num = u"123/B scala C 4"_s, CAP = u"12345"_s, Prov = u"BV"_s;
};

void inserisci(QSqlDatabase db, const Socio& s)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, NomeCognome, NatoA, NatoIl, Ditta, Comune, Prov, "
                "Via, Num, CAP, CodFisc, PIva, Ateco2007, Attivita, TipoSocio, DataAdesione, "
                "FlagAttivo, FlagPrivato) values (:id, :nome, :natoa, '1970-03-15', :ditta, "
                ":comune, :prov, :via, :num, :cap, 'BNCMRA70C15A001X', '01234567897', "
                "'47.52.10', 2, 3, '2025-02-01', 1, :privato)"_s,
                {{u":id"_s, s.id},
                 {u":nome"_s, s.NomeCognome},
                 {u":natoa"_s, s.NatoA},
                 {u":ditta"_s, s.Ditta},
                 {u":comune"_s, s.Comune},
                 {u":prov"_s, s.Prov},
                 {u":via"_s, s.Via},
                 {u":num"_s, s.Num},
                 {u":cap"_s, s.CAP},
                 {u":privato"_s, s.privato ? 1 : 0}});
}

} // namespace

// Members' documents from fields at the longest their columns hold: nothing cut, nothing
// printed over anything else.
class TestImpaginazioneSoci : public QObject
{
    Q_OBJECT
private slots:
    // The string picks the branch in documenti(). A value that is neither "lista" nor begins with
    // "scheda" ends in the book branch, so a mistyped new row would test the book.
    void documenti_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::newRow("scheda di adesione") << u"scheda"_s;
        QTest::newRow("scheda prima del GDPR") << u"scheda2017"_s;
        QTest::newRow("lista anagrafica") << u"lista"_s;
        QTest::newRow("libro associati") << u"libro"_s;
    }
    void documenti()
    {
        QFETCH(QString, documento);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const TDatiSys d = sezioneLunga();
        const Socio ditta{99999, false};
        const Socio privato{99998, true};
        for (const Socio& s : {ditta, privato})
            inserisci(p.db(), s);
        Report::Documento doc;
        QList<ValoreAtteso> attesi;
        if (documento.startsWith(u"scheda"_s)) {
            // The update has no where clause, so both members move to 2017. It must run before
            // LeggiSocioScheda reads the row, or the form would be built from the 2025 date.
            if (documento == u"scheda2017"_s)
                Sql::esegui(p.db(), u"update soci set DataAdesione = '2017-05-02'"_s);
            const QString copia = TestoLungo(60, 14);
            doc = CostruisciScheda(
                ValoriScheda(p.db(), d, LeggiSocioScheda(p.db(), ditta.id).value()), {copia});
            attesi = {{{}, ditta.Ditta},       {{}, ditta.NomeCognome}, {{}, ditta.NatoA},
                      {{}, ditta.Comune},      {{}, ditta.Via},         {{}, ditta.Num},
                      {{}, d.DescLungaNew},    {{}, d.NominativoSez},   {{}, d.IndirCed},
                      {{}, d.CittaCed},        {{}, copia},             {{}, d.Sede}};
        } else if (documento == u"lista"_s) {
            doc = StampaListaAnag(p.db(), ListaAnag::CostruisciQuery({}), d,
                                  QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
            // The private member's NomeCognome is the same default text as the firm's, so the last
            // two entries look for one and the same string.
            attesi = {{u"Ditta"_s, ditta.Ditta},
                      {u"NomeCognome"_s, ditta.NomeCognome},
                      {u"NomeCognome"_s, privato.NomeCognome}};
        } else {
            const QDate data(2026, 3, 1);
            // Numbering comes first because QueryStampa(data) picks the members stamped with that
            // date; without it the book would have no rows.
            LibroSoci::Numera(p.db(), data);
            doc = StampaLibroSoci(p.db(), LibroSoci::QueryStampa(data),
                                  LibroSoci::CalcolaIntestazione(d, false, data, data));
            // The book merges fields into one cell: the street becomes "<via>, 123/B scala C 4"
            // and the town "12345 - <comune> (BV)". A private member's own name is expected under
            // Ditta.
            attesi = {{u"Ditta"_s, ditta.Ditta},
                      {u"Ditta"_s, privato.NomeCognome},
                      {u"Via"_s, ditta.Via + u", "_s + ditta.Num},
                      {u"Comune"_s, ditta.CAP + u" - "_s + ditta.Comune + u" (BV)"_s}};
        }
        VERIFICA_IMPAGINAZIONE(doc, attesi);
    }
};
CORVALESI_REGISTRA_TEST(TestImpaginazioneSoci)
#include "tst_impaginazione.moc"
