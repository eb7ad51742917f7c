/*
 * Decides whether a member form may be saved, tells whether it differs from the snapshot taken at
 * opening, and builds that snapshot from a stored row. ControllaScheda takes one of three paths
 * (ended membership, private member, firm) and collects its messages in a Controllo passed through
 * the checks. A check returns true when validation must stop, so callers leave on true.
 * RecSocioDaRiga and SchedaVariata belong together: a field filled by the first in one form and
 * gathered from the window in another would make an untouched member look changed. The small text
 * functions supply messages and the blank-code rules.
 */
#include "RegoleSocio.h"

#include "data/UFuncs.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

const QStringList& ListaAttivita()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Positions run from 0 (the empty entry) to 6.
    static const QStringList lista = {
        QString(),      u"Commercio - Turismo"_s, u"Servizi"_s,    u"Altre Attività"_s,
        u"Industria"_s, u"Artigianato"_s,         u"Agricoltura"_s};
    return lista;
}

bool ConsensoRichiesto(const QDate& adesione)
{
    // The first day counts: 25 May 2018 gives true, 24 May 2018 gives false. An invalid date asks
    // for no consent.
    return adesione.isValid() && adesione >= InizioConsensoPrivacy;
}

QString MessaggioDoppione(const QString& titolare, int idSocio)
{
    return u"Impossibile salvare i dati: il codice fiscale o la partita IVA\r\nsono già "
           "assegnati a "_s +
           titolare + u" (Cod.Socio:"_s + QString::number(idSocio) + u")"_s;
}

namespace {
bool codiceAttribuito(const QString& c)
{
    // An empty text and a mask showing only its dots both mean that no code was assigned. The
    // comparison is exact, blanks included.
    return !c.isEmpty() && c != u"  .  . "_s;
}
} // namespace

QString MessaggioVecchiCodici(const QString& codIstat, const QString& codAteco)
{
    const QString istat =
        codiceAttribuito(codIstat)
            ? u"Il vecchio codice ISTAT attribuito a questo Associato è: "_s + codIstat
            : u"Vecchio codice ISTAT non attribuito per questo Associato"_s;
    const QString ateco =
        codiceAttribuito(codAteco)
            ? u"Il vecchio codice ATECO attribuito a questo Associato è: "_s + codAteco
            : u"Vecchio codice ATECO non attribuito per questo Associato"_s;
    // A lone carriage return separates the two sentences, and each is chosen independently, so one
    // code may be reported as assigned and the other not.
    return istat + u'\r' + ateco;
}

bool AdattoAllaMascheraAteco(const QString& codice)
{
    // Each group must be exactly two letters, digits or blanks. "12.34.5 " passes because the
    // blank holds the unfilled place, while "12.34" and "123.4.5" do not. Lengths matter as much
    // as characters.
    static const QRegularExpression forma(u"^[A-Za-z0-9 ]{2}\\.[A-Za-z0-9 ]{2}\\.[A-Za-z0-9 ]{2}$"_s);
    return codice.isEmpty() || forma.match(codice).hasMatch();
}

QString CodiceAtecoDaCampo(const QString& testoCampo)
{
    QString cifre = testoCampo;
    // The dots are removed from a copy only to see whether anything else was typed. "  .  .  "
    // becomes six blanks and gives an empty text; "12.34.56" comes back whole, dots included.
    cifre.remove(u'.');
    if (cifre.trimmed().isEmpty())
        return {};
    return testoCampo;
}

namespace {
// The checks stop at the first failure; `avanti` is false once one has failed.
class Controllo
{
public:
    EsitoScheda esito;

    // Returns true in every case so that a check can record and stop in one expression, either
    // `return c.fallisce(...)` or `condition && c.fallisce(...)`. In the second form the call runs
    // only when the condition holds. An empty `campo` means that no control is named for the
    // focus.
    bool fallisce(const QString& messaggio, const QString& campo = {})
    {
        esito.ok = false;
        esito.segnalazioni.append({messaggio, campo});
        return true;
    }
    void avvisa(const QString& messaggio, const QString& campo)
    {
        // Leaves `ok` as it was: a warning is shown but does not by itself prevent saving.
        esito.segnalazioni.append({messaggio, campo});
    }
};

// A number as a floating-point conversion reads it: digits with a sign, a decimal point and
// an exponent pass; group separators and the special values ("inf", "nan") do not.
bool numero(const QString& testo)
{
    // Accepts "12", "-1.5", ".5" and "1e3"; refuses "", "1,000" and "12 3". Blanks are not
    // skipped, so callers trim first.
    static const QRegularExpression forma(
        u"^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"_s);
    return forma.match(testo).hasMatch();
}

bool vuoto(const QString& t)
{
    // Only a text of length zero is empty here; blanks count as content. Rules that must ignore
    // blanks trim the text themselves.
    return t.isEmpty();
}

// Birth date: true when the validation must stop.
bool dataNascita(Controllo& c, const QString& testo, const QString& campo, bool inModifica)
{
    // A date that was typed must be valid in both modes. Only a missing one is treated
    // differently: it stops a new member but merely warns when an existing one is edited.
    if (!vuoto(testo)) {
        if (!DataDaTesto(testo).isValid())
            return c.fallisce(u"Formato della Data di nascita non corretto"_s);
        return false;
    }
    if (!inModifica)
        return c.fallisce(u"Data di nascita non inserita"_s, campo);
    c.avvisa(u"Data di nascita non inserita.\rIn fase di modifica è comunque consentito "
             "proseguire, clicka su OK"_s,
             campo);
    return false;
}

// Lets both pages share one address check. The members are references into the caller's record, so
// a value must not outlive it; here each is a temporary used within one call. It is filled by
// position, so the order of the members must match the braces at both call sites.
struct Indirizzo
{
    const QString& prov;
    const QString& domic;
    const QString& via;
    const QString& num;
    const QString& cap;
    const char16_t* campoProv;
    const char16_t* campoDomic;
    const char16_t* campoVia;
    const char16_t* campoNum;
    const char16_t* campoCap;
};

// Reports the first missing part in the order province, town, street, number, postal code.
bool indirizzo(Controllo& c, const Indirizzo& a)
{
    if (vuoto(a.prov))
        return c.fallisce(u"Provincia non inserita"_s, QString::fromUtf16(a.campoProv));
    if (vuoto(a.domic))
        return c.fallisce(u"Domicilio non inserito"_s, QString::fromUtf16(a.campoDomic));
    if (vuoto(a.via))
        return c.fallisce(u"Via non inserita"_s, QString::fromUtf16(a.campoVia));
    if (vuoto(a.num))
        return c.fallisce(u"Numero Civico non inserito"_s, QString::fromUtf16(a.campoNum));
    const QString campoCap = QString::fromUtf16(a.campoCap);
    if (vuoto(a.cap))
        return c.fallisce(u"CAP non inserito"_s, campoCap);
    // Characters are checked before length, so "12a" is reported for its letter, while "1234"
    // passes here and is refused by the next test as too short.
    if (!numero(a.cap.trimmed()))
        return c.fallisce(u"Nel Campo CAP sono stati immessi caratteri non validi "_s, campoCap);
    if (a.cap.size() < 5)
        return c.fallisce(u"Nel Campo CAP sono stati immessi meno di cinque caratteri"_s, campoCap);
    return false;
}

bool dataAdesione(Controllo& c, const QString& testo, const QString& campo)
{
    // Unlike the birth date, a missing joining date stops the validation even when an existing
    // member is edited.
    if (vuoto(testo))
        return c.fallisce(u"Data di adesione non inserita"_s, campo);
    if (!DataDaTesto(testo).isValid())
        return c.fallisce(u"Formato della Data di adesione non corretto"_s);
    return false;
}

void controllaPrivato(Controllo& c, const SchedaSocio& s)
{
    const TRecSocio& f = s.campi;
    // The pattern of both page checks: `fallisce` runs only if the left side is true and then
    // answers true, which ends the function with one message recorded.
    if (vuoto(f.EdNomeP) && c.fallisce(u"Nome non inserito"_s, u"EdNomeP"_s))
        return;
    if (vuoto(f.EdNatoP) && c.fallisce(u"Luogo di nascita non inserito"_s, u"EdNatoP"_s))
        return;
    // May leave a warning in the list and still answer false, so a later failure is added after
    // it.
    if (dataNascita(c, f.MaskEdNatoP, u"MaskEdNatoP"_s, s.inModifica))
        return;
    if (indirizzo(c, {f.EdProvP, f.EdDomicP, f.EdViaP, f.EdNumP, f.EdCapP, u"EdProvP", u"EdDomicP",
                      u"EdViaP", u"EdNumP", u"EdCapP"}))
        return;
    if (vuoto(f.EdCodFiscP) && c.fallisce(u"Codice Fiscale non inserito"_s, u"EdCodFiscP"_s))
        return;
    if (f.EdCodFiscP.size() != 16 &&
        c.fallisce(u"Codice Fiscale di lunghezza non corretta"_s, u"EdCodFiscP"_s))
        return;
    if (dataAdesione(c, f.DataAdP, u"DataAdP"_s))
        return;
    // The last check needs no return: nothing follows it.
    if (vuoto(f.EdIdDittaRifP))
        c.fallisce(u"E' necessario specificare la ditta/società alla quale la persona fa "
                   "riferimento"_s,
                   u"EdIdDittaRifP"_s);
}

void controllaDitta(Controllo& c, const SchedaSocio& s)
{
    const TRecSocio& f = s.campi;
    if (vuoto(f.EdDittaNP) && c.fallisce(u"Ragiona sociale Ditta non inserita"_s, u"EdDittaNP"_s))
        return;
    if (vuoto(f.EdNomeNP) && c.fallisce(u"Nome non inserito"_s, u"EdNomeNP"_s))
        return;
    if (vuoto(f.EdNatoNP) && c.fallisce(u"Luogo di nascita non inserito"_s, u"EdNatoNP"_s))
        return;
    if (dataNascita(c, f.MaskEdNatoNP, u"MaskEdNatoNP"_s, s.inModifica))
        return;
    if (indirizzo(c, {f.EdProvNP, f.EdDomicNP, f.EdViaNP, f.EdNumNP, f.EdCapNP, u"EdProvNP",
                      u"EdDomicNP", u"EdViaNP", u"EdNumNp", u"EdCapNP"}))
        return;
    if (vuoto(f.EdCodFiscNP) && c.fallisce(u"Il Codice Fiscale è obbligatorio"_s, u"EdCodFiscNP"_s))
        return;
    // Trimmed before counting. A firm may give a code of 16 characters or one of 11, whereas the
    // private page accepts 16 only.
    const QString cf = f.EdCodFiscNP.trimmed();
    if (!cf.isEmpty() && cf.size() != 16 && cf.size() != 11 &&
        c.fallisce(u"Codice Fiscale di lunghezza non corretta"_s, u"EdCodFiscNP"_s))
        return;
    const QString piva = f.EdPivaNP.trimmed();
    // The VAT number is optional: an empty one skips both tests. Otherwise it needs 11 characters
    // first, then a numeric form.
    if (!piva.isEmpty()) {
        if (piva.size() != 11 &&
            c.fallisce(u"Parita IVA di lunghezza non corretta"_s, u"EdPIvaNP"_s))
            return;
        if (!numero(piva) &&
            c.fallisce(u"Nel Campo Partita IVA sono stati immessi caratteri non validi "_s,
                       u"EdPIvaNP"_s))
            return;
    }
    if (s.testoAttivita.trimmed().isEmpty() &&
        c.fallisce(u"E' obbligatorio impostare l'attività"_s))
        return;
    if (dataAdesione(c, f.DataAdNP, u"DataAdNP"_s))
        return;
    // The date was found valid just above. Both -1 (no choice) and 1 (denied) are refused; only 0
    // passes. A firm that joined before the threshold is not asked.
    if (ConsensoRichiesto(DataDaTesto(f.DataAdNP)) && f.privacy != 0)
        c.fallisce(u"E' necessario prestare il consenso al trattamento dati / Privacy per "
                   "aderire all'Associazione."_s,
                   u"RGConsensoPrivacy"_s);
}
} // namespace

EsitoScheda ControllaScheda(const SchedaSocio& s)
{
    Controllo c;
    // For an ended membership the end date is the only thing checked. The type and the whole page
    // are skipped, so gaps in older data do not block the closing.
    if (s.cessato()) {
        if (vuoto(s.campi.DataCess))
            c.fallisce(u"Data di Cessazione Rapporto non inserita"_s, u"MaskEdDataCess"_s);
        // A half-typed date would be written as no date at all.
        else if (!DataValida(s.campi.DataCess))
            c.fallisce(u"Data formalmente errata."_s, u"MaskEdDataCess"_s);
        return c.esito;
    }
    // A member without type would be stored with type 0, which no list or fee knows.
    if (s.testoTipo.trimmed().isEmpty()) {
        c.fallisce(u"E' obbligatorio impostare la tipologia dell'Associato"_s, u"cbTipoSocio"_s);
        return c.esito;
    }
    // The flag alone selects the page; fields of the other page are not looked at.
    if (s.campi.FLAGPRIVATO)
        controllaPrivato(c, s);
    else
        controllaDitta(c, s);
    return c.esito;
}

bool SchedaVariata(const SchedaSocio& s, const TRecSocio& r)
{
    const TRecSocio& f = s.campi;
    // The kind is compared before the pages, so past this point both records are of the same kind
    // and one set of fields is enough.
    if (f.TIPOSOCIO != r.TIPOSOCIO || f.FLAGPRIVATO != r.FLAGPRIVATO ||
        f.FLAGATTIVO != r.FLAGATTIVO || f.DataCess != r.DataCess)
        return true;
    // Only the visible kind's fields count: leftovers in the other page do not make the form
    // changed, as the record's own `==` would. A new editable field must be added here and in
    // RecSocioDaRiga, or its edits go unnoticed.
    if (f.FLAGPRIVATO) {
        return f.EdNomeP != r.EdNomeP || f.EdNatoP != r.EdNatoP || f.EdCodFiscP != r.EdCodFiscP ||
               f.EdViaP != r.EdViaP || f.EdNumP != r.EdNumP || f.EdDomicP != r.EdDomicP ||
               f.EdCapP != r.EdCapP || f.EdProvP != r.EdProvP ||
               f.EdIdDittaRifP != r.EdIdDittaRifP || f.MaskEdNatoP != r.MaskEdNatoP ||
               f.DataAdP != r.DataAdP || f.MemNoteP != r.MemNoteP;
    }
    return f.cbAttivita != r.cbAttivita || f.EdDittaNP != r.EdDittaNP || f.EdNomeNP != r.EdNomeNP ||
           f.EdNatoNP != r.EdNatoNP || f.EdCodFiscNP != r.EdCodFiscNP || f.EdPivaNP != r.EdPivaNP ||
           f.MaskEdATECO != r.MaskEdATECO || f.EdViaNP != r.EdViaNP || f.EdNumNP != r.EdNumNP ||
           f.EdDomicNP != r.EdDomicNP || f.EdCapNP != r.EdCapNP || f.EdProvNP != r.EdProvNP ||
           f.MaskEdNatoNP != r.MaskEdNatoNP || f.DataAdNP != r.DataAdNP ||
           f.MemNoteNP != r.MemNoteNP || f.privacy != r.privacy;
}

TRecSocio RecSocioDaRiga(const RigaSocio& r)
{
    TRecSocio rec;
    rec.TIPOSOCIO = r.TipoSocio;
    rec.IDSOCIO = QString::number(r.IDSocio);
    rec.FLAGPRIVATO = r.FlagPrivato;
    rec.FLAGATTIVO = r.FlagAttivo;
    if (r.FlagPrivato) {
        rec.EdNomeP = r.NomeCognome;
        rec.EdNatoP = r.NatoA;
        rec.EdCodFiscP = r.CodFisc;
        rec.EdViaP = r.Via;
        rec.EdNumP = r.Num;
        rec.EdDomicP = r.Comune;
        rec.EdCapP = r.CAP;
        rec.EdProvP = r.Prov;
        // Zero means no reference firm and becomes an empty text, which the private page's check
        // then reports as missing. Showing "0" would pass it.
        rec.EdIdDittaRifP = r.IdDittaRif != 0 ? QString::number(r.IdDittaRif) : QString();
        rec.MaskEdNatoP = TestoDaData(r.NatoIl);
        rec.DataAdP = TestoDaData(r.DataAdesione);
        rec.MemNoteP = r.Note;
    } else {
        rec.cbAttivita = r.Attivita;
        rec.EdDittaNP = r.Ditta;
        rec.EdNomeNP = r.NomeCognome;
        rec.EdNatoNP = r.NatoA;
        rec.EdCodFiscNP = r.CodFisc;
        rec.EdPivaNP = r.PIva;
        // Brought to the form used for comparing, so a stored code made only of blanks and dots
        // equals an unset one.
        rec.MaskEdATECO = CodiceAtecoDaCampo(r.Ateco2007);
        rec.EdViaNP = r.Via;
        rec.EdNumNP = r.Num;
        rec.EdDomicNP = r.Comune;
        rec.EdCapNP = r.CAP;
        rec.EdProvNP = r.Prov;
        rec.MaskEdNatoNP = TestoDaData(r.NatoIl);
        rec.DataAdNP = TestoDaData(r.DataAdesione);
        rec.MemNoteNP = r.Note;
        // The row's stored consent is not copied, so for a firm any choice made in the window
        // differs from the snapshot.
        rec.privacy = -1;
    }
    return rec;
}
