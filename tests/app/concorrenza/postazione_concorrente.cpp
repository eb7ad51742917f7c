// One workstation of the concurrency test, run as a process of its own: on the workstation
// folder it is given it saves new receipts and new members, three receipts to a member, and
// prints what it saved ("ricevuta ANNO NUMERO", "socio CODICE"). Exit code 0 only when every
// save went through.
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "members/ArchivioSoci.h"
#include "receipts/ArchivioRicevute.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {
// Label and counter go into the name, house number and tax code, so members from different
// workstations can be told apart: label A with 3 gives "Privato A 3" and "CFA3". The member's code
// is not chosen here; it comes back from the save.
SchedaSocio nuovoPrivato(const QString& etichetta, int n)
{
    SchedaSocio s;
    s.testoTipo = TipoPrivato;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 5;
    f.IDSOCIO = u"0"_s;
    f.FLAGPRIVATO = true;
    f.EdNomeP = u"Privato %1 %2"_s.arg(etichetta).arg(n);
    f.EdNatoP = u"Roma"_s;
    f.MaskEdNatoP = u"01021980"_s;
    f.EdProvP = u"RM"_s;
    f.EdDomicP = u"Roma"_s;
    f.EdViaP = u"Via Appia"_s;
    f.EdNumP = QString::number(n);
    f.EdCapP = u"00100"_s;
    f.EdCodFiscP = u"CF%1%2"_s.arg(etichetta).arg(n);
    f.DataAdP = u"01032026"_s;
    return s;
}
} // namespace

// Returns 2 for a wrong argument count and 1 for a failed opening or save. `out` is local, so its
// buffer is flushed on every return and the saves already printed are kept.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList a = app.arguments();
    if (a.size() != 5) {
        err << "Uso: postazione_concorrente CARTELLA ETICHETTA RICEVUTE SOCI\n";
        return 2;
    }
    const QString etichetta = a[2];
    // toInt gives 0 for text that is not a number, and then no records of that kind are saved.
    const int ricevute = a[3].toInt();
    const int soci = a[4].toInt();
    TDMSoci dm(a[1]);
    QString errore;
    if (!dm.apriSoci(&errore)) {
        err << errore << '\n';
        return 1;
    }
    const ArchivioSoci archivio(dm.soci());
    const TDatiSys dati;
    int fatteR = 0, fatteS = 0;
    try {
        // Runs until both counts are reached. With 7 receipts and 2 members the order is 3
        // receipts, a member, 3 receipts, a member, 1 receipt.
        while (fatteR < ricevute || fatteS < soci) {
            for (int k = 0; k < 3 && fatteR < ricevute; ++k, ++fatteR) {
                RecRicevuta r;
                // All receipts go to member 1, not to the members created here. NumRicev is not
                // set before the save; it is read from the record afterwards.
                r.idsocio = 1;
                r.Anno = u"2026"_s;
                r.Dataricev = QDate(2026, 3, 1);
                r.IDSezione = u"S01"_s;
                r.FlagVariato = true;
                if (ArchivioRicevute::salvaNumerata(dm.soci(), r) !=
                    ArchivioRicevute::EsitoSalvataggio::Salvata) {
                    err << "ricevuta non salvata\n";
                    return 1;
                }
                out << "ricevuta " << r.Anno << ' ' << r.NumRicev << '\n';
            }
            if (fatteS < soci) {
                const auto s = archivio.SalvaSocio(nuovoPrivato(etichetta, fatteS), dati);
                if (!s.salvato) {
                    err << "socio non salvato\n";
                    return 1;
                }
                out << "socio " << s.idSocio << '\n';
                ++fatteS;
            }
        }
    } catch (const ErroreDb& e) {
        err << e.testo() << '\n';
        return 1;
    }
    return 0;
}
