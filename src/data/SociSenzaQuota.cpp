/*
 * Finds the active members of types 1 to 4 with no fee receipt for a year, lists the towns of such
 * members and supplies the text of the reminder letter. Elenco does its work in one statement,
 * assembled from the filters: an inner query marks each member's missing years, the outer one
 * keeps those marked and adds the last fee paid. Placeholders enter the text only with their
 * filter, so the bindings below repeat the same tests. Comuni applies the same limits on state and
 * type, and TestoSollecito reads through Parametri.
 */
#include "SociSenzaQuota.h"

#include "Dialetto.h"
#include "OrdineTesti.h"
#include "Parametri.h"
#include "Sql.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace SenzaQuota {

namespace {
// A fee receipt of the member in a year: the lookup runs on the index (idsocio, Anno, ...).
const QString kSenzaQuota = u"NOT EXISTS (SELECT 1 FROM ricevute r WHERE r.idsocio=s.IDSocio "
                            u"AND r.Anno=%1 AND r.quotaass<>0)"_s;
} // namespace

std::vector<Riga> Elenco(const QSqlDatabase& db, const Filtri& f)
{
    // What replaces %1 is the name of a placeholder, not the year: the same condition can thus
    // stand twice in one statement with two different years.
    const QString senzaAnno = kSenzaQuota.arg(u":anno"_s);
    const QString senzaPrec = kSenzaQuota.arg(u":annoprec"_s);
    // Who joined in the working year was not a member the year before; a missing joining
    // date counts as an older member.
    const QString precedente =
        f.ancheAnnoPrecedente
            ? u"((s.DataAdesione IS NULL OR s.DataAdesione<:inizio) AND "_s + senzaPrec + u')'
            : u"false"_s;
    QString dove = u"s.FlagAttivo=1 AND s.TipoSocio BETWEEN 1 AND 4"_s;
    // A type outside 1 to 4 is ignored and leaves all four in the list.
    if (f.tipoSocio >= 1 && f.tipoSocio <= 4)
        dove += u" AND s.TipoSocio=:tipo"_s;
    if (!f.comune.trimmed().isEmpty())
        dove += u" AND "_s + OrdineTesti::Nocase(db, u"s.Comune"_s) + u'=' +
                OrdineTesti::Nocase(db, u":comune"_s);
    // With either date bound set, members without a joining date drop out, although the test on
    // the previous year counts them as older members.
    if (f.daData.isValid())
        dove += u" AND s.DataAdesione>=:dadata"_s;
    if (f.aData.isValid())
        dove += u" AND s.DataAdesione<=:adata"_s;

    // Names in the order of their columns, empty ones first, as SQLite orders them.
    const auto nome = [&db](const QString& colonna) {
        return Dialetto::ordine(db, OrdineTesti::ChiaveNocase(db, colonna));
    };
    // The names refer to the outer query "b". Each order ends with the member code, so equal names
    // keep a fixed sequence.
    QString ordine;
    switch (f.ordine) {
    case Ordine::Codice:
        ordine = u"b.IDSocio"_s;
        break;
    case Ordine::Ditta:
        ordine = nome(u"b.Ditta"_s) + u", b.IDSocio"_s;
        break;
    case Ordine::Comune:
        ordine = nome(u"b.Comune"_s) + u", "_s + nome(u"b.Ditta"_s) + u", b.IDSocio"_s;
        break;
    }

    // Two levels are needed because the outer WHERE and the sum use SenzaAnno, SenzaPrec and
    // UltimoAnno, which the inner query computes. Two receipts of 30 and 20 in the last year paid
    // give an UltimoImporto of 50. The order of the columns is the one read by index below.
    const QString sql =
        u"SELECT b.*, (SELECT sum(r.quotaass) FROM ricevute r WHERE r.idsocio=b.IDSocio AND "
        u"r.Anno=b.UltimoAnno) AS UltimoImporto FROM (SELECT s.IDSocio, s.Ditta, s.NomeCognome, "
        u"s.Via, s.Num, s.CAP, s.Comune, s.Prov, s.CodFisc, s.PIva, s.TipoSocio, s.DataAdesione, "_s +
        senzaAnno + u" AS SenzaAnno, "_s + precedente +
        u" AS SenzaPrec, (SELECT max(r.Anno) FROM ricevute r WHERE r.idsocio=s.IDSocio AND "
        u"r.quotaass<>0) AS UltimoAnno FROM soci s WHERE "_s +
        dove + u") b WHERE b.SenzaAnno OR b.SenzaPrec ORDER BY "_s + ordine;

    QSqlQuery q = Sql::prepara(db, sql);
    // For "2024" the previous year is bound as "2023" and the start as 1 January 2024: who joined
    // on 31 December 2023 is checked for 2023 too, who joined the next day is not.
    const int anno = f.anno.toInt();
    q.bindValue(u":anno"_s, f.anno);
    // Without this option SenzaPrec is the constant false and neither placeholder is in the text.
    if (f.ancheAnnoPrecedente) {
        q.bindValue(u":annoprec"_s, QString::number(anno - 1));
        q.bindValue(u":inizio"_s, Sql::perDb(QDate(anno, 1, 1)));
    }
    if (f.tipoSocio >= 1 && f.tipoSocio <= 4)
        q.bindValue(u":tipo"_s, f.tipoSocio);
    if (!f.comune.trimmed().isEmpty())
        q.bindValue(u":comune"_s, f.comune.trimmed());
    if (f.daData.isValid())
        q.bindValue(u":dadata"_s, Sql::perDb(f.daData));
    if (f.aData.isValid())
        q.bindValue(u":adata"_s, Sql::perDb(f.aData));
    Sql::esegui(q);

    std::vector<Riga> righe;
    while (q.next()) {
        Riga r;
        // The indexes follow the SELECT: 0 to 11 are the member's columns, 12 and 13 the two
        // marks, 14 and 15 the last year and its amount. A column added in the middle shifts all
        // those after it.
        r.IDSocio = q.value(0).toInt();
        r.Ditta = q.value(1).toString();
        r.NomeCognome = q.value(2).toString();
        r.Via = q.value(3).toString();
        r.Num = q.value(4).toString();
        r.CAP = q.value(5).toString();
        r.Comune = q.value(6).toString();
        r.Prov = q.value(7).toString();
        r.CodFisc = q.value(8).toString();
        r.PIva = q.value(9).toString();
        r.TipoSocio = q.value(10).toInt();
        r.DataAdesione = Sql::data(q.value(11));
        // Reading through toInt suits both a true boolean and a 0 or 1, whichever the engine
        // returns.
        r.senzaAnno = q.value(12).toInt() != 0;
        r.senzaPrecedente = q.value(13).toInt() != 0;
        r.UltimoAnno = q.value(14).toString();
        r.UltimoImporto = Importo::daDb(q.value(15));
        righe.push_back(std::move(r));
    }
    return righe;
}

// The fees are not looked at here, so a town in this list may still give an empty Elenco.
QStringList Comuni(const QSqlDatabase& db)
{
    // One row per town whatever the case of A-Z in each member's (as the column's NOCASE
    // compares, on either engine), shown as its first spelling in binary order ("Cesena"
    // before "cesena").
    const QString primo = u"min("_s + Dialetto::binario(db, u"Comune"_s) + u')';
    // The test on trim() drops blank towns and NULL ones as well. The order is on the spelling
    // shown, not on the raw column, because after the grouping only the aggregate stands for the
    // whole group.
    QSqlQuery q =
        Sql::esegui(db, u"SELECT "_s + primo +
                            u" FROM soci WHERE "
                            u"FlagAttivo=1 AND TipoSocio BETWEEN 1 AND 4 AND trim(Comune)<>'' "
                            u"GROUP BY "_s + OrdineTesti::Nocase(db, u"Comune"_s) +
                            u" ORDER BY "_s +
                            (Dialetto::suServer(db) ? OrdineTesti::ChiaveNocase(db, primo)
                                                    : u"1 COLLATE NOCASE"_s));
    QStringList comuni;
    while (q.next())
        comuni << q.value(0).toString();
    return comuni;
}

// The header's extern declaration makes this constant visible to other sources; a const at
// namespace level would otherwise stay private to this one.
const QString TestoSollecitoPredefinito =
    u"Gentile Associato,\n"
    u"dai nostri archivi non risulta ancora versata la quota associativa per l'anno [Anno]. "
    u"La invitiamo a regolarizzare il versamento presso i nostri uffici entro trenta giorni "
    u"dal ricevimento della presente.\n"
    u"Se ha già provveduto al pagamento, La preghiamo di non tenere conto di questa lettera "
    u"e di scusarci per il disturbo.\n"
    u"Cordiali saluti."_s;

// The text comes back as stored, with "[Anno]" and "[Ditta]" still in it: replacing them is up to
// whoever writes the letter.
QString TestoSollecito(Parametri& parametri)
{
    return parametri.ReaddbParam(ChiaveTestoSollecito, u"STRING"_s, TestoSollecitoPredefinito)
        .toString();
}

} // namespace SenzaQuota
