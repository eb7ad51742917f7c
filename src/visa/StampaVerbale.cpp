// The minutes printout from the editor: preview, or PDF with the proposed file name.
#include "ReportVerbale.h"
#include "UVerbale.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "report/Renderer.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

// Each code is trimmed before the test, so one made of spaces is passed over. With all three empty
// the name is still formed, ending in "_.pdf".
QString NomePdfVerbale(const TDatiSys& dati, const DatiSocio& socio)
{
    QString id = socio.pIva.trimmed();
    if (id.isEmpty())
        id = socio.codFiscNP.trimmed();
    if (id.isEmpty())
        id = socio.codFiscP.trimmed();
    return u"Verb_VC_"_s + dati.AnnoSoc + u'_' + id + u".pdf"_s;
}

bool TFVerbale::stampaVerbale(bool pdf)
{
    std::optional<VerbaleValori> riga;
    try {
        // The row is read again from the database, so the printout shows what was saved and not
        // edits still open in the window.
        riga = LeggiVerbale(m_dm.soci(), chiave());
    } catch (const ErroreDb& e) {
        m_dialoghi.errore(e.testo());
        return false;
    }
    // No row under this key: nothing is printed and no message appears.
    if (!riga)
        return false;
    const Report::Documento doc =
        VerbaleAsseverazione(m_dati, {*riga, lblDeleg->text(), lblditta->text()});
    if (!pdf) {
        m_dialoghi.anteprima(doc);
        return true;
    }
    const QString file = m_dialoghi.scegliFileDaSalvare(
        u"Salva e genera Pdf"_s, m_dm.percorso(NomePdfVerbale(m_dati, m_socio)),
        u"PDF Files (*.pdf);;All Files (*)"_s);
    // An empty name means the choice was cancelled, which is not reported as an error.
    if (file.isEmpty())
        return false;
    QString errore;
    if (!Report::EsportaPdf(doc, file, &errore)) {
        m_dialoghi.errore(errore);
        return false;
    }
    m_dialoghi.apriConDesktop(file);
    return true;
}
