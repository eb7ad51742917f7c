/*
 * Checks the yearly summary of visas and attestations, from receipts in a test database to the
 * amounts still to collect. Righe reads one year and gives a row per member with something to sum;
 * Calcola adds the rows up and subtracts what has already been paid; TestoImporto turns the
 * results into printed text. The last test covers the line with postcode and province.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "receipts/ArchivioRicevute.h"
#include "receipts/RiepVisti.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace RiepVisti;

namespace {
// Dereferences the result without a check, so the text must be a valid amount.
Importo E(const char16_t* t)
{
    return *Importo::daTesto(QString::fromUtf16(t));
}

// Stores a receipt dated 1 February of its year, so anno must be a plain number. Amounts left out
// stay at their default.
void ricevuta(const QSqlDatabase& db, int socio, const QString& numero, const QString& anno,
              const Importo& qa, const Importo& visto, const Importo& assev = {}, int soci = 0,
              const Importo& ci = {})
{
    RecRicevuta r;
    r.idsocio = socio;
    r.NumRicev = numero;
    r.Anno = anno;
    r.Dataricev = QDate(anno.toInt(), 2, 1);
    r.quotaass = qa;
    r.quotaint = ci;
    r.quotavisto = visto;
    r.quotaassev = assev;
    r.NumSoci = soci;
    r.IDSezione = u"RM01"_s;
    ArchivioRicevute::inserisci(db, r);
}
} // namespace

class TestRiepVisti : public QObject
{
    Q_OBJECT
private slots:
    // The total must equal the sum of the amounts as printed. Two fees of 732,0060 make 1464,0120,
    // which would print as 1.464,01 under two rows of 732,01; rounding each row first gives
    // 1.464,02.
    void totaliUgualiAlleRighe()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        // Older receipts kept visa fees to the ten-thousandth: 732,0060 prints as 732,01.
        for (int id : {5, 7}) {
            Sql::esegui(db, u"insert into soci (IDSocio, Ditta) values (:id, 'Ditta')"_s,
                        {{u":id"_s, id}});
            ricevuta(db, id, QString::number(id), u"2025"_s, {},
                     Importo::daDecimillesimi(7320060));
        }
        const std::vector<Riga> righe = Righe(db, u"2025"_s);
        QCOMPARE(righe.size(), size_t(2));
        const Totali t = Calcola(righe, {});
        QCOMPARE(TestoImporto(righe[0].TotVisti), u"732,01"_s);
        QCOMPARE(TestoImporto(t.S_VISTI), u"1.464,02"_s);
        QCOMPARE(TestoImporto(t.IncCAF), u"1.464,02"_s);
    }

    void riepilogo()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        for (int id : {5, 7, 9})
            Sql::esegui(db, u"insert into soci (IDSocio, Ditta) values (:id, :d)"_s,
                        {{u":id"_s, id}, {u":d"_s, u"Ditta %1"_s.arg(id)}});
        // Member 7: one receipt with the visa, one with the membership fee only.
        ricevuta(db, 7, u"1"_s, u"2025"_s, E(u"250,00"), E(u"300,00"), {}, 2, E(u"20,00"));
        ricevuta(db, 7, u"2"_s, u"2025"_s, E(u"50,00"), {});
        // Member 5: an attestation only; member 9: nothing to sum; another year ignored.
        ricevuta(db, 5, u"3"_s, u"2025"_s, E(u"100,00"), {}, E(u"150,00"));
        ricevuta(db, 9, u"4"_s, u"2025"_s, E(u"100,00"), {});
        ricevuta(db, 7, u"5"_s, u"2024"_s, E(u"100,00"), E(u"80,00"));

        // The spaces around the year are deliberate: they must not keep the receipts from being
        // found.
        const std::vector<Riga> righe = Righe(db, u" 2025 "_s);
        QCOMPARE(righe.size(), size_t(2));
        // Member 5 comes first although the receipts of member 7 were stored earlier, so the order
        // is by member and not by insertion. Member 9 has neither visa nor attestation and gets no
        // row.
        QCOMPARE(righe[0].idsocio, 5);
        QCOMPARE(righe[0].TotAssev, E(u"150,00"));
        QCOMPARE(righe[1].idsocio, 7);
        QCOMPARE(righe[1].ditta, u"Ditta 7"_s);
        // Only the first receipt counts: the 50,00 fee of the second is left out because it has no
        // visa or attestation, or this would be 300,00.
        QCOMPARE(righe[1].TotQA, E(u"250,00"));
        QCOMPARE(righe[1].TotVisti, E(u"300,00"));
        QCOMPARE(righe[1].TotCI, E(u"20,00"));
        QCOMPARE(righe[1].TotSoci, 2);

        // The paid amounts go in the order membership fee, supplementary contribution, visas,
        // attestations.
        const Totali t = Calcola(righe, {E(u"100,00"), {}, E(u"50,00"), {}});
        QCOMPARE(t.S_QA, E(u"350,00"));
        // 100,00 + 250,00 summed, less 100,00 paid.
        QCOMPARE(t.IncQa, E(u"250,00"));
        QCOMPARE(t.IncCI, E(u"20,00"));
        QCOMPARE(t.TotAssoc, E(u"270,00"));
        QCOMPARE(t.IncVisti, E(u"250,00"));
        QCOMPARE(t.IncAssev, E(u"150,00"));
        // 300,00 - 50,00 for visas plus 150,00 for attestations. With the 270,00 of the
        // association it makes the 670,00 below.
        QCOMPARE(t.IncCAF, E(u"400,00"));
        QCOMPARE(t.TotGenDaInc, E(u"670,00"));

        // The example: 100,00 paid on a sum of 250,00 leaves 150,00.
        const std::vector<Riga> solo7{righe[1]};
        QCOMPARE(Calcola(solo7, {E(u"100,00"), {}, {}, {}}).IncQa, E(u"150,00"));
    }

    // Without rows, or with more paid than summed, the amounts to collect are negative.
    void importiNegativi()
    {
        const Totali t = Calcola({}, {E(u"10,00"), E(u"2,50"), E(u"30,00"), {}});
        QCOMPARE(t.S_QA, Importo());
        QCOMPARE(t.IncQa, E(u"-10,00"));
        QCOMPARE(t.TotAssoc, E(u"-12,50"));
        QCOMPARE(t.IncCAF, E(u"-30,00"));
        // -12,50 for the association and -30,00 for visas: negative parts are carried into the
        // total, not cut off at zero.
        QCOMPARE(t.TotGenDaInc, E(u"-42,50"));
        QCOMPARE(TestoImporto(t.TotGenDaInc), u"-42,50"_s);
        // Zero prints as empty text, not as 0,00.
        QCOMPARE(TestoImporto(t.IncAssev), QString());
        QCOMPARE(TestoImporto(E(u"1234,5")), u"1.234,50"_s);
    }

    // The separator appears only when there is a province to follow it.
    void capEProv()
    {
        TDatiSys d;
        d.CapCed = u"00100"_s;
        d.provCed = u"RM"_s;
        QCOMPARE(CapEProv(d), u"00100 - RM"_s);
        d.provCed.clear();
        QCOMPARE(CapEProv(d), u"00100"_s);
    }
};

CORVALESI_REGISTRA_TEST(TestRiepVisti)
#include "tst_riepvisti.moc"
