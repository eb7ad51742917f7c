/*
 * Lays out the minutes as three pages made in advance, plus a template for the pages on which long
 * texts continue, all with the same header and footer. Each page is then filled by its own block,
 * with a local y that moves down by fixed steps or by measured text heights. The flags of the
 * saved row decide the ticks, and also whether the parts depending on them are black, or grey with
 * their values left out. The adaptation of the layout comes last, when all the boxes exist.
 */
#include "ReportVerbale.h"

#include "IntestazioneCaf.h"
#include "data/DatiSys.h"
#include "data/UFuncs.h"
#include "report/Adatta.h"
#include "report/Renderer.h"

using namespace Qt::Literals::StringLiterals;
using namespace Report;

namespace {
// Fonts shared by the three pages. The flags after the size are bold and then italic, which is why
// Corsivo has to pass false first.
const Carattere Normale{u"Calibri"_s, 10};
const Carattere Grassetto{u"Calibri"_s, 10, true};
const Carattere Corsivo{u"Calibri"_s, 10, false, true};

// Callers pass the condition under which a caption does not apply, so true means grey.
QColor Colore(bool grigio)
{
    return grigio ? Grigio : Nero;
}

// Header and footer of every page; the content starts under the header.
void Cornici(Contenuto& p, const TDatiSys& d, const QString& sedeCaf, double L, double H)
{
    // Remembers where this call starts adding, so that the loop at the end marks just the header
    // and footer, even if the page already held other objects.
    const size_t primo = p.oggetti().size();
    p.cornice({0, 0, 24, 20}, {StileLinea::Continua, 0.5}).nome = u"Logo"_s;
    p.testo({0, 0, 24, 20}, u"CAF\nZEPI"_s, {u"Arial Black"_s, 10}, Qt::AlignCenter);
    // The address is plain text and is escaped here, while the identifying lines are already
    // markup. The box ends at 22 and the rule lies at 23, so the text is set to shrink: growing
    // would take it across the rule.
    p.testoRicco({28, 0, L - 28, 22},
                 u"<p style='margin:0'><b>C.A.F. CENTRO DI ASSISTENZA FISCALE ZEPI IMPRESA Srl"
                 u"</b><br>"_s +
                     sedeCaf.toHtmlEscaped() + RigheIdentificativeCafHtml(d) + u"</p>"_s,
                 {u"Calibri"_s, 9})
        .riduce(6)
        .nome = u"IntestazioneCaf"_s;
    p.linea({0, 23}, {L, 23});
    const Carattere piede{u"Calibri"_s, 9, false, true};
    p.linea({0, H - 6}, {L, H - 6});
    p.testo({0, H - 5, L - 30, 5},
            u"CAF ZEPI IMPRESA Srl - Verbale del Servizio di Assistenza Fiscale - "_s + d.AnnoSoc,
            piede);
    // The placeholder is written as it stands: this function does not know the page number, and so
    // can serve both the three pages and the continuation template.
    p.testo({L - 30, H - 5, 30, 5}, u"Pag. [Pagina]"_s, piede, Qt::AlignRight | Qt::AlignTop)
        .nome = u"Pagina"_s;
    // Must follow the last object added above, or that object would stay unmarked. The visit is
    // needed because the list mixes frames, texts and lines.
    for (size_t i = primo; i < p.oggetti().size(); ++i)
        std::visit([](auto& x) { x.fisso = true; }, p.oggetti()[i]);
}

// The frame and the text share one rectangle, 9 high, which centres the title in its box. The text
// is returned, not the frame, and y is left to the caller, who moves it by 12 to leave 3 mm below.
Testo& Titolo(Pagina& p, double y, double L, const QString& testo, const Carattere& c)
{
    p.cornice({0, y, L, 9});
    return p.testo({0, y, L, 9}, testo, c, Qt::AlignCenter);
}

// "[    ]  CORRETTO" with the box inside the brackets.
Casella& Corretto(Pagina& p, double x, double y, const QString& nome, bool spuntata)
{
    p.testo({x, y, 40, 5}, u"[    ]  CORRETTO"_s, Normale);
    // The offsets put a box of side 3.4 in the gap between the printed brackets, so they depend on
    // the label's spaces and on its font: changing either means adjusting them. The box's own
    // border is turned off because the brackets take its place.
    Casella& c = p.casella({x + 1.3, y + 0.6, 3.4, 3.4}, spuntata);
    c.nome = nome;
    c.cornice = false;
    return c;
}

// Returns the text it receives, so it can be wrapped around the call that creates the box. The
// colour is set on each call: leaving it out makes the text black, even if it had another colour
// before.
Testo& Nominato(Testo& t, const QString& nome, const QColor& colore = Nero)
{
    t.nome = nome;
    t.colore = colore;
    return t;
}
} // namespace

Documento VerbaleAsseverazione(const TDatiSys& d, const DatiStampaVerbale& dv)
{
    const VerbaleValori& r = dv.riga;
    // The date is stored as text and the result may be invalid, a case tested again where place
    // and date are printed. An invalid date comes before any valid one, so it selects the old name
    // below.
    const QDate data = DataDaTesto(r.DataStampa);
    QString sedeCaf;
    IndirizzoAssociazione(d, u"CAFZEPI"_s, data, sedeCaf);
    const QString zepiDenom =
        d.Associaz + u' ' + (data >= d.datacambioZepiDenom ? d.DescLungaNew : d.DescLunga);

    Documento doc(u"Verbale del Servizio di Assistenza Fiscale"_s);
    doc.soggetto = u"Verbale servizio assistenza fiscale"_s;
    const double L = doc.areaStampabile().width();
    const double H = doc.areaStampabile().height();
    // The pages are made together before any content, and the blocks below fetch them by index
    // from 0 to 2.
    for (int i = 0; i < 3; ++i)
        Cornici(doc.nuovaPagina(), d, sedeCaf, L, H);
    // Long annotations and causes flow on to pages with the same header and footer.
    Cornici(doc.seguito, d, sedeCaf, L, H);
    // Continued text starts at 28, the height at which the first two pages begin under the header,
    // and stops at H - 7, 1 mm above the footer rule.
    doc.inizioSeguito = 28;
    doc.fineSeguito = H - 7;

    // Page 1: the delegate's cover sheet.
    {
        Pagina& p = doc.pagine[0];
        double y = 28;
        p.cornice({0, y, L, 14});
        p.testo({0, y + 1, L, 6}, u"VERBALE del SERVIZIO DI ASSISTENZA FISCALE"_s,
                {u"Calibri"_s, 11, true, true}, Qt::AlignHCenter | Qt::AlignTop);
        p.testo({0, y + 7, L, 6}, u"( DA COMPILARE A CURA DEL DELEGATO CAF )"_s, Corsivo,
                Qt::AlignHCenter | Qt::AlignTop);
        y += 20;
        p.testo({0, y, 55, 6}, u"Funzionario C.A.F. Delegato:"_s, Normale);
        // The row has a fixed height of 6 and the next one starts 8 lower, so a long name is set
        // to shrink rather than to grow into it.
        Nominato(p.testo({55, y, L - 55, 6}, dv.delegato, Grassetto).riduce(6), u"CAFDelegato"_s);
        y += 8;
        p.testo({0, y, 55, 6}, u"Ditta / Impresa in esame:"_s, Normale);
        Nominato(p.testo({55, y, L - 55, 6}, dv.ditta, Grassetto).riduce(6), u"Ditta"_s);
        y += 12;
        // Draws a box and its label at the current height, then moves y by h. The tick is a
        // constant true: these three do not depend on the saved row.
        auto spunta = [&](const QString& nome, const QString& testo, double h) {
            p.casella({0, y + 0.5, 4, 4}, true).nome = nome;
            p.testo({7, y, 70, 6}, testo, Normale);
            y += h;
        };
        // The height is saved before the call because spunta moves y: the value at the right has
        // to stand beside its label, not beside the next row.
        const double yAss = y;
        spunta(u"Casella1"_s, u"Associato aggregato dell'Associazione:"_s, 12);
        Nominato(p.testo({77, yAss, L - 77, 11}, zepiDenom, Grassetto).riduce(6), u"ZEPIDenom"_s);
        spunta(u"Casella2"_s, u"Contratto d'utenza"_s, 8);
        const double yInvio = y;
        spunta(u"Casella3"_s, u"Invio Telematico a cura di:"_s, 12);
        Nominato(p.testo({77, yInvio, L - 77, 11}, r.EdITacuraDi, Grassetto).riduce(6),
                 u"InvioACuraDi"_s);
        y += 4;
        p.testo({0, y, L, 6}, u"ANNOTAZIONI PARTICOLARI ( A CURA DEL DELEGATO )"_s, Grassetto);
        y += 7;
        // The box keeps its 58 mm whatever the length of the text, and the step of 62 is fixed as
        // well, so the signature below does not move. The excess is left to the continuation
        // pages.
        Nominato(p.testo({0, y, L, 58}, r.MemAnnotPart, Normale).prosegue(), u"Annotazioni"_s);
        y += 62;
        p.testo({L - 70, y, 70, 5}, u"____________________________________"_s, Normale,
                Qt::AlignHCenter | Qt::AlignTop);
        p.testo({L - 70, y + 6, 70, 5}, u"Il Delegato CAF"_s, Normale,
                Qt::AlignHCenter | Qt::AlignTop);
        y += 20;
        // The steps above bring y from 28 to 193, so this box runs from 193 to 223, with its two
        // writing lines at 210 and 219.
        Cornice& riservato = p.cornice({0, y, L, 30});
        riservato.ombra = true;
        riservato.riempimento = QColor(Qt::white);
        p.testo({3, y + 3, L - 6, 6}, u"Riservato alla sede nazionale del CAF ZEPI IMPRESA srl"_s,
                Grassetto);
        p.linea({3, y + 17}, {L - 3, y + 17});
        p.linea({3, y + 26}, {L - 3, y + 26});
    }

    // Page 2: the ISA attestation.
    {
        Pagina& p = doc.pagine[1];
        double y = 28;
        Titolo(p, y, L, u"Indici Sintetici di Affidabilità fiscale  -  ASSEVERAZIONE ISA"_s,
               {u"Calibri"_s, 11});
        y += 12;
        p.testo({0, y, 80, 5}, u"L'impresa Intende asseverare gli ISA?"_s, Normale);
        p.testo({80, y, 20, 5}, u"Si"_s, Grassetto);
        y += 6;
        p.linea({0, y}, {L, y});
        p.linea({0, y + 0.8}, {L, y + 0.8});
        y += 3;
        p.testo({0, y, 50, 5}, u"CODICE ATTIVITA' ATECO"_s, Normale);
        Nominato(p.testo({50, y, 40, 5}, r.atecofin, Grassetto), u"MCodAttivita"_s);
        p.testo({L - 60, y, 25, 5}, u"CODICE ISA"_s, Normale);
        Nominato(p.testo({L - 35, y, 35, 5}, r.codss, Grassetto), u"MCodSS"_s);
        y += 8;

        // Adequacy, coherence and, centred under them, the adjustment.
        const double lb = 50;
        // Adds three objects in a set order: frame, caption, value. The naming of the adjustment
        // caption further down relies on it. The colour goes to caption and value but not to the
        // frame, which is returned so the caller can change its outline.
        auto riquadro = [&](double x, double yy, const QString& nomeTesto,
                            const QString& didascalia, const QString& valore,
                            const QColor& colore) -> Cornice& {
            Cornice& f = p.cornice({x, yy, lb, 14});
            Testo& t = p.testo({x + 2, yy + 1, 28, 12}, didascalia, Normale,
                               Qt::AlignLeft | Qt::AlignVCenter);
            t.colore = colore;
            Nominato(p.testo({x + 30, yy + 1, lb - 32, 12}, valore, Grassetto, Qt::AlignCenter),
                     nomeTesto, colore);
            return f;
        };
        // Whatever is not Scelta::Si prints as "No", so a choice left unset looks the same as a
        // negative one.
        riquadro(20, y, u"MCongrua"_s, u"Risulta\nCONGRUA"_s,
                 r.rgcongrua == Scelta::Si ? u"Si"_s : u"No"_s, Nero);
        riquadro(L - 20 - lb, y, u"MCoerente"_s, u"Risulta\nCOERENTE"_s,
                 r.rgcoerente == Scelta::Si ? u"Si"_s : u"No"_s, Nero);
        y += 16;
        // For an adequate firm the adjustment does not apply: the box turns grey and shows "--",
        // whatever rgadeguamento holds. Otherwise it is black with "Si" or "No". With L = 190 it
        // spans 70 to 120, exactly between the two boxes above.
        const bool congrua = r.rgcongrua == Scelta::Si;
        const QColor cAdeg = Colore(congrua);
        Cornice& adeg = riquadro((L - lb) / 2, y, u"MAdeguamento"_s, u"ADEGUAMENTO"_s,
                                 congrua                         ? u"--"_s
                                 : r.rgadeguamento == Scelta::Si ? u"Si"_s
                                                                 : u"No"_s,
                                 cAdeg);
        adeg.nome = u"SAdeguamento"_s;
        adeg.tratto.colore = cAdeg;
        // The caption of the adjustment box is the text just before its value.
        auto& oggetti = p.oggetti();
        // After riquadro the value is at size - 1 and the caption at size - 2, so nothing may be
        // added to the page between that call and this line. std::get throws if the object found
        // there is not a text.
        std::get<Testo>(oggetti[oggetti.size() - 2]).nome = u"Dadeguamento1"_s;
        y += 18;

        Titolo(p, y, L, u"Asseverazione ISA"_s, {u"Calibri"_s, 10, true, true});
        y += 12;
        // Each entry holds the name of the tick, the printed text and the flag from the row. The
        // adequacy of revenues is last because the causes printed right after the list refer to
        // it.
        const std::tuple<QString, QString, bool> dichiarazioni[] = {
            {u"cbCosven"_s,
             u"Costo del venduto = Esistenze Iniziali + Acquisti - Rimanenze Finali"_s, r.CostVend},
            {u"cbElenSpese"_s,
             u"Elenco spese indicate nella dichiarazione e rilevanti al fine degli studi "
             u"corrispondono effettivamente ai relativi importi annotati nelle scritture contabili"_s,
             r.ElencoSpese},
            {u"cbBeniStrum"_s,
             u"I dati relativi ai beni strumentali diversi dagli immobili di cui si è tenuto conto "
             u"per l'applicazione degli ISA trovano corrispondenza con quanto annotato nel "
             u"registro dei beni ammortizzabili o nel libro inventari; nel registro dei beni "
             u"ammortizzabili per i soggetti in contabilità semplificata."_s,
             r.BeniStrumentali},
            {u"cbDatiContExtracont"_s,
             u"I dati contabili e quelli extracontabili comunicati all'Amministrazione finanziaria "
             u"e rilevanti ai fini dell'applicazione degli ISA corrispondono a queli desunti dalle "
             u"scritture contabili o da altra documentazione idonea"_s,
             r.DatiContExtracont},
            {u"cbRicaviCongrui"_s, u"I ricavi sono congrui"_s, r.RicaviCongrui},
        };
        // Texts start at 5 and end at L - 45, leaving 5 mm before the "CORRETTO" column at L - 40.
        const double lTesto = L - 50;
        for (const auto& [nome, testo, spuntata] : dichiarazioni) {
            p.testo({0, y, 4, 5}, u"◆"_s, {u"Calibri"_s, 7});
            Testo& t = p.testo({5, y, lTesto, 5}, testo, Normale);
            t.rett.setHeight(AltezzaTesto(t));
            Corretto(p, L - 40, y, nome, spuntata);
            // The row is never counted as lower than the 5 mm of its tick label. A text 13 high
            // moves y by 15, one 4.2 high by 7.
            y += std::max(t.rett.height(), 5.0) + 2;
        }

        // Prints the causes that explain a failed check. When the check is correct the captions
        // turn grey and both texts are left empty, even if the row still holds some, but the boxes
        // keep their place and what follows does not shift. The steps of 17 and 18 cover boxes of
        // 16: growth by cresce() is not counted in y.
        auto cause = [&](const QString& n3, const QString& t3, const QString& n4, const QString& n5,
                         const QString& nSogg, const QString& nOgg, bool corretto,
                         const QString& sogg, const QString& ogg) {
            const QColor col = Colore(corretto);
            Testo& d3 = p.testo({0, y, L, 5}, t3, Normale);
            d3.rett.setHeight(AltezzaTesto(d3));
            Nominato(d3, n3, col);
            y += d3.rett.height() + 1;
            Nominato(p.testo({0, y, 40, 5}, u"CAUSE SOGGETTIVE:"_s, Normale), n4, col);
            Nominato(p.testo({40, y, L - 40, 16}, corretto ? QString() : sogg, Normale).cresce(),
                     nSogg);
            y += 17;
            Nominato(p.testo({0, y, 40, 5}, u"CAUSE OGGETTIVE:"_s, Normale), n5, col);
            Nominato(p.testo({40, y, L - 40, 16}, corretto ? QString() : ogg, Normale).cresce(),
                     nOgg);
            y += 18;
        };
        // Takes the same flag as the last tick of the list, so the tick and its causes cannot
        // disagree on paper.
        cause(
            u"Dcong3"_s,
            u"Esistenza di cause che giustificano lo scostamento dei ricavi dichiarati rispetto a "
            u"quelli derivanti dall'applicazione degli ISA, quali:"_s,
            u"DCong4"_s, u"Dcong5"_s, u"RicaviSogg"_s, u"RicaviOgg"_s, r.RicaviCongrui,
            r.mem_rnc_causogg, r.mem_rnc_cauogg);
        p.testo({0, y, 4, 5}, u"◆"_s, {u"Calibri"_s, 7});
        p.testo({5, y, lTesto, 5},
                u"Coerenza economica rispetto agli indici individuati dai singoli ISA"_s, Normale);
        Corretto(p, L - 40, y, u"cbCoerEcon"_s, r.CoerEcon);
        y += 7;
        cause(u"Dcoer3"_s,
              u"Esistenza di cause che giustificano la non coerenza economica rispetto agli indici "
              u"individuali dai singoli ISA, quali"_s,
              u"DCoer4"_s, u"DCoer5"_s, u"CoerSogg"_s, u"CoerOgg"_s, r.CoerEcon, r.mem_nce_causogg,
              r.mem_nce_cauogg);
    }

    // Page 3: the closing.
    {
        Pagina& p = doc.pagine[2];
        double y = 30;
        // The attached report is called for as soon as one of the two checks fails: with revenues
        // adequate but coherence not, the caption is black and RelAlleg is printed. With both
        // correct the caption is grey and the value empty.
        const bool entrambi = r.RicaviCongrui && r.CoerEcon;
        Nominato(p.testo({0, y, 45, 6}, u"Vedi relazione allegata:"_s, Normale), u"DRelaz"_s,
                 Colore(entrambi));
        Nominato(p.testo({45, y, L - 45, 6}, entrambi ? QString() : r.RelAlleg, Grassetto).cresce(),
                 u"Relaz"_s);
        y += 12;
        Testo& c = p.testo({0, y, L, 5},
                           u"Consapevole delle responsabilità imputabili in caso di mendace "
                           u"redazione del presente verbale, passa all'autografa sottoscrizione."_s,
                           Normale);
        c.rett.setHeight(AltezzaTesto(c));
        y += c.rett.height() + 8;
        p.testo({0, y, 20, 5}, u"Allegati:"_s, Grassetto);
        p.testo({20, y, 100, 5}, u"1) calcolo ISA"_s, Normale);
        p.testo({L - 40, y, 12, 5}, u"[    ]"_s, Normale);
        // L - 38.7 is the bracket's position, L - 40, plus the same 1.3 used in Corretto. The tick
        // is constant: the calculation is listed as attached in each printout.
        Casella& calc = p.casella({L - 38.7, y + 0.6, 3.4, 3.4}, true);
        calc.nome = u"Calc"_s;
        calc.cornice = false;
        y += 7;
        // Needs an explicit No on adequacy or coherence, and an explicit No on the adjustment.
        // Adequate, not coherent and not adjusted gives black; not adequate but adjusted gives
        // grey. A choice that is neither Si nor No does not count as No here, unlike in the boxes
        // of page 2.
        const bool attestNero = (r.rgcongrua == Scelta::No || r.rgcoerente == Scelta::No) &&
                                r.rgadeguamento == Scelta::No;
        Nominato(p.testo({20, y, 120, 5},
                         u"2) attestazione della causa del mancato rispetto degli ISA"_s, Normale),
                 u"AttestD1"_s, Colore(!attestNero));
        Nominato(p.testo({L - 40, y, 12, 5}, u"[    ]"_s, Normale), u"AttestD2"_s,
                 Colore(!attestNero));
        // The saved flag counts only while the line applies, so a tick left in the row from
        // earlier choices does not appear beside a grey caption.
        Casella& att = p.casella({L - 38.7, y + 0.6, 3.4, 3.4}, attestNero && r.attmancrispss);
        att.nome = u"Attest"_s;
        att.cornice = false;
        y += 14;
        p.testo({0, y, 30, 6}, u"Luogo e Data:"_s, Normale);
        // The precision pads with zeros: 5 March 2024 gives "05/03/2024". With an invalid date the
        // text stops after "lì ", leaving the date blank.
        const QString luogoData = r.Luogo + u", lì "_s +
                                  (data.isValid() ? QString::asprintf("%.2d/%.2d/%.4d", data.day(),
                                                                      data.month(), data.year())
                                                  : QString());
        Nominato(p.testo({30, y, L - 30, 6}, luogoData, Corsivo).cresce(), u"Luogoedata"_s);
        y += 20;
        // Leaves y alone, unlike spunta, so two signatures can share one row. The name is centred
        // 6 mm under its line.
        auto firma = [&](double x, double yy, const QString& nome) {
            p.testo({x, yy, 75, 5}, u"________________________________"_s, Normale,
                    Qt::AlignHCenter | Qt::AlignTop);
            p.testo({x, yy + 6, 75, 5}, nome, Normale, Qt::AlignHCenter | Qt::AlignTop);
        };
        firma(0, y, u"Il Contribuente"_s);
        firma(L - 75, y, u"Il Delegato CAF"_s);
        y += 24;
        p.testo({0, y, L, 5}, u"Visto di firma autografa del contribuente"_s, Normale);
        y += 12;
        firma(0, y, u"Il Delegato CAF"_s);
    }
    // Runs once the three pages and the continuation template are complete, since texts may still
    // have to shrink, grow or continue.
    Adatta(doc);
    return doc;
}
