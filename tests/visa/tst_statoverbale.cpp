/*
 * Checks that changing one answer in the minutes correctly clears, enables or disables the fields
 * that depend on it. Each test slot builds its own StatoVerbale, so no state passes between slots
 * and they can run in any order. Within a slot the order of calls matters, because later checks
 * rely on the state left by earlier ones. Input goes in through the imposta setters, or through
 * campi() for plain fields; results are read back through valori() for contents and abilitazioni()
 * for what may be edited. Setters that can refuse a change return the messages as a list, empty
 * when the change is accepted.
 */
#include "common/Registro.h"
#include "visa/RegoleVerbale.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The dependent-state rules of the minutes, driven through the state object the editor
// mirrors.
class TestStatoVerbale : public QObject
{
    Q_OBJECT
private slots:
    void iniziale()
    {
        StatoVerbale s;
        // The two choices start differently: RGVisto is already "No", while rgSS has no answer
        // yet. The ISA detail stays disabled for both Nessuna and No, and only Si opens it.
        QCOMPARE(s.valori().RGVisto, Scelta::No);
        QCOMPARE(s.valori().rgSS, Scelta::Nessuna);
        QVERIFY(!s.abilitazioni().dettaglioIsa);
        QVERIFY(!s.abilitazioni().sezioniVisto);
        QVERIFY(!s.abilitazioni().attmancrispss);
        s.impostaRgSS(Scelta::Si);
        QVERIFY(s.abilitazioni().dettaglioIsa);
        s.impostaRgSS(Scelta::No);
        QVERIFY(!s.abilitazioni().dettaglioIsa);
    }

    void congruaSi()
    {
        StatoVerbale s;
        // Both answers at "No" open attachment 2, so that the later switch to "Si" has a ticked
        // attachment, an adeguamento answer and a cause to clear.
        s.impostaRgCongrua(Scelta::No);
        s.impostaRgAdeguamento(Scelta::No);
        s.campi().mem_rnc_causogg = u"Malattia"_s;
        // CoerEcon is ticked in advance: when congrua "Si" then ticks RicaviCongrui, both boxes
        // are on and RelAlleg must close.
        s.impostaCoerEcon(true);
        QVERIFY(s.abilitazioni().attmancrispss);
        s.campi().attmancrispss = true;

        QCOMPARE(s.impostaRgCongrua(Scelta::Si), QStringList());
        QVERIFY(s.valori().RicaviCongrui);
        QCOMPARE(s.valori().rgadeguamento, Scelta::Nessuna);
        QVERIFY(!s.abilitazioni().rgadeguamento);
        QVERIFY(!s.abilitazioni().attmancrispss);
        QVERIFY(!s.valori().attmancrispss);
        QVERIFY(s.valori().mem_rnc_causogg.isEmpty());
        QVERIFY(!s.abilitazioni().causeRicavi);
        // Both "CORRETTO" boxes: the attached report is emptied and disabled.
        QVERIFY(!s.abilitazioni().RelAlleg);

        // The box cannot be unchecked while congrua is "Si".
        QCOMPARE(s.impostaRicaviCongrui(false), QStringList{TestiVerbale::CongruaSi});
        QVERIFY(s.valori().RicaviCongrui);
    }

    void congruaNo()
    {
        StatoVerbale s;
        s.impostaRgCongrua(Scelta::Si);
        // Only RicaviCongrui is ticked here, through congrua "Si". Moving to "No" unticks it, so
        // RelAlleg stays editable.
        s.campi().RelAlleg = u"x"_s;
        QCOMPARE(s.impostaRgCongrua(Scelta::No), QStringList());
        QVERIFY(!s.valori().RicaviCongrui);
        QVERIFY(s.abilitazioni().rgadeguamento);
        QVERIFY(s.abilitazioni().causeRicavi);
        QVERIFY(s.abilitazioni().RelAlleg);
        QCOMPARE(s.impostaRicaviCongrui(true), QStringList{TestiVerbale::CongruaNo});
        QVERIFY(!s.valori().RicaviCongrui);

        // Attachment 2 only with congrua and adeguamento both "No".
        QVERIFY(!s.abilitazioni().attmancrispss);
        s.impostaRgAdeguamento(Scelta::No);
        QVERIFY(s.abilitazioni().attmancrispss);
        s.campi().attmancrispss = true;
        s.impostaRgAdeguamento(Scelta::Si);
        // Closing the attachment must also untick it, otherwise a disabled box would keep a value
        // the user can't change.
        QVERIFY(!s.abilitazioni().attmancrispss);
        QVERIFY(!s.valori().attmancrispss);
    }

    void coerente()
    {
        StatoVerbale s;
        // The cause is filled in before the answer, to prove that "Si" empties it as well as
        // disabling its group.
        s.campi().mem_nce_cauogg = u"Crisi di settore"_s;
        s.impostaRgCoerente(Scelta::Si);
        QVERIFY(s.valori().CoerEcon);
        QVERIFY(s.valori().mem_nce_cauogg.isEmpty());
        QVERIFY(!s.abilitazioni().causeCoerenza);
        QCOMPARE(s.impostaCoerEcon(false), QStringList{TestiVerbale::CoerenteSi});
        QVERIFY(s.valori().CoerEcon);
        s.impostaRgCoerente(Scelta::No);
        QVERIFY(!s.valori().CoerEcon);
        QVERIFY(s.abilitazioni().causeCoerenza);
        QCOMPARE(s.impostaCoerEcon(true), QStringList{TestiVerbale::CoerenteNo});
        QVERIFY(!s.valori().CoerEcon);
        // No choice leaves the box as it is.
        s.impostaRgCoerente(Scelta::Nessuna);
        QVERIFY(!s.valori().CoerEcon);
        // With no choice made, the box is free again: the same call that was refused under "No"
        // now returns an empty list and takes effect.
        QCOMPARE(s.impostaCoerEcon(true), QStringList());
        QVERIFY(s.valori().CoerEcon);
    }

    void relazioneAllegata()
    {
        StatoVerbale s;
        s.campi().RelAlleg = u"Relazione"_s;
        // One ticked box keeps the report text; the second empties and disables it. Unticking
        // either reopens the field, but the erased text is not expected back.
        s.impostaRicaviCongrui(true);
        QVERIFY(s.abilitazioni().RelAlleg);
        QCOMPARE(s.valori().RelAlleg, u"Relazione"_s);
        s.impostaCoerEcon(true);
        QVERIFY(!s.abilitazioni().RelAlleg);
        QVERIFY(s.valori().RelAlleg.isEmpty());
        s.impostaCoerEcon(false);
        QVERIFY(s.abilitazioni().RelAlleg);
    }

    void visto()
    {
        StatoVerbale s;
        s.impostaRGVisto(Scelta::Si);
        QVERIFY(s.abilitazioni().sezioniVisto);
        s.impostaRGVisto(Scelta::No);
        QVERIFY(!s.abilitazioni().sezioniVisto);
    }

    void libriContabili()
    {
        StatoVerbale s;
        // The two boxes exclude each other in both directions: the last one ticked wins and
        // unticks its partner.
        s.impostaLgregvidim(true);
        s.impostaLgregvidimsempl(true);
        QVERIFY(!s.valori().lgregvidim);
        s.impostaLgregvidim(true);
        QVERIFY(!s.valori().lgregvidimsempl);

        // The year belongs to the ordinary inventory book. Ticking the simplified one must untick
        // libroionventari, erase "2025" and lock the year.
        s.campi().annolibroinventari = u"2025"_s;
        s.impostaLibroionventari(true);
        s.impostaLibroinventarisempl(true);
        QVERIFY(!s.valori().libroionventari);
        QVERIFY(s.valori().annolibroinventari.isEmpty());
        QVERIFY(!s.abilitazioni().annolibroinventari);
        s.impostaLibroionventari(true); // unchecks "Semplificata", which frees the year
        QVERIFY(!s.valori().libroinventarisempl);
        QVERIFY(s.abilitazioni().annolibroinventari);
    }

    void documentiEsibiti()
    {
        StatoVerbale s;
        s.campi().Ammritacc = true;
        s.impostaAssdocritacc(true);
        QVERIFY(!s.valori().Ammritacc);
        QVERIFY(!s.abilitazioni().Ammritacc);
        // Ticking the opposite box unticks assdocritacc, and that alone must reopen Ammritacc.
        s.impostaSidocritacc(true);
        QVERIFY(!s.valori().assdocritacc);
        QVERIFY(s.abilitazioni().Ammritacc);

        s.campi().detrazcalc = true;
        s.impostaAsscopiaricevpost(true);
        QVERIFY(!s.valori().detrazcalc);
        QVERIFY(!s.abilitazioni().detrazcalc);
        // detrazcalc can be reopened in two ways: by unticking asscopiaricevpost directly, or by
        // ticking sicopiaricevpost. The box is ticked again in between so that the second way
        // starts from a locked field.
        s.impostaAsscopiaricevpost(false);
        QVERIFY(s.abilitazioni().detrazcalc);
        s.impostaAsscopiaricevpost(true);
        s.impostaSicopiaricevpost(true);
        QVERIFY(!s.valori().asscopiaricevpost);
        QVERIFY(s.abilitazioni().detrazcalc);

        // The first member pointer is the box to set, the second its opposite. Swapping them in
        // the next call ticks assDichunico and clears siDichunico.
        s.impostaCoppia(&VerbaleValori::siDichunico, &VerbaleValori::assDichunico, true);
        s.impostaCoppia(&VerbaleValori::assDichunico, &VerbaleValori::siDichunico, true);
        QVERIFY(!s.valori().siDichunico);
        QVERIFY(s.valori().assDichunico);
    }
};
CORVALESI_REGISTRA_TEST(TestStatoVerbale)
#include "tst_statoverbale.moc"
