/*
 * Prints the receipt as stored: row and member are read back from the database, and only the notes
 * and the new-receipt flag come from the editor.
 */
#include "DatiStampaRicevuta.h"
#include "ReportRicevuta.h"
#include "URicevute.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"

using namespace Qt::Literals::StringLiterals;

void TFRicevute::StampaRicevuta()
{
    try {
        const QSqlDatabase db = m_dm.soci();
        const auto ricevuta =
            ArchivioRicevute::cerca(db, CodSocio, Numero(), m_dati.AnnoSoc, m_dati.CodSez);
        const auto socio = LeggiSocioStampa(db, CodSocio);
        if (!ricevuta || !socio) {
            m_dialoghi.messaggio(MsgErroreStampa);
            return;
        }
        // Stamp duty and total are computed again from the stored amounts.
        const DatiStampaRicevuta dati =
            CalcolaStampaRicevuta(*ricevuta, *socio, m_dati, Note(), NuovaRic);
        // The window takes over the recomputed figures, so it agrees with the printed page.
        ImportoBollo = dati.ImportoBollo;
        TotaleRicevuta = dati.TotaleRicevuta;
        m_dialoghi.anteprima(CostruisciReportRicevuta(dati));
    } catch (const ErroreDb& e) {
        // A failed read ends as a message here instead of leaving the method.
        m_dialoghi.errore(e.testo());
    }
}
