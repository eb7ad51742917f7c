/*
 * Builds the HTML of the privacy notice as one string. The text is fixed Italian wording except
 * for its last sentence, which names the data controller and is put together from the
 * association's record in TDatiSys. The date passed in decides which denomination of the
 * association appears, and it is also handed to the address lookup. Values taken from the record
 * are escaped before they are joined to the markup, and the finished sentence is then appended to
 * the fixed part.
 */
#include "StampaScheda.h"

#include "data/DatiSys.h"
#include "data/UFuncs.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The controller's e-mail address is not among the section's parameters.
const QString EmailPrivacy = u"privacy@zepi-associazione.it"_s;
} // namespace

// The association's notice to its members under articles 13 and 14 of Regulation (EU) 2016/679,
// printed on page 2 of the membership form.
QString InformativaPrivacy(const TDatiSys& d, const QDate& data)
{
    // IndirizzoAssociazione hands the address back through its last argument, so sede must be
    // filled before the sentence below uses it. It gets the same date as the choice of name, so
    // that both refer to one day.
    QString sede;
    IndirizzoAssociazione(d, u"ZEPI"_s, data, sede);
    // The day of the change already counts as new: with a change on 1 March, a form dated 29
    // February carries DescLunga and one dated 1 March DescLungaNew. An invalid change date sorts
    // before any valid date in Qt, so a valid form date then gives the new name.
    const QString nome = data >= d.datacambioZepiDenom ? d.DescLungaNew : d.DescLunga;
    // The record holds plain text while the result is HTML. Unescaped, an ampersand or an angle
    // bracket in a name would be read as markup and could vanish from the print.
    const auto e = [](const QString& s) { return s.toHtmlEscaped(); };

    // The fixed text ends with "è l'", so this sentence must start with "Associazione" and no
    // space before it.
    QString titolare =
        u"Associazione "_s + e(d.Associaz) + u" - "_s + e(nome) + u", con sede in "_s + e(sede);
    // Without a number the whole clause is left out, comma included, so that no empty "telefono"
    // is printed.
    if (!d.NumTel.isEmpty())
        titolare += u", telefono "_s + e(d.NumTel);
    titolare += u", e-mail "_s + EmailPrivacy + u"."_s;

    // In a raw string the quotes of the style attributes need no backslash, but a closing
    // parenthesis directly followed by a double quote would end the literal early. titolare is
    // appended as it is because its parts were escaped above; a second pass would print the
    // entities themselves.
    return uR"(<p style="margin:0">Caro associato,<br>ai sensi degli artt. 13 e 14 del Regolamento (UE) 2016/679 (GDPR) ti informiamo che i dati personali che ci fornisci con la presente scheda e nel corso del rapporto associativo saranno trattati come segue.</p>
<p style="margin-top:3px; margin-bottom:0"><b>1. Finalità del trattamento e base giuridica.</b> L'Associazione tratta i tuoi dati esclusivamente per lo svolgimento della propria attività istituzionale e in particolare:</p>
<ul style="margin-top:0; margin-bottom:0">
<li>per la gestione del rapporto associativo</li>
<li>e per l'organizzazione ed esecuzione del servizio</li>
<li>per adempiere agli obblighi di legge (es. fiscali, assicurativi, ecc.) riferiti ai soci dell'Associazione;</li>
<li>per l'invio di comunicazioni sull'attività e sulle iniziative dell'Associazione, per posta, e-mail, newsletter, al numero di cellulare o con altri mezzi elettronici;</li>
<li>per la partecipazione dei soci a corsi, incontri e iniziative e per la loro organizzazione;</li>
<li>per analisi statistiche, anche in forma aggregata.</li>
</ul>
<p style="margin:0">Le basi giuridiche del trattamento sono: la richiesta di adesione e il contratto associativo (art. 6.1.b GDPR); il consenso (art. 6.1.a e art. 9.2.a GDPR); i contatti regolari con l'Associazione (art. 9.2.d GDPR); gli obblighi di legge (art. 6.1.c GDPR).</p>
<p style="margin-top:3px; margin-bottom:0"><b>2. Modalità e principi del trattamento.</b> Il trattamento avviene nel rispetto del GDPR e del D.Lgs. 196/03, su supporto cartaceo e con strumenti elettronici, da parte di persone autorizzate e con misure di protezione adeguate. Non è previsto alcun processo decisionale automatizzato.</p>
<p style="margin-top:3px; margin-bottom:0"><b>3. Necessità del conferimento.</b> Il conferimento dei dati anagrafici e di contatto è necessario per la gestione del rapporto associativo: senza di essi l'adesione non può essere perfezionata.</p>
<p style="margin-top:3px; margin-bottom:0"><b>4. Comunicazione dei dati e trasferimento all’estero dei dati.</b> I dati possono essere comunicati agli altri associati per lo svolgimento del servizio, ai soggetti dei quali l'Associazione deve avvalersi per legge (commercialista, assicuratore, amministratore di sistema) e, ove necessario per l'attività istituzionale, ad altri soggetti (formatori, enti locali, società di manutenzione informatica, organizzatori di corsi). Il trasferimento fuori dall'Unione Europea avviene soltanto verso destinatari che offrono garanzie adeguate. I responsabili del trattamento sono nominati ai sensi dell'art. 28 GDPR.</p>
<p style="margin-top:3px; margin-bottom:0"><b>5. Periodo di conservazione dei dati.</b> I dati sono utilizzati fino alla cessazione del rapporto associativo; successivamente sono conservati, senza essere comunicati, per finalità di archivio, per obblighi di legge, contabili o fiscali o per la tutela dell'Associazione, secondo i principi di proporzionalità e minimizzazione.</p>
<p style="margin-top:3px; margin-bottom:0"><b>6. Diritti dell’interessato.</b> Puoi esercitare i diritti degli artt. 15-20 GDPR: accesso, rettifica, cancellazione, limitazione, opposizione e revoca del consenso, senza pregiudizio per la liceità del trattamento svolto prima della revoca; hai inoltre diritto di proporre reclamo all'autorità di controllo (Garante per la protezione dei dati personali). I diritti si esercitano per iscritto con e-mail, posta elettronica certificata, fax o lettera raccomandata alla sede dell'Associazione.</p>
<p style="margin-top:3px; margin-bottom:0"><b>7. Titolare del trattamento.</b> Titolare del trattamento è l')"_s +
           titolare + u"</p>"_s;
}
