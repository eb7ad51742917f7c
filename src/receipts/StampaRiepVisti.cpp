/*
 * Turns the yearly visa rows into a printable list: title, boxed column headings, one numbered
 * band per member and a closing summary. The derived figures are computed once by `Calcola`, and
 * the rest only places texts. Headings, rows and summary use the same column constants, which
 * keeps the figures under their titles. The list parts are filled first and the closing `impagina`
 * call comes after them.
 */
#include "StampaRiepVisti.h"

#include "data/DatiSys.h"
#include "report/Elenco.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;
using Report::Carattere;
using RiepVisti::TestoImporto;

namespace {
const QString Arial = u"Arial"_s;
constexpr Qt::Alignment Destra = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centro = Qt::AlignHCenter | Qt::AlignVCenter;

// Amount columns: left edge and width.
struct Colonna
{
    double x, l;
};
// The columns touch: 61 + 21 = 82, where the next begins, and so on up to 140 + 20 = 160. The
// first two fill the frame from 61 to 104 and the other three the frame from 104 to 160, so a
// changed width must be balanced within its group and matched in the frames.
constexpr Colonna CQA{61, 21}, CCI{82, 22}, CVisti{104, 20}, CSoci{124, 16}, CAssev{140, 20};

// Right-aligned figures end 1 before the column's edge, which keeps the digits off the frame: in
// the first column at 81, not 82.
void importo(Report::Contenuto& b, const Colonna& c, double y, double h, const QString& testo,
             bool grassetto = false)
{
    b.testo({c.x, y, c.l - 1, h}, testo, {Arial, 8, grassetto}, Destra);
}
} // namespace

Report::Documento StampaRiepVisti(const std::vector<RiepVisti::Riga>& righe,
                                  const RiepVisti::Versato& v, const TDatiSys& d,
                                  const QDateTime& adesso, bool suRichiesta)
{
    // The sums add the rows exactly as given, so rows rounded to the cent beforehand give totals
    // that match the printed column.
    const RiepVisti::Totali t = RiepVisti::Calcola(righe, v);
    Report::Documento doc(u"Riepilogo visti"_s);
    Report::Elenco e(doc);
    e.suRichiesta = suRichiesta;
    // A fixed Italian locale writes the day and month names in Italian whatever the system's
    // language.
    const QLocale it(QLocale::Italian, QLocale::Italy);

    auto& ti = e.titolo;
    ti.altezza = 28;
    ti.testo({0, 0, 190, 6}, u"Riepilogo visti di conformità e/o asseverazioni"_s,
             {Arial, 12, true}, Qt::AlignHCenter | Qt::AlignTop);
    ti.testo({130, 7, 60, 5}, it.toString(adesso, u"dddd d MMMM yyyy, hh:mm"_s), {Arial, 9},
             Qt::AlignRight | Qt::AlignTop);
    ti.testo({0, 8, 120, 6}, d.NominativoSez, {Arial, 11, true}).riduce();
    ti.testo({0, 15, 30, 5}, u"Codice Sezione:"_s, {Arial, 10});
    ti.testo({30, 15, 40, 5}, d.CodSez, {Arial, 10, true});
    ti.testo({120, 13, 70, 4}, d.IndirCed, {Arial, 9}, Qt::AlignRight | Qt::AlignTop).riduce(6);
    ti.testo({120, 17, 70, 4}, d.CittaCed, {Arial, 9}, Qt::AlignRight | Qt::AlignTop).riduce(6);
    ti.testo({120, 21, 70, 4}, RiepVisti::CapEProv(d), {Arial, 9}, Qt::AlignRight | Qt::AlignTop)
        .riduce(6);

    auto& h = e.intestazioneColonne;
    h.altezza = 16;
    // The four frames add up to the full width: 61 + 43 + 56 + 30 = 190. The row frames below
    // repeat these pairs and must be changed with them.
    for (const auto& [x, l] : {std::pair{0.0, 61.0}, {61.0, 43.0}, {104.0, 56.0}, {160.0, 30.0}})
        h.cornice({x, 0, l, 16});
    h.testo({0, 2, 61, 5}, u"RAGIONE SOCIALE"_s, {Arial, 8, true}, Centro);
    h.testo({0, 8, 61, 5}, u"CON VISTO o ASSEVERAZIONE"_s, {Arial, 7}, Centro);
    h.testo({61, 1, 43, 5}, u"Z.E.P.I."_s, {Arial, 8, true}, Centro);
    h.testo({CQA.x, 7, CQA.l, 8}, u"QUOTA\nASSOCIATO"_s, {Arial, 7}, Centro);
    h.testo({CCI.x, 7, CCI.l, 8}, u"CONTR.\nINTEGR."_s, {Arial, 7}, Centro);
    h.testo({104, 1, 56, 5}, u"CAF ZEPI IMPRESA SRL"_s, {Arial, 8, true}, Centro);
    h.testo({CVisti.x, 7, CVisti.l, 8}, u"VISTO"_s, {Arial, 7}, Centro);
    h.testo({CSoci.x, 7, CSoci.l, 8}, u"N.SOCI\nCOLLAB"_s, {Arial, 7}, Centro);
    h.testo({CAssev.x, 7, CAssev.l, 8}, u"ASSEV."_s, {Arial, 7}, Centro);
    h.testo({160, 2, 30, 12}, u"NOTE"_s, {Arial, 8, true}, Centro);

    e.piedePagina.altezza = 6;
    e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                        Qt::AlignRight);

    // A running number of the printed rows from 1, not the member's code.
    int n = 0;
    for (const RiepVisti::Riga& r : righe) {
        Report::Banda b;
        b.altezza = 8;
        for (const auto& [x, l] :
             {std::pair{0.0, 61.0}, {61.0, 43.0}, {104.0, 56.0}, {160.0, 30.0}})
            b.cornice({x, 0, l, 8});
        b.testo({1, 0, 8, 8}, QString::number(++n), {Arial, 8}, Qt::AlignLeft | Qt::AlignVCenter);
        // A long firm name wraps and makes its box grow instead of being cut.
        b.testo({9, 0, 51, 8}, r.ditta, {Arial, 8}, Qt::AlignLeft | Qt::AlignVCenter)
            .cresce()
            .nome = u"Ditta"_s;
        importo(b, CQA, 0, 8, TestoImporto(r.TotQA));
        importo(b, CCI, 0, 8, TestoImporto(r.TotCI));
        importo(b, CVisti, 0, 8, TestoImporto(r.TotVisti));
        // A head count of zero is left blank, as the amounts are.
        importo(b, CSoci, 0, 8, r.TotSoci ? QString::number(r.TotSoci) : QString());
        importo(b, CAssev, 0, 8, TestoImporto(r.TotAssev));
        e.riga(b);
    }

    auto& s = e.riepilogo;
    // Room for the whole foot, whose last line ends at 86 + 5 = 91.
    s.altezza = 95;
    s.testo({0, 1, 60, 6}, u"TOTALI"_s, {Arial, 9, true}, Destra);
    importo(s, CQA, 1, 6, TestoImporto(t.S_QA), true);
    importo(s, CCI, 1, 6, TestoImporto(t.S_CI), true);
    importo(s, CVisti, 1, 6, TestoImporto(t.S_VISTI), true);
    importo(s, CSoci, 1, 6, t.S_SOCI ? QString::number(t.S_SOCI) : QString(), true);
    importo(s, CAssev, 1, 6, TestoImporto(t.S_ASSEV), true);
    // What was already paid has no head count, so the column of the members stays empty on this
    // line.
    s.testo({0, 8, 60, 6}, u"QUOTE GIA' PAGATE"_s, {Arial, 9, false, true}, Destra);
    importo(s, CQA, 8, 6, TestoImporto(v.QA));
    importo(s, CCI, 8, 6, TestoImporto(v.CI));
    importo(s, CVisti, 8, 6, TestoImporto(v.Visti));
    importo(s, CAssev, 8, 6, TestoImporto(v.Assev));

    // The left box is the association's share, the right one the CAF's. Each figure is the column
    // sum less what was paid: 500,00 less 200,00 shows 300,00. Nothing is cut off at zero, so
    // paying more than the sum prints a negative amount, and paying it exactly leaves the place
    // blank.
    s.cornice({0, 17, 104, 20});
    s.testo({1, 18, 58, 18}, u"Importo da incassare\nper Corvalesi\nZ.E.P.I."_s, {Arial, 9, true});
    importo(s, CQA, 19, 6, TestoImporto(t.IncQa));
    importo(s, CCI, 19, 6, TestoImporto(t.IncCI));
    // The association's subtotal spans both of its columns, from 61 to 103.
    s.testo({61, 28, 42, 6}, TestoImporto(t.TotAssoc), {Arial, 9, true}, Destra);
    s.cornice({104, 17, 86, 20});
    s.testo({105, 18, 84, 5}, u"Importo da incassare CAF ZEPI IMPRESA srl"_s, {Arial, 9, true});
    importo(s, CVisti, 24, 5, TestoImporto(t.IncVisti));
    importo(s, CAssev, 24, 5, TestoImporto(t.IncAssev));
    // The CAF subtotal spans the three columns from 104 to 160, the head count's included.
    s.testo({104, 30, 56, 6}, TestoImporto(t.IncCAF), {Arial, 9, true}, Destra);
    s.cornice({0, 39, 190, 9});
    s.testo({1, 40, 100, 7}, u"Totale generale da incassare"_s, {Arial, 10}, Qt::AlignVCenter);
    // The sum of the two subtotals; a negative one lowers it.
    s.testo({104, 40, 56, 7}, TestoImporto(t.TotGenDaInc), {Arial, 10, true}, Destra);

    const Carattere f9{Arial, 9};
    // From here on the foot is a form to fill in by hand: the dots and empty brackets are fixed
    // text and no figure is carried into them.
    s.testo({0, 54, 115, 5},
            u"[   ]  SI DICHIARA DI RICEVERE A.B. intestato ad Associazione Z.E.P.I."_s, f9);
    s.testo({115, 54, 75, 5},
            u"n° ..................................  BCA .............................."_s,
            {Arial, 8});
    s.testo({115, 60, 75, 5}, u"di € ................................................"_s,
            {Arial, 8});
    s.testo({0, 68, 115, 5},
            u"[   ]  SI ALLEGA COPIA BONIFICO intestato ad Associazione Z.E.P.I."_s, f9);
    s.testo({115, 68, 75, 5}, u"di € ................................................"_s,
            {Arial, 8});
    s.testo({115, 74, 75, 5}, u"del ................................................"_s,
            {Arial, 8});
    s.testo({0, 86, 90, 5}, u"Data................................................"_s, f9);
    s.testo(
        {95, 86, 95, 5},
        u"Per ricevuta ........................................................................."_s,
        f9);
    // Comes after the rows and the summary are in place, since it makes the pages out of them.
    e.impagina();
    return doc;
}
