/*
 * Builds the contract as a document of one or two sheets. The member's and section's data first
 * become a hash of printable strings keyed by name; the page is then filled from top to bottom, a
 * shared y moving down after each block. The closing is composed on a page of its own, so its
 * height is known before it is put under the clauses or on a new sheet. Only after the layout is
 * adapted are three required parameters checked: a blank one puts a refusal text in the document,
 * which is returned in either case.
 */
#include "ReportContratto.h"

#include "IntestazioneCaf.h"
#include "data/DatiSys.h"
#include "data/UFuncs.h"
#include "report/Adatta.h"
#include "report/Renderer.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
// Trimmed of blanks and control characters at both ends.
QString Pulito(const QString& s)
{
    // The two indexes close in on the text and never cross, so an empty or all-blank string ends
    // with i == j and gives an empty result. " Via Roma " has size 10: i stops at 1, j at 9, and
    // mid(1, 8) gives "Via Roma". Blanks inside the text stay.
    qsizetype i = 0, j = s.size();
    // The bound is tested before at(i): without that order an all-blank string would be read past
    // its end.
    while (i < j && (s.at(i).isSpace() || s.at(i).category() == QChar::Other_Control))
        ++i;
    while (j > i && (s.at(j - 1).isSpace() || s.at(j - 1).category() == QChar::Other_Control))
        --j;
    return s.mid(i, j - i);
}

// Needed for each plain value put inside the markup given to testoRicco: a firm called "A & B
// <Sud>" would otherwise be read as tags and entities. Plain boxes made with testo take the value
// unescaped.
QString Html(const QString& s)
{
    return s.toHtmlEscaped();
}

// Lays out text boxes one under the other over the page's width.
struct Cursore
{
    // Held by reference, so the page must outlive the cursor.
    Pagina& pagina;
    // The next free height on the page. Code outside the struct also reads and moves it, to place
    // boxes that paragrafo does not lay out.
    double y = 0;

    Testo& paragrafo(double x, double larghezza, const QString& testo, const Carattere& c,
                     Qt::Alignment al = Qt::AlignLeft | Qt::AlignTop, double dopo = 0.8)
    {
        // The height of 5 is provisional: the text is measured once the box has its width and
        // font, and y then moves by the measured height plus the gap. At y = 28, a text 9 high
        // with a gap of 0.8 puts the next one at 37.8. Changing the font or width through the
        // returned reference would leave both the height and y out of date.
        Testo& t = pagina.testo({x, y, larghezza, 5}, testo, c, al);
        t.rett.setHeight(AltezzaTesto(t));
        y += t.rett.height() + dopo;
        return t;
    }
};
} // namespace

QHash<QString, QString> VariabiliContratto(const TDatiSys& d, const DatiSocio& s, const QDate& data)
{
    // The day of the change already takes the new name: the comparison includes equality. The date
    // compared is the contract's, so reprinting an old contract keeps the old name.
    const bool nuova = data >= d.datacambioZepiDenom;
    QString sedeCaf;
    // The address comes back through the last argument, for the same contract date that selects
    // the name.
    IndirizzoAssociazione(d, u"CAFZEPI"_s, data, sedeCaf);
    // A fixed locale keeps weekday and month in Italian whatever the language of the machine: 5
    // March 2024 becomes "martedì 5 marzo 2024".
    const QLocale it(QLocale::Italian, QLocale::Italy);
    // The values are plain text, not markup, so whoever puts them in rich text must escape them.
    // Member data is trimmed here, while most of the section's fields pass as stored. The member's
    // dates are already strings and are not reformatted.
    return {
        {u"DescZEPI"_s, Pulito(nuova ? d.DescLungaNew : d.DescLunga)},
        {u"IndirCAFZEPI"_s, sedeCaf},
        {u"Contribuente"_s, Pulito(s.ditta)},
        {u"ComuneContribuente"_s, Pulito(s.comuneNP)},
        {u"ProvContribuente"_s, Pulito(s.provNP)},
        {u"CapContribuente"_s, Pulito(s.capNP)},
        {u"ViaContribuente"_s, Pulito(s.viaNP)},
        {u"NumContribuente"_s, Pulito(s.numNP)},
        {u"CdfContribuente"_s, Pulito(s.codFiscNP)},
        {u"PIVAContribuente"_s, Pulito(s.pIva)},
        {u"NomeContribuente"_s, Pulito(s.nomeNP)},
        {u"NascitaContribuente"_s, Pulito(s.natoNP)},
        {u"DataNascitaContribuente"_s, Pulito(s.natoIlNP)},
        {u"DESCZEPILUNGA"_s, u"Z.E.P.I. - "_s + (nuova ? d.DescLungaNew : d.DescLunga)},
        {u"DataAdesione"_s, Pulito(s.dataAdNP)},
        {u"CEDDenom"_s, Pulito(d.NominativoSez)},
        {u"CEDSede"_s,
         d.CittaCed + u" - "_s + d.IndirCed + u", "_s + d.CapCed + u" ("_s + d.provCed + u')'},
        {u"CEDCodFisc"_s, d.CdfCed},
        {u"CEDPIVA"_s, d.PivaCed},
        {u"CEDTelefono"_s, d.TelCed},
        {u"Delegato"_s, d.DelegCaf},
        {u"Luogo_E_Data"_s, u" Borgovalle, lì "_s + it.toString(data, u"dddd d MMMM yyyy"_s)},
    };
}

Documento ContrattoUtenza(const TDatiSys& d, const DatiSocio& s, const QDate& data)
{
    // Being const, the hash answers an unknown key with an empty string and adds nothing: a
    // misspelt key below prints a blank, without any error.
    const auto v = VariabiliContratto(d, s, data);
    Documento doc(u"Contratto d'utenza"_s);
    doc.esportabile = false;
    Pagina& p = doc.nuovaPagina();
    const double L = doc.areaStampabile().width(); // 190 mm
    const Carattere normale{u"Calibri"_s, 10};
    const Carattere corsivo{u"Calibri"_s, 10, false, true};
    const Carattere grassetto{u"Calibri"_s, 10, true};

    // Logo and the CAF's heading.
    Cornice& logo = p.cornice({0, 0, 26, 22}, {StileLinea::Continua, 0.5});
    logo.nome = u"Logo"_s;
    p.testo({0, 0, 26, 22}, u"CAF\nZEPI"_s, {u"Arial Black"_s, 11}, Qt::AlignCenter);
    // The address and the name are escaped one by one, while the result of
    // RigheIdentificativeCafHtml goes in as markup. Escaping the whole string would print the
    // tags.
    p.testoRicco(
         {30, 0, L - 30, 26},
         u"<p style='margin:0'><b><i>C.A.F. CENTRO DI ASSISTENZA FISCALE ZEPI IMPRESA Srl</i></b>"
         u"</p><p style='margin:0; font-size:9pt'><i>sede legale - "_s +
             Html(v[u"IndirCAFZEPI"_s]) + RigheIdentificativeCafHtml(d) +
             u"<br>promosso da Z.E.P.I. "_s + Html(v[u"DescZEPI"_s]) + u"</i></p>"_s,
         {u"Calibri"_s, 10})
        .cresce()
        .nome = u"Intestazione"_s;

    // Starts 2 mm under the heading, whose box is 26 high.
    Cursore c{p, 28};
    c.paragrafo(0, L, u"CONTRATTO D'UTENZA per il SERVIZIO D'ASSISTENZA FISCALE"_s,
                {u"Calibri"_s, 12, true, true}, Qt::AlignHCenter | Qt::AlignTop, 2);
    c.paragrafo(0, L,
                u"Disciplinante i rapporti tra C.A.F. ZEPI IMPRESA S.r.l. ed UTENTE/CONTRIBUENTE "
                u"ai sensi del D. Lgs n.241/97, modificato dal D.Lgs n. 490/98 tra:"_s,
                corsivo, Qt::AlignLeft | Qt::AlignTop, 3);
    {
        // Rich text does not go through paragrafo, which measures a plain Testo. The box is placed
        // at c.y by hand and y then moves by a fixed 17: the 16 of the box and 1 of space. Any
        // growth allowed by cresce() is not counted in c.y.
        auto& t = p.testoRicco({0, c.y, L, 16},
                               u"<p align='justify' style='margin:0'><i><b>- la società C.A.F. "
                               u"ZEPI IMPRESA S.r.l. </b>con sede in "_s +
                                   Html(v[u"IndirCAFZEPI"_s]) +
                                   u", esercente l'attività di assistenza fiscale alle imprese, "
                                   u"loro associati e familiari, rappresentata dal Sig. "_s +
                                   Html(d.CaafPresidente) + u" residente a "_s +
                                   Html(d.CaafResidPres) +
                                   u", in qualità di Presidente del Consiglio di amministrazione "
                                   u"protempore della società in intestazione:</i></p>"_s,
                               corsivo);
        t.nome = u"ParteCaf"_s;
        t.cresce();
        c.y += 17;
    }
    {
        // Prints one row of markup at the current height, then moves down by h, which is both the
        // height of the box and the step. The rows given 8 instead of 4.6 leave room for a value
        // that wraps. The eight calls take 5 x 8 + 3 x 4.6 = 53.8 mm. Callers escape the values,
        // since html is inserted as it is.
        auto riga = [&](const QString& html, double x = 0, double h = 4.6) {
            p.testoRicco({x, c.y, L - x, h}, u"<p style='margin:0'>"_s + html + u"</p>"_s, normale)
                .cresce();
            c.y += h;
        };
        riga(u"<b><i>- l'impresa </i></b><i>(Contribuente) </i>"_s + Html(v[u"Contribuente"_s]));
        riga(u"<i>con sede in </i>"_s + Html(v[u"ComuneContribuente"_s]) + u" <i>(</i>"_s +
                 Html(v[u"ProvContribuente"_s]) + u"<i>) - Cap </i>"_s +
                 Html(v[u"CapContribuente"_s]),
             8);
        riga(u"<i>via </i>"_s + Html(v[u"ViaContribuente"_s]) + u" <i>n. </i>"_s +
                 Html(v[u"NumContribuente"_s]) + u" <i>. C.F. </i>"_s +
                 Html(v[u"CdfContribuente"_s]) + u" <i>e P.IVA </i>"_s +
                 Html(v[u"PIVAContribuente"_s]),
             8);
        riga(u"<i>in atti rappresentata dal Sig. </i>"_s + Html(v[u"NomeContribuente"_s]), 8);
        riga(u"<i>Nato a </i>"_s + Html(v[u"NascitaContribuente"_s]), 8);
        riga(u"<i>il </i>"_s + Html(v[u"DataNascitaContribuente"_s]), 8);
        riga(u"<i>impresa associata all'associazione</i> <b>\" "_s + Html(v[u"DESCZEPILUNGA"_s]) +
             u" \"</b>"_s);
        riga(u"<i>in data </i>"_s + Html(v[u"DataAdesione"_s]) +
             u"<i> e di seguito chiamata Utente, </i>"_s);
    }
    c.y += 3;
    c.paragrafo(0, L, u"SI STABILISCE IL SEGUENTE CONTRATTO D'UTENZA per i VISTI DI CONFORMITA'"_s,
                grassetto, Qt::AlignHCenter | Qt::AlignTop, 2.5);

    // The eight clauses, the stamp box at their right.
    const double xClausola = 8;
    // The 42 keeps the column clear of the stamp box. With L = 190 the clauses are 140 wide and
    // end at 148, while the box starts at 152.
    const double lClausola = L - xClausola - 42;
    // Kept because c.y moves on with each clause, and the stamp box, drawn after them, is placed
    // from their top.
    const double yClausole = c.y;
    // The order matters: the position gives each clause its printed number, and the loop below
    // adds the data-processing centre's details after index 5. A clause inserted before that one
    // requires the index to change too.
    const QStringList clausole = {
        u"l'Utente fornisce al C.A.F. ZEPI IMPRESA SRL, dati completi e veritieri inerenti la "
        u"propria documentazione contabile fiscale, nei termini che il C.A.F. indicherà di volta "
        u"in volta (nel sito "_s +
            d.CaafSitoWeb +
            u") e comunque necessari per i regolari adempimenti degli obblighi tributari derivanti "
            u"dalla funzione di CENTRO AUTORIZZATO DI ASSISTENZA FISCALE;"_s,
        u"l'Utente fornisce al C.A.F. idonea documentazione sulla regolare tenuta della "
        u"contabilità "
        u"e della relativa predisposizione delle dichiarazioni fiscali;"_s,
        u"l'Utente consente l'attività di controllo del C.A.F. anche tramite propri delegati;"_s,
        u"l'utente si impegna fin d'ora a corrispondere le tariffe fissate dal C.A.F., in ordine "
        u"ai "
        u"Visti di Conformità e/o Asseverazione ed agli altri adempimenti di legge;"_s,
        u"l'utente riconosce e dichiara inscindibile l'oggetto del presente contratto tramite "
        u"l'adesione all' Associazione Z.E.P.I., nelle forme e modalità deliberate dalla medesima;"_s,
        u"l'Utente/Contribuente dichiara di tenere in proprio la contabilità e di avvalersi "
        u"esclusivamente per l'elaborazione dei dati del C.E.D.:"_s,
        u"l'Utente/Contribuente dichiara fin d'ora di accettare incondizionatamente le decisioni "
        u"del Responsabile all'Assistenza e/o del Delegato dallo stesso,Dott/Rag "_s +
            v[u"Delegato"_s] + u"\nal controllo delle scritture contabili;"_s,
        u"Il presente contratto vale per tre esercizi fiscali ed è tacitamente rinnovabile se non "
        u"interviene disdetta da una delle parti tramite lettera raccomandata entro 6 mesi dalla "
        u"scadenza della dichiarazione dei redditi dello stesso anno."_s,
    };
    for (int i = 0; i < clausole.size(); ++i) {
        // The number is drawn first, because paragrafo moves c.y: drawn afterwards, it would stand
        // beside the next clause.
        p.testo({0, c.y, xClausola, 5}, QString::number(i + 1) + u')', corsivo);
        Testo& t = c.paragrafo(xClausola, lClausola, clausole[i], corsivo,
                               Qt::AlignLeft | Qt::AlignTop, 0.9);
        t.giustificato = true;
        t.nome = u"Clausola"_s + QString::number(i + 1);
        // Indexes start at 0, so this is clause 6, whose text ends with a colon. Its five rows of
        // 4.4 and the closing 1.2 push clause 7 down by 23.2 mm.
        if (i == 5) {
            // The data-processing centre: caption italic, value upright.
            const std::pair<QString, QString> ced[] = {
                {u"Denominazione:"_s, v[u"CEDDenom"_s]},    {u"Sede:"_s, v[u"CEDSede"_s]},
                {u"Codice Fiscale:"_s, v[u"CEDCodFisc"_s]}, {u"Partita IVA:"_s, v[u"CEDPIVA"_s]},
                {u"Telefono:"_s, v[u"CEDTelefono"_s]},
            };
            for (const auto& [didascalia, valore] : ced) {
                p.testo({xClausola + 10, c.y, 28, 4.4}, didascalia, corsivo);
                // Starting at 46 and 102 wide when L is 190, the value ends at 148, the same right
                // edge as the clauses.
                p.testo({xClausola + 38, c.y, lClausola - 38, 4.4}, valore, normale).cresce();
                c.y += 4.4;
            }
            c.y += 1.2;
        }
    }
    Cornice& timbro =
        p.cornice({L - 38, yClausole + 4, 38, 34}, {StileLinea::TrattoPuntoPunto, 0.2});
    timbro.nome = u"Timbro"_s;
    p.testo({L - 37, yClausole + 4.5, 20, 3}, u"Timbro"_s, {u"Calibri"_s, 6});

    // The closing and the signatures stay together: under the clauses when they fit there,
    // else all of them at the top of a second sheet.
    Pagina fine;
    // Composed from y = 0, so f.y ends up as the height of the block and aggiungi only has to
    // shift it by an offset.
    Cursore f{fine};
    f.paragrafo(0, L, u"Letto, accettato e sottoscritto"_s, corsivo);
    f.paragrafo(0, L, v[u"Luogo_E_Data"_s], corsivo).nome = u"Luogo_E_Data"_s;
    f.y += 3;
    fine.testo({0, f.y, 80, 5}, u"l'UTENTE"_s, grassetto);
    fine.testo({L - 80, f.y, 80, 5}, u"CAF ZEPI IMPRESA SRL"_s, grassetto,
               Qt::AlignRight | Qt::AlignTop);
    // Room for the handwritten signature above the dotted line. From here f.y stays on that line.
    f.y += 10;
    fine.linea({0, f.y}, {70, f.y}, {StileLinea::Punteggiata, 0.2});
    fine.testo({L - 80, f.y - 4, 80, 5}, u"il presidente"_s, normale,
               Qt::AlignRight | Qt::AlignTop);
    // The 2 is the gap after the clauses. The 1 is there because the last box starts at f.y - 4
    // and is 5 high, so it ends 1 below the line. With f.y at 25, the clauses must end at least 28
    // mm above the bottom of the area.
    if (c.y + 2 + f.y + 1 <= doc.areaStampabile().height())
        p.aggiungi(fine, c.y + 2);
    else
        doc.nuovaPagina().aggiungi(fine, 0);
    // One page as a rule; with very long data the closing and the signatures move together to
    // a second sheet rather than being refused.
    doc.inizioSeguito = 1;
    // Comes after the closing has been placed, so that the boxes of both sheets are present when
    // the layout is adapted.
    Adatta(doc);
    // The first blank parameter ends the search, so with several missing only the first in this
    // order is named. A value made of spaces counts as missing.
    for (const auto& [chiave, valore] : {std::pair{u"CAAFPRESIDENTE"_s, d.CaafPresidente},
                                         std::pair{u"CAAFRESIDPRES"_s, d.CaafResidPres},
                                         std::pair{u"CAAFSITOWEB"_s, d.CaafSitoWeb}})
        if (valore.trimmed().isEmpty()) {
            // The two-argument arg() fills both places in one pass. The last branch stands for
            // whatever key is left, so a fourth parameter would need its own description or would
            // get the web site's.
            doc.rifiuto = u"Impossibile stampare il contratto d'utenza: manca il parametro %1 "
                          u"(%2). Importate i parametri della Sede e riprovate."_s.arg(
                              chiave, chiave == u"CAAFPRESIDENTE"_s ? u"nome e titolo del "
                                                                      u"Presidente del CAF"_s
                                      : chiave == u"CAAFRESIDPRES"_s
                                          ? u"residenza del Presidente del CAF"_s
                                          : u"sito internet del CAF"_s);
            break;
        }
    return doc;
}
