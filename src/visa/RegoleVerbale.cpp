/*
 * Keeps the minutes consistent while they are edited, then lists what still prevents printing. A
 * setter stores the new value first and then applies its consequences, often by calling other
 * setters, which read the values already stored. Enabled flags live apart from values, and the
 * final check reads some of them to decide whether a field is required. Values written through
 * campi() run no rule, so the flags stay as they were.
 */
#include "RegoleVerbale.h"

using namespace Qt::Literals::StringLiterals;

QStringList StatoVerbale::impostaRgSS(int indice)
{
    if (indice == m_v.rgSS)
        return {};
    m_v.rgSS = indice;
    // Answering No only disables the details; their values are kept, and ControllaVerbale ignores
    // them unless the answer is Si.
    m_a.dettaglioIsa = indice == Scelta::Si;
    return {};
}

QStringList StatoVerbale::impostaRgCongrua(int indice)
{
    if (indice == m_v.rgcongrua)
        return {};
    // Stored before the calls below because impostaRicaviCongrui compares the requested tick with
    // this answer. With the old answer still in place it could refuse the change and return a
    // message.
    m_v.rgcongrua = indice;
    QStringList messaggi;
    if (indice == Scelta::No) {
        m_a.rgadeguamento = true;
    } else {
        // Both Si and no choice arrive here: the adjustment question is disabled and emptied, and
        // the revenue box is ticked.
        m_a.rgadeguamento = false;
        messaggi += impostaRgAdeguamento(Scelta::Nessuna);
        messaggi += impostaRicaviCongrui(true);
    }
    if (indice == Scelta::Si)
        messaggi += impostaRicaviCongrui(true);
    else if (indice == Scelta::No)
        messaggi += impostaRicaviCongrui(false);
    // Needed even though impostaRgAdeguamento runs the same rule, because that setter returns
    // early when its value does not change. If the adjustment was already No and this answer
    // becomes No, this call is what enables attachment 2.
    regolaAllegato2();
    return messaggi;
}

QStringList StatoVerbale::impostaRgCoerente(int indice)
{
    if (indice == m_v.rgcoerente)
        return {};
    m_v.rgcoerente = indice;
    if (indice == Scelta::Si)
        return impostaCoerEcon(true);
    if (indice == Scelta::No)
        return impostaCoerEcon(false);
    // Clearing the answer leaves the coherence box as it is, whereas clearing the congruity answer
    // ticks the revenue box.
    return {};
}

QStringList StatoVerbale::impostaRgAdeguamento(int indice)
{
    if (indice == m_v.rgadeguamento)
        return {};
    m_v.rgadeguamento = indice;
    regolaAllegato2();
    return {};
}

void StatoVerbale::regolaAllegato2()
{
    // Attachment 2 is available only while both answers are No. As soon as either changes, its
    // tick is dropped too, so a disabled box never stays checked.
    m_a.attmancrispss = m_v.rgcongrua == Scelta::No && m_v.rgadeguamento == Scelta::No;
    if (!m_a.attmancrispss)
        m_v.attmancrispss = false;
}

void StatoVerbale::regolaRelazione()
{
    // The attached report is available unless both boxes are ticked. With revenues ticked and
    // coherence not, it stays enabled; ticking coherence as well disables it and erases its text.
    m_a.RelAlleg = !(m_v.RicaviCongrui && m_v.CoerEcon);
    if (!m_a.RelAlleg)
        m_v.RelAlleg.clear();
}

QStringList StatoVerbale::impostaRicaviCongrui(bool spuntato)
{
    if (spuntato == m_v.RicaviCongrui)
        return {};
    m_v.RicaviCongrui = spuntato;
    QStringList messaggi;
    // A tick that contradicts the congruity answer is undone and explained by a message. With the
    // answer Si, unticking puts the value back to true; with No, ticking puts it back to false.
    // While no answer is chosen, both are accepted. The steps below then work on the final value,
    // so a refusal leaves flags and texts matching the box.
    if (m_v.rgcongrua == Scelta::Si && !spuntato) {
        messaggi << TestiVerbale::CongruaSi;
        m_v.RicaviCongrui = true;
    } else if (m_v.rgcongrua == Scelta::No && spuntato) {
        messaggi << TestiVerbale::CongruaNo;
        m_v.RicaviCongrui = false;
    }
    m_a.causeRicavi = !m_v.RicaviCongrui;
    // Causes explain a missing tick, so ticking the box erases both texts; unticking it later does
    // not bring them back.
    if (m_v.RicaviCongrui) {
        m_v.mem_rnc_causogg.clear();
        m_v.mem_rnc_cauogg.clear();
    }
    regolaRelazione();
    return messaggi;
}

QStringList StatoVerbale::impostaCoerEcon(bool spuntato)
{
    if (spuntato == m_v.CoerEcon)
        return {};
    m_v.CoerEcon = spuntato;
    QStringList messaggi;
    // Same refusal scheme as impostaRicaviCongrui, here against the coherence answer.
    if (m_v.rgcoerente == Scelta::Si && !spuntato) {
        messaggi << TestiVerbale::CoerenteSi;
        m_v.CoerEcon = true;
    } else if (m_v.rgcoerente == Scelta::No && spuntato) {
        messaggi << TestiVerbale::CoerenteNo;
        m_v.CoerEcon = false;
    }
    m_a.causeCoerenza = !m_v.CoerEcon;
    if (m_v.CoerEcon) {
        m_v.mem_nce_causogg.clear();
        m_v.mem_nce_cauogg.clear();
    }
    regolaRelazione();
    return messaggi;
}

void StatoVerbale::impostaRGVisto(int indice)
{
    if (indice == m_v.RGVisto)
        return;
    m_v.RGVisto = indice;
    // The section's values survive a No; they are only disabled.
    m_a.sezioniVisto = indice == Scelta::Si;
}

void StatoVerbale::impostaLgregvidim(bool spuntato)
{
    // The other box is written directly, not through its setter, since neither has a further
    // effect. Unticking one leaves the other alone, so both may be off.
    m_v.lgregvidim = spuntato;
    if (spuntato)
        m_v.lgregvidimsempl = false;
}

void StatoVerbale::impostaLgregvidimsempl(bool spuntato)
{
    m_v.lgregvidimsempl = spuntato;
    if (spuntato)
        m_v.lgregvidim = false;
}

void StatoVerbale::impostaLibroionventari(bool spuntato)
{
    if (spuntato == m_v.libroionventari)
        return;
    m_v.libroionventari = spuntato;
    // Goes through the other setter, not the field, because unticking the simplified box is what
    // enables the year again. The two setters cannot loop: a call with false never calls back.
    if (spuntato)
        impostaLibroinventarisempl(false);
}

void StatoVerbale::impostaLibroinventarisempl(bool spuntato)
{
    if (spuntato == m_v.libroinventarisempl)
        return;
    m_v.libroinventarisempl = spuntato;
    if (spuntato) {
        impostaLibroionventari(false);
        // The year belongs to the full inventory book only, so it is erased as well as disabled.
        m_v.annolibroinventari.clear();
        m_a.annolibroinventari = false;
    } else {
        m_a.annolibroinventari = true;
    }
}

void StatoVerbale::impostaSidocritacc(bool spuntato)
{
    if (spuntato == m_v.sidocritacc)
        return;
    m_v.sidocritacc = spuntato;
    if (spuntato) {
        // Unticking "absent" already enables the matching check; the next line also covers the
        // case where "absent" was not ticked and its setter returned at once.
        impostaAssdocritacc(false);
        m_a.Ammritacc = true;
    }
}

void StatoVerbale::impostaAssdocritacc(bool spuntato)
{
    if (spuntato == m_v.assdocritacc)
        return;
    m_v.assdocritacc = spuntato;
    if (spuntato) {
        impostaSidocritacc(false);
        // With the documents absent there is nothing to compare, so the check is unticked and
        // locked. Unticking "absent" unlocks it but does not restore the tick.
        m_v.Ammritacc = false;
        m_a.Ammritacc = false;
    } else {
        m_a.Ammritacc = true;
    }
}

void StatoVerbale::impostaSicopiaricevpost(bool spuntato)
{
    if (spuntato == m_v.sicopiaricevpost)
        return;
    m_v.sicopiaricevpost = spuntato;
    if (spuntato) {
        // Works like the withholding documents pair, with detrazcalc as the dependent check.
        impostaAsscopiaricevpost(false);
        m_a.detrazcalc = true;
    }
}

void StatoVerbale::impostaAsscopiaricevpost(bool spuntato)
{
    if (spuntato == m_v.asscopiaricevpost)
        return;
    m_v.asscopiaricevpost = spuntato;
    if (spuntato) {
        impostaSicopiaricevpost(false);
        m_v.detrazcalc = false;
        m_a.detrazcalc = false;
    } else {
        m_a.detrazcalc = true;
    }
}

void StatoVerbale::impostaCoppia(bool VerbaleValori::*questo, bool VerbaleValori::*altro,
                                 bool spuntato)
{
    // Both pointers select fields of the same m_v. Unticking leaves the partner as it is, so
    // neither may be set, which ControllaVerbale reports when the visa is requested.
    m_v.*questo = spuntato;
    if (spuntato)
        m_v.*altro = false;
}

QStringList ControllaVerbale(const VerbaleValori& v, const VerbaleAbilitazioni& a,
                             const TipoScheda& tipo)
{
    // Nothing stops at the first problem: every applicable rule adds its text. Some rules add two
    // entries, so the list's size is not the number of problems; only its being empty matters.
    QStringList e;
    const bool priv = tipo.privata;
    const bool vistoSi = v.RGVisto == Scelta::Si;

    if (v.lblDeleg.isEmpty())
        e << u"- Nei dati di configurazione manca il nome del delegato CAF,"_s
          << u"  Contattare la sede"_s;
    if (v.EdITacuraDi.isEmpty())
        e << u"- Invio telematico a cura di: impostare il campo"_s;
    if (v.Luogo.isEmpty())
        e << u"- DATI VERBALE: impostare il Luogo su sezione finale del verbale"_s;
    if (v.DataStampa.isEmpty())
        e << u"- DATI VERBALE: impostare la data su sezione finale del verbale"_s;
    if (tipo.cst && vistoSi)
        e << u"- Per questa tipologia di Associato è permessa solo l'apposizione "
             u"dell'Asseverazione degli studi di settore"_s;
    if (!priv) {
        if (v.rgSS == Scelta::Nessuna)
            e << u"- STUDI DI SETTORE: Selezionare Si o NO su L'impresa intende o meno asseverare "
                 u"gli S.S."_s;
        if (v.RGVisto == Scelta::Nessuna)
            e << u"- VISTO DI CONFORMITA': Selezionare Si o NO su L'impresa intende apporre il "
                 u"visto di conformità."_s;
        if (v.rgSS == Scelta::No)
            e << u"- VISTO DI CONFORMITA': è necessario impostare a SI questa scelta..."_s;
        if (vistoSi) {
            if (!v.lgregvidim && !v.lgregvidimsempl)
                e << u"- VERIFICA DATI CONTABILI: impostare Si o Semplificata su Libro Giornale.."_s;
            if (!v.daticontannotati)
                e << u"- VERIFICA DATI CONTABILI: impostare Si su dati contabili annotati..."_s;
            if (!v.librocespiti)
                e << u"- VERIFICA DATI CONTABILI: impostare Si su Il libro cespiti amm. contiene.."_s;
            if (!v.libroionventari && !v.libroinventarisempl)
                e << u"- VERIFICA DATI CONTABILI: impostare Si o Semplificata su Libri Inventari.."_s;
            // Asked only for the full book, since choosing the simplified one erases the year.
            if (v.libroionventari && v.annolibroinventari.isEmpty())
                e << u"- VERIFICA DATI CONTABILI: libri inventari; se impostato a si, l'anno è obbl."_s;
            if (v.criteriorimanenze == -1)
                e << u"- VERIFICA DATI CONTABILI: Selezionare un criterio valutazione rimanenze."_s;
            if (!v.corrdich)
                e << u"- VERIFICA DATI CONTABILI: impostare Si su corrisp. "
                     u"dichiaraz.-scritt.contabili"_s;
            if (!v.corrscritt)
                e << u"- VERIFICA DATI CONTABILI: impostare Si su corrisp. "
                     u"scritt.contabili-Documentaz."_s;
        }
    }
    // Unlike the accounting checks above, these also apply to private members.
    if (vistoSi) {
        if (!v.sidocritacc && !v.assdocritacc)
            e << u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Docum. ritenute di acconto"_s;
        if (!v.sidocpagonded && !v.assdocpagonded)
            e << u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Pagamento Oneri deducibili"_s;
        if (!v.siattversacc && !v.Assattversacc)
            e << u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Att.Vers. Acconti di Imposta"_s;
        if (!v.siDichunico && !v.assDichunico)
            e << u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Dichiaraz. Modello Unico"_s;
        if (!v.sicopiaricevpost && !v.asscopiaricevpost)
            e << u"- DOCUMENATZ.ESIBITA: impostare Si o Assente su Copia Ricevuta Postale"_s;
        // Waived when the documents are declared absent, because impostaAssdocritacc has then
        // locked this box unticked.
        if (!v.Ammritacc && !v.assdocritacc)
            e << u"- CONTROLLO DOCUM ESIBITA: impostare Si su Ritenute Acconto corrisp. a "
                 u"certificaz."_s;
        if (!v.detrazcalc && !v.asscopiaricevpost)
            e << u"- CONTROLLO DOCUM ESIBITA: impostare Si su Calcolo Detraz 41 o 36 %"_s;
        if (!v.deduzredd)
            e << u"- CONTROLLO DOCUM ESIBITA: impostare Si su Deduzioni dal Reddito non "
                 u"superano..."_s;
        if (!v.detraznoecc)
            e << u"- CONTROLLO DOCUM ESIBITA: impostare Si su Detrazioni d'imposta non "
                 u"eccedono..."_s;
        if (!v.crednoecc)
            e << u"- CONTROLLO DOCUM ESIBITA: impostare Si su Crediti d'imposta non eccedono..."_s;
    }
    // RGVisto starts at No, so a private member's minutes fail here until the visa is chosen.
    if (priv && !vistoSi)
        e << u"- VISTO DI CONFORMITA': Selezionare Si su L'impresa intende apporre il visto di "
             u"conformità."_s;
    if (!priv && v.rgSS == Scelta::Si) {
        const QString causa = u"                    una causa soggettiva e/o oggettiva"_s;
        if (v.atecofin.isEmpty())
            e << u"- STUDI DI SETTORE: Impostare Codice di Attività ATECO"_s;
        if (v.codss.isEmpty())
            e << u"- STUDI DI SETTORE: Impostare Codice dello Studio di Settore"_s;
        if (v.rgcongrua == Scelta::Nessuna)
            e << u"- STUDI DI SETTORE: Selezionare Si o NO su Congrua"_s;
        if (v.rgcoerente == Scelta::Nessuna)
            e << u"- STUDI DI SETTORE: Selezionare Si o NO su Coerente"_s;
        // The flag decides whether the answer is due. After congruity Si the question is disabled
        // and skipped; after No it must be answered. It also starts enabled, so untouched minutes
        // report both congruity and adjustment as missing.
        if (a.rgadeguamento && v.rgadeguamento == Scelta::Nessuna)
            e << u"- STUDI DI SETTORE: Selezionare Si o NO su Adeguamento"_s;
        if (!v.CostVend)
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Cos.Venduto=Esit.Iniz+Acq-Rim.Fin"_s;
        if (!v.ElencoSpese)
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Elenco Spese rilevanti..."_s;
        if (!v.BeniStrumentali)
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Beni Strumentali corrispondono..."_s;
        if (!v.DatiContExtracont)
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Dati Contabili ed Extracont. .."_s;
        // One cause of either kind is enough to justify the missing tick.
        if (!v.RicaviCongrui && v.mem_rnc_causogg.isEmpty() && v.mem_rnc_cauogg.isEmpty())
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Ricavi congrui o specificare"_s
              << causa;
        if (!v.CoerEcon && v.mem_nce_causogg.isEmpty() && v.mem_nce_cauogg.isEmpty())
            e << u"- STUDI DI SETTORE: Selezionare Corretto su Coerenza Economica o specificare"_s
              << causa;
        // Required whenever regolaRelazione leaves the field enabled, so one unticked box among
        // revenues and coherence is enough.
        if (a.RelAlleg && v.RelAlleg.isEmpty())
            e << u"- STUDI DI SETTORE: Specificare la relazione allegata"_s;
        if (!v.calcss)
            e << u"- STUDI DI SETTORE: Selezionare l'allegato calcolo studi di settore"_s;
        // Due only after No to both congruity and adjustment, the one combination that enables the
        // attachment.
        if (a.attmancrispss && !v.attmancrispss)
            e << u"- STUDI DI SETTORE: Allegare la causa del non rispetto degli S.S."_s;
    }
    return e;
}
