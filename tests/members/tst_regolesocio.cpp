/*
 * Checks the rules that accept or refuse a member's form, and the helpers around them: change
 * detection, message texts, the consent date and the ATECO mask. Two builders give a form that
 * passes, one for a private person and one for a firm; a data row then spoils one field by name
 * and states the message and the field to focus that are expected. The slots for single cases
 * change a form directly, and verifica() compares the outcome with one refusal or with none.
 */
#include "common/Registro.h"
#include "members/RegoleSocio.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Builds a private member that passes as it is, so a test that spoils one field knows the cause of
// the refusal. Dates are eight digits, day, month and year: 01021980 is 1 February 1980. The tax
// code needs its sixteen characters; eleven digits, good for a firm, are refused here.
SchedaSocio privatoValido(bool inModifica = false)
{
    SchedaSocio s;
    s.inModifica = inModifica;
    s.testoTipo = TipoPrivato;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 5;
    f.IDSOCIO = u"7"_s;
    f.FLAGPRIVATO = true;
    f.EdNomeP = u"Maria Esempio"_s;
    f.EdNatoP = u"Roma"_s;
    f.MaskEdNatoP = u"01021980"_s;
    f.EdProvP = u"RM"_s;
    f.EdDomicP = u"Roma"_s;
    f.EdViaP = u"Via Appia"_s;
    f.EdNumP = u"12"_s;
    f.EdCapP = u"00100"_s;
    f.EdCodFiscP = u"RSSMRA85T10A562S"_s;
    f.DataAdP = u"01032020"_s;
    f.EdIdDittaRifP = u"3"_s;
    return s;
}

// Builds a firm that passes as it is. The join date, 1 March 2020, falls after 25/05/2018, so
// privacy has to be 0 or the row "valida" would be refused for missing consent.
SchedaSocio dittaValida(bool inModifica = false)
{
    SchedaSocio s;
    s.inModifica = inModifica;
    s.testoTipo = u"Società di capitale"_s;
    s.testoAttivita = u"Servizi"_s;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 3;
    f.IDSOCIO = u"8"_s;
    f.FLAGPRIVATO = false;
    f.cbAttivita = 2;
    f.EdDittaNP = u"Esempio Servizi Srl"_s;
    f.EdNomeNP = u"Mario Esempio"_s;
    f.EdNatoNP = u"Milano"_s;
    f.MaskEdNatoNP = u"15061970"_s;
    f.EdProvNP = u"MI"_s;
    f.EdDomicNP = u"Milano"_s;
    f.EdViaNP = u"Corso Magenta"_s;
    f.EdNumNP = u"5"_s;
    f.EdCapNP = u"20123"_s;
    // A firm may use eleven digits as its tax code; the rows of controllaDitta show that sixteen
    // characters also pass and twelve do not.
    f.EdCodFiscNP = u"12345678903"_s;
    f.EdPivaNP = u"12345678903"_s;
    f.MaskEdATECO = u"47.11.10"_s;
    f.DataAdNP = u"01032020"_s;
    f.privacy = 0;
    return s;
}

// Turns a field name from a data row into a pointer to that member of TRecSocio, so one test body
// can write to whichever field the row names. A name that is not in the table gives a null member
// pointer, which must not be dereferenced: add a field here before using it in a row.
QString TRecSocio::*campo(const QString& nome)
{
    static const QHash<QString, QString TRecSocio::*> campi = {
        {u"EdNomeP"_s, &TRecSocio::EdNomeP},
        {u"EdNatoP"_s, &TRecSocio::EdNatoP},
        {u"MaskEdNatoP"_s, &TRecSocio::MaskEdNatoP},
        {u"EdProvP"_s, &TRecSocio::EdProvP},
        {u"EdDomicP"_s, &TRecSocio::EdDomicP},
        {u"EdViaP"_s, &TRecSocio::EdViaP},
        {u"EdNumP"_s, &TRecSocio::EdNumP},
        {u"EdCapP"_s, &TRecSocio::EdCapP},
        {u"EdCodFiscP"_s, &TRecSocio::EdCodFiscP},
        {u"DataAdP"_s, &TRecSocio::DataAdP},
        {u"EdIdDittaRifP"_s, &TRecSocio::EdIdDittaRifP},
        {u"EdDittaNP"_s, &TRecSocio::EdDittaNP},
        {u"EdNomeNP"_s, &TRecSocio::EdNomeNP},
        {u"EdNatoNP"_s, &TRecSocio::EdNatoNP},
        {u"MaskEdNatoNP"_s, &TRecSocio::MaskEdNatoNP},
        {u"EdProvNP"_s, &TRecSocio::EdProvNP},
        {u"EdDomicNP"_s, &TRecSocio::EdDomicNP},
        {u"EdViaNP"_s, &TRecSocio::EdViaNP},
        {u"EdNumNP"_s, &TRecSocio::EdNumNP},
        {u"EdCapNP"_s, &TRecSocio::EdCapNP},
        {u"EdCodFiscNP"_s, &TRecSocio::EdCodFiscNP},
        {u"EdPivaNP"_s, &TRecSocio::EdPivaNP},
        {u"DataAdNP"_s, &TRecSocio::DataAdNP},
        {u"MemNoteNP"_s, &TRecSocio::MemNoteNP},
    };
    return campi.value(nome);
}

// The blank at the end belongs to the message: texts are compared exactly, so trimming it here
// would fail the rows that use it.
const QString kCapNonValido = u"Nel Campo CAP sono stati immessi caratteri non validi "_s;
const QString kCapCorto = u"Nel Campo CAP sono stati immessi meno di cinque caratteri"_s;
const QString kConsenso = u"E' necessario prestare il consenso al trattamento dati / Privacy "
                          "per aderire all'Associazione."_s;
} // namespace

// Qt Test runs each private slot as a test, after the slot of the same name ending in _data if
// there is one. The two helpers therefore stay outside the slots section.
class TestRegoleSocio : public QObject
{
    Q_OBJECT
private:
    // Both tables share these four columns. Rows must stream their values in this order, and the
    // names must match the QFETCH calls.
    void colonne()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fuoco");
    }
    // Expects exactly one refusal, or none when messaggio is empty. A failed check leaves only
    // this helper, so the calling slot goes on to its next statement. An outcome that is ok but
    // carries a warning fits neither case and has to be tested directly.
    static void verifica(const SchedaSocio& s, const QString& messaggio, const QString& fuoco)
    {
        const EsitoScheda e = ControllaScheda(s);
        if (messaggio.isEmpty()) {
            QVERIFY(e.ok);
            QVERIFY(e.segnalazioni.isEmpty());
            return;
        }
        QVERIFY(!e.ok);
        QCOMPARE(e.segnalazioni.size(), 1);
        QCOMPARE(e.segnalazioni.first().messaggio, messaggio);
        QCOMPARE(e.segnalazioni.first().campo, fuoco);
    }

private slots:
    void controllaPrivato_data()
    {
        colonne();
        auto riga = [](const char* nome, const QString& campo, const QString& valore,
                       const QString& messaggio, const QString& fuoco) {
            QTest::newRow(nome) << campo << valore << messaggio << fuoco;
        };
        // An empty campo leaves the builder's form untouched, and an empty messaggio expects it to
        // pass.
        riga("valido", {}, {}, {}, {});
        riga("nome", u"EdNomeP"_s, {}, u"Nome non inserito"_s, u"EdNomeP"_s);
        riga("luogo nascita", u"EdNatoP"_s, {}, u"Luogo di nascita non inserito"_s, u"EdNatoP"_s);
        // 30 February does not exist. A malformed date is reported with an empty field name,
        // unlike a missing one, which names the field to focus.
        riga("data nascita errata", u"MaskEdNatoP"_s, u"30022000"_s,
             u"Formato della Data di nascita non corretto"_s, {});
        riga("data nascita vuota", u"MaskEdNatoP"_s, {}, u"Data di nascita non inserita"_s,
             u"MaskEdNatoP"_s);
        riga("provincia", u"EdProvP"_s, {}, u"Provincia non inserita"_s, u"EdProvP"_s);
        riga("domicilio", u"EdDomicP"_s, {}, u"Domicilio non inserito"_s, u"EdDomicP"_s);
        riga("via", u"EdViaP"_s, {}, u"Via non inserita"_s, u"EdViaP"_s);
        riga("numero", u"EdNumP"_s, {}, u"Numero Civico non inserito"_s, u"EdNumP"_s);
        riga("cap vuoto", u"EdCapP"_s, {}, u"CAP non inserito"_s, u"EdCapP"_s);
        riga("cap lettera", u"EdCapP"_s, u"12a45"_s, kCapNonValido, u"EdCapP"_s);
        // The character check wins over the length check: inf has three characters and still gets
        // kCapNonValido, while 1234 is a number and gets kCapCorto.
        riga("cap corto", u"EdCapP"_s, u"1234"_s, kCapCorto, u"EdCapP"_s);
        riga("cap con segno", u"EdCapP"_s, u"+1234"_s, {}, {});
        riga("cap decimale ed esponente", u"EdCapP"_s, u"1.2e3"_s, {}, {});
        // Group separators and the special values of a floating-point conversion are no number.
        riga("cap separatore", u"EdCapP"_s, u"1,234"_s, kCapNonValido, u"EdCapP"_s);
        riga("cap inf", u"EdCapP"_s, u"inf"_s, kCapNonValido, u"EdCapP"_s);
        riga("cap nan", u"EdCapP"_s, u"nan"_s, kCapNonValido, u"EdCapP"_s);
        riga("cap infinity", u"EdCapP"_s, u"infinity"_s, kCapNonValido, u"EdCapP"_s);
        riga("cf vuoto", u"EdCodFiscP"_s, {}, u"Codice Fiscale non inserito"_s, u"EdCodFiscP"_s);
        riga("cf 11", u"EdCodFiscP"_s, u"12345678903"_s,
             u"Codice Fiscale di lunghezza non corretta"_s, u"EdCodFiscP"_s);
        riga("adesione vuota", u"DataAdP"_s, {}, u"Data di adesione non inserita"_s, u"DataAdP"_s);
        riga("adesione errata", u"DataAdP"_s, u"31042018"_s,
             u"Formato della Data di adesione non corretto"_s, {});
        riga("ditta di riferimento", u"EdIdDittaRifP"_s, {},
             u"E' necessario specificare la ditta/società alla quale la persona fa "
             "riferimento"_s,
             u"EdIdDittaRifP"_s);
    }
    void controllaPrivato()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        SchedaSocio s = privatoValido();
        // The leading :: is needed because the local variable campo hides the function of that
        // name. The valid row names no field, so the lookup is skipped and no null member pointer
        // is used.
        if (!campo.isEmpty())
            s.campi.*(::campo(campo)) = valore;
        verifica(s, messaggio, fuoco);
    }

    void controllaDitta_data()
    {
        colonne();
        auto riga = [](const char* nome, const QString& campo, const QString& valore,
                       const QString& messaggio, const QString& fuoco) {
            QTest::newRow(nome) << campo << valore << messaggio << fuoco;
        };
        riga("valida", {}, {}, {}, {});
        riga("ditta", u"EdDittaNP"_s, {}, u"Ragiona sociale Ditta non inserita"_s, u"EdDittaNP"_s);
        riga("nome", u"EdNomeNP"_s, {}, u"Nome non inserito"_s, u"EdNomeNP"_s);
        riga("luogo nascita", u"EdNatoNP"_s, {}, u"Luogo di nascita non inserito"_s, u"EdNatoNP"_s);
        riga("data nascita errata", u"MaskEdNatoNP"_s, u"29022017"_s,
             u"Formato della Data di nascita non corretto"_s, {});
        riga("data nascita vuota", u"MaskEdNatoNP"_s, {}, u"Data di nascita non inserita"_s,
             u"MaskEdNatoNP"_s);
        riga("provincia", u"EdProvNP"_s, {}, u"Provincia non inserita"_s, u"EdProvNP"_s);
        riga("domicilio", u"EdDomicNP"_s, {}, u"Domicilio non inserito"_s, u"EdDomicNP"_s);
        riga("via", u"EdViaNP"_s, {}, u"Via non inserita"_s, u"EdViaNP"_s);
        // campo picks the record field and must be a key of the table above, while fuoco is only
        // compared with the returned name, case included: here EdNumNP is emptied and EdNumNp is
        // expected.
        riga("numero", u"EdNumNP"_s, {}, u"Numero Civico non inserito"_s, u"EdNumNp"_s);
        riga("cap vuoto", u"EdCapNP"_s, {}, u"CAP non inserito"_s, u"EdCapNP"_s);
        riga("cap lettera", u"EdCapNP"_s, u"12a45"_s, kCapNonValido, u"EdCapNP"_s);
        riga("cap corto", u"EdCapNP"_s, u"1234"_s, kCapCorto, u"EdCapNP"_s);
        riga("cf vuoto", u"EdCodFiscNP"_s, {}, u"Il Codice Fiscale è obbligatorio"_s,
             u"EdCodFiscNP"_s);
        riga("cf 12", u"EdCodFiscNP"_s, u"123456789031"_s,
             u"Codice Fiscale di lunghezza non corretta"_s, u"EdCodFiscNP"_s);
        riga("cf 16", u"EdCodFiscNP"_s, u"RSSMRA85T10A562S"_s, {}, {});
        // The VAT number is optional: empty passes, but once filled its length and characters are
        // checked.
        riga("piva vuota", u"EdPivaNP"_s, {}, {}, {});
        riga("piva 10", u"EdPivaNP"_s, u"1234567890"_s, u"Parita IVA di lunghezza non corretta"_s,
             u"EdPIvaNP"_s);
        riga("piva lettera", u"EdPivaNP"_s, u"1234567890A"_s,
             u"Nel Campo Partita IVA sono stati immessi caratteri non validi "_s, u"EdPIvaNP"_s);
        // This text and -infinity00 are both eleven characters long, the accepted length, so only
        // the characters can cause the refusal.
        riga("piva separatori", u"EdPivaNP"_s, u"123,456,789"_s,
             u"Nel Campo Partita IVA sono stati immessi caratteri non validi "_s, u"EdPIvaNP"_s);
        riga("piva infinity", u"EdPivaNP"_s, u"-infinity00"_s,
             u"Nel Campo Partita IVA sono stati immessi caratteri non validi "_s, u"EdPIvaNP"_s);
        riga("adesione vuota", u"DataAdNP"_s, {}, u"Data di adesione non inserita"_s,
             u"DataAdNP"_s);
        riga("adesione errata", u"DataAdNP"_s, u"31042018"_s,
             u"Formato della Data di adesione non corretto"_s, {});
    }
    void controllaDitta()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valore);
        QFETCH(QString, messaggio);
        QFETCH(QString, fuoco);
        SchedaSocio s = dittaValida();
        if (!campo.isEmpty())
            s.campi.*(::campo(campo)) = valore;
        verifica(s, messaggio, fuoco);
    }

    void attivitaEConsenso()
    {
        SchedaSocio s = dittaValida();
        // Two blanks count as no activity even though cbAttivita is still 2, so the rule looks at
        // the text and not at the number.
        s.testoAttivita = u"  "_s;
        verifica(s, u"E' obbligatorio impostare l'attività"_s, {});

        // The consent is needed from 25/05/2018 on, and only "Presto il Consenso" satisfies it.
        s = dittaValida();
        // From here privacy and date change step by step: -1 passes on 24/05/2018 and fails a day
        // later, 1 fails as well, and 0 passes on that same date.
        s.campi.privacy = -1;
        s.campi.DataAdNP = u"24052018"_s;
        verifica(s, {}, {});
        s.campi.DataAdNP = u"25052018"_s;
        verifica(s, kConsenso, u"RGConsensoPrivacy"_s);
        s.campi.privacy = 1;
        verifica(s, kConsenso, u"RGConsensoPrivacy"_s);
        s.campi.privacy = 0;
        verifica(s, {}, {});
    }

    // A blank type would store TipoSocio 0; a ceased member is only given its date.
    void tipoMancante()
    {
        // A new private member and a firm being modified, so both pages and both modes are
        // covered. The loop copies by value because the list elements are const and the body
        // changes them.
        for (SchedaSocio s : {privatoValido(), dittaValida(true)}) {
            s.testoTipo.clear();
            s.campi.TIPOSOCIO = 0;
            verifica(s, u"E' obbligatorio impostare la tipologia dell'Associato"_s,
                     u"cbTipoSocio"_s);
            s.campi.FLAGATTIVO = false;
            s.campi.DataCess = u"15032025"_s;
            verifica(s, {}, {});
        }
    }

    void primoErroreFermaIlControllo()
    {
        // Three faults at once: birth place, a one-digit CAP and no activity. Only the birth place
        // may be reported, so a change in the order of the checks shows up here.
        SchedaSocio s = dittaValida();
        s.campi.EdNatoNP.clear();
        s.campi.EdCapNP = u"1"_s;
        s.testoAttivita.clear();
        verifica(s, u"Luogo di nascita non inserito"_s, u"EdNatoNP"_s);
    }

    // On a modification a missing birth date is a warning: the form stays ok and still carries a
    // report. verifica() cannot express that, as it wants an empty list when no refusal is
    // expected.
    void dataNascitaMancanteInModifica()
    {
        for (bool privato : {true, false}) {
            SchedaSocio s = privato ? privatoValido(true) : dittaValida(true);
            (privato ? s.campi.MaskEdNatoP : s.campi.MaskEdNatoNP).clear();
            const QString fuoco = privato ? u"MaskEdNatoP"_s : u"MaskEdNatoNP"_s;
            const Segnalazione avviso{u"Data di nascita non inserita.\rIn fase di modifica è "
                                      "comunque consentito proseguire, clicka su OK"_s,
                                      fuoco};
            EsitoScheda e = ControllaScheda(s);
            QVERIFY(e.ok);
            QCOMPARE(e.segnalazioni, QList<Segnalazione>{avviso});
            // The checks go on after the warning.
            (privato ? s.campi.EdProvP : s.campi.EdProvNP).clear();
            e = ControllaScheda(s);
            QVERIFY(!e.ok);
            // The warning keeps its place at index 0 and the missing province follows at index 1,
            // which turns ok to false.
            QCOMPARE(e.segnalazioni.size(), 2);
            QCOMPARE(e.segnalazioni.at(1).messaggio, u"Provincia non inserita"_s);
        }
    }

    void cessazione()
    {
        SchedaSocio s;
        s.inModifica = true;
        s.campi.FLAGATTIVO = false;
        verifica(s, u"Data di Cessazione Rapporto non inserita"_s, u"MaskEdDataCess"_s);
        // Seven digits, one short of a full date. Unlike a malformed birth or join date, this one
        // names the field to focus.
        s.campi.DataCess = u"1503202"_s;
        verifica(s, u"Data formalmente errata."_s, u"MaskEdDataCess"_s);
        // Only the date counts: the empty fields of the pages do not.
        s.campi.DataCess = u"15032025"_s;
        verifica(s, {}, {});
    }

    // Compares a form with the snapshot made from a RigaSocio. The consent and the name are put
    // back after their checks, so the next result has a single cause.
    void schedaVariata()
    {
        RigaSocio r;
        r.IDSocio = 8;
        r.TipoSocio = 3;
        r.Ditta = u"Esempio Servizi Srl"_s;
        r.NomeCognome = u"Mario Esempio"_s;
        r.DataAdesione = QDate(2020, 3, 1);
        r.Attivita = 2;
        r.Ateco2007 = u"47.11.10"_s;
        const TRecSocio rec = RecSocioDaRiga(r);
        QCOMPARE(rec.EdDittaNP, r.Ditta);
        QCOMPARE(rec.DataAdNP, u"01032020"_s);
        QCOMPARE(rec.privacy, -1);
        QVERIFY(rec.EdNomeP.isEmpty());

        SchedaSocio s;
        s.inModifica = true;
        s.campi = rec;
        QVERIFY(!SchedaVariata(s, rec));
        // A recorded consent always counts as a change.
        s.campi.privacy = 0;
        QVERIFY(SchedaVariata(s, rec));
        s.campi.privacy = -1;
        // Texts compare with their case.
        s.campi.EdNomeNP = u"MARIO ESEMPIO"_s;
        QVERIFY(SchedaVariata(s, rec));
        s.campi.EdNomeNP = rec.EdNomeNP;
        // The other page's fields do not count.
        s.campi.EdNomeP = u"Altro"_s;
        QVERIFY(!SchedaVariata(s, rec));
        // A ceased member always counts as changed (the snapshot has no cessation date).
        s.campi.FLAGATTIVO = false;
        s.campi.DataCess = u"01012025"_s;
        TRecSocio cessato = rec;
        // Both sides carry the ceased flag, so the result cannot come from a difference in the
        // flag.
        cessato.FLAGATTIVO = false;
        QVERIFY(SchedaVariata(s, cessato));

        RigaSocio p;
        p.IDSocio = 9;
        p.TipoSocio = 5;
        p.FlagPrivato = true;
        p.NomeCognome = u"Maria Esempio"_s;
        // A reference of 0 becomes an empty text, not the digit 0; ControllaScheda reports an
        // empty reference as missing.
        p.IdDittaRif = 0;
        const TRecSocio recP = RecSocioDaRiga(p);
        QVERIFY(recP.EdIdDittaRifP.isEmpty());
        QVERIFY(recP.EdDittaNP.isEmpty());
        SchedaSocio sp;
        sp.campi = recP;
        sp.campi.privacy = 0; // no consent on the private page
        QVERIFY(!SchedaVariata(sp, recP));
        sp.campi.MemNoteP = u"nota"_s;
        QVERIFY(SchedaVariata(sp, recP));
    }

    void messaggi()
    {
        QCOMPARE(MessaggioDoppione(u"Esempio Srl"_s, 12),
                 u"Impossibile salvare i dati: il codice fiscale o la partita IVA\r\nsono già "
                 "assegnati a Esempio Srl (Cod.Socio:12)"_s);
        // A null text and a mask with no digits are both treated as no code.
        QCOMPARE(MessaggioVecchiCodici({}, u"  .  . "_s),
                 u"Vecchio codice ISTAT non attribuito per questo Associato\rVecchio codice "
                 "ATECO non attribuito per questo Associato"_s);
        QCOMPARE(MessaggioVecchiCodici(u"52.11.1"_s, u"52.11.A"_s),
                 u"Il vecchio codice ISTAT attribuito a questo Associato è: 52.11.1\rIl "
                 "vecchio codice ATECO attribuito a questo Associato è: 52.11.A"_s);
        QVERIFY(!ConsensoRichiesto(QDate(2018, 5, 24)));
        QVERIFY(ConsensoRichiesto(QDate(2018, 5, 25)));
        QVERIFY(!ConsensoRichiesto(QDate()));
        // The blank mask can arrive with or without its spaces; both give an empty code, and a
        // filled one keeps its dots.
        QCOMPARE(CodiceAtecoDaCampo(u"  .  . "_s), QString());
        QCOMPARE(CodiceAtecoDaCampo(u".."_s), QString());
        QCOMPARE(CodiceAtecoDaCampo(u"47.11.10"_s), u"47.11.10"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestRegoleSocio)
#include "tst_regolesocio.moc"
