/*
 * Checks which lines ControllaVerbale reports for the minutes, mostly one rule or group of rules
 * at a time. Each entry of Casi takes the passing state from Completo, changes it with its own
 * function and lists the exact lines expected; regole runs the entries one by one. Two more tests
 * cover the unchanged passing state and a CST member whose fields start empty. The entries change
 * the state either by writing through campi or by calling the imposta methods, and the two are not
 * interchangeable, because the check also reads abilitazioni.
 */
#include "common/Registro.h"
#include "visa/RegoleVerbale.h"

#include <QTest>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {
// Minutes of a CST member that pass the check: ISA attested, adequate and coherent.
StatoVerbale Completo()
{
    StatoVerbale s;
    auto& v = s.campi();
    v.lblDeleg = u"Rag. Delegato Di Prova"_s;
    v.EdITacuraDi = u"Sezione di Borgovalle"_s;
    v.Luogo = u"Borgovalle"_s;
    v.DataStampa = u"10032026"_s;
    // Eight digits with no separators: day 10, month 03, year 2026.
    v.atecofin = u"47.81.01"_s;
    v.codss = u"AM03U"_s;
    v.CostVend = v.ElencoSpese = v.BeniStrumentali = v.DatiContExtracont = true;
    v.calcss = true;
    // With congrua and coerente both Si, the adjustment choice and RelAlleg can stay empty and the
    // minutes still pass. Entries that answer No to congrua have to deal with those fields
    // themselves.
    s.impostaRgSS(Scelta::Si);
    s.impostaRgCongrua(Scelta::Si);
    s.impostaRgCoerente(Scelta::Si);
    return s;
}

// Second line of the messages of rules 37 and 38. The leading blanks are part of the text
// compared.
const QString Causa = u"                    una causa soggettiva e/o oggettiva"_s;

// One entry of the table: the name shown for the test row, the kind of member, the change made to
// the passing state, and the lines expected in their order. An empty list means the changed state
// must still pass.
struct Caso
{
    const char* nome;
    TipoScheda tipo;
    std::function<void(StatoVerbale&)> cambia;
    QStringList righe;
};

// The table is static, so it is built once, and an index handed out by regole_data means the same
// entry when regole reads it.
const std::vector<Caso>& Casi()
{
    // The first flag marks a private member and the second a CST one; entries for a firm use
    // TipoScheda{}, with neither set.
    const TipoScheda cst{false, true};
    const TipoScheda priv{true, false};
    static const std::vector<Caso> casi = {
        {"1 delegato",
         cst,
         [](StatoVerbale& s) { s.campi().lblDeleg.clear(); },
         {u"- Nei dati di configurazione manca il nome del delegato CAF,"_s,
          u"  Contattare la sede"_s}},
        {"2 invio telematico",
         cst,
         [](StatoVerbale& s) { s.campi().EdITacuraDi.clear(); },
         {u"- Invio telematico a cura di: impostare il campo"_s}},
        {"3 luogo",
         cst,
         [](StatoVerbale& s) { s.campi().Luogo.clear(); },
         {u"- DATI VERBALE: impostare il Luogo su sezione finale del verbale"_s}},
        {"4 data",
         cst,
         [](StatoVerbale& s) { s.campi().DataStampa.clear(); },
         {u"- DATI VERBALE: impostare la data su sezione finale del verbale"_s}},
        {"6 scelta ISA",
         cst,
         [](StatoVerbale& s) { s.campi().rgSS = Scelta::Nessuna; },
         {u"- STUDI DI SETTORE: Selezionare Si o NO su L'impresa intende o meno asseverare gli "
          u"S.S."_s}},
        {"8 ISA No",
         cst,
         [](StatoVerbale& s) { s.impostaRgSS(Scelta::No); },
         {u"- VISTO DI CONFORMITA': è necessario impostare a SI questa scelta..."_s}},
        {"28-29 codici",
         cst,
         [](StatoVerbale& s) {
             s.campi().atecofin.clear();
             s.campi().codss.clear();
         },
         {u"- STUDI DI SETTORE: Impostare Codice di Attività ATECO"_s,
          u"- STUDI DI SETTORE: Impostare Codice dello Studio di Settore"_s}},
        {"30-31 congrua e coerente",
         cst,
         [](StatoVerbale& s) {
             // Written directly, without the setters, so what Completo enabled or disabled stays
             // in force. That is why no adjustment line is expected here, although regoleDiUnCst
             // gets one with congrua equally unanswered.
             s.campi().rgcongrua = Scelta::Nessuna;
             s.campi().rgcoerente = Scelta::Nessuna;
         },
         {u"- STUDI DI SETTORE: Selezionare Si o NO su Congrua"_s,
          u"- STUDI DI SETTORE: Selezionare Si o NO su Coerente"_s}},
        {"32 adeguamento, abilitato da congrua No",
         cst,
         [](StatoVerbale& s) {
             // Congrua No makes the adjustment choice compulsory. The cause and the report are
             // filled in so that rules 37 and 39 add no lines of their own.
             s.impostaRgCongrua(Scelta::No);
             s.campi().mem_rnc_causogg = u"Malattia del titolare"_s;
             s.campi().RelAlleg = u"Relazione del 10/03/2026"_s;
         },
         {u"- STUDI DI SETTORE: Selezionare Si o NO su Adeguamento"_s}},
        {"33-36 caselle CORRETTO",
         cst,
         [](StatoVerbale& s) {
             auto& v = s.campi();
             v.CostVend = v.ElencoSpese = v.BeniStrumentali = v.DatiContExtracont = false;
         },
         {u"- STUDI DI SETTORE: Selezionare Corretto su Cos.Venduto=Esit.Iniz+Acq-Rim.Fin"_s,
          u"- STUDI DI SETTORE: Selezionare Corretto su Elenco Spese rilevanti..."_s,
          u"- STUDI DI SETTORE: Selezionare Corretto su Beni Strumentali corrispondono..."_s,
          u"- STUDI DI SETTORE: Selezionare Corretto su Dati Contabili ed Extracont. .."_s}},
        {"37 ricavi senza cause (e 39: relazione di nuovo richiesta)",
         cst,
         [](StatoVerbale& s) {
             // No cause and no report are given, so rule 37 adds its two lines and rule 39 one.
             // Adjustment Si satisfies rule 32 and keeps the attestation of rule 41 out.
             s.impostaRgCongrua(Scelta::No);
             s.impostaRgAdeguamento(Scelta::Si);
         },
         {u"- STUDI DI SETTORE: Selezionare Corretto su Ricavi congrui o specificare"_s, Causa,
          u"- STUDI DI SETTORE: Specificare la relazione allegata"_s}},
        {"37 non vale con una causa oggettiva",
         cst,
         [](StatoVerbale& s) {
             s.impostaRgCongrua(Scelta::No);
             s.impostaRgAdeguamento(Scelta::Si);
             // An objective cause alone is enough for rule 37, just as the subjective one alone is
             // in the entries that fill mem_rnc_causogg.
             s.campi().mem_rnc_cauogg = u"Lavori stradali davanti al negozio"_s;
             s.campi().RelAlleg = u"Relazione del 10/03/2026"_s;
         },
         {}},
        {"38 coerenza senza cause",
         cst,
         [](StatoVerbale& s) {
             // Congrua stays Si, so no adjustment line is expected beside the two lines of rule
             // 38.
             s.impostaRgCoerente(Scelta::No);
             s.campi().RelAlleg = u"Relazione del 10/03/2026"_s;
         },
         {u"- STUDI DI SETTORE: Selezionare Corretto su Coerenza Economica o specificare"_s,
          Causa}},
        {"40 calcolo allegato",
         cst,
         [](StatoVerbale& s) { s.campi().calcss = false; },
         {u"- STUDI DI SETTORE: Selezionare l'allegato calcolo studi di settore"_s}},
        {"41 attestazione, abilitata da congrua e adeguamento No",
         cst,
         [](StatoVerbale& s) {
             // Only both answers at No bring in rule 41: with adjustment Si, as in the entries for
             // rule 37, the attestation is not asked for.
             s.impostaRgCongrua(Scelta::No);
             s.impostaRgAdeguamento(Scelta::No);
             s.campi().mem_rnc_causogg = u"Malattia del titolare"_s;
             s.campi().RelAlleg = u"Relazione del 10/03/2026"_s;
         },
         {u"- STUDI DI SETTORE: Allegare la causa del non rispetto degli S.S."_s}},
        {"41 soddisfatta",
         cst,
         [](StatoVerbale& s) {
             s.impostaRgCongrua(Scelta::No);
             s.impostaRgAdeguamento(Scelta::No);
             s.campi().mem_rnc_causogg = u"Malattia del titolare"_s;
             s.campi().RelAlleg = u"Relazione del 10/03/2026"_s;
             // The same state as the entry before, plus this box, which is all that rule 41 was
             // missing.
             s.campi().attmancrispss = true;
         },
         {}},
        {"5 visto Si per un CST, con tutte le verifiche del visto",
         cst,
         [](StatoVerbale& s) { s.impostaRGVisto(Scelta::Si); },
         {u"- Per questa tipologia di Associato è permessa solo l'apposizione "
          u"dell'Asseverazione degli studi di settore"_s,
          u"- VERIFICA DATI CONTABILI: impostare Si o Semplificata su Libro Giornale.."_s,
          u"- VERIFICA DATI CONTABILI: impostare Si su dati contabili annotati..."_s,
          u"- VERIFICA DATI CONTABILI: impostare Si su Il libro cespiti amm. contiene.."_s,
          u"- VERIFICA DATI CONTABILI: impostare Si o Semplificata su Libri Inventari.."_s,
          u"- VERIFICA DATI CONTABILI: Selezionare un criterio valutazione rimanenze."_s,
          u"- VERIFICA DATI CONTABILI: impostare Si su corrisp. dichiaraz.-scritt.contabili"_s,
          u"- VERIFICA DATI CONTABILI: impostare Si su corrisp. scritt.contabili-Documentaz."_s,
          u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Docum. ritenute di acconto"_s,
          u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Pagamento Oneri deducibili"_s,
          u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Att.Vers. Acconti di Imposta"_s,
          u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Dichiaraz. Modello Unico"_s,
          u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Copia Ricevuta Postale"_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Ritenute Acconto corrisp. a certificaz."_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Calcolo Detraz 41 o 36 %"_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Deduzioni dal Reddito non superano..."_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Detrazioni d'imposta non eccedono..."_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Crediti d'imposta non eccedono..."_s}},
        {"13 e 22-23 visto Si, ditta: anno inventari e documenti assenti",
         TipoScheda{},
         [](StatoVerbale& s) {
             // Answers all the visa checks except two: the year of the inventory books and the
             // match between withholdings and certificates. The same visa choice on a CST member,
             // in the entry above, also reports that the visa is not allowed for it.
             s.impostaRGVisto(Scelta::Si);
             auto& v = s.campi();
             s.impostaLgregvidim(true);
             v.daticontannotati = v.librocespiti = v.corrdich = v.corrscritt = true;
             // Set to Si with no year filled in, which is what triggers the first expected line.
             s.impostaLibroionventari(true);
             // Any line about the stock valuation criterion would fail this entry, so the value
             // has to count as a choice made.
             v.criteriorimanenze = 2;
             s.impostaSidocritacc(true);
             // The pair is passed as two member pointers, first the Si field and then the "absent"
             // one; true here answers the rule for that document.
             s.impostaCoppia(&VerbaleValori::sidocpagonded, &VerbaleValori::assdocpagonded, true);
             s.impostaCoppia(&VerbaleValori::siattversacc, &VerbaleValori::Assattversacc, true);
             s.impostaCoppia(&VerbaleValori::siDichunico, &VerbaleValori::assDichunico, true);
             s.impostaAsscopiaricevpost(true); // rule 23 then needs nothing
             v.deduzredd = v.detraznoecc = v.crednoecc = true;
         },
         {u"- VERIFICA DATI CONTABILI: libri inventari; se impostato a si, l'anno è obbl."_s,
          u"- CONTROLLO DOCUM ESIBITA: impostare Si su Ritenute Acconto corrisp. a certificaz."_s}},
        {"27 privato senza visto",
         priv,
         [](StatoVerbale& s) { s.campi().RGVisto = Scelta::Nessuna; },
         {u"- VISTO DI CONFORMITA': Selezionare Si su L'impresa intende apporre il visto di "
          u"conformità."_s}},
        {"7 ditta senza scelta del visto",
         TipoScheda{},
         [](StatoVerbale& s) { s.campi().RGVisto = Scelta::Nessuna; },
         {u"- VISTO DI CONFORMITA': Selezionare Si o NO su L'impresa intende apporre il visto "
          u"di conformità."_s}},
    };
    return casi;
}
} // namespace

class TestControllaVerbale : public QObject
{
    Q_OBJECT
private slots:
    void completoPassa()
    {
        const StatoVerbale s = Completo();
        // An empty list is how the check says that the minutes pass.
        QCOMPARE(ControllaVerbale(s.valori(), s.abilitazioni(), TipoScheda{false, true}),
                 QStringList());
    }

    void regole_data()
    {
        QTest::addColumn<int>("indice");
        // Only the index travels through the test data; the entry with its function is looked up
        // again in regole.
        for (int i = 0; i < int(Casi().size()); ++i)
            QTest::newRow(Casi()[i].nome) << i;
    }
    void regole()
    {
        QFETCH(int, indice);
        const Caso& c = Casi()[indice];
        // A new passing state for every row, so that no entry sees the changes made by another.
        StatoVerbale s = Completo();
        c.cambia(s);
        // The whole list is compared, so a line added by an unrelated rule or a change of order
        // fails the entry too.
        QCOMPARE(ControllaVerbale(s.valori(), s.abilitazioni(), c.tipo), c.righe);
    }

    // A CST member with the visa fixed at "No": everything left empty reports only rules
    // 1 to 4 and 6; choosing the ISA "Si" brings in 28 to 40 (41 needs its box enabled).
    void regoleDiUnCst()
    {
        const TipoScheda cst{false, true};
        // No setter has been called yet, and the expected list holds no line about the visa: a CST
        // member is not asked to choose it.
        StatoVerbale s;
        QCOMPARE(ControllaVerbale(s.valori(), s.abilitazioni(), cst),
                 (QStringList{u"- Nei dati di configurazione manca il nome del delegato CAF,"_s,
                              u"  Contattare la sede"_s,
                              u"- Invio telematico a cura di: impostare il campo"_s,
                              u"- DATI VERBALE: impostare il Luogo su sezione finale del verbale"_s,
                              u"- DATI VERBALE: impostare la data su sezione finale del verbale"_s,
                              u"- STUDI DI SETTORE: Selezionare Si o NO su L'impresa intende o "
                              u"meno asseverare gli S.S."_s}));
        // This answers rule 6, so its line disappears and the count below starts again from the
        // five lines of rules 1 to 4.
        s.impostaRgSS(Scelta::Si);
        const QStringList righe = ControllaVerbale(s.valori(), s.abilitazioni(), cst);
        // Rules 1-4 (five lines) and 28-40 (fifteen lines, 37 and 38 take two each).
        QCOMPARE(righe.size(), 20);
        // Both are asked for while congrua is still unanswered; in Completo it is the later Si
        // answers that make them unnecessary.
        QVERIFY(righe.contains(u"- STUDI DI SETTORE: Selezionare Si o NO su Adeguamento"_s));
        QVERIFY(righe.contains(u"- STUDI DI SETTORE: Specificare la relazione allegata"_s));
        QVERIFY(!righe.contains(
            u"- STUDI DI SETTORE: Allegare la causa del non rispetto degli S.S."_s));
        // Lines follow the order of the rules here, so with 41 not reported, rule 40 closes the
        // list.
        QCOMPARE(righe.last(),
                 u"- STUDI DI SETTORE: Selezionare l'allegato calcolo studi di settore"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestControllaVerbale)
#include "tst_controllaverbale.moc"
