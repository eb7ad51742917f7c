// The contract's preview and PDF export from the visa management window.
#include "ReportContratto.h"
#include "UManVisto.h"
#include "dialoghi/Dialoghi.h"
#include "report/Renderer.h"

QDate TFManVisto::dataContratto() const
{
    // A contract printed to replace an expired one (or the first one) carries today's date,
    // the date its print is recorded with; a reprint of a valid one keeps its first date.
    return m_contratto.valido && m_contratto.data.isValid() ? m_contratto.data : m_oggi;
}

bool TFManVisto::anteprimaContratto()
{
    return m_dialoghi.anteprima(ContrattoUtenza(m_dati, m_socio, dataContratto()));
}

bool TFManVisto::esportaContratto(const QString& file)
{
    QString errore;
    if (!Report::EsportaPdf(ContrattoUtenza(m_dati, m_socio, dataContratto()), file, &errore)) {
        m_dialoghi.errore(errore);
        return false;
    }
    return true;
}
