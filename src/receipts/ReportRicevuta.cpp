/*
 * Lays out a stored receipt on a single report page, from the letterhead down to the notes. Item
 * amounts come from the receipt row, while the office texts, the X marks, the stamp duty, the
 * total and the notes are looked up by name among the variables of the print data. Most boxes are
 * given a name as they are placed, and two are fetched again by that name to be hidden, so such a
 * lookup has to follow the call that placed the box. The fitting of texts to their boxes runs
 * once, at the end, over the finished document.
 */
#include "ReportRicevuta.h"

#include "report/Adatta.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
using Report::Carattere;

// After family and size come bold and italic, so the X mark is the one bold font of this group.
const Carattere kArial10{u"Arial"_s, 10};
const Carattere kArial9{u"Arial"_s, 9};
const Carattere kArial9Corsivo{u"Arial"_s, 9, false, true};
const Carattere kArial8Corsivo{u"Arial"_s, 8, false, true};
const Carattere kX{u"Arial"_s, 12, true};

// The association's mark at the top left: a ring with its initials.
QImage Marchio()
{
    // 260 by 290 pixels is ten times the 26 by 29 box the logo is placed in, so the ring is not
    // stretched. The ring's 220 square is centred: (260 - 220) / 2 = 20 across and (290 - 220) / 2
    // = 35 down. Change the image and the box together.
    QImage img(260, 290, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is painted.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 60, 120), 14));
    p.drawEllipse(QRectF(20, 35, 220, 220));
    QFont f(u"DejaVu Sans"_s);
    f.setBold(true);
    // A size in pixels ties the initials to the image; a size in points would vary with the
    // resolution of the paint device.
    f.setPixelSize(62);
    p.setFont(f);
    p.setPen(QColor(0, 60, 120));
    // The text gets the rectangle of the ring, which centres the initials in it.
    p.drawText(QRectF(20, 35, 220, 220), Qt::AlignCenter, u"ZEPI"_s);
    return img;
}

// Zero gives an empty text, so an item that was not charged shows a blank column instead of a zero
// amount.
QString importo(Importo v)
{
    return v.zero() ? QString() : v.testo();
}

// Places the receipt's item lines, each as three boxes on the same height that share one
// visibility.
struct Righe
{
    // Borrowed, not owned: the page must outlive this helper, which is why it is created as a
    // local beside the page.
    Report::Pagina& p;

    // One item line: the X mark, the description, the amount in its column.
    void voce(double y, const QString& nomeX, const QString& x, double xDesc,
              const QString& descrizione, bool asterisco, const QString& nomeImporto,
              const QString& valore, bool visibile = true)
    {
        // The mark's box ends at 5 + 7 = 12, just left of the descriptions that start at 13 or 15.
        // It sits 1 higher than the rest of the line because its font is larger.
        auto& mx = p.testo({5, y - 1, 7, 6}, x, kX, Qt::AlignRight | Qt::AlignTop);
        mx.nome = nomeX;
        mx.visibile = visibile;
        if (asterisco) {
            // Rich text is needed because the description and its asterisk differ in size and
            // style. Escaping makes a character such as & or < in the description print as itself
            // instead of being read as markup.
            auto& d =
                p.testoRicco({xDesc, y, 106, 5},
                             descrizione.toHtmlEscaped() +
                                 u" <span style=\"font-size:8pt; font-style:italic\">(*)</span>"_s,
                             kArial10);
            d.nome = u"desc_"_s + nomeImporto;
            d.visibile = visibile;
        } else {
            // The `desc_` name is built from the amount's name, e.g. `desc_quotavisto`; the code
            // that hides single descriptions later depends on this pattern.
            auto& d = p.testo({xDesc, y, 104, 5}, descrizione, kArial10);
            d.nome = u"desc_"_s + nomeImporto;
            d.visibile = visibile;
        }
        // The column ends at 121 + 32 = 153, the same right edge as the total line and the total
        // below.
        auto& a = p.testo({121, y, 32, 5}, valore, kArial10, Qt::AlignRight | Qt::AlignTop);
        a.nome = nomeImporto;
        a.visibile = visibile;
    }
};
} // namespace

// Positions are fixed, so a new item line means moving what stands below it by hand.
Report::Documento CostruisciReportRicevuta(const DatiStampaRicevuta& d)
{
    const RecRicevuta& r = d.ricevuta;
    const SocioStampa& s = d.socio;
    // Looks a print variable up by its name; the names must match those the print data defines.
    const auto var = [&d](const char* nome) { return d.variabile(QString::fromLatin1(nome)); };

    Report::Documento doc(u"Ricevuta N. "_s + r.NumRicev + u" / "_s + r.Anno);
    doc.soggetto = s.Ditta;
    doc.copie = 3;
    Report::Pagina& p = doc.nuovaPagina();
    const QSizeF area = doc.areaStampabile();
    p.cornice({0, 0, area.width(), area.height()}).fisso = true;

    p.immagine({2, 2, 26, 29}, Marchio()).nome = u"logo"_s;
    // Texts of variable length shrink inside their boxes: the receipt is one page.
    p.testo({31, 2, 156, 6}, var("Associaz"), {u"Arial Black"_s, 12, true}).riduce().nome =
        u"Associaz"_s;
    // The number given to `riduce` is the smallest size the text may shrink to.
    p.testo({31, 8, 156, 5}, var("DescAssociaz"), {u"Arial Black"_s, 9, true}).riduce(6).nome =
        u"DescAssociaz"_s;
    p.testo({31, 13, 156, 5}, var("IndirAssociaz"), kArial9).riduce(6).nome = u"IndirAssociaz"_s;
    p.testo({31, 18, 156, 5}, var("CodFiscAssociaz"), kArial9).riduce(6).nome =
        u"CodFiscAssociaz"_s;
    p.testo({31, 23, 156, 5}, var("TelFaxAssociaz"), kArial9).riduce(6).nome =
        u"TelFaxAssociaz"_s;

    p.testo({109, 36, 78, 6}, u"Ricevuta N. "_s + r.NumRicev + u" / "_s + r.Anno, kArial10).nome =
        u"NumeroRicevuta"_s;
    // Capital MM is the month, small mm would be minutes. An invalid date formats as nothing and
    // leaves only the place for it.
    p.testo({5, 47, 75, 5}, u"Lì, "_s + r.Dataricev.toString(u"dd/MM/yyyy"_s), kArial10).nome =
        u"DataRicevuta"_s;

    p.testo({86, 47, 13, 5}, u"Spett.le"_s, kArial9Corsivo);
    p.testo({99, 47, 88, 5}, s.Ditta, kArial10).riduce(6).nome = u"Ditta"_s;
    p.testo({99, 52, 88, 5}, u"(Codice Socio: "_s + QString::number(s.idsocio) + u")"_s,
            kArial9Corsivo)
        .nome = u"CodiceSocio"_s;
    p.testo({86, 58, 13, 5}, u"Indirizzo"_s, kArial9Corsivo);
    p.testo({99, 58, 88, 5}, s.Via + u", "_s + s.Num, kArial10).riduce(6).nome = u"Via"_s;
    p.testo({99, 63, 88, 5}, s.CAP + u" "_s + s.Comune + u" - ("_s + s.Prov + u")"_s, kArial10)
        .riduce(6)
        .nome = u"Comune"_s;
    p.testo({86, 70, 13, 5}, u"P.Iva"_s, kArial9Corsivo);
    p.testo({100, 70, 87, 5}, s.PIva, kArial10).nome = u"PIva"_s;
    auto& barre = p.codiceBarre({100, 75, 34, 5}, s.PIva);
    barre.nome = u"BarrePIva"_s;
    // A member without a P.Iva gets no barcode; the text is trimmed first, so blanks alone count
    // as missing.
    barre.visibile = !s.PIva.trimmed().isEmpty();

    p.cornice({37, 83, 105, 27}).nome = u"Struttura"_s;
    p.testo({39, 84, 101, 9}, var("NominativoStrutt"), kArial9).riduce(6).nome =
        u"NominativoStrutt"_s;
    p.testo({39, 93, 101, 5}, var("IndirizzoStrutt"), kArial9).riduce(6).nome =
        u"IndirizzoStrutt"_s;
    p.testo({39, 98, 101, 5}, var("CittaStrutt"), kArial9).riduce(6).nome = u"CittaStrutt"_s;
    p.testo({39, 103, 101, 5}, var("CapEProvStrutt"), kArial9).riduce(6).nome =
        u"CapEProvStrutt"_s;
    p.testo({3, 89, 33, 14}, u"La Società di servizi\ndell'Associazione\nZEPI"_s, kArial9,
            Qt::AlignHCenter | Qt::AlignTop);
    p.testo({37, 111, 39, 5}, u"Codice Sezione staccata:"_s, kArial9);
    p.testo({76, 111, 60, 5}, var("CodSezStacc"), kArial9Corsivo).riduce(6).nome =
        u"CodSezStacc"_s;

    p.testo({5, 121, 80, 5}, u"Dichiara di ricevere la somma sottospecificata per i "_s, kArial10);
    p.testo({86, 121, 80, 5}, u"CONTRIBUTI ASSOCIATIVI:"_s, {u"Arial"_s, 10, true});

    // The five association items go down in steps of 7, from 129 to 157. They pass `true` for the
    // asterisk, which refers to the VAT note printed under the total; the items from 174 on pass
    // `false`.
    Righe righe{p};
    righe.voce(129, u"XQASS"_s, var("XQASS"), 13, u"Quota Associativa "_s + r.Anno, true,
               u"quotaass"_s, importo(r.quotaass));
    righe.voce(136, u"XQASSI"_s, var("XQASSI"), 13, u"Contributo Associativo Integrativo"_s, true,
               u"quotaint"_s, importo(r.quotaint));
    righe.voce(143, u"XQASSSUPP"_s, var("XQASSSUPP"), 13, u"Contributo Associativo Supplettivo"_s,
               true, u"quotasupp"_s, importo(r.quotasupp));
    righe.voce(150, u"XQASSASL"_s, var("XQASSASL"), 13,
               u"Contributo Associativo assistenza sindacale e lavoro"_s, true, u"quotaASL"_s,
               importo(r.quotaASL));
    righe.voce(157, u"XQASSST"_s, var("XQASSST"), 13, u"Contributo Associativo Straordinario"_s,
               true, u"quotastraord"_s, importo(r.quotastraord));

    p.testo({13, 167, 22, 5}, u"Partite di giro:"_s, kArial10);
    p.testo({35, 167.6, 110, 5}, u"(Spese anticipate non imponibili IVA art. 15 DPR 633/72)"_s,
            kArial8Corsivo);

    // The visa's amount decides whether its description and head count are shown. The amount box
    // needs no such test, being blank at zero.
    const bool visto = !r.quotavisto.zero();
    righe.voce(174, u"XVISTO"_s, var("XVISTO"), 15, u"Visto di conformità per CAF"_s, false,
               u"quotavisto"_s, importo(r.quotavisto));
    // The pointer is used directly, so the line above must have placed a text with exactly this
    // name.
    p.testoDi(u"desc_quotavisto"_s)->visibile = visto;
    auto& soci = p.testo({67, 174.6, 54, 5},
                         u"( di cui "_s + QString::number(r.NumSoci) + u" soci/collaboratori)"_s,
                         kArial8Corsivo);
    soci.nome = u"NumSoci"_s;
    soci.visibile = visto;
    // The attestation of sector studies is retired: its line is never printed.
    righe.voce(181, u"XASSEV"_s, var("XASSEV"), 15, u"Asseverazione Studi di Settore"_s, false,
               u"quotaassev"_s, importo(r.quotaassev), false);
    // The description is the receipt's own free text, unlike the fixed wording of the other items.
    righe.voce(188, u"XALTRO"_s, var("XALTRO"), 15, r.Altro, false, u"quotaaltro"_s,
               importo(r.quotaaltro));

    // Stamp duty follows the amount computed for this print, not a field of the receipt row; the
    // printed figure is the ready text `VALBOLLO`. At zero both the description and the note about
    // the threshold disappear.
    const bool bollo = !d.ImportoBollo.zero();
    righe.voce(195, u"XBOLLO"_s, var("XBOLLO"), 15, u"Bollo"_s, false, u"VALBOLLO"_s,
               var("VALBOLLO"));
    p.testoDi(u"desc_VALBOLLO"_s)->visibile = bollo;
    auto& bollo2 =
        p.testo({27, 195.6, 94, 5}, u"( per importi di parite di giro superiori a €. 77,47 ) "_s,
                kArial8Corsivo);
    bollo2.nome = u"Bollo2"_s;
    bollo2.visibile = bollo;

    p.linea({86, 206}, {153, 206}).nome = u"LineaTotale"_s;
    p.testo({86, 209, 40, 5}, u"Totale Complessivo"_s, {u"Arial"_s, 10, true});
    p.testo({121, 209, 32, 5}, var("TOTALE"), {u"Arial"_s, 10, true}, Qt::AlignRight | Qt::AlignTop)
        .nome = u"TOTALE"_s;
    p.testo({13, 215, 170, 5},
            u"(*) Operazioni escluse IVA art. 4 DPR 26.10.72 n.633 e succ.modifiche"_s,
            kArial8Corsivo);

    const Report::Tratto punteggiato{Report::StileLinea::Punteggiata, 0.2};
    const Carattere arial8{u"Arial"_s, 8};
    // Two signature boxes of equal size that differ in left edge and title. The dotted line is
    // inset by 5 on both sides: for the box at 39, which ends at 100, it runs from 44 to 95.
    for (const auto& [x, titolo] :
         {std::pair{39.0, u"Per quietanza"_s}, std::pair{123.0, u"Visto: il Tesoriere"_s}}) {
        p.cornice({x, 226, 61, 20});
        p.testo({x, 227, 61, 4}, titolo, arial8, Qt::AlignHCenter | Qt::AlignTop);
        p.linea({x + 5, 238}, {x + 56, 238}, punteggiato);
    }

    p.testo({4, 249, 9, 4}, u"NOTE:"_s, {u"Arial"_s, 6});
    p.cornice({13, 249, 174, 25});
    // The notes take the same rectangle as the frame drawn just before, so the two must be changed
    // together.
    auto& memo = p.testo({13, 249, 174, 25}, var("MEMO"), arial8);
    memo.nome = u"MEMO"_s;
    memo.campo = u"Note"_s;
    memo.rientro = 1;
    // The editor accepts eight lines; the box holds seven at 8 pt, so the notes shrink until
    // they fit, down to a floor below which they would not be legible.
    memo.riduce(5);
    // Has to stay last: it works on the finished document, when the boxes marked with `riduce`
    // hold their final texts.
    Report::Adatta(doc);
    return doc;
}
