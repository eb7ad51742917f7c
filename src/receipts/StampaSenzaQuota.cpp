/*
 * Works out what members without a paid fee owe and presents it as a tab-separated text, a
 * spreadsheet, a printed list or one reminder letter per member. The four outputs get their
 * figures from `DovutoDi`, which combines a member's row with the fees of two years, so they agree
 * on the amounts. A fee that is not set travels as an empty optional to the very end, where it
 * becomes a blank cell or "n.d." and not a zero. `QuoteMancanti` finds such gaps beforehand, so
 * that letters can be refused.
 */
#include "StampaSenzaQuota.h"

#include "RegoleRicevute.h"
#include "data/DatiSys.h"
#include "data/FoglioXlsx.h"
#include "data/Sql.h"
#include "data/Statistiche.h"
#include "report/Elenco.h"
#include "report/Renderer.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;
using Report::Carattere;

namespace SenzaQuota {

namespace {
const QString Arial = u"Arial"_s;

// An invalid date becomes an empty text, so callers can pass a missing date without a test.
QString data(const QDate& d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// The office that writes: the service centre when the workstation is one, else the section.
struct Ufficio
{
    // The order of the fields matters: `UfficioDi` fills them by position, and since they share
    // one type the compiler would not notice a swap.
    QString nome, indirizzo, cap, citta, prov, tel, fax, cf, piva;
};
Ufficio UfficioDi(const TDatiSys& d)
{
    if (!d.CodCst.isEmpty())
        return {d.NominativoCst, d.IndirCst, d.CapCst, d.CittaCst, d.ProvCst,
                d.TelCst,        d.FaxCst,   d.CdfCst, d.PivaCst};
    return {d.NominativoSez, d.IndirCed, d.CapCed, d.CittaCed, d.provCed,
            d.TelCed,        d.FaxCed,   d.CdfCed, d.PivaCed};
}

// Joins only the parts that hold something, trimmed, so a missing one leaves no stray separator:
// "Via Roma" and a blank number joined with a comma give just "Via Roma".
QString unisci(const QStringList& parti, const QString& sep)
{
    QStringList piene;
    for (const QString& p : parti)
        if (!p.trimmed().isEmpty())
            piene << p.trimmed();
    return piene.join(sep);
}

// "00184", "Roma" and "RM" give "00184 Roma (RM)"; without a province the brackets are left out
// too.
QString localita(const QString& cap, const QString& comune, const QString& prov)
{
    QString t = unisci({cap, comune}, u" "_s);
    if (!prov.trimmed().isEmpty())
        t += u" ("_s + prov.trimmed() + u')';
    return t;
}

// The firm's name, or the person's when the firm's is blank. Code that prints the person on a
// second line tests for this case to avoid showing the same name twice.
QString nome(const Riga& r)
{
    return r.Ditta.trimmed().isEmpty() ? r.NomeCognome.trimmed() : r.Ditta.trimmed();
}

// One value of the export: tabs and line breaks as blanks, quoted when it holds a quote.
QString campo(QString v)
{
    // The value is a copy, so the row keeps its text. Tabs and line breaks have to go because they
    // separate the columns and rows of the export.
    for (QChar& c : v)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    // Inner quotes are doubled before the outer ones are added: a "b" becomes "a ""b""".
    if (v.contains(u'"'))
        return u'"' + v.replace(u"\""_s, u"\"\""_s) + u'"';
    return v;
}
// Writes a code as a text formula, ="00184", so that a spreadsheet opening the export keeps the
// leading zeros and does not turn long digits into a number. Quotes are removed because one inside
// would end the formula's text early.
QString formula(const QString& v)
{
    return u"=\""_s + campo(v).remove(u'"') + u'"';
}
} // namespace

// Empty in two cases: the type is outside 1 to 4, or its fee is not set for the year. The range
// test also protects the array access.
std::optional<Importo> QuoteAnno::di(int tipoSocio) const
{
    if (tipoSocio < 1 || tipoSocio > 4)
        return std::nullopt;
    return perTipo[size_t(tipoSocio)];
}

QuoteAnno QuoteDa(const TDatiSys& dati)
{
    QuoteAnno q;
    q.anno = dati.AnnoSoc;
    // Slots are indexed by the member type itself, so slot 0 stays empty.
    for (int tipo = 1; tipo <= 4; ++tipo) {
        const auto quota = QuotaAssociativa(dati, tipo);
        // An empty schedule field is "not set" here: a letter never asks for 0,00.
        if (quota)
            q.perTipo[size_t(tipo)] = quota->importo();
    }
    return q;
}

// One unknown fee makes the whole total unknown: 50,00 for one year and nothing set for the other
// gives no total, not 50,00. Without any item the total is zero.
std::optional<Importo> Dovuto::totale() const
{
    Importo t;
    for (const Voce& v : voci) {
        if (!v.importo)
            return std::nullopt;
        t += *v.importo;
    }
    return t;
}

// The years as one text, e.g. "2016, 2017". The printed list splits it again at this very
// separator.
QString Dovuto::anni() const
{
    QStringList a;
    for (const Voce& v : voci)
        a << v.anno;
    return a.join(u", "_s);
}

// One item for each year the row marks as unpaid, the earlier year first, which fixes the order in
// the exports and letters. Both years are charged by the one member type the row holds; a type
// without a fee still adds its item, with an empty amount.
Dovuto DovutoDi(const Riga& r, const QuoteAnno& anno, const QuoteAnno& precedente)
{
    Dovuto d;
    if (r.senzaPrecedente)
        d.voci.push_back({precedente.anno, precedente.di(r.TipoSocio)});
    if (r.senzaAnno)
        d.voci.push_back({anno.anno, anno.di(r.TipoSocio)});
    return d;
}

// Stops at the first missing fee and names its year and member type; an empty text means that
// every amount due is known. A type outside 1 to 4 is reported as well, since it has no fee in
// either year.
QString QuoteMancanti(const std::vector<Riga>& righe, const QuoteAnno& anno,
                      const QuoteAnno& precedente)
{
    for (const Riga& r : righe)
        for (const Dovuto::Voce& v : DovutoDi(r, anno, precedente).voci)
            if (!v.importo)
                return u"La quota associativa dell'anno "_s + v.anno + u" per la tipologia \""_s +
                       Statistiche::NomeTipo(r.TipoSocio) +
                       u"\" non è impostata nei parametri: impossibile preparare le lettere."_s;
    return {};
}

// Puts the chosen filters into words for the headings of the list and the spreadsheet.
Titoli TitoliDi(const Filtri& f)
{
    Titoli t;
    const int anno = f.anno.toInt();
    // With the previous year included, 2017 gives "Anni 2016 e 2017".
    t.Anni = f.ancheAnnoPrecedente
                 ? QString(u"Anni "_s + QString::number(anno - 1) + u" e "_s + f.anno)
                 : QString(u"Anno "_s + f.anno);
    // A type outside 1 to 4 stands for no filter on the type.
    t.Tipologia = f.tipoSocio >= 1 && f.tipoSocio <= 4 ? Statistiche::NomeTipo(f.tipoSocio)
                                                       : u"Tutte le tipologie"_s;
    t.Comune =
        f.comune.trimmed().isEmpty() ? u"Tutti i comuni"_s : u"Comune di "_s + f.comune.trimmed();
    // With neither date valid the text stays empty, and the spreadsheet heading then leaves it
    // out.
    if (f.daData.isValid() && f.aData.isValid())
        t.Adesioni = u"Adesioni dal "_s + data(f.daData) + u" al "_s + data(f.aData);
    else if (f.daData.isValid())
        t.Adesioni = u"Adesioni dal "_s + data(f.daData);
    else if (f.aData.isValid())
        t.Adesioni = u"Adesioni fino al "_s + data(f.aData);
    switch (f.ordine) {
    case Ordine::Codice:
        t.Ordine = u"In ordine di Codice Associato"_s;
        break;
    case Ordine::Ditta:
        t.Ordine = u"In ordine alfabetico ditta"_s;
        break;
    case Ordine::Comune:
        t.Ordine = u"In ordine di comune"_s;
        break;
    }
    return t;
}

// Sixteen tab-separated headings that also fix the column order. The value list in `TestoExport`,
// the column types and the cell numbers in `ScriviXlsx` follow the same order, so a new column has
// to be added in each of them.
const QString IntestazioneExport =
    u"id_socio\tRagione Sociale\tNomeCognome\tIndirizzo\tNum.\tCAP\tComune\tProv\tCod.Fisc.\t"
    u"P.IVA\tTipo Socio\tData Ad.\tAnni senza quota\tUltimo anno pagato\tUltima quota\tDovuto"_s;

QString TestoExport(const std::vector<Riga>& righe, const QuoteAnno& anno,
                    const QuoteAnno& precedente)
{
    QString t = IntestazioneExport + u"\r\n"_s;
    for (const Riga& r : righe) {
        const Dovuto d = DovutoDi(r, anno, precedente);
        const auto totale = d.totale();
        // Same order as the headings. Without a last paid year the last fee is blank, so that its
        // zero is not read as a payment; an unknown total is blank too.
        const QStringList c = {QString::number(r.IDSocio),
                               campo(r.Ditta),
                               campo(r.NomeCognome),
                               campo(r.Via),
                               campo(r.Num),
                               formula(r.CAP),
                               campo(r.Comune),
                               campo(r.Prov),
                               formula(r.CodFisc),
                               formula(r.PIva),
                               campo(Statistiche::NomeTipo(r.TipoSocio)),
                               data(r.DataAdesione),
                               d.anni(),
                               r.UltimoAnno,
                               r.UltimoAnno.isEmpty() ? QString() : r.UltimoImporto.testoSemplice(),
                               totale ? totale->testoSemplice() : QString()};
        t += c.join(u'\t') + u"\r\n"_s;
    }
    return t;
}

// Writes the same columns as the text export, but as typed cells. Failing to open or to complete
// the file throws ErroreDb, so callers need to handle it.
void ScriviXlsx(const std::vector<Riga>& righe, const QuoteAnno& anno, const QuoteAnno& precedente,
                const Titoli& titoli, const QString& sezione, const QDateTime& quando,
                const QString& percorso)
{
    using FoglioXlsx::Tipo;
    // One type for each heading, by position; the loop below indexes this array with the heading's
    // number, so it must not be shorter than the heading list.
    const Tipo tipi[] = {Tipo::Intero, Tipo::Testo,  Tipo::Testo,   Tipo::Testo,
                         Tipo::Testo,  Tipo::Codice, Tipo::Testo,   Tipo::Testo,
                         Tipo::Codice, Tipo::Codice, Tipo::Testo,   Tipo::Data,
                         Tipo::Testo,  Tipo::Intero, Tipo::Importo, Tipo::Importo};
    QList<FoglioXlsx::Colonna> colonne;
    const QStringList titoliColonne = IntestazioneExport.split(u'\t');
    for (qsizetype c = 0; c < titoliColonne.size(); ++c)
        colonne.append({titoliColonne[c], tipi[c]});
    // The filters are joined with commas, so the one that may be empty is added only when it has
    // text.
    QStringList scelte{titoli.Anni, titoli.Tipologia, titoli.Comune};
    if (!titoli.Adesioni.isEmpty())
        scelte << titoli.Adesioni;
    scelte << titoli.Ordine;
    FoglioXlsx::Scrittura x(percorso, u"Senza quota"_s, colonne,
                            {u"Associati senza quota"_s, sezione, scelte.join(u", "_s), quando});
    if (!x.apri())
        throw ErroreDb(x.errore());
    for (const Riga& r : righe) {
        const Dovuto d = DovutoDi(r, anno, precedente);
        const auto totale = d.totale();
        x.numero(0, r.IDSocio);
        const QString testi[] = {
            r.Ditta,  r.NomeCognome, r.Via,     r.Num,  r.CAP,
            r.Comune, r.Prov,        r.CodFisc, r.PIva, Statistiche::NomeTipo(r.TipoSocio)};
        // The ten texts go to columns 1 to 10, since column 0 holds the member's code: the firm is
        // text 0 in column 1, the member type text 9 in column 10.
        for (int c = 0; c < 10; ++c)
            x.testo(c + 1, testi[c]);
        x.data(11, r.DataAdesione);
        x.testo(12, d.anni());
        // A member who has not paid in any recorded year gets no cell for the year or the amount.
        if (!r.UltimoAnno.isEmpty()) {
            bool ok = false;
            const int a = r.UltimoAnno.toInt(&ok);
            // A year that is not a number is written as text; the failed conversion would
            // otherwise put 0 in the cell.
            ok ? x.numero(13, a) : x.testo(13, r.UltimoAnno);
            x.numero(14, r.UltimoImporto.euro());
        }
        // An unknown total leaves the cell empty, so a sum over the column does not count it as a
        // known zero.
        if (totale)
            x.numero(15, totale->euro());
        x.fineRiga();
    }
    // The write is complete only when this succeeds, so its failure is reported like a failure to
    // open.
    if (!x.conferma())
        throw ErroreDb(x.errore());
}

// One band per member with the years unpaid, the last fee and the amount due, then a count and a
// grand total.
Report::Documento StampaElenco(const std::vector<Riga>& righe, const Titoli& titoli,
                               const TDatiSys& dati, const QuoteAnno& anno,
                               const QuoteAnno& precedente, const QDateTime& adesso)
{
    Report::Documento doc(u"Associati senza quota"_s);
    Report::Elenco e(doc);
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const Ufficio u = UfficioDi(dati);
    e.titolo.altezza = 36;
    e.titolo.testo({0, 0, 120, 6}, u"ASSOCIATI SENZA QUOTA ASSOCIATIVA"_s, {Arial, 14, true});
    e.titolo.testo({111, 0, 78, 5}, it.toString(adesso, u"dddd d MMMM yyyy, hh:mm"_s), {Arial, 10},
                   Qt::AlignRight | Qt::AlignTop);
    // When the workstation is a service centre, its code follows the name.
    e.titolo.testo({0, 7, 189, 5},
                   dati.CodCst.isEmpty() ? u.nome : u.nome + u"  (Cod."_s + dati.CodCst + u')',
                   {Arial, 11});
    e.titolo.testo({2, 14, 180, 5}, titoli.Anni, {Arial, 10, true}).nome = u"Anni"_s;
    e.titolo.testo({2, 19, 90, 5}, titoli.Tipologia, {Arial, 10});
    e.titolo.testo({92, 19, 97, 5}, titoli.Comune, {Arial, 10}).riduce();
    e.titolo.testo({2, 24, 90, 5}, titoli.Ordine, {Arial, 10});
    e.titolo.testo({92, 24, 97, 5}, titoli.Adesioni, {Arial, 10});

    auto& h = e.intestazioneColonne;
    h.altezza = 10;
    const Carattere t8{Arial, 8, true};
    h.testo({0, 1, 14, 8}, u"Codice\nAssociato"_s, t8, Qt::AlignHCenter | Qt::AlignTop);
    h.testo({15, 1, 56, 8}, u"Rag.Soc / Nominativo\nLegale Rappresentante"_s, t8);
    h.testo({72, 1, 52, 8}, u"Indirizzo\nLocalità"_s, t8);
    h.testo({125, 1, 22, 8}, u"Tipologia\nData Adesione"_s, t8);
    h.testo({148, 1, 10, 8}, u"Senza\nquota"_s, t8);
    h.testo({159, 1, 15, 8}, u"Ultima\nquota"_s, t8, Qt::AlignRight | Qt::AlignTop);
    h.testo({176, 1, 14, 8}, u"\nDovuto"_s, t8, Qt::AlignRight | Qt::AlignTop);
    h.linea({0, 9.5}, {190, 9.5});
    e.piedePagina.altezza = 6;
    e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                        Qt::AlignRight);

    const Carattere c8{Arial, 8};
    const Carattere c9{Arial, 9};
    // Turns false at the first member whose amount is unknown and stays false, which replaces the
    // grand total with "n.d.".
    bool totaleNoto = true;
    for (const Riga& r : righe) {
        const Dovuto d = DovutoDi(r, anno, precedente);
        const auto totale = d.totale();
        Report::Banda b;
        b.altezza = 10;
        b.testo({0, 1, 14, 4}, QString::number(r.IDSocio), c9, Qt::AlignHCenter | Qt::AlignTop);
        // Long names and addresses wrap and push the row down: nothing of them is lost.
        b.testo({15, 1, 56, 4}, nome(r), c9).cresce();
        // Without a firm name the first line already shows the person, so the second would repeat
        // it.
        if (!r.Ditta.trimmed().isEmpty())
            b.testo({15, 5.2, 56, 4}, r.NomeCognome, c8).cresce();
        b.testo({72, 1, 52, 4}, unisci({r.Via, r.Num}, u", "_s), c8).cresce();
        b.testo({72, 5.2, 52, 4}, localita(r.CAP, r.Comune, r.Prov), c8).cresce();
        b.testo({125, 1, 22, 4}, Statistiche::NomeTipo(r.TipoSocio), c8).cresce();
        b.testo({125, 5.2, 22, 4}, data(r.DataAdesione), c8);
        // The column is narrow, so the years are stacked. This depends on the ", " that `anni()`
        // puts between them.
        b.testo({148, 1, 10, 8}, d.anni().replace(u", "_s, u"\n"_s), c8);
        b.testo({159, 1, 15, 4}, r.UltimoAnno, c8, Qt::AlignRight | Qt::AlignTop);
        if (!r.UltimoAnno.isEmpty())
            b.testo({159, 5.2, 15, 4}, r.UltimoImporto.testo(), c8, Qt::AlignRight | Qt::AlignTop);
        b.testo({176, 1, 14, 4}, totale ? totale->testo() : u"n.d."_s, c8,
                Qt::AlignRight | Qt::AlignTop);
        totaleNoto = totaleNoto && totale.has_value();
        // The amount goes along with the band for the sum at the foot. An unknown one counts as
        // zero there, but that sum is then not printed.
        e.riga(b, {{u"Dovuto"_s, totale.value_or(Importo())}});
    }
    e.riepilogo.altezza = 9;
    e.riepilogo.linea({0, 1}, {190, 1});
    e.riepilogo
        .testo({2, 2.5, 90, 5}, u"Associati elencati: "_s + QString::number(righe.size()),
               {Arial, 10, true})
        .nome = u"Conteggio"_s;
    // The sum is read after the loop, once each row has delivered its amount.
    e.riepilogo
        .testo({100, 2.5, 90, 5},
               totaleNoto ? u"Totale dovuto: € "_s + e.somma(u"Dovuto"_s).testo()
                          : u"Totale dovuto: n.d. (quote non impostate)"_s,
               {Arial, 10, true}, Qt::AlignRight | Qt::AlignTop)
        .nome = u"Totale"_s;
    e.impagina();
    return doc;
}

// Makes one page for each member, so an empty list gives a document without pages.
Report::Documento Solleciti(const std::vector<Riga>& righe, const TDatiSys& dati,
                            const QString& testo, const QuoteAnno& anno,
                            const QuoteAnno& precedente, const QDate& oggi)
{
    Report::Documento doc(u"Solleciti quota associativa"_s);
    doc.margini = QMarginsF(20, 15, 20, 15);
    // Read after the margins are set, because the printable width depends on them.
    const double w = doc.areaStampabile().width();
    const Ufficio u = UfficioDi(dati);
    const QString intestazione = u.nome;
    const QString riga1 = unisci({u.indirizzo, localita(u.cap, u.citta, u.prov)}, u" - "_s);
    // The label is added only when there is a number: "Tel. " alone is not blank, and `unisci`
    // would keep it.
    const QString riga2 = unisci({u.tel.trimmed().isEmpty() ? QString() : u"Tel. "_s + u.tel,
                                  u.fax.trimmed().isEmpty() ? QString() : u"Fax "_s + u.fax},
                                 u" - "_s);
    const QString riga3 = unisci({u.cf.trimmed().isEmpty() ? QString() : u"C.F. "_s + u.cf,
                                  u.piva.trimmed().isEmpty() ? QString() : u"P.IVA "_s + u.piva},
                                 u" - "_s);
    const QString luogoData = unisci({u.citta, data(oggi)}, u", "_s);

    for (const Riga& r : righe) {
        const Dovuto d = DovutoDi(r, anno, precedente);
        QStringList anni;
        for (const auto& v : d.voci)
            anni << v.anno;
        // Joined with "e" for running text, "2016 e 2017", where the list uses commas.
        const QString anniTesto = anni.join(u" e "_s);
        Report::Pagina& p = doc.nuovaPagina();
        p.testo({0, 0, w, 7}, intestazione, {Arial, 13, true}).nome = u"Sezione"_s;
        p.testo({0, 7, w, 5}, riga1, {Arial, 9});
        p.testo({0, 11.5, w, 5}, riga2, {Arial, 9});
        p.testo({0, 16, w, 5}, riga3, {Arial, 9});
        p.linea({0, 22}, {w, 22});

        // The person is added for attention only when both names are given; with the firm's
        // missing, `nome` has already put the person in the address.
        QStringList indirizzo{u"Spett.le"_s, nome(r)};
        if (!r.Ditta.trimmed().isEmpty() && !r.NomeCognome.trimmed().isEmpty())
            indirizzo << u"c.a. "_s + r.NomeCognome.trimmed();
        indirizzo << unisci({r.Via, r.Num}, u", "_s) << localita(r.CAP, r.Comune, r.Prov);
        p.testo({w - 80, 38, 80, 30}, indirizzo.join(u'\n'), {Arial, 11}).nome = u"Destinatario"_s;

        p.testo({0, 76, w, 5}, luogoData, {Arial, 11});
        auto& oggetto =
            p.testo({0, 88, w, 6},
                    u"Oggetto: sollecito di versamento della quota associativa "_s +
                        (anni.size() > 1 ? u"degli anni "_s : u"dell'anno "_s) + anniTesto,
                    {Arial, 11, true});
        oggetto.nome = u"Oggetto"_s;

        // A fresh copy for each letter, because the placeholders are replaced in place. [Anno]
        // goes first, so a firm's name is inserted last and nothing in it is taken for a year
        // placeholder.
        QString corpo = testo;
        corpo.replace(u"[Anno]"_s, anniTesto).replace(u"[Ditta]"_s, nome(r));
        // The height of 10 is provisional. It is replaced by the measured one once text, font and
        // width are set, and what follows is placed from the resulting bottom edge.
        auto& t = p.testo({0, 100, w, 10}, corpo, {Arial, 11});
        t.giustificato = true;
        t.nome = u"Testo"_s;
        t.rett.setHeight(Report::AltezzaTesto(t));
        // Everything below moves with the length of the text. With a body 60 high, the first fee
        // stands at 100 + 60 + 8 = 168 and a second year at 174; the line is then drawn at 180.5,
        // the total at 182 and the signature at 202.
        double y = t.rett.bottom() + 8;

        for (const auto& v : d.voci) {
            p.testo({10, y, 110, 5},
                    u"Quota associativa anno "_s + v.anno + u" ("_s +
                        Statistiche::NomeTipo(r.TipoSocio) + u')',
                    {Arial, 11});
            // The year is part of the name, which keeps the fees of a two-year letter apart.
            p.testo({120, y, w - 130, 5}, v.importo ? u"€ "_s + v.importo->testo() : u"n.d."_s,
                    {Arial, 11}, Qt::AlignRight | Qt::AlignTop)
                .nome = u"Quota"_s + v.anno;
            y += 6;
        }
        p.linea({10, y + 0.5}, {w - 10, y + 0.5});
        y += 2;
        p.testo({10, y, 110, 5}, u"Totale da versare"_s, {Arial, 11, true});
        const auto totale = d.totale();
        // Shows "n.d." as soon as one of the fees above is unknown, even if the other one is
        // printed.
        p.testo({120, y, w - 130, 5}, totale ? u"€ "_s + totale->testo() : u"n.d."_s,
                {Arial, 11, true}, Qt::AlignRight | Qt::AlignTop)
            .nome = u"Totale"_s;
        y += 20;
        p.testo({w - 80, y, 80, 5}, u"La Segreteria"_s, {Arial, 11},
                Qt::AlignHCenter | Qt::AlignTop);
        p.testo({w - 80, y + 6, 80, 10}, intestazione, {Arial, 9}, Qt::AlignHCenter | Qt::AlignTop);
    }
    return doc;
}

} // namespace SenzaQuota
