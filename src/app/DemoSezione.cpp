/*
 * Fills a workstation's database with an invented but coherent section: parameters, members,
 * members' book, receipts and minutes. Popola builds a Generatore and esegui runs its steps in a
 * fixed order, since each relies on what earlier ones left in the shared fields: fees and ATECO
 * codes first, then m_soci, then the receipts and minutes drawn from it. Members and receipts are
 * composed in memory, sorted, and only then written. Random choices go through one engine, so
 * adding, removing or reordering a draw changes the values drawn after it, up to the next
 * reseeding.
 */
#include "DemoSezione.h"

#include "DemoSezioneCodici.h"
#include "DemoSezioneDati.h"
#include "data/CodiciFiscali.h"
#include "data/Importo.h"
#include "data/Parametri.h"
#include "data/RicevuteDb.h"
#include "data/RiferimentiDb.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/VistiDb.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <random>

using namespace Qt::Literals::StringLiterals;
namespace D = DemoSezioneDati;
using DemoSezioneCodici::codiceFiscale;

namespace {

// Fixed seed: the same working year and day give the same section.
constexpr std::uint32_t kSeme = 611'2018u;
// Dividing line for consent in creaSoci: firms that joined from this day on always have it and
// private persons nine times in ten, while earlier members have it three times in ten.
const QDate kGdpr(2018, 5, 25);

const QString kCodSez = u"LT01"_s;
const QString kCittaSez = u"Latina"_s;

// The section's own data, written over the empty defaults of a new workstation.
const std::pair<const char16_t*, const char16_t*> kDatiSezione[] = {
    {u"CODSEZ", u"LT01"},
    {u"NOMINATIVOSEZ", u"Sezione Provinciale di Latina - Ufficio di Zona Pontino"},
    {u"INDIRCED", u"Via dei Volsci 42"},
    {u"CAPCED", u"04100"},
    {u"CITTACED", u"Latina"},
    {u"PROVCED", u"LT"},
    {u"TELCED", u"0773 512340"},
    {u"FAXCED", u"0773 512341"},
    {u"DELEGCAF", u"Dott.ssa Esempia Delegati"},
    // The CAF's own data that the head office's parameter file brings.
    {u"CAAFPRESIDENTE", u"Giovanni Ferraresi, Ragioniere"},
    {u"CAAFRESIDPRES", u"Reggio nell'Emilia (RE)"},
    {u"CAAFSITOWEB", u"www.cafzepimpresa.it"},
};

// A member as composed in memory, before scriviSoci turns it into a row. An invalid cess means
// still active, and an invalid stampaLibro goes with progrLibro 0, not yet in the book.
struct Socio
{
    // Stays 0 until creaSoci has sorted the members by joining date; then it is the position in
    // m_soci plus one.
    int id = 0;
    int tipo = 0;
    bool privato = false;
    QString nomeCognome, natoA, ditta, comune, prov, via, num, cap, codFisc, pIva;
    QString codIstat, atecoFin, ateco, note, insegna;
    QDate natoIl, adesione, ultAgg, cess, stampaLibro;
    int attivita = 0;
    // The id of the firm a private member belongs to; 0 when none is named.
    int idDittaRif = 0;
    int progrLibro = 0;
    bool variato = false;
    bool consenso = false;
    int modelloVisti = -1; // CST members: which contract and minutes history they have
};

// A receipt without its number, which scriviRicevute gives once the whole list is in date order.
// Amounts not drawn keep their default value.
struct Ricevuta
{
    int idSocio = 0;
    QString anno;
    QDate data;
    Importo ass, integr, supp, asl, straord, visto, altro;
    QString descAltro;
    bool variato = false;
};

class Generatore
{
public:
    Generatore(const QSqlDatabase& db, int anno, const QDate& oggi,
               const DemoSezione::Dimensioni& dim)
        : m_db(db), m_anno(anno), m_oggi(oggi), m_dim(dim), m_rng(kSeme)
    {
    }

    DemoSezione::Riepilogo esegui();

private:
    // Random helpers on the fixed-seed engine; only its raw output is used, so the sequence
    // is the same with every standard library.
    int tra(int a, int b) { return a + int(m_rng() % std::uint32_t(b - a + 1)); }
    // Both ends of tra are included, so caso(12) is true for the draws 1 to 12 out of 100, and
    // caso(100) would be true each time. A call uses up one draw whatever the answer.
    bool caso(int percento) { return tra(1, 100) <= percento; }
    template <typename T, std::size_t N> const T& uno(const T (&v)[N]) { return v[tra(0, N - 1)]; }
    // Picks an element in proportion to its peso: with weights 3, 5 and 2 the total is 10, and a
    // draw of 4 leaves 1 after the first and -4 after the second, which is chosen. The weights
    // must add up to at least 1, because tra needs a range that is not empty.
    template <typename T, std::size_t N> const T& pesato(const T (&v)[N])
    {
        int totale = 0;
        for (const T& x : v)
            totale += x.peso;
        int r = tra(1, totale);
        for (const T& x : v) {
            r -= x.peso;
            if (r <= 0)
                return x;
        }
        // Not reached with non-negative weights, since r is at most the total and the last
        // subtraction brings it to zero or below; it gives the function a return on each path.
        return v[0];
    }
    // A random day from the first of meseDa to the last of meseA, both included. Going one month
    // on and one day back finds the month's end whatever its length, so giorno(y, 1, 4) spans 1
    // January to 30 April.
    QDate giorno(int anno, int meseDa = 1, int meseA = 12)
    {
        const QDate da(anno, meseDa, 1);
        const QDate a = QDate(anno, meseA, 1).addMonths(1).addDays(-1);
        return da.addDays(tra(0, int(da.daysTo(a))));
    }
    // Office days only: no weekends, no national holidays that fall on fixed dates.
    static QDate feriale(QDate d)
    {
        // Month and day become one number, 25 December being 1225. Qt counts weekdays from Monday
        // as 1, so 6 and 7 are the weekend.
        const auto festa = [](const QDate& x) {
            const int md = x.month() * 100 + x.day();
            return x.dayOfWeek() >= 6 || md == 101 || md == 106 || md == 425 || md == 501 ||
                   md == 602 || md == 815 || md == 1101 || md == 1208 || md == 1225 || md == 1226;
        };
        // Moves forward only, and may cross into the next year: a Saturday 31 December becomes
        // Monday 2 January. Callers that need the same year must check it, as creaRicevute does.
        while (festa(d))
            d = d.addDays(1);
        return d;
    }
    QDate limita(const QDate& d) const { return d > m_oggi ? m_oggi : d; }
    // The limit is applied last, so a date never lies after m_oggi, even when m_oggi itself is not
    // an office day.
    QDate ufficio(const QDate& d) const { return limita(feriale(d)); }

    void scriviParametri();
    void caricaAteco();
    QString atecoDi(std::initializer_list<std::pair<int, int>> divisioni);
    void creaSoci();
    void persona(Socio& s, int annoMin, int annoMax);
    void indirizzo(Socio& s);
    QString partitaIva(const QString& prov, bool ente = false);
    void ditta(Socio& s, int k);
    void libroSoci();
    void scriviSoci();
    void creaRicevute();
    void scriviRicevute();
    int scriviVisti();
    Importo quotaSocio(int tipo, int anno) const;
    Importo letto(const QString& chiave, Importo predefinito) const;

    QSqlDatabase m_db;
    int m_anno;
    QDate m_oggi;
    DemoSezione::Dimensioni m_dim;
    // Seeded in the constructor, then again for each member handled in creaRicevute and
    // scriviVisti.
    std::mt19937 m_rng;
    QHash<int, QStringList> m_ateco; // leaves by division
    QList<Socio> m_soci;
    QList<Ricevuta> m_ricevute;
    QSet<QString> m_codici; // fiscal codes and VAT numbers already given
    // Firm names already given, in upper case, so that two names differing only in case count as
    // the same.
    QSet<QString> m_ditte;
    QString m_codAss;
    QString m_caf;
    Importo m_quote[5]; // membership fees of the working year by type 1..4, integrative
};

// Maps the two-digit division at the head of an ATECO code to the activity number: "47.81.01"
// gives 47 and so 1. The tests depend on their order: division 10 must be caught by the second one
// before the wider "up to 33" takes it.
int attivitaDi(const QString& ateco)
{
    const int div = ateco.left(2).toInt();
    if (div <= 3)
        return 6; // Agricoltura
    if (div == 10 || div == 41 || div == 43 || div == 95 || div == 96)
        return 5; // Artigianato
    if (div <= 33)
        return 4; // Industria
    if ((div >= 45 && div <= 47) || div == 55 || div == 56 || div == 79)
        return 1; // Commercio - Turismo
    if (div == 88 || div == 94)
        return 3; // Altre Attività
    return 2;     // Servizi
}

} // namespace

// Reads an amount from the parameters and falls back to predefinito when the key is missing, the
// text is not an amount or the amount is zero.
Importo Generatore::letto(const QString& chiave, Importo predefinito) const
{
    const auto v = Parametri(m_db).testo(chiave);
    const auto i = v ? Importo::daTesto(*v) : std::nullopt;
    return (i && !i->zero()) ? *i : predefinito;
}

// Needs m_quote filled and tipo from 1 to 4, as 5 would pick the integrative fee. With a fee of
// 180.00 for the working year, three years earlier gives 18000 - 1500 cents, that is 165.00.
Importo Generatore::quotaSocio(int tipo, int anno) const
{
    // Earlier years cost a little less: five euro a year.
    const Importo base = m_quote[tipo - 1];
    return base - Importo::daCentesimi(500 * (m_anno - anno));
}

void Generatore::scriviParametri()
{
    Parametri parametri(m_db);
    // These are updates that replace what the database holds, unlike the fee schedule further
    // down, which only fills gaps.
    for (const auto& [chiave, valore] : kDatiSezione)
        parametri.aggiornaTesto(QString::fromUtf16(chiave), QString::fromUtf16(valore));
    // The section's own VAT number and fiscal code, with their check digits.
    const QString piva = u"0187654059"_s;
    const QString cf = u"9101234059"_s;
    // Both stems have ten digits; the check digit makes the eleventh.
    parametri.aggiornaTesto(u"PIVACED"_s, piva + CifraControlloPartitaIva(piva));
    parametri.aggiornaTesto(u"CDFCED"_s, cf + CifraControlloPartitaIva(cf));

    m_codAss = parametri.testo(u"CODASS"_s).value_or(QString());
    m_caf = parametri.testo(u"CAAFRAGSOC"_s).value_or(QString());
    // The minutes carry this name in it_acuradi, so it gets a fallback and is not left empty.
    if (m_caf.isEmpty())
        m_caf = u"CAF della sezione"_s;
    const QString a = QString::number(m_anno);
    // The working year's fees are read, not written, and must be in place before quotaSocio is
    // called in the loop below. The amounts given here serve only when the parameters have none.
    m_quote[0] = letto(u"QUOTASOCDI"_s + a, Importo::daCentesimi(18000));
    m_quote[1] = letto(u"QUOTASOCSP"_s + a, Importo::daCentesimi(23000));
    m_quote[2] = letto(u"QUOTASOCSC"_s + a, Importo::daCentesimi(29000));
    m_quote[3] = letto(u"QUOTASOCCE"_s + a, Importo::daCentesimi(26000));
    m_quote[4] = letto(u"QUOTAINT"_s + a, Importo::daCentesimi(6000));

    // The fee schedule of the years the sample's receipts cover, as the head office would
    // have sent it; a key already present is left alone.
    const auto scrivi = [&parametri](const QString& n, const Importo& v) {
        parametri.scriviSeManca(n, u"STRING"_s, v.testoSemplice());
    };
    // Covers at least five years and stops before the working year: for 2025 with three years of
    // receipts it runs from 2020 to 2024.
    for (int y = m_anno - std::max(5, m_dim.anniRicevute); y < m_anno; ++y) {
        const QString s = QString::number(y);
        // Up to 2014 there is a single key for the membership fee, filled with the amount of type
        // 1; later years have one key for each of the four types.
        if (y <= 2014) {
            scrivi(u"QUOTASOC"_s + s, quotaSocio(1, y));
        } else {
            scrivi(u"QUOTASOCDI"_s + s, quotaSocio(1, y));
            scrivi(u"QUOTASOCSP"_s + s, quotaSocio(2, y));
            scrivi(u"QUOTASOCSC"_s + s, quotaSocio(3, y));
            scrivi(u"QUOTASOCCE"_s + s, quotaSocio(4, y));
        }
        scrivi(u"QUOTAINT"_s + s, m_quote[4]);
    }
}

// Groups the codes by their first two digits. It must run before creaSoci, because atecoDi and the
// shop signs can only pick from what is loaded here.
void Generatore::caricaAteco()
{
    for (const QString& c : RiferimentiDb(m_db).codiciSottocategoria())
        m_ateco[c.left(2).toInt()] << c;
}

// Picks a division by weight, then one of its codes evenly. Divisions missing from the table are
// left out of both the total and the walk, which must skip the same ones: with {69, 4}, {82, 4},
// {70, 2} and no 82 the total is 6, and a draw of 5 passes 69 with 1 left and lands on 70.
QString Generatore::atecoDi(std::initializer_list<std::pair<int, int>> divisioni)
{
    int totale = 0;
    for (const auto& [div, peso] : divisioni)
        if (m_ateco.contains(div))
            totale += peso;
    // With none of the divisions loaded there is nothing to draw from, and the member is left
    // without a code.
    if (totale == 0)
        return {};
    int r = tra(1, totale);
    for (const auto& [div, peso] : divisioni) {
        if (!m_ateco.contains(div))
            continue;
        r -= peso;
        if (r <= 0) {
            const QStringList& l = m_ateco[div];
            return l.at(tra(0, int(l.size()) - 1));
        }
    }
    return {};
}

// Draws surname, first name, birthplace and date together and starts afresh if their fiscal code
// is already in m_codici. The code is not added here: creaSoci adds it later, if the member still
// keeps it as its own.
void Generatore::persona(Socio& s, int annoMin, int annoMax)
{
    for (;;) {
        const QString cognome = QString::fromUtf16(uno(D::Cognomi));
        const D::Nome& n = uno(D::Nomi);
        const D::Nascita& luogo = pesato(D::LuoghiNascita);
        const QDate nato = giorno(tra(annoMin, annoMax));
        const QString cf = codiceFiscale(cognome, QString::fromUtf16(n.nome), n.donna, nato,
                                         QString::fromUtf16(luogo.codice));
        if (m_codici.contains(cf))
            continue;
        s.nomeCognome = QString::fromUtf16(n.nome) + u' ' + cognome;
        s.natoA = QString::fromUtf16(luogo.comune);
        s.natoIl = nato;
        s.codFisc = cf;
        return;
    }
}

void Generatore::indirizzo(Socio& s)
{
    const D::Localita& l = pesato(D::Localita_);
    s.comune = QString::fromUtf16(l.comune);
    s.prov = QString::fromUtf16(l.prov);
    s.cap = QString::fromUtf16(l.cap);
    s.via = QString::fromUtf16(uno(D::Vie));
    // One draw settles both special cases, so they exclude each other: up to 4 gives "snc", above
    // 92 adds a letter from A to C, as in "12/B".
    const int r = tra(1, 100);
    s.num = r <= 4 ? u"snc"_s : QString::number(tra(1, 180));
    if (r > 92)
        s.num += u"/"_s + QChar(u'A' + tra(0, 2));
}

// Returns an eleven-digit number not yet in m_codici and records it at once, so callers need not
// add it.
QString Generatore::partitaIva(const QString& prov, bool ente)
{
    // Seven digits of the office's progressive number, the province's code, the check digit.
    const QString ufficio = prov == u"RM"_s ? u"058"_s : prov == u"FR"_s ? u"060"_s : u"059"_s;
    for (;;) {
        // Drawing seven digits and keeping the last six preserves leading zeros: 1000042 becomes
        // "000042" and, with the 0 in front, "0000042". Bodies start with 9 instead, which keeps
        // their numbers apart from those of firms.
        const QString progr = ente ? u"9"_s + QString::number(tra(100000, 699999))
                                   : u"0"_s + QString::number(tra(1000000, 2999999)).right(6);
        const QString dieci = progr + ufficio;
        const QString p = dieci + CifraControlloPartitaIva(dieci);
        if (!m_codici.contains(p)) {
            m_codici.insert(p);
            return p;
        }
    }
}

// Builds a firm name to suit the type and retries until it is new. k counts the members within
// type 4 or type 6 and walks their fixed lists of names; the other types ignore it.
void Generatore::ditta(Socio& s, int k)
{
    // The first space separates first name from surname, in the order persona writes them, and a
    // surname of several words stays whole.
    const QString cognome = s.nomeCognome.section(u' ', 1);
    const QString nome = s.nomeCognome.section(u' ', 0, 0);
    for (int tentativo = 0;; ++tentativo) {
        QString d;
        switch (s.tipo) {
        case 1:
            d = s.insegna.isEmpty() ? QString(cognome + u' ' + nome)
                                    : QString(s.insegna + u" di "_s + cognome + u' ' + nome);
            break;
        case 2: {
            const QString altro = QString::fromUtf16(uno(D::Cognomi));
            switch (tra(0, 3)) {
            case 0:
                d = cognome + u" & "_s + altro + u" S.n.c."_s;
                break;
            case 1:
                d = u"F.lli "_s + cognome + u" S.n.c."_s;
                break;
            case 2:
                d = QString::fromUtf16(uno(D::NomiSocieta)) + u" S.a.s. di "_s + cognome + u' ' +
                    nome + u" & C."_s;
                break;
            default:
                d = QString::fromUtf16(uno(D::NomiSocieta)) + u" S.n.c. di "_s + cognome + u' ' +
                    nome + u" & C."_s;
            }
            break;
        }
        case 3: {
            const int r = tra(1, 100);
            const QString base = QString::fromUtf16(uno(D::NomiSocieta));
            d = r <= 60   ? base + u" S.r.l."_s
                : r <= 85 ? base + u" S.r.l.s."_s
                : r <= 95 ? cognome + u" Group S.r.l."_s
                          : base + u" S.p.A."_s;
            break;
        }
        case 4:
            // The list is reused from the start when it runs out, and from then on the
            // municipality is added to tell the bodies apart.
            d = QString::fromUtf16(D::NomiEnti[k % std::size(D::NomiEnti)]);
            if (k >= int(std::size(D::NomiEnti)))
                d += u" - "_s + s.comune;
            break;
        default:
            d = k < int(std::size(D::NomiCst))
                    ? QString::fromUtf16(D::NomiCst[k])
                    : QString::fromUtf16(uno(D::NomiSocieta)) + u" Servizi S.r.l."_s;
        }
        // Ends the search. Types 1 and 4, and the listed CST names, build the same text on each
        // try, so a repeated name would never become new; from the 22nd try the member's id is
        // added to tell it apart.
        if (tentativo > 20)
            d += u' ' + QString::number(s.id);
        if (!m_ditte.contains(d.toUpper())) {
            m_ditte.insert(d.toUpper());
            s.ditta = d;
            return;
        }
    }
}

// Works in three passes: types and joining dates first, then, after sorting, the details of each
// member, and last the links from private members to firms, which need the complete list.
void Generatore::creaSoci()
{
    // Exact counts by type, shuffled: 1 individual firms, 2 partnerships, 3 companies,
    // 4 cooperatives and bodies, 5 private persons, 6 CST and group companies.
    int quanti[6] = {105, 57, 45, 15, 48, 30};
    // For another size the counts of types 2 to 6 are scaled and rounded down, and type 1 takes
    // the remainder, so the sum is exactly m_dim.soci. The product is computed in 64 bits so that
    // it cannot overflow an int.
    if (m_dim.soci != DemoSezione::NumeroSoci) {
        int resto = m_dim.soci;
        for (int t = 1; t < 6; ++t)
            resto -= quanti[t] = int(qint64(quanti[t]) * m_dim.soci / DemoSezione::NumeroSoci);
        quanti[0] = resto;
    }
    QList<int> tipi;
    tipi.reserve(m_dim.soci);
    for (int t = 0; t < 6; ++t)
        for (int i = 0; i < quanti[t]; ++i)
            tipi << t + 1;
    // A Fisher-Yates shuffle written out with tra, since std::shuffle may give a different order
    // with another standard library.
    for (qsizetype i = tipi.size() - 1; i > 0; --i)
        std::swap(tipi[i], tipi[tra(0, int(i))]);

    for (int tipo : tipi) {
        Socio s;
        s.tipo = tipo;
        s.privato = tipo == 5;
        // Joining: more members in recent years; CST members are older, so that their
        // contracts and minutes of the last years fit after the joining.
        const int indietro = tipo == 6 ? tra(4, 20) : std::min(tra(0, 27), tra(0, 27));
        // The smaller of two draws favours low values, which is what makes recent joinings more
        // frequent. The limit in ufficio keeps the date from passing m_oggi, and later steps rely
        // on that when they draw within the days since joining.
        s.adesione = ufficio(giorno(m_anno - indietro));
        m_soci << s;
    }
    // Sorting before the ids are given makes them follow the joining dates. The stable sort keeps
    // equal dates in shuffled order, so ties do not depend on the library.
    std::stable_sort(m_soci.begin(), m_soci.end(),
                     [](const Socio& a, const Socio& b) { return a.adesione < b.adesione; });

    // Counters for bodies, for CST members and for CST members still active; they choose fixed
    // names and minutes models in turn instead of at random.
    int k4 = 0, k6 = 0, k6attivi = 0;
    for (int i = 0; i < m_soci.size(); ++i) {
        Socio& s = m_soci[i];
        s.id = i + 1;
        const int aa = s.adesione.year();
        // The birth year lies 19 to 68 years before joining, but not before 1938: joining in 2020
        // gives 1952 to 2001, joining in 2000 gives 1938 to 1981.
        persona(s, std::max(1938, aa - 68), aa - 19);
        indirizzo(s);
        if (s.privato) {
            s.attivita = -1;
        } else {
            switch (s.tipo) {
            case 1:
                // Half of them trade under a sign that tells their activity.
                if (caso(55)) {
                    const D::Insegna& ins = uno(D::Insegne);
                    const QString classe = QString::fromUtf16(ins.classe);
                    const QStringList& l = m_ateco.value(classe.left(2).toInt());
                    QStringList adatti;
                    for (const QString& c : l)
                        if (c.startsWith(classe))
                            adatti << c;
                    // The sign is kept only if the table has a code of its class, so sign and
                    // activity agree. The break leaves the switch; otherwise the member goes on to
                    // the weighted draw below and has no sign.
                    if (!adatti.isEmpty()) {
                        s.insegna = QString::fromUtf16(ins.insegna);
                        s.ateco = adatti.at(tra(0, int(adatti.size()) - 1));
                        break;
                    }
                }
                // The weights are relative to each other and need not reach 100; here they add up
                // to 98.
                s.ateco = atecoDi({{47, 30},
                                   {56, 15},
                                   {96, 12},
                                   {43, 12},
                                   {45, 6},
                                   {10, 4},
                                   {1, 5},
                                   {55, 3},
                                   {46, 5},
                                   {74, 3},
                                   {95, 3}});
                break;
            case 2:
            case 3:
                s.ateco = atecoDi({{46, 12},
                                   {47, 15},
                                   {56, 10},
                                   {41, 6},
                                   {43, 10},
                                   {25, 5},
                                   {49, 6},
                                   {62, 4},
                                   {68, 4},
                                   {55, 5},
                                   {10, 5},
                                   {1, 3},
                                   {70, 3}});
                break;
            case 4:
                s.ateco = atecoDi({{1, 4}, {88, 3}, {82, 3}, {94, 3}, {46, 2}, {79, 2}, {3, 2}});
                break;
            default:
                break;
            }
            // Type 6 gets 0 for the moment, because its code is chosen further down, after the
            // ceasing date is known.
            s.attivita = s.tipo == 6 ? 0 : attivitaDi(s.ateco);
            if (s.tipo == 1) {
                s.pIva = partitaIva(s.prov); // the fiscal code stays the holder's own
            } else if (s.tipo == 4 && caso(40)) {
                s.codFisc = partitaIva(s.prov, true); // a body without VAT number
            } else {
                s.pIva = partitaIva(s.prov);
                s.codFisc = s.pIva;
            }
        }
        // Needed for the holder's own code, kept by private members and type 1, so that persona
        // will not give it again. For the others partitaIva has already recorded the number and
        // the set does not change.
        m_codici.insert(s.codFisc);

        // Ceased members: about one in eight, at least two months after joining.
        if (caso(12) && s.adesione.addDays(60) < m_oggi)
            s.cess = ufficio(s.adesione.addDays(tra(60, int(s.adesione.daysTo(m_oggi)))));

        if (s.tipo == 6) {
            // Minutes need an ISA code, and the ISA table lists ambulant retail codes.
            s.modelloVisti = s.cess.isValid() ? (k6 % 2 == 0 ? 2 : 3) : k6attivi++ % 5;
            if (s.modelloVisti == 0 || s.modelloVisti == 2 || s.modelloVisti == 4)
                s.ateco = u"47.81.0"_s + QChar(u"1239"[tra(0, 3)]);
            else
                s.ateco = atecoDi({{69, 4}, {82, 4}, {70, 2}});
            s.attivita = attivitaDi(s.ateco);
            ++k6;
        }
        // k6 has already been incremented for this member, hence the minus one: the first CST
        // member gets index 0. k4 is used before its increment for the same reason.
        if (!s.privato)
            ditta(s, s.tipo == 4 ? k4++ : k6 - 1);

        // About four in ten of the firms that joined before 2008 also carry a code in the older
        // form, the same in both fields, next to the current ateco.
        if (!s.privato && s.adesione.year() < 2008 && caso(40)) {
            static const char16_t* vecchi[] = {u"52.11.2", u"52.12.0", u"52.42.1", u"52.48.9",
                                               u"55.30.1", u"55.40.1", u"45.21.2", u"93.02.1"};
            s.codIstat = QString::fromUtf16(uno(vecchi));
            s.atecoFin = s.codIstat;
        }
        s.consenso = s.adesione >= kGdpr ? (!s.privato || caso(90)) : caso(30);
        s.ultAgg = s.adesione.addDays(tra(0, int(s.adesione.daysTo(m_oggi))));
        // A member that joined less than 60 days before m_oggi is always marked as changed; the
        // others are one time in five.
        s.variato = caso(20) || s.adesione.daysTo(m_oggi) < 60;
        if (caso(10))
            s.note = QString::fromUtf16(uno(D::Note));
    }

    // Private members name the active firm they belong to (a few older records do not).
    QList<int> attive;
    // Ceased firms and CST members are left out, so a private member never points to one of them.
    for (const Socio& s : std::as_const(m_soci))
        if (s.tipo >= 1 && s.tipo <= 4 && !s.cess.isValid())
            attive << s.id;
    for (Socio& s : m_soci)
        if (s.privato && !attive.isEmpty() && caso(85))
            s.idDittaRif = attive.at(tra(0, int(attive.size()) - 1));
}

void Generatore::libroSoci()
{
    // The book printed every December: each print numbers, in order of joining and code, the
    // members that joined by then and are not yet in it. This year's members are still out.
    int ultimo = 0;
    // Ten prints, from ten years back to last year. The first one also takes in those who joined
    // long before, as nothing has numbered them yet.
    for (int y = m_anno - 10; y < m_anno; ++y) {
        const QDate stampa(y, 12, 20);
        QList<Socio*> nuovi;
        // Type 6 never enters the book, while a member that ceased keeps its place, because cess
        // is not tested.
        for (Socio& s : m_soci)
            if (s.tipo != 6 && s.progrLibro == 0 && s.adesione <= stampa)
                nuovi << &s;
        std::stable_sort(nuovi.begin(), nuovi.end(), [](const Socio* a, const Socio* b) {
            return a->adesione != b->adesione ? a->adesione < b->adesione : a->id < b->id;
        });
        for (Socio* s : std::as_const(nuovi)) {
            // The count runs on from one print to the next: if the first print ends at 120, the
            // second begins at 121.
            s->progrLibro = ++ultimo;
            s->stampaLibro = stampa;
        }
    }
}

void Generatore::scriviSoci()
{
    const SociDb soci(m_db);
    // One row object serves for the whole loop, so a field that varies must be assigned on each
    // pass, or the previous member's value would be written again.
    SociDb::Riga r;
    r.IDAssociaz = m_codAss;
    r.IDSezione = kCodSez;
    for (const Socio& s : std::as_const(m_soci)) {
        r.IDSocio = s.id;
        r.NomeCognome = s.nomeCognome;
        r.NatoA = s.natoA;
        r.NatoIl = Sql::perDb(s.natoIl);
        r.Ditta = s.ditta;
        r.Comune = s.comune;
        r.Prov = s.prov;
        r.Via = s.via;
        r.Num = s.num;
        r.CAP = s.cap;
        r.CodFisc = s.codFisc;
        r.PIva = s.pIva;
        r.CodISTAT = s.codIstat;
        r.AtecoFIN = s.atecoFin;
        r.Ateco2007 = s.ateco;
        r.Attivita = s.attivita;
        r.TipoSocio = s.tipo;
        r.DataAdesione = Sql::perDb(s.adesione);
        r.DataUltAgg = Sql::perDb(s.ultAgg);
        r.DataCess = Sql::perDb(s.cess);
        r.FlagAttivo = s.cess.isValid() ? 0 : 1;
        r.FlagPrivato = s.privato ? 1 : 0;
        r.FlagVariato = s.variato ? 1 : 0;
        r.IdDittaRif = s.idDittaRif;
        // A member not yet in the book gets a typed null, so that 0 is not taken for a number in
        // the book.
        r.ProgrLibro =
            s.progrLibro > 0 ? QVariant(s.progrLibro) : QVariant(QMetaType::fromType<int>());
        r.DataStampa = Sql::perDb(s.stampaLibro);
        r.Note = s.note;
        r.ConsensoPrivacy = s.consenso ? 1 : 0;
        soci.inserisci(r);
    }
}

void Generatore::creaRicevute()
{
    static const Importo visti[] = {Importo::daCentesimi(30000), Importo::daCentesimi(38400),
                                    Importo::daCentesimi(42000), Importo::daCentesimi(25000),
                                    Importo::daCentesimi(20000)};
    static const std::pair<const char16_t*, qint64> altri[] = {{u"Diritti di segreteria", 1500},
                                                               {u"Rinnovo firma digitale", 3500},
                                                               {u"Pratica SUAP", 5000}};
    // Added to the supplementary fee of each receipt that includes a visto, on top of any
    // supplement already drawn.
    const Importo supplemento =
        letto(u"QUOTAVISTO_SUPP"_s + QString::number(m_anno), Importo::daCentesimi(10000));

    for (const Socio& s : std::as_const(m_soci)) {
        if (s.tipo < 1 || s.tipo > 4)
            continue;
        // Each member draws from its own sequence, so that a ceasing that moves with the
        // day the sample is made leaves the other members' receipts as they were.
        m_rng.seed(kSeme + std::uint32_t(s.id));
        // A ceased member has receipts up to the year it ceased, the others up to the working
        // year.
        const int ultimoAnno = s.cess.isValid() ? s.cess.year() : m_anno;
        // Starts at the later of the joining year and the first year covered: for 2025 with three
        // years, a member of 2019 starts in 2023 and one of 2024 starts in 2024.
        for (int y = std::max(s.adesione.year(), m_anno - m_dim.anniRicevute + 1); y <= ultimoAnno;
             ++y) {
            const bool primo = y == s.adesione.year();
            // The joining year always goes on to a receipt, while later years are skipped about
            // one time in eight.
            if (!primo && !caso(88))
                continue;
            Ricevuta r;
            r.idSocio = s.id;
            r.anno = QString::number(y);
            // The first receipt comes with the membership form; renewals early in the year.
            r.data = feriale(primo ? s.adesione.addDays(tra(0, 6)) : giorno(y, 1, 4));
            // Moving to an office day may slip into January, and the receipt must stay in the year
            // written in Anno, so it is pulled back to 31 December, office day or not.
            if (r.data.year() != y)
                r.data = QDate(y, 12, 31);
            r.data = limita(r.data);
            // Tested after the date has been adjusted, because those shifts can carry a receipt
            // past the ceasing day.
            if (s.cess.isValid() && r.data > s.cess)
                continue;
            r.ass = quotaSocio(s.tipo, y);
            if (caso(40))
                r.integr = m_quote[4];
            if (caso(5))
                r.supp = Importo::daCentesimi(3000);
            if (caso(10))
                r.asl = Importo::daCentesimi(12000);
            if (caso(3))
                r.straord = Importo::daCentesimi(5000);
            if (y >= 2019 && caso(12)) {
                r.visto = uno(visti);
                // Adds and does not replace: with a supplement of 30.00 already drawn and the
                // default of 100.00 the receipt shows 130.00.
                r.supp += supplemento;
            }
            if (caso(6)) {
                const auto& [desc, cent] = uno(altri);
                r.descAltro = QString::fromUtf16(desc);
                r.altro = Importo::daCentesimi(cent);
            }
            // The draw takes place only for the working year; receipts of earlier years are never
            // marked as changed.
            r.variato = y == m_anno && caso(70);
            m_ricevute << r;
        }
    }
    // The member id settles equal dates, which fixes the numbers given in scriviRicevute.
    std::stable_sort(m_ricevute.begin(), m_ricevute.end(),
                     [](const Ricevuta& a, const Ricevuta& b) {
                         return a.data != b.data ? a.data < b.data : a.idSocio < b.idSocio;
                     });
}

// Expects the list already sorted by creaRicevute, since the number is simply the position in it.
void Generatore::scriviRicevute()
{
    RicevuteDb::Inserimento ins(m_db);
    // The per-user counter does not restart with the year: one run of numbers in date order.
    int numero = 0;
    for (const Ricevuta& r : std::as_const(m_ricevute)) {
        RecRicevuta rec;
        rec.idsocio = r.idSocio;
        rec.NumRicev = QString::number(++numero);
        rec.Anno = r.anno;
        rec.Dataricev = r.data;
        rec.quotaass = r.ass;
        rec.quotaint = r.integr;
        rec.quotasupp = r.supp;
        rec.quotaASL = r.asl;
        rec.quotastraord = r.straord;
        rec.quotavisto = r.visto;
        rec.Altro = r.descAltro;
        rec.quotaaltro = r.altro;
        // Derived from the amount, so the flag and the visto fee cannot disagree.
        rec.VCUnico = !r.visto.zero();
        rec.FlagVariato = r.variato;
        rec.IDSezione = kCodSez;
        ins.aggiungi(rec);
    }
}

int Generatore::scriviVisti()
{
    // How far a row is filled in: the contract alone; complete minutes with a positive or a
    // negative outcome; or minutes with just the heading, the visto and the activity code.
    enum class Verbale
    {
        SoloContratto,
        Congrua,
        NonCongrua,
        Parziale
    };
    // The 31 names are matched by position with the values that riga passes, so a column added or
    // moved here must be added or moved there as well.
    VistiDb::Inserimento ins(
        m_db, u"idsocio anno idsezione Contr_stampato contr_prn_date flagvariato it_acuradi "
              u"annotazioni Luogo DataStampa rgVisto criteriorimanenze rgss codistat codss "
              u"rgcongrua rgcoerente rgadeguamento CostVend ElencoSpese BeniStrumentali "
              u"DatiContExtracont RicaviCongrui mem_rnc_causogg mem_rnc_cauogg CoerEcon "
              u"mem_nce_causogg mem_nce_cauogg RelAlleg calcss attmancrispss"_s.split(u' '));
    int righe = 0;
    const auto riga = [&](const Socio& s, int anno, const QDate& contratto, Verbale v) {
        // The fields of the body are filled for the two complete outcomes only; the others get 0,
        // -1 or null according to the column.
        const bool pieno = v == Verbale::Congrua || v == Verbale::NonCongrua;
        const bool nonCongrua = v == Verbale::NonCongrua;
        const bool soloContratto = v == Verbale::SoloContratto;
        const QVariant nulla(QMetaType::fromType<QString>());
        // Drawn for a contract-only row too, although it is not written there. The limit keeps
        // minutes of the working year from being dated after m_oggi.
        const QDate data = ufficio(giorno(anno, 9, 11));
        const QVariant si = pieno ? 1 : 0;
        const QVariant annotazioni =
            pieno && caso(50) ? QVariant(u"Documentazione esaminata presso la sede dell'impresa."_s)
                              : nulla;
        // The explanations and the report exist only for a negative outcome; elsewhere these
        // columns are null.
        const auto seNonCongrua = [&](const QString& t) {
            return nonCongrua ? QVariant(t) : nulla;
        };
        ins.aggiungi({
            s.id,                                                               // idsocio
            QString::number(anno),                                              // anno
            kCodSez,                                                            // idsezione
            contratto.isValid() ? 1 : 0,                                        // Contr_stampato
            Sql::perDb(contratto),                                              // contr_prn_date
            anno == m_anno ? 1 : 0,                                             // flagvariato
            soloContratto ? nulla : QVariant(m_caf),                            // it_acuradi
            annotazioni,                                                        // annotazioni
            soloContratto ? nulla : QVariant(kCittaSez),                        // Luogo
            soloContratto ? nulla : Sql::perDb(data),                           // DataStampa
            soloContratto ? QVariant(QMetaType::fromType<int>()) : QVariant(1), // rgVisto
            -1,                                                                 // criteriorimanenze
            soloContratto ? -1 : 0,                                             // rgss
            soloContratto ? nulla : QVariant(s.ateco),                          // codistat
            pieno ? QVariant(u"AM03U"_s) : nulla,                               // codss
            pieno ? (nonCongrua ? 1 : 0) : -1,                                  // rgcongrua
            pieno ? 0 : -1,                                                     // rgcoerente
            nonCongrua ? 1 : -1,                                                // rgadeguamento
            si,                                                                 // CostVend
            si,                                                                 // ElencoSpese
            si,                                                                 // BeniStrumentali
            si,                                                                 // DatiContExtracont
            v == Verbale::Congrua ? 1 : 0,                                      // RicaviCongrui
            seNonCongrua(u"Riduzione dell'attività per malattia del titolare."_s),
            seNonCongrua(u"Lavori stradali davanti al punto vendita per otto mesi."_s),
            si,    // CoerEcon
            nulla, // mem_nce_causogg
            nulla, // mem_nce_cauogg
            seNonCongrua(u"Relazione del delegato n. "_s + QString::number(s.id)),
            si,                 // calcss
            nonCongrua ? 1 : 0, // attmancrispss
        });
        ++righe;
    };
    const auto contratto = [&](int anno) { return ufficio(giorno(anno, 1, 3)); };

    // A larger section keeps the minutes of earlier years too, before the first row below.
    const auto precedenti = [&](const Socio& s, int primoAnno) {
        // With two earlier years and a first year of 2024 this writes 2022 and 2023. The joining
        // year and those before it are skipped, so a recent member may get fewer rows or none.
        for (int a = primoAnno - m_dim.verbaliPrecedenti; a < primoAnno; ++a)
            if (a > s.adesione.year())
                riga(s, a, {}, Verbale::Congrua);
    };
    for (const Socio& s : std::as_const(m_soci)) {
        // Reseeded for each member, as in creaRicevute; the offset gives the same id a different
        // sequence here.
        m_rng.seed(kSeme + 1000u + std::uint32_t(s.id));
        // The year passed must match the first row the switch writes for that model: one year back
        // for 0, three for 2, two for 4. A change there has to be made here too, or years would be
        // doubled or missing. Models 1 and 3 have no past minutes.
        if (m_dim.verbaliPrecedenti > 0 && s.modelloVisti >= 0 && s.modelloVisti != 1 &&
            s.modelloVisti != 3)
            precedenti(s, m_anno - (s.modelloVisti == 0 ? 1 : s.modelloVisti == 2 ? 3 : 2));
        switch (s.modelloVisti) {
        case 0: // valid contract of last year, minutes of last year and of this year
            riga(s, m_anno - 1, contratto(m_anno - 1), Verbale::Congrua);
            // The outcome of this year follows the id, odd for a positive one and even for a
            // negative one, so it takes no draw.
            riga(s, m_anno, {}, s.id % 2 ? Verbale::Congrua : Verbale::NonCongrua);
            break;
        case 1: // contract just printed this year, minutes still to fill in
            riga(s, m_anno, contratto(m_anno), Verbale::SoloContratto);
            break;
        case 2: // contract expired: a new one must be printed
            riga(s, m_anno - 3, contratto(m_anno - 3), Verbale::Congrua);
            break;
        case 4: // contract of two years ago still valid, this year's minutes begun
            riga(s, m_anno - 2, contratto(m_anno - 2), Verbale::NonCongrua);
            riga(s, m_anno - 1, {}, Verbale::Congrua);
            riga(s, m_anno, {}, Verbale::Parziale);
            break;
        default: // no contract yet
            break;
        }
    }
    // Counts rows, not members: model 4 alone adds three.
    return righe;
}

DemoSezione::Riepilogo Generatore::esegui()
{
    // One transaction spans all the steps and is committed after the last of them, so the sample
    // is confirmed as a whole.
    Transazione t(m_db);
    scriviParametri();
    caricaAteco();
    creaSoci();
    // Must come before scriviSoci, which writes the book numbers together with the rest of the
    // member.
    libroSoci();
    scriviSoci();
    creaRicevute();
    scriviRicevute();
    const int visti = scriviVisti();
    t.commit();
    return {int(m_soci.size()), int(m_ricevute.size()), visti};
}

namespace DemoSezione {

Riepilogo Popola(const QSqlDatabase& db, int anno, const QDate& oggi, const Dimensioni& dimensioni)
{
    // An invalid day stands for the end of the working year, so nothing dated within that year is
    // cut short.
    Generatore g(db, anno, oggi.isValid() ? oggi : QDate(anno, 12, 31), dimensioni);
    return g.esegui();
}

} // namespace DemoSezione
