/*
 * Gathers counts and sums from the members, receipts and visa tables with grouped queries and
 * shapes them into a Tabella, which can then render itself as screen text, tab-separated text or a
 * spreadsheet. Each builder sets the series titles first, appends its rows and calls
 * aggiungiTotale last, because the total takes its width from the titles and its sums from the
 * rows already there. Figures stay whole numbers throughout; the importi flag alone tells the
 * output methods to read them as ten-thousandths of a euro.
 */
#include "Statistiche.h"

#include "Dialetto.h"
#include "FoglioXlsx.h"
#include "OrdineTesti.h"
#include "Sql.h"

#include <QLocale>
#include <QSqlQuery>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace Statistiche {

QString Tabella::testo(qint64 valore) const
{
    // The same number reads in two ways: 12345600 is "1.234,56" when importi is set and
    // "12.345.600" when it is not.
    if (importi)
        return Importo::daDecimillesimi(valore).testo();
    return QLocale(QLocale::Italian, QLocale::Italy).toString(valore);
}

QString Tabella::TestoTsv() const
{
    QString t = intestazione;
    for (const QString& s : serie)
        t += u'\t' + s;
    t += u"\r\n"_s;
    for (const Riga& r : righe) {
        t += r.etichetta;
        // Unlike testo(), the figures carry no thousands separator: 12345600 goes out as 1234,56
        // for an amount and as 12345600 for a count.
        for (qint64 v : r.valori)
            t += u'\t' +
                 (importi ? Importo::daDecimillesimi(v).testoSemplice() : QString::number(v));
        t += u"\r\n"_s;
    }
    return t;
}

void Tabella::ScriviXlsx(const QString& percorso, const QString& sezione,
                         const QDateTime& quando) const
{
    // The label takes sheet column 0, so series c lands in column c + 1; the row loop below relies
    // on the same shift.
    QList<FoglioXlsx::Colonna> colonne{{intestazione, FoglioXlsx::Tipo::Testo}};
    for (const QString& s : serie)
        colonne.append({s, importi ? FoglioXlsx::Tipo::Importo : FoglioXlsx::Tipo::Intero});
    FoglioXlsx::Scrittura x(percorso, titolo, colonne, {titolo, sezione, QString(), quando});
    if (!x.apri())
        throw ErroreDb(x.errore());
    for (const Riga& r : righe) {
        x.testo(0, r.etichetta);
        for (size_t c = 0; c < r.valori.size(); ++c)
            x.numero(int(c) + 1, importi ? Importo::daDecimillesimi(r.valori[c]).euro()
                                         : double(r.valori[c]));
        x.fineRiga();
    }
    // The result counts as written only once this succeeds. File errors travel as ErroreDb too, so
    // a caller has one exception to handle for both query and export.
    if (!x.conferma())
        throw ErroreDb(x.errore());
}

std::vector<Tabella::Riga> Tabella::righeGrafico() const
{
    std::vector<Riga> r;
    // The choice goes by the row's flag, not by its position, so a table without a total row comes
    // back whole.
    for (const Riga& riga : righe)
        if (!riga.totale)
            r.push_back(riga);
    return r;
}

void Tabella::aggiungiTotale(const QString& etichetta)
{
    // The sum is built aside and appended after the loop, so it never adds itself. Earlier total
    // rows are skipped, and a second call does not double the figures. Rows {3, 1} and {2, 4} give
    // {5, 5}; a row with fewer values than there are series adds what it has.
    Riga t{etichetta, std::vector<qint64>(size_t(serie.size()), 0), true};
    for (const Riga& r : righe)
        if (!r.totale)
            for (size_t i = 0; i < r.valori.size() && i < t.valori.size(); ++i)
                t.valori[i] += r.valori[i];
    righe.push_back(std::move(t));
}

QString NomeTipo(int tipoSocio)
{
    switch (tipoSocio) {
    case 0:
        return u"Non indicato"_s;
    case 1:
        return u"Ditta individuale"_s;
    case 2:
        return u"Società di Persone"_s;
    case 3:
        return u"Società di capitale"_s;
    case 4:
        return u"Consorzi, Cooperative,Enti,etc"_s;
    case 5:
        return u"Privato"_s;
    case 6:
        return u"CST o Società del Gruppo"_s;
    default:
        return u"Tipo "_s + QString::number(tipoSocio);
    }
}

Tabella SociPerTipo(const QSqlDatabase& db)
{
    Tabella t;
    t.titolo = u"Associati per tipologia"_s;
    t.intestazione = u"Tipologia"_s;
    t.serie = {u"Attivi"_s, u"Cessati"_s};
    std::map<int, std::pair<qint64, qint64>> conti;
    // Seeding the six listed types gives each of them a row even when it has no members.
    for (int tipo = 1; tipo <= 6; ++tipo)
        conti[tipo] = {0, 0};
    // Conditions counted as 1 or 0 in words both engines take (a server does not add up truths).
    QSqlQuery q = Sql::esegui(db, u"SELECT coalesce(TipoSocio, 0), "
                                  u"sum(CASE WHEN FlagAttivo<>0 THEN 1 ELSE 0 END), "
                                  u"sum(CASE WHEN coalesce(FlagAttivo, 0)=0 THEN 1 ELSE 0 END) "
                                  u"FROM soci GROUP BY 1"_s);
    // A NULL FlagAttivo fails the first condition and meets the second, so it counts as ceased.
    // Every member therefore falls in exactly one of the two columns, and together they add up to
    // the whole table.
    while (q.next()) {
        // The [] operator creates the entry for a code not seeded above: 0, which also stands for
        // NULL here, or any unlisted number.
        auto& c = conti[q.value(0).toInt()];
        c.first += q.value(1).toLongLong();
        c.second += q.value(2).toLongLong();
    }
    // Types 1 to 6 in their order, then the codes outside the list.
    const auto aggiungi = [&](int tipo) {
        const auto& c = conti[tipo];
        t.righe.push_back({NomeTipo(tipo), {c.first, c.second}});
    };
    for (int tipo = 1; tipo <= 6; ++tipo)
        aggiungi(tipo);
    // The map runs in ascending order, so with the codes 0 and 9 present the rows are 1 to 6, then
    // "Non indicato", then "Tipo 9".
    for (const auto& [tipo, c] : conti)
        if (tipo < 1 || tipo > 6)
            aggiungi(tipo);
    t.aggiungiTotale();
    return t;
}

Tabella SociPerComune(const QSqlDatabase& db, int primi)
{
    Tabella t;
    t.titolo = u"Associati attivi per comune"_s;
    t.intestazione = u"Comune"_s;
    t.serie = {u"Attivi"_s};
    // Towns that differ only in the case of A-Z are one (as the column's NOCASE compares, on
    // either engine), named by their first spelling in binary order.
    QSqlQuery q = Sql::esegui(db, u"SELECT min("_s + Dialetto::binario(db, u"trim(Comune)"_s) +
                                      u"), count(*) FROM soci WHERE FlagAttivo=1 AND "
                                      u"trim(coalesce(Comune, ''))<>'' GROUP BY "_s +
                                      OrdineTesti::Nocase(db, u"trim(Comune)"_s) +
                                      u" ORDER BY 2 DESC, 1"_s);
    // Rows arrive with the largest count first, so the cut below keeps the top `primi` towns. With
    // primi = 2 and counts 9, 5, 3, 1 the table shows 9 and 5, and 3 + 1 = 4 goes to "Altri
    // comuni".
    qint64 altri = 0;
    int n = 0;
    while (q.next()) {
        if (n++ < primi)
            t.righe.push_back({q.value(0).toString(), {q.value(1).toLongLong()}});
        else
            altri += q.value(1).toLongLong();
    }
    if (altri > 0)
        t.righe.push_back({u"Altri comuni"_s, {altri}});
    // The grouped query leaves out NULL and blank towns. Counting them here, with the opposite
    // condition, makes the total equal the number of members with FlagAttivo=1.
    const qint64 senza = Sql::valore(db, u"SELECT count(*) FROM soci WHERE FlagAttivo=1 AND "
                                         u"trim(coalesce(Comune, ''))=''"_s)
                             .toLongLong();
    if (senza > 0)
        t.righe.push_back({u"Comune non indicato"_s, {senza}});
    t.aggiungiTotale();
    return t;
}

namespace {
// Counts by the year of a stored date, over the years da..a.
std::map<int, qint64> perAnno(const QSqlDatabase& db, const QString& colonna,
                              const QString& condizione, int da, int a)
{
    // The range is half open: for 2015 to 2024 it runs from '2015-01-01' up to, but not including,
    // '2025-01-01', so 31 December counts even if a time follows the date. ISO text sorts in date
    // order, which lets the stored strings be compared directly; NULL dates fail the comparison
    // and drop out. The column and the condition are spliced in as SQL and must stay fixed text
    // from the code, while the years are bound.
    QSqlQuery q = Sql::esegui(
        db,
        u"SELECT substr(%1, 1, 4), count(*) FROM soci WHERE %1>=:da AND "
        u"%1<:a AND %2 GROUP BY 1"_s.arg(colonna, condizione),
        {{u":da"_s, Sql::perDb(QDate(da, 1, 1))}, {u":a"_s, Sql::perDb(QDate(a + 1, 1, 1))}});
    std::map<int, qint64> m;
    while (q.next())
        m[q.value(0).toInt()] += q.value(1).toLongLong();
    return m;
}
} // namespace

Tabella AdesioniCessazioni(const QSqlDatabase& db, int anno, int anni)
{
    Tabella t;
    t.titolo = u"Adesioni e cessazioni per anno"_s;
    t.intestazione = u"Anno"_s;
    t.serie = {u"Adesioni"_s, u"Cessazioni"_s};
    // Both ends are included: anno 2024 with anni 10 starts at 2015.
    const int da = anno - anni + 1;
    const auto adesioni = perAnno(db, u"DataAdesione"_s, u"1=1"_s, da, anno);
    // A cessation date on a member whose FlagAttivo is not 0 is not counted.
    const auto cessazioni = perAnno(db, u"DataCess"_s, u"FlagAttivo=0"_s, da, anno);
    // The loop walks the years, not the query results, so a year without joins or cessations still
    // gets its row of zeros.
    for (int y = da; y <= anno; ++y) {
        const auto a = adesioni.find(y);
        const auto c = cessazioni.find(y);
        t.righe.push_back(
            {QString::number(y),
             {a == adesioni.end() ? 0 : a->second, c == cessazioni.end() ? 0 : c->second}});
    }
    t.aggiungiTotale();
    return t;
}

Tabella RiscossioniPerMese(const QSqlDatabase& db, const QString& anno, const CalcoloBollo& bollo)
{
    Tabella t;
    t.titolo = u"Riscossioni dell'anno "_s + anno + u" per mese e per voce"_s;
    t.intestazione = u"Mese"_s;
    t.serie = {u"Quota associativa"_s, u"Integrativo"_s, u"Supplettivo"_s, u"ASL"_s,
               u"Straordinario"_s,     u"Visti"_s,       u"Altro"_s,       u"Bollo"_s};
    // Needed because the sums below are in ten-thousandths; without it they would be shown as huge
    // counts.
    t.importi = true;
    // Month 0: receipts without a readable date.
    std::vector<std::vector<qint64>> mesi(13, std::vector<qint64>(size_t(t.serie.size()), 0));
    QSqlQuery q = Sql::esegui(db,
                              u"SELECT Dataricev, quotaass, quotaint, quotasupp, quotaASL, "
                              u"quotastraord, quotavisto, quotaassev, quotaaltro FROM "
                              u"ricevute WHERE Anno=:anno"_s,
                              {{u":anno"_s, anno}});
    // The query compares the year as the text it was given; the number is for the stamp duty
    // function, and text that is not a number gives 0.
    const int annoNum = anno.toInt();
    while (q.next()) {
        const QDate data = Sql::data(q.value(0));
        Importo v[8];
        // v follows the order of the SELECT, shifted by one for the date: v[0] to v[4] are
        // contributions, v[5] to v[7] pass-through items. Reordering the columns in the SQL would
        // silently move amounts between series.
        for (int i = 0; i < 8; ++i)
            v[i] = Importo::daDb(q.value(i + 1));
        const Importo contributi = v[0] + v[1] + v[2] + v[3] + v[4];
        const Importo partite = v[5] + v[6] + v[7];
        // The month alone picks the slot: a receipt of year 2024 dated 10 January 2025 is added to
        // January.
        auto& m = mesi[size_t(data.isValid() ? data.month() : 0)];
        for (int i = 0; i < 5; ++i)
            m[size_t(i)] += v[i].decimillesimi();
        // Eight stored amounts fill seven series, since quotavisto and quotaassev share "Visti":
        // 50,00 and 30,00 euro add 800000 to slot 5. From here on the series index no longer
        // equals the index in v.
        m[5] += (v[5] + v[6]).decimillesimi();
        m[6] += v[7].decimillesimi();
        // The duty is worked out per receipt, as it takes that receipt's own amounts and date, so
        // it could not be derived from the monthly sums. Without a function the column stays at 0.
        if (bollo)
            m[7] += bollo(annoNum, v[0], contributi, partite, data).decimillesimi();
    }
    const QLocale it(QLocale::Italian, QLocale::Italy);
    for (int mese = 1; mese <= 12; ++mese) {
        QString nome = it.standaloneMonthName(mese);
        // The locale's month names are in lower case ("gennaio"), while row labels start with a
        // capital; the test guards the access to the first character.
        if (!nome.isEmpty())
            nome[0] = nome[0].toUpper();
        t.righe.push_back({nome, mesi[size_t(mese)]});
    }
    // The extra row appears if at least one of its figures is not zero, negative ones included;
    // undated receipts that carry no amounts leave no trace.
    bool senzaData = false;
    for (qint64 v : mesi[0])
        senzaData = senzaData || v != 0;
    if (senzaData)
        t.righe.push_back({u"Senza data"_s, mesi[0]});
    t.aggiungiTotale();
    return t;
}

Tabella VistiPerAnno(const QSqlDatabase& db, int anno, int anni)
{
    Tabella t;
    t.titolo = u"Visti e asseverazioni per anno"_s;
    t.intestazione = u"Anno"_s;
    t.serie = {u"Ricevute con visto"_s, u"Verbali"_s, u"Asseverazioni ISA"_s};
    const int da = anno - anni + 1;
    std::map<int, std::vector<qint64>> m;
    // These entries are both the zero rows for years without data and the list of years accepted:
    // the loops below use find() and pass over a year that is not here.
    for (int y = da; y <= anno; ++y)
        m[y] = {0, 0, 0};
    // One list serves both queries. The years are bound as text, and with four digits text order
    // is the same as numeric order.
    const std::initializer_list<std::pair<QString, QVariant>> intervallo = {
        {u":da"_s, QString::number(da)}, {u":a"_s, QString::number(anno)}};
    // Off the year index: one pass over the table reads fewer pages than the index would.
    const QString colonna = Dialetto::senzaIndice(db, u"Anno"_s);
    QSqlQuery r = Sql::esegui(db,
                              u"SELECT Anno, count(*) FROM ricevute WHERE quotavisto<>0 AND "_s +
                                  colonna + u">=:da AND "_s + colonna + u"<=:a GROUP BY Anno"_s,
                              intervallo);
    while (r.next())
        if (auto i = m.find(r.value(0).toInt()); i != m.end())
            i->second[0] += r.value(1).toLongLong();
    // A NULL rgss does not satisfy rgss=0 and so adds nothing to the third series. The two sums
    // are independent, and one row of visticonf may count in both.
    QSqlQuery v = Sql::esegui(db,
                              u"SELECT anno, sum(CASE WHEN DataStampa IS NOT NULL THEN 1 ELSE 0 "
                              u"END), sum(CASE WHEN rgss=0 THEN 1 ELSE 0 END) FROM visticonf "
                              u"WHERE anno>=:da AND anno<=:a GROUP BY anno"_s,
                              intervallo);
    while (v.next())
        if (auto i = m.find(v.value(0).toInt()); i != m.end()) {
            i->second[1] += v.value(1).toLongLong();
            i->second[2] += v.value(2).toLongLong();
        }
    // The map yields the years in ascending order, whatever order the queries returned them in.
    for (const auto& [y, valori] : m)
        t.righe.push_back({QString::number(y), valori});
    t.aggiungiTotale();
    return t;
}

} // namespace Statistiche
