/*
 * Turns one member's database row into a printable form and opens it in the preview. StampaScheda
 * reads the row and the list of copies, stops when either is missing, and wraps the row in a
 * ValoriScheda, which answers each variable by name from the row, the association's data and the
 * date rules. CostruisciScheda then runs paginaUno for each copy, followed by paginaDue when
 * gdpr() is true, and hands the finished document to Report::Adatta. The page functions place
 * their boxes at fixed millimetre coordinates, so a box that moves or grows must be checked
 * against its neighbours.
 */
#include "StampaScheda.h"

#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "dialoghi/Dialoghi.h"
#include "report/Adatta.h"
#include "report/Renderer.h"

#include <QImage>
#include <QLocale>
#include <QSqlField>

using namespace Qt::Literals::StringLiterals;
using Report::Carattere;

namespace {

// A null column gives an empty string, and so does a column the record does not have, because
// QSqlRecord::value returns an invalid QVariant for an unknown name. A misspelt column therefore
// prints as a blank and raises no error.
QString campo(const QSqlRecord& r, const QString& nome)
{
    const QVariant v = r.value(nome);
    return v.isNull() ? QString() : v.toString();
}

// Spells days and months in Italian whatever the system language is: 25/05/2018 with the format
// dddd, dd MMMM yyyy gives "venerdì, 25 maggio 2018". An invalid date gives an empty string.
QString dataItaliana(const QDate& d, const QString& formato)
{
    return d.isValid() ? QLocale(QLocale::Italian, QLocale::Italy).toString(d, formato) : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Value handler

ValoriScheda::ValoriScheda(const QSqlDatabase& db, const TDatiSys& dati, const QSqlRecord& socio,
                           const QDate& dataFinestra)
    : m_db(db), m_dati(dati), m_socio(socio),
      m_dataAdesione(Sql::data(socio.value(u"DataAdesione"_s))), m_dataFinestra(dataFinestra)
{
}

// gdpr() compares this date, so a member without an adhesion date counts as one who joined today
// and gets the second page. Texts that print the adhesion date itself read m_dataAdesione instead
// and stay blank in that case.
QDate ValoriScheda::dataRegole() const
{
    // A member saved without adhesion date (a private person) follows today's rules.
    return m_dataAdesione.isValid() ? m_dataAdesione : QDate::currentDate();
}

// The names are compared in turn and the first match returns, so a new variable is one more test
// before the last return. The inputs shared by several branches are worked out first, at each
// call: the rule date, whether CodCst is filled and whether AssProv is TERMADA.
QVariant ValoriScheda::valore(const QString& nome) const
{
    const TDatiSys& d = m_dati;
    const QDate data = dataRegole();
    const bool cst = !d.CodCst.isEmpty();
    const bool termada = d.AssProv == u"TERMADA"_s;
    // IndirizzoAssociazione hands the address back through its last argument and takes a date, so
    // the lambda ties in the rule date once for all the branches that print an address.
    const auto sede = [&](const QString& codice) {
        QString indirizzo;
        IndirizzoAssociazione(d, codice, data, indirizzo);
        return indirizzo;
    };
    const QString nomeCognome = campo(m_socio, u"NomeCognome"_s);

    if (nome == u"Associaz")
        return d.Associaz;
    // The day of the change already belongs to the new denomination: if datacambioZepiDenom is the
    // 1st of March, an adhesion of the last day of February gets DescLunga and one of the 1st of
    // March gets DescLungaNew.
    if (nome == u"DescAssociaz" || nome == u"DescAssociaz2")
        return data >= d.datacambioZepiDenom ? d.DescLungaNew : d.DescLunga;
    if (nome == u"IndirAssociaz")
        return QString(u"Sede Legale: "_s + sede(u"ZEPI"_s) + u" - "_s + d.CodFisc);
    if (nome == u"IndirAssociaz2")
        return QString(u"con sede in "_s + sede(u"ZEPI"_s));
    if (nome == u"CdfDenomAssociaz2")
        return u"%1,  denominata %2;"_s.arg(d.CodFisc, d.Associaz);
    if (nome == u"CodSezStacc")
        return d.CodSez;
    // The four Strutt values make the same choice on CodCst, so that name, address, town and
    // postcode describe one office. When it is filled they read the Cst fields; otherwise the name
    // comes from the Sez fields and the rest from the Ced ones. Changing the condition in one
    // branch alone would mix two offices in the same frame.
    if (nome == u"NominativoStrutt")
        return cst ? QString(d.NominativoCst + u"  (Codice Sezione staccata:"_s + d.CodCst + u")"_s)
                   : QString(d.NominativoSez + u"  (Codice Sezione staccata:"_s + d.CodSez +
                             u")"_s);
    if (nome == u"IndirizzoStrutt")
        return cst ? d.IndirCst : d.IndirCed;
    if (nome == u"CittaStrutt")
        return cst ? d.CittaCst : d.CittaCed;
    if (nome == u"CapEProvStrutt")
        return cst ? QString(d.CapCst + u" - "_s + d.ProvCst)
                   : QString(d.CapCed + u" - "_s + d.provCed);
    if (nome == u"AssocProv")
        return termada ? d.CodAss : d.CodAssL;
    // With TERMADA the description is the same at every date. Otherwise there are two, and the new
    // one holds from datacambioVoskDenom itself.
    if (nome == u"AssocProvDesc")
        return termada ? d.DescAss : (data >= d.datacambioVoskDenom ? d.DescAssLNew : d.DescAssL);
    if (nome == u"AssocProvIndir")
        return sede(termada ? u"TERMADA"_s : u"VOSK"_s);
    if (nome == u"TipologiaSA")
        return TestoTipoLsa(m_db, m_socio.value(u"TipoSocio"_s).toInt());
    if (nome == u"TipAttivSA")
        return TestoTipoAttSa(m_db, m_socio.value(u"Attivita"_s).toInt());
    if (nome == u"DescInfPrivacy" || nome == u"TestoInfPrivacy") {
        // The date passed in by the caller wins, and the rule date steps in when there is none. It
        // selects one of three periods: 31/12/2003 gives the 675/96 wording, 01/01/2004 to
        // 24/05/2018 the 196/2003 one, and from 25/05/2018 the result is an empty string. Heading
        // and body make the same tests, so both cite the same law for a given date.
        const QDate finestra = m_dataFinestra.isValid() ? m_dataFinestra : data;
        const bool desc = nome == u"DescInfPrivacy";
        if (finestra >= ValoriScheda::DataGdpr)
            return QString();
        if (finestra >= QDate(2004, 1, 1))
            return desc ? u"INFORMATIVA art. 13 D.lgs. 196/2003"_s
                        : u"La sottoscritta consente l'utilizzo dei propri dati personali ai "
                          "sensi dell'art. 13 D.lgs. 196/2003, nella misura necessaria per il "
                          "perseguimento degli scopi statutari, dei relativi regolamenti e in "
                          "attuazione alle normative fiscali."_s;
        return desc ? u"INFORMATIVA art. 10 Legge 675/96"_s
                    : u"La sottoscritta consente l'utilizzo dei propri dati personali ai sensi "
                      "dell'art. 10  della Legge 675/96, nella  misura  necessaria  per il "
                      "perseguimento degli scopi statutari, dei relativi regolamenti e in "
                      "attuazione alle normative fiscali."_s;
    }
    if (nome == u"Privacy_testo_personalizzato_1")
        return QString(u"Io sottoscritto/a "_s + nomeCognome +
                       u", nella qualità di interessato, letta la suddetta informativa resa ai "
                       "sensi dell'art. 13 GDPR,"_s);
    if (nome == u"Privacy_nome")
        return QString(u"( "_s + nomeCognome + u" )"_s);
    // Without a stored date this is an empty string and not today's date, even though the rules
    // then follow today.
    if (nome == u"Privacy_data_sottoscrizione")
        return dataItaliana(m_dataAdesione, u"dddd, dd MMMM yyyy"_s);
    // An unknown name ends here. testo() turns the invalid value into an empty string, so a typing
    // error in a name shows up only as a blank on the page.
    return {};
}

// ---------------------------------------------------------------------------------------------
// Data

std::optional<QSqlRecord> LeggiSocioScheda(const QSqlDatabase& db, int idSocio)
{
    return SociDb(db).leggi(idSocio);
}

QStringList CopieScheda(const QSqlDatabase& db)
{
    // Each value returned for the prefix becomes one full copy of the form, so two equal values
    // print two equal copies.
    QStringList copie;
    for (const Parametri::Voce& v : Parametri(db).conPrefisso(u"COPIESCHEDA"_s))
        copie << v.valore;
    return copie;
}

// ---------------------------------------------------------------------------------------------
// Layout

namespace {

const QString Arial = u"Arial"_s;
const QString ArialBlack = u"Arial Black"_s;
const QString Calibri = u"Calibri"_s;

QImage logo()
{
    // Loaded at the first call and kept for the rest of the run. The returned QImage shares its
    // pixels with the static one, so many copies of the form do not decode the file again.
    static const QImage immagine(u":/images/logo.png"_s);
    return immagine;
}

void mettiLogo(Report::Pagina& p, double x, double y)
{
    // If the image cannot be loaded the logo is left out and nothing else moves, since every box
    // has its own absolute position.
    const QImage img = logo();
    if (!img.isNull())
        p.immagine({x, y, 26.5, 29.4}, img).nome = u"Logo"_s;
}

// A thin-framed cell 8 mm high: caption in 6-point capitals at the top left, value below it.
Report::Testo& cella(Report::Pagina& p, double x, double y, double w, const QString& didascalia,
                     const QString& valore, const Carattere& carattere = {Arial, 10, false, true})
{
    // Caption and value share the 8 mm without touching. For a cell at y 80 the caption takes 80.3
    // to 82.9 and the value 83.3 to 87.8, just above the next row at 88. The value box is 4 mm
    // narrower than the cell: 3 mm free on the left and 1 on the right. The value text is
    // returned, so the caller can name it.
    p.cornice({x, y, w, 8});
    p.testo({x + 0.7, y + 0.3, w - 1.4, 2.6}, didascalia, {Arial, 6}).aCapo = false;
    auto& t = p.testo({x + 3, y + 3.3, w - 4, 4.5}, valore, carattere);
    t.aCapo = false;
    t.riduce(6); // one line: a long value takes a smaller font
    return t;
}

// Bar code of an identifier with the number in small print under it, inside a cell.
void codiceInCella(Report::Pagina& p, double x, double y, const QString& valore,
                   const QString& nome)
{
    // The bars take y + 0.6 to y + 5.4 and the number goes on from there to y + 7.9, within the 8
    // mm of the cell. The bar code gets the trimmed value, because a space would be encoded like
    // any other character, and it is hidden when nothing is left after trimming.
    auto& b = p.codiceBarre({x, y + 0.6, 34.7, 4.8}, valore.trimmed());
    b.nome = nome;
    b.rapporto = 2.0;
    b.visibile = !valore.trimmed().isEmpty();
    auto& t = p.testo({x, y + 5.4, 34.7, 2.5}, valore, {Arial, 6}, Qt::AlignHCenter);
    t.nome = nome + u"Testo"_s;
    t.aCapo = false;
}

// One single string: the adjacent literals are joined by the compiler, so each piece must end with
// its own space, and only the \n marks start a new paragraph.
const QString Dichiarazione =
    u"Dichiara di conoscere e di accettare lo statuto ed i regolamenti associativi, assumendo "
    "insieme con i diritti, gli obblighi conseguenti.\n"
    "In particolare si impegna a versare i contributi associativi nelle misure e nelle forme "
    "determinate dagli organi statutari, in via diretta, o per tramite di istituti convenzionati "
    "anche ai sensi della legge 4 giugno 1973 N° 311 e successive modificazioni, unitamente in "
    "questo caso, al versamento dei contributi obbligatori stabiliti dalle norme.\n"
    "E' consapevole che l'eventuale revoca deve essere comunicata all'Associazione a mezzo "
    "raccomandata r.r., entro il 30 Settembre valevole per l'anno successivo. Tale "
    "comunicazione può essere inviata anche alla Sezione Staccata di riferimento che la "
    "inoltrerà alla Sede.\n"
    "La quota associativa viene versata contestualmente alla presente adesione.\n"
    "Tale quota può essere versata attraverso gli istituti convenzionati o direttamente al "
    "delegato locale presso la Sezione Staccata di riferimento."_s;

void paginaUno(Report::Pagina& p, const ValoriScheda& v, const QString& copia)
{
    const QSqlRecord& s = v.socio();
    // Gives a text its variable's name and returns the same text, so that a call can go on to set
    // another property, as the privacy heading does with visibile.
    const auto var = [&](Report::Testo& t, const QString& nome) -> Report::Testo& {
        t.nome = nome;
        return t;
    };

    mettiLogo(p, 1, 1);
    var(p.testo({31, 2, 156, 6}, v.testo(u"Associaz"_s), {ArialBlack, 12, true}).riduce(),
        u"Associaz"_s);
    var(p.testo({31, 8, 156, 5}, v.testo(u"DescAssociaz"_s), {ArialBlack, 9, true}).riduce(6),
        u"DescAssociaz"_s);
    var(p.testo({31, 13, 156, 4}, v.testo(u"IndirAssociaz"_s), {Arial, 9}).riduce(6),
        u"IndirAssociaz"_s);
    // The first box is 17 mm wide and ends at x 48, exactly where the bold name begins. The line
    // is split in two because each text has a single font.
    p.testo({31, 17, 17, 4}, u"Aderente a "_s, {Arial, 9});
    p.testo({48, 17, 40, 4}, u"CORALDINA"_s, {Arial, 9, true});

    // The frame ends at y 51. The four lines inside it start at 26, 35, 40 and 45, and the last is
    // 4 mm high, so there is no room for a fifth without making the frame taller.
    p.cornice({84, 24, 105, 27}).nome = u"CorniceStruttura"_s;
    var(p.testo({85, 26, 102, 8}, v.testo(u"NominativoStrutt"_s), {Arial, 9}).riduce(6),
        u"NominativoStrutt"_s);
    var(p.testo({85, 35, 102, 4}, v.testo(u"IndirizzoStrutt"_s), {Arial, 9}).riduce(6),
        u"IndirizzoStrutt"_s);
    var(p.testo({85, 40, 102, 4}, v.testo(u"CittaStrutt"_s), {Arial, 9}).riduce(6),
        u"CittaStrutt"_s);
    var(p.testo({85, 45, 102, 4}, v.testo(u"CapEProvStrutt"_s), {Arial, 9}).riduce(6),
        u"CapEProvStrutt"_s);

    p.testo({0, 60, 190, 12},
            u"S C H E D A    D I    A D E S I O N E\nA S S O C I A T O    A G G R E G A T O"_s,
            {ArialBlack, 12, true}, Qt::AlignHCenter);

    const Carattere valore{Arial, 10, false, true};
    // The rows of the table are 8 mm apart, the height of a cell, so neighbouring frames share
    // their borders. From the second row on the widths add up to the right edge at x 189: 2 + 140
    // = 142 and 142 + 47 = 189. Widening one cell means narrowing the other in its row.
    cella(p, 2, 80, 33, u"CODICE ASSOCIATO"_s, campo(s, u"IDSocio"_s)).nome = u"IDSocio"_s;
    cella(p, 2, 88, 140, u"DITTA"_s, campo(s, u"Ditta"_s), {Arial, 10, true, true}).nome =
        u"Ditta"_s;
    cella(p, 142, 88, 47, u"TIPOLOGIA RAGIONE SOCIALE"_s, v.testo(u"TipologiaSA"_s),
          {Arial, 9, false, true})
        .nome = u"TipologiaSA"_s;
    // The cell is drawn with an empty value, since the code and its number are laid over it by
    // codiceInCella. They start at x 20, to the right of the caption, and the tax code likewise
    // starts at 117 in a cell that begins at 95.
    cella(p, 2, 96, 93, u"PARTITA IVA"_s, QString());
    codiceInCella(p, 20, 96, campo(s, u"PIva"_s), u"BarrePIva"_s);
    cella(p, 95, 96, 94, u"CODICE FISCALE"_s, QString());
    codiceInCella(p, 117, 96, campo(s, u"CodFisc"_s), u"BarreCodFisc"_s);
    cella(p, 2, 104, 107, u"DOMICILIATA - COMUNE"_s, campo(s, u"Comune"_s)).nome = u"Comune"_s;
    cella(p, 109, 104, 80, u"PROVINCIA"_s, campo(s, u"Prov"_s)).nome = u"Prov"_s;
    cella(p, 2, 112, 107, u"INDIRIZZO"_s, campo(s, u"Via"_s)).nome = u"Via"_s;
    cella(p, 109, 112, 40, u"NUMERO"_s, campo(s, u"Num"_s)).nome = u"Num"_s;
    cella(p, 149, 112, 40, u"CAP"_s, campo(s, u"CAP"_s)).nome = u"CAP"_s;
    cella(p, 2, 120, 107, u"ESERCENTE L'ATTIVITA'"_s, v.testo(u"TipAttivSA"_s)).nome =
        u"TipAttivSA"_s;
    cella(p, 109, 120, 80, u"COD,ATECO"_s, campo(s, u"Ateco2007"_s)).nome = u"Ateco2007"_s;
    cella(p, 2, 128, 187, u"IL SOTTOSCRITTO/A ( Titolare / Rapp. Legale )"_s,
          campo(s, u"NomeCognome"_s))
        .nome = u"NomeCognome"_s;
    cella(p, 2, 136, 147, u"NATO/A A"_s, campo(s, u"NatoA"_s)).nome = u"NatoA"_s;
    cella(p, 149, 136, 40, u"IL"_s, Sql::data(s.value(u"NatoIl"_s)).toString(u"dd/MM/yyyy"_s),
          valore)
        .nome = u"NatoIl"_s;

    // The run of spaces leaves a gap that the bold word below fills from x 59. The two texts line
    // up only with this font, size and wording and without wrapping, so a change to the sentence
    // also means moving that word.
    p.testo({2, 152, 187, 5}, u"Con la sottoscrizione della presente                     alla"_s,
            {Arial, 10})
        .aCapo = false;
    p.testo({59, 152, 22, 5}, u"ADERISCE"_s, {Arial, 10, true}).aCapo = false;
    var(p.testo({2, 159, 177, 5}, v.testo(u"DescAssociaz2"_s), {Arial, 11, true}).riduce(6),
        u"DescAssociaz2"_s);
    var(p.testo({2, 164, 177, 5}, v.testo(u"IndirAssociaz2"_s), {Arial, 10}).riduce(6),
        u"IndirAssociaz2"_s);
    var(p.testo({2, 169, 177, 5}, v.testo(u"CdfDenomAssociaz2"_s), {Arial, 10}).riduce(6),
        u"CdfDenomAssociaz2"_s);
    // The box ends at y 225, two millimetres above the privacy text. A longer declaration would
    // run into it at this size.
    auto& dich = p.testo({2, 178, 177, 47}, Dichiarazione, {Arial, 10});
    dich.giustificato = true;
    dich.nome = u"Dichiarazione"_s;

    // The privacy frame belongs to the adhesions before the GDPR; from then on page 2 takes
    // its place.
    const bool riquadro = !v.gdpr();
    // The privacy boxes are added to every page 1 and only their visibility changes. The wording
    // follows the window date through valore, while the visibility follows gdpr(), that is the
    // stored date.
    auto& testoInf = var(p.testo({74, 227, 105, 31}, v.testo(u"TestoInfPrivacy"_s), {Arial, 9}),
                         u"TestoInfPrivacy"_s);
    testoInf.giustificato = true;
    auto& cornice = p.cornice({3, 236, 68, 12});
    cornice.nome = u"CornicePrivacy"_s;
    cornice.visibile = riquadro;
    var(p.testo({5, 240, 64, 5}, v.testo(u"DescInfPrivacy"_s), {Arial, 10}), u"DescInfPrivacy"_s)
        .visibile = riquadro;
    testoInf.visibile = riquadro;

    // The part in single quotes is copied literally by the date format, giving for example "Lì,
    // venerdì, 25 maggio 2018". Without an adhesion date the line is left empty.
    var(p.testo({2, 263, 90, 5},
                v.dataAdesione().isValid()
                    ? dataItaliana(v.dataAdesione(), u"'Lì, 'dddd, dd MMMM yyyy"_s)
                    : QString(),
                {Arial, 10}),
        u"DataAdesione"_s);
    p.testo({94, 263, 95, 5},
            u"Firma dell'associato ..........................................................."_s,
            {Arial, 10})
        .aCapo = false;
    p.testo({2, 271, 19, 5}, u"Copia per:"_s, {Arial, 10});
    var(p.testo({21, 271, 120, 5}, copia, {Arial, 10}).riduce(6), u"CopiaPer"_s);
}

void paginaDue(Report::Pagina& p, const ValoriScheda& v)
{
    const TDatiSys& d = v.dati();
    const QDate data = v.dataRegole();
    QString sede;
    IndirizzoAssociazione(d, u"ZEPI"_s, data, sede);

    mettiLogo(p, 0, 0);
    p.testo({29, 0, 160, 6}, d.Associaz, {ArialBlack, 12, true});
    p.testo({29, 5.5, 160, 10}, v.testo(u"DescAssociaz"_s).toUpper(), {ArialBlack, 8, true})
        .riduce(6)
        .nome = u"DescAssociazMaiuscolo"_s;
    // Three lines share a box 12 mm high. The VAT number is appended to the last one only when
    // there is one, so the number of lines does not change.
    QStringList righe{u"Sede: "_s + sede};
    righe << u"Tel. "_s + d.NumTel + u" - Fax "_s + d.NumFax;
    righe << u"Codice Fiscale "_s + d.CodFisc +
                 (d.PartIva.isEmpty() ? QString() : u" - Partita IVA "_s + d.PartIva);
    p.testo({29, 16, 160, 12}, righe.join(u'\n'), {Calibri, 9}).riduce(6).nome =
        u"DatiAssociazione"_s;

    p.testo({0, 31, 190, 5},
            u"INFORMATIVA EX ART. 13 GDPR PER CORVALESI E CONSENSO AL TRATTAMENTO"_s,
            {Arial, 10, true}, Qt::AlignHCenter);

    // The notice takes the 158 mm it is given; a smaller size keeps a longer text inside.
    Report::TestoRicco info;
    // Rectangle and text must be set before the loop, because AltezzaTesto measures this same
    // object. The box ends at y 195, where the consent heading starts.
    info.rett = {0, 37, 190, 158};
    info.html = InformativaPrivacy(d, data);
    info.nome = u"Informativa"_s;
    // Tries 9, 8.5, 8, 7.5 and 7 points and stops at the first size that fits. If the text is 165
    // mm high at 9 points and 156 at 8.5, it stays at 8.5. When even 7 is too large the loop
    // simply ends and the text keeps 7 points. Steps of 0.5 are exact in a double, so the last
    // size is really tried.
    for (double punti = 9; punti >= 7; punti -= 0.5) {
        info.carattere = {Calibri, punti};
        if (Report::AltezzaTesto(info) <= info.rett.height())
            break;
    }
    p.aggiungi(info);

    p.testo({0, 195, 190, 5}, u"CONSENSO AL TRATTAMENTO DEI DATI PERSONALI"_s, {Arial, 10, true},
            Qt::AlignHCenter);
    p.testo({2, 202, 186, 5}, v.testo(u"Privacy_testo_personalizzato_1"_s), {Calibri, 9})
        .riduce(6)
        .nome = u"Privacy_testo_personalizzato_1"_s;
    p.testo({0, 208.5, 190, 5}, u"autorizzo / do il consenso"_s, {Calibri, 9, true},
            Qt::AlignHCenter);
    p.casella({1, 216, 5, 5}, true).nome = u"CasellaConsenso"_s;
    p.testo({7, 216, 182, 10},
            u"al trattamento dei miei dati personali, da svolgersi in conformità a quanto "
            "indicato nella suddetta informativa e nel rispetto delle disposizioni del GDPR e "
            "del D.Lgs. n. 196/03 (*)"_s,
            {Calibri, 9});
    p.testo({1, 232, 28, 4}, u"Data Sottoscrizione:"_s, {Calibri, 9}).riduce(); // a hair too wide
    p.testo({29, 232, 90, 4}, v.testo(u"Privacy_data_sottoscrizione"_s), {Calibri, 9})
        .riduce(6)
        .nome = u"Privacy_data_sottoscrizione"_s;
    // Four lines of Calibri need a little more than the 16 mm given: the box grows and the
    // name moves under the signature line instead of sitting on it.
    p.testo({125, 236, 62, 16}, u"L'INTERESSATO\n(firma leggibile)\n\n"_s + QString(39, u'_'),
            {Calibri, 9}, Qt::AlignHCenter)
        .cresce();
    // Placed at y 252, where the 16 mm of the signature box above end (236 + 16).
    p.testo({125, 252, 62, 4}, v.testo(u"Privacy_nome"_s), {Calibri, 9}, Qt::AlignHCenter)
        .riduce(6)
        .nome = u"Privacy_nome"_s;
    p.testo({2, 262, 6, 4}, u"( * )"_s, {Calibri, 9}).riduce();
    p.testo({8, 262, 181, 8},
            u"Il consenso al trattamento è indispensabile ai fini della gestione del servizio e "
            "quindi la mancata autorizzazione comporta l'impossibilità di perfezionare la "
            "pratica."_s,
            {Calibri, 9})
        .cresce();
}

} // namespace

// Pages are grouped by copy: with two texts in copie and a GDPR adhesion the order is page 1, page
// 2, page 1, page 2. An empty list gives a document without pages, which is why StampaScheda
// checks for it first.
Report::Documento CostruisciScheda(const ValoriScheda& valori, const QStringList& copie)
{
    Report::Documento doc(u"Scheda di adesione "_s + campo(valori.socio(), u"IDSocio"_s));
    doc.soggetto = u"Scheda di adesione associato aggregato"_s;
    for (const QString& copia : copie) {
        paginaUno(doc.nuovaPagina(), valori, copia);
        if (valori.gdpr())
            paginaDue(doc.nuovaPagina(), valori);
    }
    // Runs once all the pages are there, because a text added afterwards would not go through it.
    Report::Adatta(doc);
    return doc;
}

bool StampaScheda(const QSqlDatabase& db, Dialoghi& dialoghi, const TDatiSys& dati, int idSocio,
                  const QDate& dataFinestra)
{
    const std::optional<QSqlRecord> socio = LeggiSocioScheda(db, idSocio);
    // Ends without a message, so the caller has only the return value to tell that the member was
    // not found.
    if (!socio)
        return false;
    const QStringList copie = CopieScheda(db);
    if (copie.isEmpty()) {
        dialoghi.avviso(u"Nessuna copia della scheda di adesione da stampare: manca il "
                        "parametro COPIESCHEDA (ad esempio \"l'Associato\", \"la Sezione\"). "
                        "Importate i parametri della Sede e riprovate."_s);
        return false;
    }
    // The handler copies the row but keeps only a reference to dati, so it must not outlive it.
    // Here it lives just as long as this call.
    const ValoriScheda valori(db, dati, *socio, dataFinestra);
    dialoghi.anteprima(CostruisciScheda(valori, copie));
    return true;
}
