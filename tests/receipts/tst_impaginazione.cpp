/*
 * Builds a receipt and a visto summary from long generated texts and large amounts, then hands
 * each finished Report::Documento to VERIFICA_IMPAGINAZIONE with the values expected in it. Both
 * tests take their section data from one helper, and most expected texts are read back from the
 * objects that fed the report, so a changed length needs no second edit. An expected value pairs a
 * field name with a text; some pairs leave the name empty and give the text alone.
 */
#include "common/Impaginazione.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "receipts/DatiStampaRicevuta.h"
#include "receipts/ReportRicevuta.h"
#include "receipts/StampaRiepVisti.h"

#include <QTest>

namespace {

TDatiSys sezioneLunga()
{
    TDatiSys d;
    d.Associaz = u"Z.E.P.I."_s;
    // The two descriptions share the length 91 and differ in the second argument of TestoLungo.
    // With datacambioZepiDenom at 11 June 2009 and a receipt dated 10 March 2026, ricevuta()
    // expects DescLungaNew.
    d.DescLunga = TestoLungo(91, 1);
    d.DescLungaNew = TestoLungo(91, 2);
    d.datacambioZepiDenom = QDate(2009, 6, 11);
    d.Sede = TestoLungo(99, 3);
    d.CodFisc = u"97123450584"_s;
    d.NumTel = u"+39 06 4412 3000"_s;
    d.NumFax = u"+39 06 4412 3099"_s;
    d.CodSez = u"S0421"_s;
    d.NominativoSez = TestoLungo(80, 6);
    d.IndirCed = TestoLungo(60, 7);
    d.CapCed = u"12345"_s;
    d.CittaCed = TestoLungo(45, 8);
    d.provCed = u"BV"_s;
    return d;
}

Importo eur(const char* t)
{
    return Importo::daTesto(QString::fromLatin1(t)).value();
}

} // namespace

// Receipts' documents from fields at the longest their columns and the editor allow.
class TestImpaginazioneRicevute : public QObject
{
    Q_OBJECT
private slots:
    void ricevuta()
    {
        const TDatiSys d = sezioneLunga();
        const SocioStampa s{99999,           TestoLungo(80, 11), TestoLungo(50, 13),
                            u"123/B scala C 4"_s, u"12345"_s,    TestoLungo(45, 12),
                            u"BV"_s,         u"01234567897"_s};
        RecRicevuta r;
        r.idsocio = s.idsocio;
        r.NumRicev = u"999999"_s;
        r.Anno = u"2026"_s;
        r.Dataricev = QDate(2026, 3, 10);
        r.quotaass = r.quotaint = r.quotasupp = r.quotaASL = r.quotastraord = eur("99.999,99");
        r.quotavisto = r.quotaaltro = eur("99.999,99");
        r.NumSoci = 999;
        r.Altro = TestoLungo(40, 15);
        QStringList note;
        // The note lines begin with their own numbers, 1) to 8), and are expected as separate MEMO
        // values, though they reach the receipt as one string joined by line feeds.
        for (int i = 1; i <= 8; ++i)
            note << u"%1) "_s.arg(i) + TestoLungo(90, i);
        const auto dati = CalcolaStampaRicevuta(r, s, d, note.join(u'\n'), true);
        const Report::Documento doc = CostruisciReportRicevuta(dati);
        // Some fields are composed: Via is the street, a comma and the number, and Comune is the
        // CAP, the town and the province in brackets.
        QList<ValoreAtteso> attesi = {{u"Ditta"_s, s.Ditta},
                                      {u"Via"_s, s.Via + u", "_s + s.Num},
                                      {u"Comune"_s, s.CAP + u" "_s + s.Comune + u" - (BV)"_s},
                                      {u"CodiceSocio"_s, u"(Codice Socio: 99999)"_s},
                                      {{}, r.Altro},
                                      {u"DescAssociaz"_s, d.DescLungaNew},
                                      {u"NominativoStrutt"_s, d.NominativoSez},
                                      {u"IndirizzoStrutt"_s, d.IndirCed},
                                      {u"CittaStrutt"_s, d.CittaCed}};
        for (const QString& n : note)
            attesi.append({u"MEMO"_s, n});
        VERIFICA_IMPAGINAZIONE(doc, attesi);
    }

    void riepilogoVisti()
    {
        std::vector<RiepVisti::Riga> righe;
        for (int i = 0; i < 3; ++i)
            righe.push_back({99990 + i, TestoLungo(80, 20 + i), u"2026"_s, eur("99.999,99"),
                             eur("99.999,99"), eur("99.999,99"), eur("99.999,99"), 999});
        const TDatiSys d = sezioneLunga();
        const Report::Documento doc = StampaRiepVisti(righe, {}, d, QDateTime(QDate(2026, 3, 1),
                                                                               QTime(9, 0)));
        QList<ValoreAtteso> attesi = {{{}, d.NominativoSez}, {{}, d.IndirCed}, {{}, d.CittaCed}};
        for (const auto& r : righe)
            attesi.append({u"Ditta"_s, r.ditta});
        VERIFICA_IMPAGINAZIONE(doc, attesi);
    }
};
CORVALESI_REGISTRA_TEST(TestImpaginazioneRicevute)
#include "tst_impaginazione.moc"
