/*
 * Reads and writes one minutes row by walking tables that pair a column name with a field of
 * VerbaleValori, so loading and saving share the same lists. LeggiVerbale turns the columns into
 * editor values and hands out the row's version. SalvaVerbale takes that version back, converts
 * the dates, looks the row up again inside a write transaction, inserts it if missing and then
 * updates it. The commit comes only after the update has accepted the version. DataStampa stays
 * outside the tables because an empty one is left out of the update.
 */
#include "VerbaleDb.h"

#include "Contratto.h"
#include "data/Sql.h"
#include "data/UFuncs.h"
#include "data/VistiDb.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace {
// The pointer to member lets one loop serve every column of a type. Columns that need another
// conversion get a table of their own, even when the field type is the same.
template <typename T> struct Colonna
{
    const char16_t* nome;
    T VerbaleValori::*campo;
};

// Texts are copied unchanged both ways. An entry added here is loaded and saved with no further
// code.
const Colonna<QString> kTesti[] = {
    {u"it_acuradi", &VerbaleValori::EdITacuraDi},
    {u"annotazioni", &VerbaleValori::MemAnnotPart},
    {u"annolibroinventari", &VerbaleValori::annolibroinventari},
    {u"codistat", &VerbaleValori::atecofin},
    {u"codss", &VerbaleValori::codss},
    {u"mem_rnc_causogg", &VerbaleValori::mem_rnc_causogg},
    {u"mem_rnc_cauogg", &VerbaleValori::mem_rnc_cauogg},
    {u"mem_nce_causogg", &VerbaleValori::mem_nce_causogg},
    {u"mem_nce_cauogg", &VerbaleValori::mem_nce_cauogg},
    {u"RelAlleg", &VerbaleValori::RelAlleg},
};

// Also strings in the editor, but kept apart from kTesti because they pass through Cifre when read
// and DataPerDb when saved.
const Colonna<QString> kDate[] = {
    {u"PrimaAnnD1", &VerbaleValori::medd1PA},  {u"PrimaAnnD2", &VerbaleValori::medd2PA},
    {u"PrimaAnnD3", &VerbaleValori::medd3PA},  {u"UltimaAnnD1", &VerbaleValori::medd1UA},
    {u"UltimaAnnD2", &VerbaleValori::medd2UA}, {u"UltimaAnnD3", &VerbaleValori::medd3UA},
    {u"AggiornD1", &VerbaleValori::medd1DA},   {u"AggiornD2", &VerbaleValori::medd2DA},
    {u"AggiornD3", &VerbaleValori::medd3DA},
};

// A null column is read as -1, meaning no choice; saving writes that -1 as a number and not as
// null.
const Colonna<int> kScelte[] = {
    {u"rgVisto", &VerbaleValori::RGVisto},
    {u"criteriorimanenze", &VerbaleValori::criteriorimanenze},
    {u"rgss", &VerbaleValori::rgSS},
    {u"rgcongrua", &VerbaleValori::rgcongrua},
    {u"rgcoerente", &VerbaleValori::rgcoerente},
    {u"rgadeguamento", &VerbaleValori::rgadeguamento},
};


QString nome(const char16_t* n)
{
    return QString::fromUtf16(n);
}

// The member code is trimmed because it arrives as typed. SalvaVerbale leaves out `versione`,
// since there the version is checked by the update and not by this look-up.
std::optional<QSqlRecord> CercaVerbale(const QSqlDatabase& db, const ChiaveVerbale& k,
                                       QString* versione = nullptr)
{
    return VistiDb(db).verbale(k.codSocio.trimmed(), k.annoSoc, k.codSez, versione);
}

// A stored date in the digits of a date field.
QString Cifre(const QVariant& v)
{
    return TestoDaData(Sql::data(v));
}

// The date of a field's digits; an impossible date stops the save.
QVariant DataPerDb(const QString& cifre)
{
    // An empty field is allowed and becomes a null value, which clears the column. Digits such as
    // 31022026 give no valid date and raise ErroreDb with the text in the message.
    if (cifre.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    const QDate d = DataDaTesto(cifre);
    if (!d.isValid())
        throw ErroreDb(u"'%1' non è una data valida."_s.arg(cifre));
    return Sql::perDb(d);
}
// The spelling counts, capitals included: the same string is the column here, the key in the
// editor's m_caselle and the text casellaCliccata compares.
const CasellaVerbale kCaselle[] = {
    {u"lgregvidim", &VerbaleValori::lgregvidim},
    {u"lgregvidimsempl", &VerbaleValori::lgregvidimsempl},
    {u"daticontannotati", &VerbaleValori::daticontannotati},
    {u"librocespiti", &VerbaleValori::librocespiti},
    {u"libroionventari", &VerbaleValori::libroionventari},
    {u"libroinventarisempl", &VerbaleValori::libroinventarisempl},
    {u"corrdich", &VerbaleValori::corrdich},
    {u"corrscritt", &VerbaleValori::corrscritt},
    {u"sidocritacc", &VerbaleValori::sidocritacc},
    {u"assdocritacc", &VerbaleValori::assdocritacc},
    {u"sidocpagonded", &VerbaleValori::sidocpagonded},
    {u"assdocpagonded", &VerbaleValori::assdocpagonded},
    {u"siattversacc", &VerbaleValori::siattversacc},
    {u"Assattversacc", &VerbaleValori::Assattversacc},
    {u"siDichunico", &VerbaleValori::siDichunico},
    {u"assDichunico", &VerbaleValori::assDichunico},
    {u"sicopiaricevpost", &VerbaleValori::sicopiaricevpost},
    {u"asscopiaricevpost", &VerbaleValori::asscopiaricevpost},
    {u"Ammritacc", &VerbaleValori::Ammritacc},
    {u"detrazcalc", &VerbaleValori::detrazcalc},
    {u"deduzredd", &VerbaleValori::deduzredd},
    {u"detraznoecc", &VerbaleValori::detraznoecc},
    {u"crednoecc", &VerbaleValori::crednoecc},
    {u"CostVend", &VerbaleValori::CostVend},
    {u"ElencoSpese", &VerbaleValori::ElencoSpese},
    {u"BeniStrumentali", &VerbaleValori::BeniStrumentali},
    {u"DatiContExtracont", &VerbaleValori::DatiContExtracont},
    {u"RicaviCongrui", &VerbaleValori::RicaviCongrui},
    {u"CoerEcon", &VerbaleValori::CoerEcon},
    {u"calcss", &VerbaleValori::calcss},
    {u"attmancrispss", &VerbaleValori::attmancrispss},
};

} // namespace

std::span<const CasellaVerbale> CaselleVerbale()
{
    // The span refers to a table with static storage, so callers may keep it for the life of the
    // program.
    return kCaselle;
}

std::optional<VerbaleValori> LeggiVerbale(const QSqlDatabase& db, const ChiaveVerbale& k,
                                          VersioneVerbale* versione)
{
    QString letta;
    const auto riga = CercaVerbale(db, k, &letta);
    // Set before the early return, so a caller's older version is replaced by nothing when the row
    // is missing.
    if (versione)
        *versione = riga ? VersioneVerbale(letta) : std::nullopt;
    if (!riga)
        return std::nullopt;
    const QSqlRecord& r = *riga;
    VerbaleValori v;
    // QSqlRecord::value gives an invalid variant for an unknown column, so a misspelt name in a
    // table shows up as an empty field, not as an error.
    for (const auto& c : kTesti)
        v.*c.campo = r.value(nome(c.nome)).toString();
    for (const auto& c : kDate)
        v.*c.campo = Cifre(r.value(nome(c.nome)));
    for (const auto& c : kScelte) {
        const QVariant x = r.value(nome(c.nome));
        v.*c.campo = x.isNull() ? -1 : x.toInt();
    }
    // Any number other than 0 counts as checked; null converts to 0 and so reads as unchecked.
    for (const auto& c : kCaselle)
        v.*c.campo = r.value(nome(c.nome)).toInt() != 0;
    v.Luogo = r.value(u"Luogo"_s).toString();
    v.DataStampa = Cifre(r.value(u"DataStampa"_s));
    return v;
}

// Two kinds of failure reach the caller: ErroreDb for an impossible date, and Modificato when
// another workstation got there first. In both cases `versione` keeps its old value.
EsitoVerbale SalvaVerbale(const QSqlDatabase& db, const ChiaveVerbale& k, const VerbaleValori& v,
                          VersioneVerbale& versione)
{
    // Every date is converted before anything is written.
    QList<std::pair<QString, QVariant>> valori;
    for (const auto& c : kDate)
        valori.append({nome(c.nome), DataPerDb(v.*c.campo)});
    // Converted here with the others so that a bad print date also stops the save before the
    // transaction opens.
    const QVariant dataStampa = DataPerDb(v.DataStampa);

    // Under the write lock: a row that another workstation appends between the look-up and
    // the insert would make two rows of one minutes.
    Transazione t(db, Transazione::Modo::Scrittura);
    const VistiDb visti(db);
    const auto trovata = CercaVerbale(db, k);
    // A row read as missing that is there now was made by another workstation meanwhile.
    if (trovata && !versione)
        return EsitoVerbale::Modificato;
    // A missing row is first inserted with its key alone; the update below then fills it, so new
    // and existing rows share one path.
    const qint64 riga =
        trovata ? trovata->value(u"riga"_s).toLongLong()
                : visti.inserisciVerbale(CodiceSocioIntero(k.codSocio), k.annoSoc, k.codSez);
    for (const auto& c : kTesti)
        valori.append({nome(c.nome), v.*c.campo});
    for (const auto& c : kScelte)
        valori.append({nome(c.nome), v.*c.campo});
    // Stored as 1 or 0, which LeggiVerbale turns back by testing for non-zero.
    for (const auto& c : kCaselle)
        valori.append({nome(c.nome), v.*c.campo ? 1 : 0});
    valori.append({u"Luogo"_s, v.Luogo});
    // Leaving the column out keeps its stored value, whereas an empty grid date above is written
    // as null.
    if (!v.DataStampa.isEmpty())
        valori.append({u"DataStampa"_s, dataStampa});
    valori.append({u"flagvariato"_s, 1});

    // A row this transaction has just inserted has no version the editor could have read, so none
    // is passed for it.
    const auto nuova = visti.aggiorna(riga, valori, trovata ? versione : std::nullopt);
    if (!nuova)
        return EsitoVerbale::Modificato;
    t.commit();
    // Assigned only after the commit, so a commit that throws does not leave the caller with the
    // version of an unsaved row.
    versione = nuova;
    return EsitoVerbale::Salvato;
}
