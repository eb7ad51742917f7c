#include "RiepVisti.h"

#include "data/DatiSys.h"
#include "data/RicevuteDb.h"

using namespace Qt::Literals::StringLiterals;

namespace RiepVisti {

std::vector<Riga> Righe(const QSqlDatabase& db, const QString& anno)
{
    std::vector<Riga> righe = RicevuteDb(db).sommeVisti(anno.trimmed());
    // Rows are printed to the cent and the totals add what is printed: fractions of a cent
    // kept by older receipts cannot make TOTALI differ from the sum of its rows.
    for (Riga& r : righe) {
        r.TotQA = r.TotQA.alCentesimo();
        r.TotCI = r.TotCI.alCentesimo();
        r.TotVisti = r.TotVisti.alCentesimo();
        r.TotAssev = r.TotAssev.alCentesimo();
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
