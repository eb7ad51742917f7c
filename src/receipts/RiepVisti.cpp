#include "RiepVisti.h"

#include "data/DatiSys.h"
#include "data/Sql.h"

#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace RiepVisti {

// Grouped by member code first so that the rows come in a stable order by member.
const QString Statement =
    u"SELECT r.idsocio, s.ditta, r.anno, Sum(r.quotaass) AS TotQA, Sum(r.quotaint) AS TotCI, "
    u"Sum(r.numsoci) AS TotSoci, Sum(r.quotavisto) AS TotVisti, Sum(r.quotaassev) AS TotAssev "
    u"FROM ricevute AS r INNER JOIN soci AS s ON r.idsocio = s.IDSocio "
    u"WHERE (((r.quotavisto)>0)) OR (((r.quotaassev)>0)) "
    u"GROUP BY r.idsocio, s.ditta, r.anno "
    u"HAVING (((r.anno)=:AnnoSoc)) ORDER BY r.idsocio;"_s;

std::vector<Riga> Righe(const QSqlDatabase& db, const QString& anno)
{
    QSqlQuery q = Sql::esegui(db, Statement, {{u":AnnoSoc"_s, anno.trimmed()}});
    std::vector<Riga> righe;
    while (q.next()) {
        Riga r;
        r.idsocio = q.value(0).toLongLong();
        r.ditta = q.value(1).toString();
        r.anno = q.value(2).toString();
        // Rows are printed to the cent and the totals add what is printed: fractions of a cent
        // kept by older receipts cannot make TOTALI differ from the sum of its rows.
        r.TotQA = Importo::daDb(q.value(3)).alCentesimo();
        r.TotCI = Importo::daDb(q.value(4)).alCentesimo();
        r.TotSoci = q.value(5).toLongLong();
        r.TotVisti = Importo::daDb(q.value(6)).alCentesimo();
        r.TotAssev = Importo::daDb(q.value(7)).alCentesimo();
        righe.push_back(r);
    }
    return righe;
}

Totali Calcola(const std::vector<Riga>& righe, const Versato& v)
{
    Totali t;
    for (const Riga& r : righe) {
        t.S_QA += r.TotQA;
        t.S_CI += r.TotCI;
        t.S_VISTI += r.TotVisti;
        t.S_ASSEV += r.TotAssev;
        t.S_SOCI += r.TotSoci;
    }
    t.IncQa = t.S_QA - v.QA;
    t.IncCI = t.S_CI - v.CI;
    t.TotAssoc = t.IncQa + t.IncCI;
    t.IncVisti = t.S_VISTI - v.Visti;
    t.IncAssev = t.S_ASSEV - v.Assev;
    t.IncCAF = t.IncVisti + t.IncAssev;
    t.TotGenDaInc = t.TotAssoc + t.IncCAF;
    return t;
}

QString CapEProv(const TDatiSys& d)
{
    if (!d.CapCed.isEmpty() && !d.provCed.isEmpty())
        return d.CapCed + u" - "_s + d.provCed;
    return d.CapCed + d.provCed;
}

QString TestoImporto(const Importo& i)
{
    return i.zero() ? QString() : i.testo();
}

} // namespace RiepVisti
