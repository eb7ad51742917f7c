/*
 * Imports members from a spreadsheet in two passes. Mappa, corrected if needed by ApplicaMappa,
 * ties the columns to fields; Controlla turns each data row into a member form, compares it with
 * the register and with the rows before it, and gives it an outcome without writing anything.
 * Scrivi then stores the new and the changed members in one transaction. The Verifica is what
 * links the passes: it holds the filled forms, so Scrivi does not go back to the file or repeat
 * the checks.
 */
#include "ImportaSoci.h"

#include "ArchivioSoci.h"
#include "data/CodiciFiscali.h"
#include "data/RiferimentiDb.h"
#include "data/Sql.h"
#include "data/UFuncs.h"

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace ImportaSoci {

namespace {
// Ties a field to the name used in saved maps and to the column headings recognised for it.
struct Nome
{
    Campo campo;
    const char16_t* nome;
    std::initializer_list<const char16_t*> intestazioni; // normalised: lower case, letters only
};
// Headings are compared after normalizza, so an entry written here with a space, a capital or an
// accent would match nothing.
const Nome kNomi[] = {
    {Campo::TipoSocio, u"TipoSocio", {u"tiposocio", u"tipo", u"tipologia", u"tipologiaassociato"}},
    {Campo::Ditta, u"Ditta", {u"ditta", u"ragionesociale", u"ragsoc", u"denominazione"}},
    {Campo::NomeCognome, u"NomeCognome",
     {u"nomecognome", u"nominativo", u"cognomenome", u"titolare", u"legalerappresentante"}},
    {Campo::NatoA, u"NatoA", {u"natoa", u"luogodinascita", u"luogonascita"}},
    {Campo::NatoIl, u"NatoIl", {u"natoil", u"datadinascita", u"datanascita"}},
    {Campo::CodFisc, u"CodFisc", {u"codfisc", u"codicefiscale", u"cf"}},
    {Campo::PIva, u"PIva", {u"piva", u"partitaiva"}},
    {Campo::Ateco2007, u"Ateco2007", {u"ateco2007", u"ateco", u"codateco", u"codiceateco"}},
    {Campo::Via, u"Via", {u"via", u"indirizzo"}},
    {Campo::Num, u"Num", {u"num", u"numero", u"civico", u"numerocivico"}},
    {Campo::CAP, u"CAP", {u"cap"}},
    {Campo::Comune, u"Comune", {u"comune", u"citta", u"localita", u"domicilio"}},
    {Campo::Prov, u"Prov", {u"prov", u"provincia"}},
    {Campo::DataAdesione, u"DataAdesione", {u"dataadesione", u"dataad", u"adesione"}},
    {Campo::Attivita, u"Attivita", {u"attivita"}},
    {Campo::IdDittaRif, u"IdDittaRif", {u"iddittarif", u"dittarif", u"dittariferimento"}},
    {Campo::Note, u"Note", {u"note"}},
    {Campo::ConsensoPrivacy, u"ConsensoPrivacy", {u"consensoprivacy", u"privacy", u"consenso"}},
};

// Decomposition splits an accented letter into its plain letter and a mark, and the mark is then
// dropped with spaces and punctuation: "Città" gives "citta", "P. IVA" gives "piva".
QString normalizza(const QString& t)
{
    QString n;
    for (QChar c : t.normalized(QString::NormalizationForm_D))
        if (c.isLetterOrNumber() && c.unicode() < 128)
            n += c.toLower();
    return n;
}

// The first column mapped to the field answers, even when its cell is blank. A field without a
// column and a row too short to reach it both give an empty text.
QString cella(const QStringList& riga, const QList<Campo>& mappa, Campo campo)
{
    for (int i = 0; i < mappa.size() && i < riga.size(); ++i)
        if (mappa[i] == campo)
            return FoglioCsv::Testo(riga[i].trimmed());
    return {};
}

// Tells a field without a column from a blank cell, which cella answers alike.
bool mappato(const QList<Campo>& mappa, Campo campo)
{
    return mappa.contains(campo);
}

bool cifre(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); });
}

// A number in the list's range, or the position of its text (any case); -1 when neither.
int posizione(const QString& testo, const QStringList& lista, int minimo)
{
    // A number is judged as a position and not tried as a text: with `minimo` 1 and seven entries,
    // "3" gives 3, while "0" and "7" give -1.
    bool ok = false;
    const int n = testo.toInt(&ok);
    if (ok)
        return n >= minimo && n < lista.size() ? n : -1;
    // Blank text matches nothing, not even a blank entry of the list.
    const QString t = normalizza(testo);
    for (int i = minimo; i < lista.size(); ++i)
        if (!t.isEmpty() && normalizza(lista[i]) == t)
            return i;
    return -1;
}

// "X", "Sì" and "VERO" count as yes once normalised; other text, blank included, counts as no.
bool si(const QString& t)
{
    const QString n = normalizza(t);
    return n == u"x"_s || n == u"1"_s || n == u"si"_s || n == u"s"_s || n == u"true"_s ||
           n == u"vero"_s;
}
} // namespace

QString NomeCampo(Campo campo)
{
    // Ignora has no entry in the table and falls through to the end, giving the word that
    // ApplicaMappa reads back.
    for (const Nome& n : kNomi)
        if (n.campo == campo)
            return QString::fromUtf16(n.nome);
    return u"Ignora"_s;
}

Campo CampoDaIntestazione(const QString& intestazione)
{
    const QString n = normalizza(intestazione);
    for (const Nome& nome : kNomi)
        for (const char16_t* i : nome.intestazioni)
            if (n == QString::fromUtf16(i))
                return nome.campo;
    return Campo::Ignora;
}

// One entry per heading, in the same order, since cella uses the index as the column number. With
// the headings "Ditta" and "Ragione sociale" the first becomes Ditta and the second Ignora.
QList<Campo> Mappa(const QStringList& intestazione)
{
    QList<Campo> m;
    for (const QString& i : intestazione) {
        const Campo c = CampoDaIntestazione(i);
        // One column per field: a second one with the same meaning is left out.
        m << (c != Campo::Ignora && m.contains(c) ? Campo::Ignora : c);
    }
    return m;
}

// Corrects `mappa` in place from lines of the form heading=field; columns not named keep their
// field. `mappa` must already have an entry for each heading. On a bad line the result is false,
// and the lines before it have been applied.
bool ApplicaMappa(const QString& testo, const QStringList& intestazione, QList<Campo>& mappa,
                  QString* errore)
{
    // Blank and comment lines count too, so the number in the error matches the text as the user
    // sees it.
    int linea = 0;
    for (const QString& r : testo.split(u'\n')) {
        ++linea;
        const QString riga = r.trimmed();
        if (riga.isEmpty() || riga.startsWith(u'#'))
            continue;
        // The last equals sign divides the line, because a heading may contain one: "a=b=Note"
        // maps the column "a=b" to Note. Without a sign the position is -1 and the line is refused
        // below.
        const qsizetype uguale = riga.lastIndexOf(u'=');
        const QString colonna = riga.left(uguale).trimmed();
        const QString nome = riga.mid(uguale + 1).trimmed();
        // Headings must match exactly, case included, while field names ignore case. Of two equal
        // headings the first is taken.
        const int i = int(intestazione.indexOf(colonna));
        // Left without a value for an unknown field name, which is an error, unlike Ignora, which
        // is a valid choice.
        std::optional<Campo> campo;
        if (nome.compare(u"Ignora"_s, Qt::CaseInsensitive) == 0)
            campo = Campo::Ignora;
        for (const Nome& n : kNomi)
            if (nome.compare(QString::fromUtf16(n.nome), Qt::CaseInsensitive) == 0)
                campo = n.campo;
        if (uguale < 0 || i < 0 || !campo) {
            if (errore)
                *errore = u"riga "_s + QString::number(linea) + u" della mappa non valida: "_s + riga;
            return false;
        }
        // Two columns can be given the same field here; cella then reads the leftmost.
        mappa[i] = *campo;
    }
    return true;
}

// Writes the lines ApplicaMappa reads, such as "Ragione sociale=Ditta".
QString TestoMappa(const QStringList& intestazione, const QList<Campo>& mappa)
{
    QString t;
    for (int i = 0; i < intestazione.size() && i < mappa.size(); ++i)
        t += intestazione[i] + u'=' + NomeCampo(mappa[i]) + u'\n';
    return t;
}

int Verifica::conta(Esito esito) const
{
    return int(std::count_if(righe.cbegin(), righe.cend(),
                             [esito](const EsitoRiga& r) { return r.esito == esito; }));
}

QString Verifica::rapporto() const
{
    QString t;
    for (const EsitoRiga& r : righe) {
        t += u"riga "_s + QString::number(r.linea) + u": "_s;
        switch (r.esito) {
        case Esito::Nuovo:
            t += u"nuovo associato"_s;
            break;
        case Esito::Aggiornamento:
            t += u"aggiorna l'associato "_s + QString::number(r.idSocio);
            break;
        case Esito::Invariato:
            t += u"invariato (associato "_s + QString::number(r.idSocio) + u')';
            break;
        case Esito::Rifiutato:
            t += u"rifiutata: "_s + r.motivi.join(u"; "_s);
            break;
        }
        // Notes follow whatever the outcome, so a mended code is shown on refused rows too.
        for (const QString& n : r.note)
            t += u" ("_s + n + u')';
        t += u'\n';
    }
    t += QString::number(conta(Esito::Nuovo)) + u" nuovi, "_s +
         QString::number(conta(Esito::Aggiornamento)) + u" da aggiornare, "_s +
         QString::number(conta(Esito::Invariato)) + u" invariati, "_s +
         QString::number(conta(Esito::Rifiutato)) + u" rifiutati.\n"_s;
    return t;
}

namespace {
// What every row is checked against, read once for the whole file: a file of thousands of
// rows would otherwise ask the database the same questions thousands of times.
struct Contesto
{
    // Held by reference: the archive must outlive the context, as it does in Controlla, where it
    // is declared first.
    const ArchivioSoci& archivio;
    QStringList tipi;
    QDate oggi;                          // for the years of two-digit dates
    QSet<QString> ateco;                 // ATECO 2007 subcategories
    // Mutable so that the const lookup can fill it.
    mutable QHash<QString, bool> ditte;  // referenced firm codes already looked up

    bool dittaAttiva(const QString& codice) const
    {
        const auto i = ditte.constFind(codice);
        if (i != ditte.cend())
            return *i;
        // A missing firm is remembered as well as a found one. The answers stay good for the whole
        // check because it runs in one read transaction.
        const bool attiva = archivio.CercaDittaRif(codice).has_value();
        ditte.insert(codice, attiva);
        return attiva;
    }
};

// The row as the member window's form; refusals and mended codes go into `e`.
void riempiScheda(const Contesto& ctx, const QStringList& riga, const QList<Campo>& mappa,
                  EsitoRiga& e)
{
    const QStringList& tipi = ctx.tipi;
    const auto v = [&](Campo c) { return cella(riga, mappa, c); };
    TRecSocio& f = e.scheda.campi;
    f.FLAGATTIVO = true;
    const int tipo = posizione(v(Campo::TipoSocio), tipi, 1);
    // The type decides which half of the form is filled, so a row without a recognised one stops
    // here with this single reason.
    if (tipo < 1 || tipo > 6) {
        e.motivi << u"Tipologia Associato non riconosciuta: \""_s + v(Campo::TipoSocio) + u'"';
        return;
    }
    f.TIPOSOCIO = tipo;
    // Type 5 is the private member; the other five are firms.
    f.FLAGPRIVATO = tipo == 5;
    e.scheda.testoTipo = tipi.value(tipo);

    // A blank date passes without a reason. An invalid one adds its reason and the filling goes
    // on, so one row can list several bad values.
    const auto data = [&](Campo c, const QString& nome) {
        const QString t = v(c);
        if (t.isEmpty())
            return QString();
        const QDate d = FoglioCsv::Data(t, ctx.oggi);
        if (!d.isValid())
            e.motivi << nome + u" non valida: \""_s + t + u'"';
        return TestoDaData(d);
    };
    // Codes whose leading zeros a spreadsheet dropped get them back, and the row says so.
    const auto zeri = [&](QString codice, int lunghezza, const QString& nome) {
        // At most two zeros are restored, and only to text made of digits. For length 11,
        // 1234567890 becomes 01234567890 and a code of eight digits is left as it is; for length
        // 5, 187 becomes 00187.
        if (cifre(codice) && codice.size() < lunghezza && codice.size() >= lunghezza - 2) {
            e.note << nome + u": rimesso lo zero iniziale perso dal foglio di calcolo"_s;
            codice = codice.rightJustified(lunghezza, u'0');
        }
        return codice;
    };
    // Upper case makes the same code typed in two ways compare equal among the rows. A fiscal code
    // with letters passes through zeri unchanged.
    const QString cf = zeri(FoglioCsv::Codice(v(Campo::CodFisc)).toUpper(), 11, u"codice fiscale"_s);
    const QString cap = zeri(FoglioCsv::Codice(v(Campo::CAP)), 5, u"CAP"_s);
    const QString natoIl = data(Campo::NatoIl, u"Data di nascita"_s);
    const QString adesione = data(Campo::DataAdesione, u"Data di adesione"_s);
    if (f.FLAGPRIVATO) {
        f.EdNomeP = v(Campo::NomeCognome);
        f.EdNatoP = v(Campo::NatoA);
        f.EdCodFiscP = cf;
        f.EdViaP = v(Campo::Via);
        f.EdNumP = v(Campo::Num);
        f.EdDomicP = v(Campo::Comune);
        f.EdCapP = cap;
        f.EdProvP = v(Campo::Prov);
        // "0" means no reference firm, as in the stored column; it is cleared so that no firm with
        // code 0 is looked for.
        f.EdIdDittaRifP = FoglioCsv::Codice(v(Campo::IdDittaRif));
        if (f.EdIdDittaRifP == u"0"_s)
            f.EdIdDittaRifP.clear();
        f.MaskEdNatoP = natoIl;
        f.DataAdP = adesione;
        f.MemNoteP = v(Campo::Note);
        if (!f.EdIdDittaRifP.isEmpty() && !ctx.dittaAttiva(f.EdIdDittaRifP))
            e.motivi << u"La ditta di riferimento "_s + f.EdIdDittaRifP +
                            u" non esiste o non è attiva"_s;
        return;
    }
    f.EdDittaNP = v(Campo::Ditta);
    f.EdNomeNP = v(Campo::NomeCognome);
    f.EdNatoNP = v(Campo::NatoA);
    f.EdCodFiscNP = cf;
    f.EdPivaNP = zeri(FoglioCsv::Codice(v(Campo::PIva)), 11, u"partita IVA"_s);
    f.MaskEdATECO = FoglioCsv::Codice(v(Campo::Ateco2007));
    f.EdViaNP = v(Campo::Via);
    f.EdNumNP = v(Campo::Num);
    f.EdDomicNP = v(Campo::Comune);
    f.EdCapNP = cap;
    f.EdProvNP = v(Campo::Prov);
    f.MaskEdNatoNP = natoIl;
    f.DataAdNP = adesione;
    f.MemNoteNP = v(Campo::Note);
    // Without a consent column this gives -1; for a member already stored Controlla then puts back
    // the stored consent.
    f.privacy = si(v(Campo::ConsensoPrivacy)) ? 0 : -1;
    const int attivita = posizione(v(Campo::Attivita), ListaAttivita(), 1);
    // An activity not recognised becomes entry 0 of the list rather than a reason to refuse the
    // row.
    f.cbAttivita = qMax(0, attivita);
    e.scheda.testoAttivita = ListaAttivita().value(f.cbAttivita);
    // A blank code is let through at this point; only a code that is filled in and absent from the
    // classification is refused here.
    if (!f.MaskEdATECO.isEmpty() && !ctx.ateco.contains(f.MaskEdATECO.toUpper()))
        e.motivi << u"Codice ATECO non impostato o errato, verificare.."_s;
}

// The stored member as the same form, for telling whether the row changes anything.
bool uguale(const TRecSocio& a, TRecSocio b)
{
    // `b` is a copy, so values that no column of the file supplies can be made equal first and not
    // count as a change.
    b.IDSOCIO = a.IDSOCIO;
    b.DataCess = a.DataCess;
    b.OldCodIstatNP = a.OldCodIstatNP;
    b.OldCodAteco = a.OldCodAteco;
    // An empty note in the file leaves the stored one.
    if (a.MemNoteP.isEmpty())
        b.MemNoteP.clear();
    if (a.MemNoteNP.isEmpty())
        b.MemNoteNP.clear();
    return a == b;
}
} // namespace

// Takes the rows in file order through the same steps: fill the form, find the member, apply the
// form's rules, check the codes, look for repeats. After the filling, a step runs only while the
// row has no reason against it, so the report shows the first obstacle.
Verifica Controlla(const QSqlDatabase& db, const FoglioCsv::Foglio& foglio,
                   const QList<Campo>& mappa)
{
    Verifica v;
    v.righe.reserve(foglio.righe.size());
    // One read transaction for the whole check: the rows see one state of the register, and
    // the file is not locked and unlocked again for every question.
    Transazione lettura(db);
    const ArchivioSoci archivio(db);
    Contesto ctx{archivio, archivio.ListaTipi(), QDate::currentDate(), {}, {}};
    // The column compares without regard to case.
    for (const QString& a : RiferimentiDb(db).colonnaSottocategoria())
        ctx.ateco.insert(a.toUpper());
    QHash<QString, int> visti; // fiscal codes and VAT numbers of the rows before
    // Row 0 holds the headings; a file with nothing else gives an empty result.
    for (qsizetype r = 1; r < foglio.righe.size(); ++r) {
        EsitoRiga e;
        e.linea = foglio.linee.value(r);
        riempiScheda(ctx, foglio.righe[r], mappa, e);
        TRecSocio& f = e.scheda.campi;
        const QString cf = f.FLAGPRIVATO ? f.EdCodFiscP : f.EdCodFiscNP;
        // A member already in the register (same fiscal code or VAT number) is updated: it
        // is checked as the member window checks an edited member, and keeps its consent
        // when the file has no column for it.
        std::optional<RigaSocio> memorizzato;
        // With no fiscal code and no VAT number there is nothing to look up, and the row goes on
        // as a new member.
        if (e.motivi.isEmpty() && (!cf.isEmpty() || !f.EdPivaNP.isEmpty())) {
            if (const auto doppione = archivio.CercaDoppione(e.scheda)) {
                e.idSocio = doppione->idSocio;
                // Code and flag together turn the form into an edit: they make scrivi update this
                // member instead of inserting another.
                f.IDSOCIO = QString::number(e.idSocio);
                e.scheda.inModifica = true;
                memorizzato = archivio.Leggi(e.idSocio);
                if (memorizzato && !f.FLAGPRIVATO && !mappato(mappa, Campo::ConsensoPrivacy))
                    f.privacy = memorizzato->ConsensoPrivacy ? 0 : -1;
            }
        }
        if (e.motivi.isEmpty()) {
            const EsitoScheda controllo = ControllaScheda(e.scheda);
            // Only the last message becomes the reason, so a form that is not ok must carry at
            // least one.
            if (!controllo.ok)
                e.motivi << controllo.segnalazioni.last().messaggio;
        }
        if (e.motivi.isEmpty()) {
            // The VAT number is looked at once the fiscal code is valid, and its result counts for
            // firms alone.
            if (const auto c = CheckCodiceFiscale(cf); !c.valido)
                e.motivi << c.messaggio;
            else if (const auto p = CheckPartitaIva(f.EdPivaNP); !f.FLAGPRIVATO && !p.valido)
                e.motivi << p.messaggio;
        }
        // The same member twice in the file: the first one counts.
        const QStringList chiavi = {cf, f.FLAGPRIVATO ? QString() : f.EdPivaNP};
        // Fiscal codes and VAT numbers share one table, so a firm whose VAT number is an earlier
        // row's fiscal code is refused as well.
        for (const QString& k : chiavi)
            if (!k.isEmpty() && visti.contains(k) && e.motivi.isEmpty())
                e.motivi << u"stesso codice della riga "_s + QString::number(visti.value(k));
        if (!e.motivi.isEmpty()) {
            e.esito = Esito::Rifiutato;
            v.righe << std::move(e);
            continue;
        }
        // Codes are recorded after the refusals, so a refused row does not block a later, correct
        // row for the same member.
        for (const QString& k : chiavi)
            if (!k.isEmpty())
                visti.insert(k, e.linea);
        if (e.scheda.inModifica) {
            e.esito = Esito::Aggiornamento;
            if (memorizzato) {
                TRecSocio come = RecSocioDaRiga(*memorizzato);
                // Consent is put in the import's own values, 0 and -1, because uguale compares the
                // forms as wholes.
                if (!f.FLAGPRIVATO)
                    come.privacy = memorizzato->ConsensoPrivacy ? 0 : -1;
                if (uguale(f, come))
                    e.esito = Esito::Invariato;
            }
        } else {
            e.esito = Esito::Nuovo;
        }
        v.righe << std::move(e);
    }
    return v;
}

int Scrivi(const QSqlDatabase& db, const Verifica& verifica, const TDatiSys& dati)
{
    const ArchivioSoci archivio(db);
    Transazione t(db, Transazione::Modo::Scrittura);
    int scritti = 0;
    // Inside the transaction no other writer can take a code: new members take the next ones.
    int nuovo = archivio.NuovoCodiceSocio();
    for (const EsitoRiga& e : verifica.righe) {
        // Unchanged rows are skipped as well as refused ones: writing them would renew their
        // update date and set their change mark for nothing.
        if (e.esito != Esito::Nuovo && e.esito != Esito::Aggiornamento)
            continue;
        // If the largest code is 120, `nuovo` starts at 121; a new member returns 121 and moves it
        // to 122. An update of member 57 returns 57 and leaves it alone, existing codes being
        // below `nuovo`. Counting here spares a query for each new row.
        if (archivio.ScriviSocio(e.scheda, dati, e.scheda.inModifica ? 0 : nuovo) == nuovo)
            ++nuovo;
        ++scritti;
    }
    // One commit after the last row; the count returned covers new and updated members together.
    t.commit();
    return scritti;
}

} // namespace ImportaSoci
