/*
 * Passes a member to the one receipt selection window and opens either its list or a new receipt.
 * The member is set first on both paths, because the window is reused and would otherwise still
 * hold the previous one.
 */
#include "ServizioRicevute.h"

#include "URicevute.h"
#include "USelRic.h"
#include "data/DatiSocio.h"
#include "dialoghi/Dialoghi.h"

// As a QObject child of `finestra`, the service is deleted together with it.
ServizioRicevute::ServizioRicevute(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                                   const Impostazioni& impostazioni, QWidget* finestra)
    : QObject(finestra), m_dialoghi(dialoghi),
      m_selezione(new TFSelRic(dm, dialoghi, dati, impostazioni, finestra))
{
}

namespace {
SocioRicevute socioRicevute(const DatiSocio& s)
{
    return {s.codSocio, s.ditta, s.tipoSocio};
}
} // namespace

void ServizioRicevute::apriRicevute(const DatiSocio& socio)
{
    m_selezione->impostaSocio(socioRicevute(socio));
    m_dialoghi.mostraModale(*m_selezione);
}

void ServizioRicevute::nuovaRicevuta(const DatiSocio& socio, const QString& codiciServizio)
{
    m_selezione->impostaSocio(socioRicevute(socio));
    m_selezione->NuovaRicevuta(codiciServizio);
}
