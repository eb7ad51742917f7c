/*
 * Exercises the rules behind saving a receipt directly, with no editor open. The save check runs
 * from a table: each case takes the same valid form, changes it, and compares the refusal, or its
 * absence, with the one expected. The other tests pin the year in which a visa is allowed, the
 * supplement that follows the visa box, the attestation fee chosen by volume, and the copying of
 * the lines into a database row. Dates are passed in as fixed values, so results do not depend on
 * the day of the run.
 */
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "receipts/ArchivioRicevute.h"
#include "receipts/RegoleRicevute.h"

#include <QTest>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
// value() throws when the text is not a valid amount, so a mistyped figure in a test stops it
// instead of counting as zero.
Importo eur(const char* testo)
{
    return Importo::daTesto(QString::fromLatin1(testo)).value();
}

// What the editor hands to the save check.
struct Modulo
{
    VociRicevuta voci;
    QString numero = u"12"_s;
    // Day, month and year as eight digits with no separators: this is 10 March 2026.
    QString data = u"10032026"_s;
    bool nuova = true;
};

// A new receipt of 2026 that may be saved: membership fee, a supplement, a charged visa.
Modulo Valido()
{
    // The case table relies on this form passing every check. A change here can turn a row that
    // expects one refusal into one that meets another first.
    Modulo m;
    m.voci.qa = true;
    m.voci.quotaAss = eur("230,00");
    m.voci.quotaSupp = eur("100,00");
    m.voci.visto = true;
    m.voci.quotaVisto = eur("300,00");
    return m;
}

using Campo = RifiutoRicevuta::Campo;

// The line name is read as UTF-8 and the amount as Latin-1. The amount must be written just as the
// message prints it, for example "-80,00".
QString Negativo(const char* riga, const char* importo)
{
    return u"La riga \""_s + QString::fromUtf8(riga) + u"\" vale "_s +
           QString::fromLatin1(importo) +
           u": una ricevuta non può avere importi negativi. Correggere l'importo e riprovare."_s;
}

// One row of the save check table: cambia edits a fresh valid form in place, so it states only
// what differs from it.
struct Caso
{
    const char* nome;
    std::function<void(Modulo&)> cambia;
    // No value means that the save must be allowed.
    std::optional<RifiutoRicevuta> atteso;
};

// The table is a static local, built once. The data function and the test both reach it by index,
// so they must see the same cases in the same order.
const std::vector<Caso>& Casi()
{
    static const std::vector<Caso> casi = {
        {"valida", [](Modulo&) {}, std::nullopt},
        {"numero con spazi", [](Modulo& m) { m.numero = u" 000012 "_s; }, std::nullopt},
        {"ricevuta esistente", [](Modulo& m) { m.nuova = false; }, std::nullopt},
        {"tutto a zero", [](Modulo& m) { m.voci = {}; }, std::nullopt},
        {"numero vuoto", [](Modulo& m) { m.numero.clear(); },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"numero di soli spazi", [](Modulo& m) { m.numero = u"   "_s; },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"numero con lettere", [](Modulo& m) { m.numero = u"12a"_s; },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"numero con segno", [](Modulo& m) { m.numero = u"-5"_s; },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"numero con spazio in mezzo", [](Modulo& m) { m.numero = u"1 2"_s; },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"cifre non latine", [](Modulo& m) { m.numero = u"١٢"_s; },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"data impossibile", [](Modulo& m) { m.data = u"31022026"_s; },
         RifiutoRicevuta{Campo::Data, MsgDataErrata}},
        {"data vuota", [](Modulo& m) { m.data.clear(); },
         RifiutoRicevuta{Campo::Data, MsgDataErrata}},
        {"data incompleta", [](Modulo& m) { m.data = u"1003"_s; },
         RifiutoRicevuta{Campo::Data, MsgDataErrata}},
        {"prima il numero, poi la data",
         [](Modulo& m) {
             // Number and date are both wrong here, and only the number is reported: the check
             // stops at the first refusal.
             m.numero = u"x"_s;
             m.data.clear();
         },
         RifiutoRicevuta{Campo::Numero, MsgNumeroNonNumerico}},
        {"prima la data, poi gli importi",
         [](Modulo& m) {
             // With an empty date and a negative line the date is reported, which fixes the whole
             // order as number, date, amounts.
             m.data.clear();
             m.voci.quotaSupp = eur("-80,00");
         },
         RifiutoRicevuta{Campo::Data, MsgDataErrata}},
        {"supplettivo negativo", [](Modulo& m) { m.voci.quotaSupp = eur("-80,00"); },
         RifiutoRicevuta{Campo::Importi, Negativo("Contributo Ass.vo Supplettivo", "-80,00")}},
        {"la prima riga negativa",
         [](Modulo& m) {
             // Two lines are negative but the message names only this one, so the text depends on
             // the order in which the lines are examined.
             m.voci.quotaASL = eur("-1,00");
             m.voci.quotaAltro = eur("-2,00");
         },
         RifiutoRicevuta{Campo::Importi,
                         Negativo("Contributo Ass.vo assistenza sindacale e lavoro", "-1,00")}},
        // A line counts even when its box is unticked.
        {"quota associativa non spuntata",
         [](Modulo& m) {
             m.voci.qa = false;
             m.voci.quotaAss = eur("-0,01");
         },
         RifiutoRicevuta{Campo::Importi, Negativo("Quota Associativa", "-0,01")}},
        {"altro negativo", [](Modulo& m) { m.voci.quotaAltro = eur("-0,01"); },
         RifiutoRicevuta{Campo::Importi, Negativo("Altro", "-0,01")}},
    };
    return casi;
}
} // namespace

// Groups the rule checks; most are table driven, with a function ending in _data that supplies the
// rows for the test of the same name.
class TestRegoleRicevute : public QObject
{
    Q_OBJECT
private slots:
    void controllo_data()
    {
        // Only the index travels through the row; the test looks the case up again in the static
        // table.
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(Casi().size()); ++i)
            QTest::newRow(Casi()[i].nome) << i;
    }
    void controllo()
    {
        QFETCH(int, indice);
        const Caso& c = Casi()[indice];
        // A new form for each row, so that one case's changes cannot reach the next.
        Modulo m = Valido();
        c.cambia(m);
        const auto rifiuto = ControllaRicevuta(m.voci, m.numero, m.data, u"2026"_s, m.nuova);
        // Must come before the field comparisons: QCOMPARE leaves the test on a mismatch, so
        // inside the if below atteso is known to hold a value.
        QCOMPARE(rifiuto.has_value(), c.atteso.has_value());
        if (rifiuto) {
            QCOMPARE(int(rifiuto->campo), int(c.atteso->campo));
            QCOMPARE(rifiuto->testo, c.atteso->testo);
        }
    }

    // annoSoc is the year being worked on and annoCorr the configured current year as text.
    // corrente is the number that AnnoCorrente must make of the latter, and ammesso says whether
    // the visa may then be charged.
    void vistoSoloNellAnnoInCorso_data()
    {
        QTest::addColumn<QString>("annoSoc");
        QTest::addColumn<QString>("annoCorr");
        QTest::addColumn<int>("corrente");
        QTest::addColumn<bool>("ammesso");
        QTest::newRow("stesso anno") << u"2026"_s << u"2026"_s << 2026 << true;
        QTest::newRow("spazi") << u" 2026 "_s << u" 2026"_s << 2026 << true;
        QTest::newRow("anno di lavoro passato") << u"2025"_s << u"2026"_s << 2026 << false;
        QTest::newRow("anno di lavoro futuro") << u"2027"_s << u"2026"_s << 2026 << false;
        // The workstation's current year wins over the calendar's.
        QTest::newRow("anno corrente impostato") << u"2024"_s << u"2024"_s << 2024 << true;
        // With no configured year the year of the date passed in is used, here 2026.
        QTest::newRow("anno corrente vuoto: oggi") << u"2026"_s << QString() << 2026 << true;
        // "20x5" is not read in part: the date's 2026 is used, and it differs from the working
        // year 2025.
        QTest::newRow("anno corrente illeggibile: oggi") << u"2025"_s << u"20x5"_s << 2026 << false;
        QTest::newRow("anno di lavoro vuoto") << QString() << u"2026"_s << 2026 << false;
    }
    void vistoSoloNellAnnoInCorso()
    {
        QFETCH(QString, annoSoc);
        QFETCH(QString, annoCorr);
        QFETCH(int, corrente);
        QFETCH(bool, ammesso);
        // The date stands for today and is fixed, so the fallback rows give 2026 whenever the
        // tests run.
        const int anno = AnnoCorrente(annoCorr, QDate(2026, 3, 10));
        QCOMPARE(anno, corrente);
        QCOMPARE(VistoAmmesso(annoSoc, anno), ammesso);
    }

    // The schedule's supplement is 100,00 in every row. Ticking the visa adds it to the line,
    // 20,00 + 100,00 = 120,00; unticking takes it off, 120,00 - 100,00 = 20,00. Nothing changes
    // unless the visa amount is above zero.
    void supplementoDelVisto_data()
    {
        QTest::addColumn<QString>("supplettivo");
        QTest::addColumn<bool>("spuntato");
        QTest::addColumn<QString>("visto");
        QTest::addColumn<QString>("atteso"); // empty: the line stays as it is
        QTest::newRow("spuntato") << u"20,00"_s << true << u"300,00"_s << u"120,00"_s;
        // One cent of visa is enough, and the whole supplement is added, not a share of it.
        QTest::newRow("spuntato a un centesimo") << u"0"_s << true << u"0,01"_s << u"100,00"_s;
        QTest::newRow("spuntato senza importo") << u"20,00"_s << true << u"0"_s << QString();
        QTest::newRow("tolto") << u"120,00"_s << false << u"300,00"_s << u"20,00"_s;
        // The clerk may have lowered the line meanwhile: it goes below 0 and the save refuses it.
        QTest::newRow("tolto dopo una correzione")
            << u"20,00"_s << false << u"300,00"_s << u"-80,00"_s;
        QTest::newRow("tolto senza importo") << u"120,00"_s << false << u"0"_s << QString();
        // A negative visa counts like a missing one: no supplement is added.
        QTest::newRow("visto negativo") << u"20,00"_s << true << u"-1,00"_s << QString();
    }
    void supplementoDelVisto()
    {
        QFETCH(QString, supplettivo);
        QFETCH(bool, spuntato);
        QFETCH(QString, visto);
        QFETCH(QString, atteso);
        const auto dopo = SupplettivoDopoVisto(*Importo::daTesto(supplettivo), eur("100,00"),
                                               spuntato, *Importo::daTesto(visto));
        // Once this holds, a result implies a non-empty expected text, so the conversion below has
        // something to read.
        QCOMPARE(dopo.has_value(), !atteso.isEmpty());
        if (dopo)
            QCOMPARE(*dopo, *Importo::daTesto(atteso));
    }

    // The volume selects one of the numbered fees, 0 to 5. Just outside that range, at -1 and 6,
    // the result is an amount that prints as empty text, not an error.
    void quotaAsseverazionePerVolume()
    {
        TDatiSys dati;
        dati.QuotaAssev0 = u"10,00"_s;
        dati.QuotaAssev5 = u"60,00"_s;
        QCOMPARE(QuotaAsseverazione(dati, 0).testo(), u"10,00"_s);
        QCOMPARE(QuotaAsseverazione(dati, 5).testo(), u"60,00"_s);
        QCOMPARE(QuotaAsseverazione(dati, -1).testo(), QString());
        QCOMPARE(QuotaAsseverazione(dati, 6).testo(), QString());
    }

    // The row written from the editor: every line, the choices only with their line charged,
    // the key left to the caller.
    void rigaDalleVoci_data()
    {
        QTest::addColumn<bool>("caricate");
        QTest::newRow("visto e asseverazione") << true;
        QTest::newRow("senza visto né asseverazione") << false;
    }
    // Fills a row that already holds other values, then compares it whole with one built by hand.
    void rigaDalleVoci()
    {
        QFETCH(bool, caricate);
        VociRicevuta v = Valido().voci;
        v.quotaInt = eur("60,00");
        v.quotaASL = eur("10,00");
        v.quotaStraord = eur("5,00");
        v.quotaAltro = eur("16,00");
        v.altro = u"Bolli"_s;
        // Both choices are set even in the row without charges, to show that they are dropped when
        // their line has no amount.
        v.vcUnico = true;
        v.assevVolume = 3;
        v.quotaAssev = caricate ? eur("40,00") : Importo();
        if (!caricate)
            v.quotaVisto = Importo();
        RecRicevuta r;
        r.idsocio = 7;
        r.NumRicev = u"12"_s;
        r.Anno = u"2026"_s;
        r.IDSezione = u"RM01"_s;
        // These three start with values that differ from the expected ones, so a field that
        // ScriviVoci failed to overwrite would show up.
        r.NumSoci = 4;
        r.AssevVolume = 2;
        r.VCUnico = true;
        ScriviVoci(r, v, QDate(2026, 3, 10));

        RecRicevuta atteso;
        atteso.idsocio = 7;
        atteso.NumRicev = u"12"_s;
        atteso.Anno = u"2026"_s;
        atteso.IDSezione = u"RM01"_s;
        atteso.Dataricev = QDate(2026, 3, 10);
        atteso.quotaass = eur("230,00");
        atteso.quotaint = eur("60,00");
        atteso.quotasupp = eur("100,00");
        atteso.quotaASL = eur("10,00");
        atteso.quotastraord = eur("5,00");
        atteso.quotavisto = caricate ? eur("300,00") : Importo();
        // The 4 set before the call must be reset, whatever was charged.
        atteso.NumSoci = 0;
        atteso.quotaassev = caricate ? eur("40,00") : Importo();
        atteso.Altro = u"Bolli"_s;
        atteso.quotaaltro = eur("16,00");
        // -1 means no volume chosen. It replaces both the 3 of the editor and the 2 already in the
        // row when no attestation is charged.
        atteso.AssevVolume = caricate ? 3 : -1;
        atteso.VCUnico = caricate;
        atteso.FlagVariato = true;
        // The rows are compared in one go, so a failure does not say which field differs; adding a
        // field to the comparison means setting it in atteso too.
        QVERIFY(r == atteso);
    }
};
CORVALESI_REGISTRA_TEST(TestRegoleRicevute)
#include "tst_regolericevute.moc"
