/*
 * Builds two printable member lists: fixed headings, then one band for each row read. Righe hides
 * where rows come from, either a query already running or codes sorted on a second thread and then
 * looked up one by one. The shared `elenco` sets up the bands, then either reads everything and
 * paginates at once or hands over a callback that delivers at most one row per call. Whatever that
 * callback uses must outlive the function that made it, hence the shared pointers. When the rows
 * end, `controlla` turns a failed read into an interruption of the list.
 */
#include "StampaLibroSoci.h"
#include "StampaListaAnag.h"
#include "data/DatiSys.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "report/Elenco.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <chrono>
#include <future>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using Report::Carattere;

namespace {
const QString Arial = u"Arial"_s;

QString data(const QVariant& v)
{
    // Day and month always take two digits: 5 March 2024 prints as 05/03/2024.
    return Sql::data(v).toString(u"dd/MM/yyyy"_s);
}

// The members' codes in the order of a sorted statement, read on a connection of a
// second thread: SQLite sorting 100,000 members takes tenths of a second, and the window
// must not freeze meanwhile.
struct Chiavi
{
    std::vector<qint64> id;
    // Empty when the read succeeded; otherwise the text that interrupts the list.
    QString errore;
};

// Runs on the second thread. Qt allows a connection to be used only in the thread that created it,
// so this opens its own, reads the codes and removes it again.
Chiavi leggiChiavi(const QSqlDatabase& origine, const LibroSoci::Query& filtri)
{
    Chiavi c;
    // Connection names are global to the program. The address of the local result makes this one
    // unique among calls running at the same time.
    const QString nome = u"chiavi-"_s + QString::number(quintptr(&c), 16);
    {
        // The inner block destroys this handle before removeDatabase is called: Qt requires that
        // no handle to a connection is left when it is removed.
        const QSqlDatabase db = TDMSoci::apriAltra(origine, nome, true, &c.errore);
        if (db.isValid()) {
            try {
                c.id = SociDb(db).codiciLibro(filtri);
            } catch (const ErroreDb& e) {
                // The failure is carried back as text in the result, so the reading side handles
                // it like a failed opening.
                c.errore = e.testo();
            }
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return c;
}

// The rows of a query, a column found by name once rather than on every row.
class Righe
{
public:
    enum class Esito
    {
        Riga,
        Attesa, // the sorted ids are not ready yet
        Fine
    };

    // Takes a query that is ready to be stepped through, so its columns can be mapped at once. The
    // file name serves only to explain errors.
    Righe(QSqlQuery q, QString file) : m_q(std::move(q)), m_file(std::move(file)) { colonne(); }
    // Members of the book: the codes are sorted on a second thread and each row is read by its
    // code (a database in memory is read as it stands).
    Righe(const QSqlDatabase& db, const LibroSoci::Query& filtri) : m_file(db.databaseName())
    {
        const SociDb soci(db);
        // A second connection to ":memory:" would open a different, empty database. Such a source,
        // or one without a name, is therefore read in order on the caller's own connection.
        if (m_file.isEmpty() || m_file.startsWith(u':')) {
            m_q = soci.elencoLibro(filtri);
            colonne();
            return;
        }
        m_q = soci.preparaPerCodice();
        // The explicit launch policy forces a real thread; the default could postpone the work
        // until `get` and freeze the caller. std::async copies the connection handle and the
        // filters, so the arguments may go away meanwhile.
        m_chiavi = std::async(std::launch::async, leggiChiavi, db, filtri);
        m_perChiave = true;
    }
    ~Righe()
    {
        // Dropping the list before the codes arrive waits for the sort, which is not cancelled.
        // After `get`, or when no thread was started, the future is not valid and there is nothing
        // to wait for.
        if (m_chiavi.valid())
            m_chiavi.wait();
    }

    // With `attendi` false a row not yet ready answers Attesa instead of waiting for it.
    Esito prossima(bool attendi)
    {
        if (!m_perChiave)
            return m_q.next() ? Esito::Riga : Esito::Fine;
        // True only until the result is taken, since `get` empties the future. The block therefore
        // fills the codes once and later calls go straight to the loop.
        if (m_chiavi.valid()) {
            // A wait of zero seconds only asks whether the result is there. With `attendi` true
            // this test is skipped and `get` blocks instead.
            if (!attendi && m_chiavi.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return Esito::Attesa;
            Chiavi c = m_chiavi.get();
            m_id = std::move(c.id);
            m_errore = c.errore;
        }
        // A code that no longer finds a row, such as a member deleted after the sort, is passed
        // over and the next one is tried. An error from the sort keeps the loop from starting, so
        // the answer is Fine.
        while (m_errore.isEmpty() && m_letta < m_id.size()) {
            // The position advances before the read, so no code is tried twice. A false answer
            // ends the list, and `controlla` then looks at the query's error.
            if (!SociDb::leggiPerCodice(m_q, m_id[m_letta++]))
                break;
            if (m_q.next()) {
                // In this mode the constructor does not map the columns; they are taken from the
                // first row found and kept, because the same prepared statement serves each code.
                if (m_colonne.isEmpty())
                    colonne();
                return Esito::Riga;
            }
        }
        return Esito::Fine;
    }
    QVariant operator[](const QString& colonna) const
    {
        // An unknown name gives position -1, for which the query returns an invalid value: it
        // reads as empty text or as 0.
        return m_q.value(m_colonne.value(colonna, -1));
    }
    QString testo(const QString& colonna) const { return (*this)[colonna].toString(); }
    // Called at the end: a list cut short by a failed read does not print.
    void controlla(Report::Elenco& e) const
    {
        // The error of the sort comes first, because in that case no row was looked up and the
        // query has nothing to say.
        if (!m_errore.isEmpty())
            e.interrompi(m_errore);
        else if (m_q.lastError().isValid())
            e.interrompi(Sql::spiega(m_q.lastError(), m_file));
    }

private:
    void colonne()
    {
        // By the names as the schema spells them: a server gives them in small letters.
        const int n = m_q.record().count();
        for (int i = 0; i < n; ++i)
            m_colonne.insert(Sql::nomeCampo(m_q, i), i);
    }

    // Either the whole list in order or, when `m_perChiave` is set, a statement run again for each
    // code.
    QSqlQuery m_q;
    QString m_file;
    QHash<QString, int> m_colonne;
    bool m_perChiave = false;
    std::future<Chiavi> m_chiavi;
    std::vector<qint64> m_id;
    // Index in `m_id` of the next code to look up.
    size_t m_letta = 0;
    QString m_errore;
};

// A list read whole (suRichiesta false), or a list whose rows are read while its preview
// shows the first pages.
Report::Documento elenco(const QString& titolo, bool suRichiesta,
                         const std::function<void(Report::Elenco&)>& bande,
                         std::shared_ptr<Righe> righe,
                         std::function<void(Report::Elenco&, const Righe&)> riga,
                         std::function<void(Report::Elenco&)> fine = {})
{
    Report::Documento doc(titolo);
    // Held by pointer because the progressive case hands its ownership over.
    auto e = std::make_unique<Report::Elenco>(doc);
    // Called here in both cases, before any row and before this function returns. That is why the
    // callers' `bande` may capture by reference, while `riga` and `fine` may not.
    bande(*e);
    if (!suRichiesta) {
        // With waiting allowed the answer is never Attesa, so anything other than Riga is the end.
        while (righe->prossima(true) == Righe::Esito::Riga)
            riga(*e, *righe);
        // Errors are examined before the closing band and the pagination.
        righe->controlla(*e);
        if (fine)
            fine(*e);
        e->impagina();
        return doc;
    }
    Report::Elenco::Progressivo(
        std::move(e),
        [righe, riga = std::move(riga)](Report::Elenco& x) {
            // Does not wait, so the window stays responsive while the codes are being sorted.
            switch (righe->prossima(false)) {
            case Righe::Esito::Attesa:
                return true; // no row this time
            case Righe::Esito::Fine:
                // The only exit with false; a failed read arrives here too, since `prossima`
                // reports it as the end.
                righe->controlla(x);
                return false;
            case Righe::Esito::Riga:
                break;
            }
            riga(x, *righe);
            return true;
        },
        std::move(fine));
    return doc;
}
} // namespace

Report::Documento StampaLibroSoci(const QSqlDatabase& db, const LibroSoci::Query& query,
                                  const LibroSoci::Intestazione& i, bool suRichiesta)
{
    // Capturing the heading by reference is enough: it is read before the function returns, even
    // with `suRichiesta`.
    const auto bande = [&i](Report::Elenco& e) {
        e.titolo.altezza = 51;
        e.titolo.testo({21, 1, 25, 6}, i.StpAssociaz, {Arial, 14, true});
        e.titolo.testo({47, 1, 141, 12}, i.StpDescLunga, {Arial, 14}).riduce();
        e.titolo.testo({22, 14, 160, 5}, i.StpIndirSede, {Arial, 11, false, true}).riduce();
        e.titolo.testo({22, 19, 160, 5}, i.StpCdf, {Arial, 11, false, true}).riduce();
        e.titolo.testo({20, 28, 149, 7}, u"Libro Associati ufficio periferico"_s,
                       {Arial, 14, true}, Qt::AlignHCenter | Qt::AlignTop);
        e.titolo.testo({1, 38, 150, 5}, i.StpNomeSez, {Arial, 10}).riduce();
        e.titolo.testo({1, 43, 150, 5}, i.StpSedeSez, {Arial, 10, false, true}).riduce();
        e.titolo.testo({159, 44, 30, 4}, i.StpUsoInteno, {Arial, 8, false, true}, Qt::AlignRight)
            .riduce(6);

        const Carattere t9{Arial, 9, true};
        const Carattere t8{Arial, 8, true};
        auto& h = e.intestazioneColonne;
        h.altezza = 10;
        h.testo({1, 1, 17, 8}, u"Progr.\nAssociato"_s, t9, Qt::AlignHCenter | Qt::AlignTop);
        h.testo({18, 1, 58, 4}, u"Rag.Soc / Nominativo"_s, t9);
        h.testo({78, 1, 32, 8}, u"Partita IVA\nCodica Fiscale"_s, t8);
        h.testo({110, 1, 26, 4}, u"Data Adesione"_s, t9);
        h.testo({136, 1, 54, 8}, u"Indirizzo\nLocalità"_s, t8);
        // As wide as the columns: the last starts at 136 and is 54 wide, reaching 190. At 9.5 it
        // stays within the heading's height of 10.
        h.linea({0, 9.5}, {190, 9.5});

        e.piedePagina.altezza = 6;
        e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                            Qt::AlignRight);
    };
    // Written by `riga` at each row and read by `fine` after the last. Both lambdas are copied and
    // may run after this function has returned, so they share the text through a pointer. With no
    // rows it stays empty.
    auto ultimo = std::make_shared<QString>();
    const auto riga = [ultimo](Report::Elenco& e, const Righe& q) {
        Report::Banda r;
        // Leaves room for two lines: the lower texts start at 8 or 8.4 and are 4 high, ending at
        // 12.4 at most.
        r.altezza = 15;
        *ultimo = q.testo(u"ProgrLibro"_s);
        // One column of the page serves both kinds: a private member shows the person's name, a
        // firm its company name.
        const bool privato = q[u"FlagPrivato"_s].toInt() != 0;
        r.testo({0, 1, 19, 4}, *ultimo, {Arial, 9}, Qt::AlignHCenter | Qt::AlignTop);
        // Long names and addresses wrap and make their row taller.
        r.testo({20, 1, 57, 13}, q.testo(privato ? u"NomeCognome"_s : u"Ditta"_s), {Arial, 9})
            .cresce()
            .nome = u"Ditta"_s;
        r.testo({78, 1, 31, 4}, q.testo(u"PIva"_s), {Arial, 8});
        r.testo({78, 8.4, 31, 4}, q.testo(u"CodFisc"_s), {Arial, 8});
        r.testo({110, 1, 25, 4}, data(q[u"DataAdesione"_s]), {Arial, 9});
        r.testo({136, 1, 54, 4}, q.testo(u"Via"_s) + u", "_s + q.testo(u"Num"_s), {Arial, 8})
            .cresce()
            .nome = u"Via"_s;
        r.testo({136, 8, 54, 4},
                q.testo(u"CAP"_s) + u" - "_s + q.testo(u"Comune"_s) + u" ("_s +
                    q.testo(u"Prov"_s) + u')',
                {Arial, 8})
            .cresce()
            .nome = u"Comune"_s;
        e.riga(r);
    };
    const auto fine = [ultimo](Report::Elenco& e) {
        e.riepilogo.altezza = 7;
        e.riepilogo.testo({22, 1, 48, 5}, u"Ultimo Associato stampato:"_s, {Arial, 10, true});
        e.riepilogo.testo({70, 1, 30, 5}, *ultimo, {Arial, 10, true});
        // Puts the closing band at the foot of the page instead of right after the last row.
        e.riepilogoInFondo = true;
    };
    // This constructor of Righe may start the sort in the background, so with `suRichiesta` the
    // document can be returned before any code is known.
    return elenco(u"Libro Associati"_s, suRichiesta, bande, std::make_shared<Righe>(db, query),
                  riga, fine);
}

Report::Documento StampaListaAnag(const QSqlDatabase& db, const ListaAnag::Query& query,
                                  const TDatiSys& dati, const QDateTime& adesso, bool suRichiesta)
{
    const auto bande = [&](Report::Elenco& e) {
        // The locale is fixed, so day and month names are Italian whatever the system's language:
        // "lunedì 4 marzo 2024, 09:05".
        const QLocale it(QLocale::Italian, QLocale::Italy);
        e.titolo.altezza = 35;
        e.titolo.testo({0, 0, 110, 6}, u"LISTA ANAGRAFICA ASSOCIATI"_s, {Arial, 14, true});
        e.titolo.testo({111, 0, 78, 5}, it.toString(adesso, u"dddd d MMMM yyyy, hh:mm"_s),
                       {Arial, 10}, Qt::AlignRight | Qt::AlignTop);
        e.titolo.testo({0, 6, 189, 5}, ListaAnag::DescrizioneCst(dati), {Arial, 11}).riduce();
        e.titolo.testo({2, 14, 32, 5}, u"Stato Associati:"_s, {Arial, 10});
        e.titolo.testo({34, 14, 150, 5}, query.StatoAss, {Arial, 10});
        e.titolo.testo({2, 19, 32, 5}, u"Tipologia Associati:"_s, {Arial, 10});
        e.titolo.testo({34, 19, 150, 5}, query.TipologiaAss, {Arial, 10});
        e.titolo.testo({2, 24, 180, 5}, query.Ordine, {Arial, 10});
        e.titolo.testo({2, 29, 180, 5}, query.RangeDate, {Arial, 10});

        auto& h = e.intestazioneColonne;
        h.altezza = 10;
        h.testo({1, 1, 17, 8}, u"Codice\nAssociato"_s, {Arial, 9, true},
                Qt::AlignHCenter | Qt::AlignTop);
        h.testo({18, 1, 58, 4}, u"Rag.Soc / Nominativo"_s, {Arial, 9, true});
        h.testo({78, 1, 32, 8}, u"Partita IVA\nCodica Fiscale"_s, {Arial, 8, true});
        h.testo({112, 1, 35, 8}, u"Data Adesione\nLegale Rappresentante"_s, {Arial, 9, true});
        h.testo({148, 1, 12, 4}, u"Stato"_s, {Arial, 8, true});
        h.testo({160, 1, 30, 4}, u"Tipologia Socio"_s, {Arial, 8, true});
        h.linea({0, 9.5}, {190, 9.5});
        e.piedePagina.altezza = 6;
        e.piedePagina.testo({150, 1, 40, 4}, u"Pag. [Pagina] di [Pagine]"_s, {Arial, 8},
                            Qt::AlignRight);
    };
    // Captures nothing, so it can be kept and run after this function has returned.
    const auto riga = [](Report::Elenco& e, const Righe& q) {
        Report::Banda r;
        r.altezza = 14;
        r.testo({0, 1, 19, 4}, q.testo(u"IDSocio"_s), {Arial, 9}, Qt::AlignHCenter | Qt::AlignTop);
        r.testo({20, 1, 57, 13}, q.testo(u"Ditta"_s), {Arial, 9}).cresce().nome = u"Ditta"_s;
        r.testo({78, 1, 31, 4}, q.testo(u"PIva"_s), {Arial, 8});
        r.testo({78, 8.4, 31, 4}, q.testo(u"CodFisc"_s), {Arial, 8});
        r.testo({110, 1, 36, 4}, data(q[u"DataAdesione"_s]), {Arial, 9});
        // This list prints the person's name beside the company name for each row, where the book
        // chooses one of the two.
        r.testo({110, 8.4, 36, 4}, q.testo(u"NomeCognome"_s), {Arial, 9}).cresce().nome =
            u"NomeCognome"_s;
        r.testo({147, 1, 14, 4}, q[u"FlagAttivo"_s].toInt() != 0 ? u"Attivo"_s : u"Non Attivo"_s,
                {Arial, 8});
        r.testo({161, 1, 29, 8}, ListaAnag::DescrizioneTipologia(q[u"TipoSocio"_s].toInt()),
                {Arial, 8});
        e.riga(r);
    };
    // The query is opened here on the caller's connection and stepped through in its own order,
    // without a second thread, so Attesa does not occur. No closing function is given: this list
    // has no final band.
    return elenco(u"Lista Anagrafica Associati"_s, suRichiesta, bande,
                  std::make_shared<Righe>(ListaAnag::ApriQuery(db, query), db.databaseName()),
                  riga);
}
