/*
 * Carries members between the register and the member form. Reads come through m_soci and are
 * reshaped into RigaSocio or Titolare; a save takes a SchedaSocio and either ceases the member or
 * goes through scrivi, which builds one row from the private or the firm half of the form.
 * SalvaSocio opens its own write transaction, while ScriviSocio and scrivi open none and count on
 * the caller's. ControllaDoppioni asks for a clash and reports it without writing, so it belongs
 * before a save.
 */
#include "ArchivioSoci.h"

#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "dialoghi/Dialoghi.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Today's date for the rows written. Asking the system is slow (it reads the time zone
// each time) and an import writes thousands of rows: asked again after a second at most.
QDate oggi()
{
    // Timer and date belong to the thread, so no lock is needed. A row written just after midnight
    // can still get the day before, for about a second.
    thread_local QElapsedTimer letto;
    thread_local QDate data;
    if (!letto.isValid() || letto.elapsed() > 1000) {
        data = QDate::currentDate();
        letto.start();
    }
    return data;
}

// A NULL column, or a name the record lacks, gives an empty text.
QString testo(const QSqlRecord& r, const char16_t* colonna)
{
    return r.value(QString::fromUtf16(colonna)).toString();
}
} // namespace

QStringList ArchivioSoci::ListaTipi() const
{
    // By the numeric value of the key's last character (anything but a digit counts 0),
    // keys of equal value in key order.
    QList<Parametri::Voce> voci = Parametri(m_db).conPrefisso(u"TIPOLSA"_s);
    // Just the last character weighs: a key TIPOLSA12 would count 2, level with TIPOLSA2.
    const auto cifra = [](const Parametri::Voce& v) {
        const QChar c = v.nome.isEmpty() ? QChar() : v.nome.back();
        return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    };
    // The import takes a text's position in this list as the member type number, so the keys must
    // run from 0 without gaps for the two to agree.
    std::stable_sort(
        voci.begin(), voci.end(),
        [&](const Parametri::Voce& a, const Parametri::Voce& b) { return cifra(a) < cifra(b); });
    QStringList tipi;
    for (const Parametri::Voce& v : std::as_const(voci))
        tipi << v.valore;
    return tipi;
}

int ArchivioSoci::NuovoCodiceSocio() const
{
    return m_soci.nuovoCodice();
}

std::optional<RigaSocio> ArchivioSoci::Leggi(int idSocio) const
{
    // Row and version are read together; the version goes back with the save, where it shows
    // whether another workstation wrote in between.
    const std::optional<SociDb::PerModifica> letto = m_soci.leggiPerModifica(idSocio);
    if (!letto)
        return std::nullopt;
    const QSqlRecord* q = &letto->riga;
    RigaSocio r;
    r.versione = letto->versione;
    r.IDSocio = q->value(u"IDSocio"_s).toInt();
    r.TipoSocio = q->value(u"TipoSocio"_s).toInt();
    r.FlagAttivo = q->value(u"FlagAttivo"_s).toBool();
    r.FlagPrivato = q->value(u"FlagPrivato"_s).toBool();
    r.ConsensoPrivacy = q->value(u"ConsensoPrivacy"_s).toBool();
    r.DataCess = Sql::data(q->value(u"DataCess"_s));
    r.NatoIl = Sql::data(q->value(u"NatoIl"_s));
    r.DataAdesione = Sql::data(q->value(u"DataAdesione"_s));
    r.NomeCognome = testo(*q, u"NomeCognome");
    r.NatoA = testo(*q, u"NatoA");
    r.CodFisc = testo(*q, u"CodFisc");
    r.Via = testo(*q, u"Via");
    r.Num = testo(*q, u"Num");
    r.Comune = testo(*q, u"Comune");
    r.CAP = testo(*q, u"CAP");
    r.Prov = testo(*q, u"Prov");
    r.Note = testo(*q, u"Note");
    r.Ditta = testo(*q, u"Ditta");
    r.PIva = testo(*q, u"PIva");
    r.Ateco2007 = testo(*q, u"Ateco2007");
    r.CodISTAT = testo(*q, u"CodISTAT");
    r.AtecoFIN = testo(*q, u"AtecoFIN");
    r.Attivita = q->value(u"Attivita"_s).toInt();
    // 0 stands for no reference firm, the value scrivi stores when the field is blank.
    r.IdDittaRif = q->value(u"IdDittaRif"_s).toInt();
    return r;
}

std::optional<QString> ArchivioSoci::CercaDittaRif(const QString& codice) const
{
    // Answered without a query. The result holds a value here, so callers must test has_value()
    // and not whether the text is empty.
    if (codice.isEmpty())
        return QString();
    return m_soci.dittaAttiva(codice);
}

QList<ArchivioSoci::Titolare> ArchivioSoci::CercaDitte(const QString& parte) const
{
    QList<Titolare> out;
    for (const SociDb::Ditta& d : m_soci.ditteAttive(parte))
        out.append({d.ditta, d.idSocio});
    return out;
}

std::optional<ArchivioSoci::Titolare> ArchivioSoci::CercaDoppione(const SchedaSocio& s) const
{
    const TRecSocio& f = s.campi;
    // The form's own code goes along so that an edited member is not reported as its own double;
    // the blank code of a new form gives 0.
    const int codsocio = f.IDSOCIO.trimmed().toInt();
    std::optional<SociDb::Titolare> t;
    // A private member is looked up by fiscal code alone. A firm is looked up by both identifiers
    // when both are filled, otherwise by the one it has; with neither, the last branch asks with
    // an empty VAT number, which the import avoids by calling only when a code is present.
    if (f.FLAGPRIVATO)
        t = m_soci.doppione(f.EdCodFiscP, std::nullopt, codsocio);
    else if (!f.EdCodFiscNP.isEmpty() && !f.EdPivaNP.isEmpty())
        t = m_soci.doppione(f.EdCodFiscNP, f.EdPivaNP, codsocio);
    else if (!f.EdCodFiscNP.isEmpty())
        t = m_soci.doppione(f.EdCodFiscNP, std::nullopt, codsocio);
    else
        t = m_soci.doppione(std::nullopt, f.EdPivaNP, codsocio);
    if (!t)
        return std::nullopt;
    // The name follows the kind of the member found, not of the form: a firm's form can clash with
    // a private member.
    return Titolare{(t->privato ? t->nomeCognome : t->ditta).trimmed(), t->idSocio};
}

ArchivioSoci::Salvataggio ArchivioSoci::SalvaSocio(const SchedaSocio& s, const TDatiSys& dati) const
{
    const TRecSocio& f = s.campi;
    // Under the write lock: the new code is the largest plus one until the commit, and the
    // version compared is the one committed.
    Transazione t(m_db, Transazione::Modo::Scrittura);
    Salvataggio esito;
    if (s.cessato()) {
        esito.idSocio = f.IDSOCIO.trimmed().toInt();
        // On a version mismatch the result carries the member's code with salvato still false, and
        // the commit is not reached.
        if (!m_soci.cessa(esito.idSocio, DataDaTesto(f.DataCess), s.versione))
            return esito;
    } else {
        // The row and its note are written together: a failed note never leaves a member
        // without it.
        const std::optional<int> id = scrivi(s, dati, 0, s.inModifica ? s.versione : std::nullopt);
        // A new member is inserted without a version to compare, so this exit concerns edited
        // members.
        if (!id) {
            esito.idSocio = f.IDSOCIO.trimmed().toInt();
            return esito;
        }
        esito.idSocio = *id;
    }
    // Read before the commit, still under the lock, so it is the version of this very save and the
    // form can save again with it.
    esito.versione = m_soci.versione(esito.idSocio);
    t.commit();
    esito.salvato = true;
    return esito;
}

int ArchivioSoci::ScriviSocio(const SchedaSocio& s, const TDatiSys& dati, int codice) const
{
    // No version is passed: an update goes over whatever another workstation stored since the form
    // was read.
    return *scrivi(s, dati, codice, std::nullopt);
}

std::optional<int> ArchivioSoci::scrivi(const SchedaSocio& s, const TDatiSys& dati, int codice,
                                        const std::optional<QString>& versione) const
{
    const TRecSocio& f = s.campi;
    // Chooses the half of the form to read. For a private member the firm's own columns are
    // written blank, so a firm turned private does not keep its old name, VAT number or ATECO
    // code.
    const bool p = f.FLAGPRIVATO;
    const QVariant nullo(QMetaType::fromType<QString>());
    // An edited member keeps its code, a positive `codice` is used as given, and otherwise the
    // next free code is read here. That last case needs the caller's write transaction, or two
    // workstations could read the same code.
    const int id = s.inModifica ? f.IDSOCIO.trimmed().toInt()
                                : codice > 0 ? codice : NuovoCodiceSocio();
    int idDittaRif = 0;
    // Text that is not a number counts as no reference firm; firms get 0 without looking at the
    // field.
    if (p) {
        bool ok = false;
        const int n = f.EdIdDittaRifP.trimmed().toInt(&ok);
        idDittaRif = ok ? n : 0;
    }
    SociDb::Riga r;
    r.IDSocio = id;
    r.IDAssociaz = dati.CodAss;
    r.IDSezione = dati.CodSez;
    r.NomeCognome = p ? f.EdNomeP : f.EdNomeNP;
    r.NatoA = p ? f.EdNatoP : f.EdNatoNP;
    r.NatoIl = Sql::perDb(DataDaTesto(p ? f.MaskEdNatoP : f.MaskEdNatoNP));
    r.Ditta = p ? QString(u""_s) : f.EdDittaNP;
    r.Comune = p ? f.EdDomicP : f.EdDomicNP;
    r.Prov = p ? f.EdProvP : f.EdProvNP;
    r.Via = p ? f.EdViaP : f.EdViaNP;
    r.Num = p ? f.EdNumP : f.EdNumNP;
    r.CAP = p ? f.EdCapP : f.EdCapNP;
    r.CodFisc = p ? f.EdCodFiscP : f.EdCodFiscNP;
    r.PIva = p ? QString(u""_s) : f.EdPivaNP;
    r.Ateco2007 = p ? QString(u""_s) : CodiceAtecoDaCampo(f.MaskEdATECO);
    r.Attivita = p ? -1 : f.cbAttivita;
    r.TipoSocio = f.TIPOSOCIO;
    r.DataAdesione = Sql::perDb(DataDaTesto(p ? f.DataAdP : f.DataAdNP));
    r.DataUltAgg = Sql::perDb(oggi());
    r.FlagAttivo = f.FLAGATTIVO;
    r.FlagVariato = true;
    r.FlagPrivato = p;
    r.IdDittaRif = idDittaRif;
    // A full write clears a stored cessation date; a cessation goes through cessa instead.
    r.DataCess = nullo;
    // In the form 0 means consent given; another value, such as the import's -1, is stored as
    // false.
    r.ConsensoPrivacy = f.privacy == 0;
    if (s.inModifica) {
        // Leaving here skips the note too, so a refused update changes nothing.
        if (!m_soci.aggiorna(r, versione))
            return std::nullopt;
    } else {
        m_soci.inserisci(r);
    }

    // An emptied note is not written: the stored one stays.
    const QString nota = p ? f.MemNoteP : f.MemNoteNP;
    if (!nota.isEmpty())
        m_soci.salvaNota(id, nota);
    return id;
}

bool ControllaDoppioni(const ArchivioSoci& archivio, Dialoghi& dialoghi, const SchedaSocio& s)
{
    // Ceasing a member ends a clash rather than making one.
    if (s.cessato())
        return true;
    const auto titolare = archivio.CercaDoppione(s);
    if (!titolare)
        return true;
    dialoghi.messaggio(MessaggioDoppione(titolare->nome, titolare->idSocio));
    return false;
}
