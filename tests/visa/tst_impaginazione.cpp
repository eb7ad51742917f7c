/*
 * Lays out the visa minutes and the utility contract from oversized texts and checks that the
 * expected ones come through pagination. The section data, shared by both tests, are lengthened
 * first, then each test adds its own long values, builds the report and hands it to
 * VERIFICA_IMPAGINAZIONE with the texts to look for. Neither database nor window is involved: the
 * reports are built from plain structures.
 */
#include "DatiVisti.h"
#include "common/Impaginazione.h"
#include "common/Registro.h"
#include "visa/ReportContratto.h"
#include "visa/ReportVerbale.h"

#include <QTest>

namespace {

TDatiSys sezioneLunga()
{
    // Starts from the ordinary section data, so fields not set here keep their usual length. Both
    // the former and the new association name are lengthened, though the 2026 dates used below
    // print the new one.
    TDatiSys d = DatiVisti();
    d.DescLunga = TestoLungo(91, 1);
    d.DescLungaNew = TestoLungo(91, 2);
    d.CaafSede = TestoLungo(99, 3);
    d.CaafRegImpr = TestoLungo(80, 4);
    d.CaafAlbo = TestoLungo(80, 5);
    d.NominativoSez = TestoLungo(80, 6);
    d.IndirCed = TestoLungo(60, 7);
    d.CittaCed = TestoLungo(45, 8);
    d.DelegCaf = TestoLungo(80, 9);
    return d;
}

} // namespace

// The visa documents from fields at their longest and notes of 30 lines.
class TestImpaginazioneVisti : public QObject
{
    Q_OBJECT
private slots:
    void verbale_data()
    {
        QTest::addColumn<bool>("congruo");
        QTest::newRow("congruo e coerente") << true;
        QTest::newRow("cause e relazione") << false;
    }
    void verbale()
    {
        QFETCH(bool, congruo);
        DatiStampaVerbale v;
        auto& r = v.riga;
        r.EdITacuraDi = TestoLungo(255, 1);
        r.MemAnnotPart = MemoLungo(30);
        r.Luogo = TestoLungo(255, 2);
        r.DataStampa = u"10032026"_s;
        r.rgSS = Scelta::Si;
        r.atecofin = u"47.81.01"_s;
        r.codss = u"AM03U"_s;
        // One flag drives both indices and the two matching ticks, because a Si with its box
        // clear, or a No with it ticked, would be a row the minutes window does not let the user
        // make.
        r.rgcongrua = r.rgcoerente = congruo ? Scelta::Si : Scelta::No;
        r.rgadeguamento = Scelta::No;
        r.RicaviCongrui = r.CoerEcon = congruo;
        r.mem_rnc_causogg = MemoLungo(30);
        r.mem_rnc_cauogg = MemoLungo(30);
        r.mem_nce_causogg = MemoLungo(30);
        r.mem_nce_cauogg = MemoLungo(30);
        r.RelAlleg = TestoLungo(255, 3);
        v.delegato = TestoLungo(80, 4);
        v.ditta = TestoLungo(80, 5);
        const TDatiSys d = sezioneLunga();
        const Report::Documento doc = VerbaleAsseverazione(d, v);
        // Entries with a name point at that report element; the others give just the text.
        // DescLungaNew is expected and DescLunga is not, because the minutes are dated 2026.
        QList<ValoreAtteso> attesi = {{u"Annotazioni"_s, r.MemAnnotPart},
                                      {u"InvioACuraDi"_s, r.EdITacuraDi},
                                      {u"CAFDelegato"_s, v.delegato},
                                      {u"Ditta"_s, v.ditta},
                                      {u"Luogoedata"_s, r.Luogo},
                                      {{}, d.CaafSede},
                                      {{}, d.DescLungaNew}};
        // The causes and the report are filled in both runs, but the printout leaves them blank
        // when both indices are Si. They can be looked for only in the second run, which is also
        // the one with the most text to paginate.
        if (!congruo)
            attesi.append(QList<ValoreAtteso>{{u"RicaviSogg"_s, r.mem_rnc_causogg},
                                              {u"RicaviOgg"_s, r.mem_rnc_cauogg},
                                              {u"CoerSogg"_s, r.mem_nce_causogg},
                                              {u"CoerOgg"_s, r.mem_nce_cauogg},
                                              {u"Relaz"_s, r.RelAlleg}});
        VERIFICA_IMPAGINAZIONE(doc, attesi);
        // Every page carries the header and its number.
        for (size_t i = 0; i < doc.pagine.size(); ++i)
            QVERIFY(doc.pagine[i].cerca(u"Pag. %1"_s.arg(i + 1)));
    }

    void contratto()
    {
        DatiSocio s = SocioCst();
        // The second arguments 11 to 15 stay clear of the 1 to 9 used in sezioneLunga, so member
        // and section texts are not requested with the same number.
        s.ditta = TestoLungo(80, 11);
        s.comuneNP = TestoLungo(45, 12);
        s.provNP = u"BV"_s;
        s.viaNP = TestoLungo(50, 13);
        s.numNP = u"123/B scala C 4"_s;
        s.nomeNP = TestoLungo(50, 14);
        s.natoNP = TestoLungo(50, 15);
        const TDatiSys d = sezioneLunga();
        const Report::Documento doc = ContrattoUtenza(d, s, QDate(2026, 3, 10));
        // The list stands in its own parentheses because the preprocessor splits macro arguments
        // at commas inside braces.
        VERIFICA_IMPAGINAZIONE(doc, (QList<ValoreAtteso>{{{}, s.ditta},
                                                         {{}, s.comuneNP},
                                                         {{}, s.viaNP},
                                                         {{}, s.nomeNP},
                                                         {{}, s.natoNP},
                                                         {{}, d.CaafSede},
                                                         {{}, d.DescLungaNew},
                                                         {{}, d.NominativoSez},
                                                         {{}, d.DelegCaf}}));
        // The closing and both signatures stay together on the last sheet.
        const Report::Pagina& ultima = doc.pagine.back();
        QVERIFY(ultima.cerca(u"Letto, accettato e sottoscritto"_s));
        QVERIFY(ultima.cerca(u"l'UTENTE"_s) && ultima.cerca(u"il presidente"_s));
    }
};
CORVALESI_REGISTRA_TEST(TestImpaginazioneVisti)
#include "tst_impaginazione.moc"
