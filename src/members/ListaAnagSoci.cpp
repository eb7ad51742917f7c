/*
 * Turns the choices of the member list window into a database filter with matching headings, and
 * exports the selected members as tab-separated text or as a spreadsheet file. CostruisciQuery
 * produces the Query that the export functions pass to ApriQuery. The exports share one column
 * table, kColonne, which Indici resolves to positions in the result before the first row is read.
 * The type and activity texts come from tables that the caller passes in, in the form CaricaTesti
 * returns. TestoExport and EsportaFile build their rows with the same AggiungiRiga, while
 * ScriviXlsx writes typed cells from the same columns.
 */
#include "ListaAnagSoci.h"

#include "data/CampoFoglio.h"
#include "data/DatiSys.h"
#include "data/FoglioXlsx.h"
#include "data/Parametri.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "data/UFuncs.h"

#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace ListaAnag {

namespace {
// Only cuts the string by position: "01022020" becomes "01/02/2020". Eight digits are expected and
// not checked.
QString testoModifica(const QString& cifre)
{
    return cifre.left(2) + u'/' + cifre.mid(2, 2) + u'/' + cifre.mid(4);
}
} // namespace

Query CostruisciQuery(const Filtri& f)
{
    using S = SociDb::FiltriAnagrafica;
    Query q;
    // Each case sets the filter and its heading together, so that the printed words match the
    // members selected. A new value needs both, or the heading stays empty.
    switch (f.stato) {
    case Stato::Attivi:
        q.filtri.stato = S::Stato::Attivi;
        q.StatoAss = u"Attivi"_s;
        break;
    case Stato::Cessati:
        q.filtri.stato = S::Stato::Cessati;
        q.StatoAss = u"Rapporto Cessato"_s;
        break;
    case Stato::Tutti:
        q.filtri.stato = S::Stato::Tutti;
        q.StatoAss = u"Attivi e Rapporto Cessato"_s;
        break;
    }
    switch (f.tipologia) {
    case Tipologia::Privati:
        q.filtri.tipologia = S::Tipologia::Privati;
        q.TipologiaAss = u"Privati"_s;
        break;
    case Tipologia::NonPrivati:
        q.filtri.tipologia = S::Tipologia::NonPrivati;
        q.TipologiaAss = u"Non privati"_s;
        break;
    case Tipologia::Tutti:
        q.filtri.tipologia = S::Tipologia::Tutti;
        q.TipologiaAss = u"Privati e non privati"_s;
        break;
    }
    // Three headings are possible: "Adesioni dal 01/01/2020", "Adesioni fino al 31/12/2020", or
    // with both dates "Adesioni dal 01/01/2020 al 31/12/2020". With no dates RangeDate stays
    // empty, which ScriviXlsx tests for.
    if (!f.daData.isEmpty()) {
        q.filtri.da = DataDaTesto(f.daData);
        q.RangeDate = u"Adesioni dal "_s + testoModifica(f.daData);
    }
    if (!f.aData.isEmpty()) {
        q.filtri.a = DataDaTesto(f.aData);
        if (q.RangeDate.isEmpty())
            q.RangeDate = u"Adesioni fino al "_s + testoModifica(f.aData);
        else
            q.RangeDate += u" al "_s + testoModifica(f.aData);
    }
    switch (f.ordine) {
    case Ordine::Codice:
        q.filtri.ordine = S::Ordine::Codice;
        q.Ordine = u"In ordine di Codice Associato"_s;
        break;
    case Ordine::Ditta:
        q.filtri.ordine = S::Ordine::Ditta;
        q.Ordine = u"In ordine alfabetico ditta"_s;
        break;
    case Ordine::RapprLegale:
        q.filtri.ordine = S::Ordine::RapprLegale;
        q.Ordine = u"In ordine alfabetico Rappr.Legale"_s;
        break;
    }
    return q;
}

QSqlQuery ApriQuery(const QSqlDatabase& db, const Query& q)
{
    return SociDb(db).elencoAnagrafica(q.filtri);
}

Tabella CaricaTesti(const QSqlDatabase& db, const QString& prefisso)
{
    Tabella t;
    for (const Parametri::Voce& v : Parametri(db).conPrefisso(prefisso)) {
        // The index is the value of the name's last character (a digit; anything else 0).
        const QChar ultimo = v.nome.isEmpty() ? QChar() : v.nome.back();
        const int indice = ultimo.isDigit() ? ultimo.digitValue() : 0;
        // A name ending in 3 fills entry 3, and a later name with the same last digit replaces it.
        // Entries from 10 up stay empty texts, so looking them up yields an empty cell.
        t[size_t(indice)] = v.valore;
    }
    return t;
}

QString DescrizioneTipologia(int tipoSocio)
{
    switch (tipoSocio) {
    case 0:
        return {};
    case 1:
        return u"Ditta individuale"_s;
    case 2:
        return u"Società di Persone"_s;
    case 3:
        return u"Società di capitale"_s;
    case 4:
        return u"Consorzi,Coop.,Enti,etc"_s;
    case 5:
        return u"Privato"_s;
    case 6:
        return u"CST o Società del Gruppo"_s;
    default:
        return {};
    }
}

QString DescrizioneCst(const TDatiSys& dati)
{
    if (!dati.CodCst.isEmpty())
        return dati.NominativoCst + u"  (Cod."_s + dati.CodCst + u')';
    return dati.NominativoSez;
}

// The titles must keep the number and order of kColonne. The text export never compares the two,
// and ScriviXlsx uses a title's position as index into kColonne, so an extra title would read past
// its end.
const QString IntestazioneExport =
    u"id_socio\tAssoc\tCod.Sez.\tNomeCognome\tNatoA\tNatoIl\tRagione Sociale\tComune\tProv\t"
    u"Indirizzo\tNum.\tCAP\tCod.Fisc.\tP.IVA\tAttività\tTipo Socio\tCod.ATECO\tDesc.ATECO\t"
    u"Data Ad.\tAttivo\tDt.Cess\tPriv.\tid.Ditta Rif.\tProgr.Libro\tDt.Stampa\tNote"_s;

QString DataBreve(const QString& s)
{
    // "2020-03-01" becomes "01/03/2020". Only the length and the two hyphens are tested, not
    // whether the date exists.
    if (s.size() == 10 && s[4] == u'-' && s[7] == u'-')
        return s.mid(8, 2) + u'/' + s.mid(5, 2) + u'/' + s.left(4);
    return s;
}

namespace {
// The export's 26 columns: the field each comes from and how it is written.
enum Tipo
{
    Testo,
    Numero, // text in the tab-separated file, a number in the spreadsheet file
    Data,
    // A code whose leading zeros must survive: written in the Codice form in the text export and
    // given the Codice column type in the spreadsheet.
    Formula,
    Attivita,
    TipoSocio,
    // A flag: any value other than zero is an X in the text export and a yes in the spreadsheet.
    Croce
};
constexpr std::pair<const char16_t*, Tipo> kColonne[] = {
    {u"IDSocio", Numero},      {u"IDAssociaz", Testo}, {u"IDSezione", Testo},
    {u"NomeCognome", Testo},   {u"NatoA", Testo},      {u"NatoIl", Data},
    {u"Ditta", Testo},         {u"Comune", Testo},     {u"Prov", Testo},
    {u"Via", Testo},           {u"Num", Testo},        {u"CAP", Formula},
    {u"CodFisc", Formula},     {u"PIva", Formula},     {u"Attivita", Attivita},
    {u"TipoSocio", TipoSocio}, {u"Ateco2007", Testo},  {u"Descrizione", Testo},
    {u"DataAdesione", Data},   {u"FlagAttivo", Croce}, {u"DataCess", Data},
    {u"FlagPrivato", Croce},   {u"IdDittaRif", Numero}, {u"ProgrLibro", Numero},
    {u"DataStampa", Data},     {u"Note", Testo}};

// Looks the names up once per result, so that rows are read by position. The pairs keep the order
// of kColonne, whatever the order of the statement's columns. A missing column throws before any
// row is handled, instead of shifting or emptying cells.
std::vector<std::pair<int, Tipo>> Indici(const QSqlRecord& r)
{
    std::vector<std::pair<int, Tipo>> indici;
    for (const auto& [nome, tipo] : kColonne) {
        const int i = r.indexOf(QString::fromUtf16(nome));
        if (i < 0)
            throw ErroreDb(u"Colonna mancante: "_s + QString::fromUtf16(nome));
        indici.emplace_back(i, tipo);
    }
    return indici;
}

QString TestoTabella(const QVariant& v, const Tabella& t)
{
    // Null is tested first because toInt would turn it into 0 and pick the text of entry 0.
    if (v.isNull())
        return {};
    const int n = v.toInt();
    // The bounds are those of Tabella's 101 entries; a code outside them gives an empty text
    // instead of reading beyond the array.
    return n >= 0 && n <= 100 ? t[size_t(n)] : QString();
}
} // namespace

namespace {
// One row of the export, CR LF included, appended to `testo`.
void AggiungiRiga(QString& testo, const QSqlQuery& query,
                  const std::vector<std::pair<int, Tipo>>& indici, const Tabella& tipi,
                  const Tabella& attivita)
{
    bool primo = true;
    for (const auto& [i, tipo] : indici) {
        // The tab goes before every field but the first, even when the field is empty, so that
        // later values stay under their titles.
        if (!primo)
            testo += u'\t';
        primo = false;
        const QVariant v = Sql::campo(query, i);
        switch (tipo) {
        case Testo:
        case Numero:
            if (!v.isNull())
                testo += CampoFoglio::Campo(v.toString());
            break;
        case Data:
            if (!v.isNull())
                testo += DataBreve(v.toString());
            break;
        case Formula:
            // No null test is needed: a null value converts to an empty string.
            testo += CampoFoglio::Campo(v.toString(), CampoFoglio::Forma::Codice);
            break;
        case Attivita:
            testo += CampoFoglio::Campo(TestoTabella(v, attivita));
            break;
        case TipoSocio:
            testo += CampoFoglio::Campo(TestoTabella(v, tipi));
            break;
        case Croce:
            // A null flag converts to 0 and so leaves the cell empty, like a stored zero.
            if (v.toInt() != 0)
                testo += u'X';
            break;
        }
    }
    testo += u"\r\n"_s;
}
} // namespace

QString TestoExport(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                    const Tabella& attivita)
{
    QSqlQuery query = ApriQuery(db, q);
    const auto indici = Indici(query.record());

    QString testo;
    // Room for about a million characters (two megabytes) up front, to spare repeated reallocation
    // while the rows are appended.
    testo.reserve(1 << 20);
    testo += IntestazioneExport;
    testo += u"\r\n"_s;
    while (query.next())
        AggiungiRiga(testo, query, indici, tipi, attivita);
    return testo;
}

QString EsportaFile(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                    const Tabella& attivita, const QString& percorso,
                    const std::function<void(qint64, qint64)>& avanzamento)
{
    QSqlQuery query = ApriQuery(db, q);
    // Resolved before the writer is called, so a missing column throws without the target having
    // been touched.
    const auto indici = Indici(query.record());
    return TestoAnsi::scriviARighe(
        percorso, IntestazioneExport + u"\r\n"_s,
        [&](QString& testo) {
            // Each call moves the query one row on and appends that row; false tells the writer
            // that the rows are finished. The lambda holds query and indici by reference, which is
            // sound because both outlive the call.
            if (!query.next())
                return false;
            AggiungiRiga(testo, query, indici, tipi, attivita);
            return true;
        },
        avanzamento);
}

void ScriviXlsx(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                const Tabella& attivita, const QString& percorso, const QString& sezione,
                const QDateTime& quando,
                const std::function<void(qint64, qint64)>& avanzamento)
{
    using FoglioXlsx::Tipo;
    QList<FoglioXlsx::Colonna> colonne;
    const QStringList titoli = IntestazioneExport.split(u'\t');
    for (qsizetype c = 0; c < titoli.size(); ++c) {
        // Column c of the titles and entry c of kColonne describe the same column.
        const auto tipo = kColonne[c].second;
        const QStringView nome = kColonne[c].first;
        // Ateco2007 is plain text in kColonne but gets the code type here, so it is singled out by
        // name. Attivita and TipoSocio fall through to text, since their cells hold the looked-up
        // description and not the number.
        colonne.append({titoli[c], tipo == Numero        ? Tipo::Intero
                                   : tipo == Data        ? Tipo::Data
                                   : tipo == Formula     ? Tipo::Codice
                                   : tipo == Croce       ? Tipo::SiNo
                                   : nome == u"Ateco2007" ? Tipo::Codice
                                                          : Tipo::Testo});
    }
    // Gives for example "Attivi, Privati, Adesioni dal 01/01/2020, In ordine di Codice Associato";
    // the date part is skipped when no date was chosen.
    QString scelte = q.StatoAss + u", "_s + q.TipologiaAss;
    if (!q.RangeDate.isEmpty())
        scelte += u", "_s + q.RangeDate;
    scelte += u", "_s + q.Ordine;
    FoglioXlsx::Scrittura x(percorso, u"Associati"_s, colonne,
                            {u"Lista anagrafica associati"_s, sezione, scelte, quando});
    QSqlQuery query = ApriQuery(db, q);
    const auto indici = Indici(query.record());
    // The query is already open and its columns found at this point, so an error in either is
    // thrown before apri() is called.
    if (!x.apri())
        throw ErroreDb(x.errore());
    qint64 righe = 0;
    while (query.next()) {
        // Reports once every 256 rows. The total is passed as 0 because a forward-only result does
        // not tell its size in advance.
        if (++righe % 256 == 0 && avanzamento)
            avanzamento(righe, 0);
        int c = 0;
        for (const auto& [i, tipo] : indici) {
            const QVariant v = Sql::campo(query, i);
            switch (tipo) {
            case Testo:
            case Formula:
                x.testo(c, v.toString());
                break;
            case Numero: {
                bool ok = false;
                const qlonglong n = v.toLongLong(&ok);
                // A value that does not convert to a whole number is kept as text and not lost.
                // The cell takes a double, which holds whole numbers exactly up to 2 to the 53rd.
                if (ok)
                    x.numero(c, double(n));
                else
                    x.testo(c, v.toString());
                break;
            }
            case Data:
                x.data(c, QDate::fromString(v.toString(), Qt::ISODate));
                break;
            case Attivita:
                x.testo(c, TestoTabella(v, attivita));
                break;
            case TipoSocio:
                x.testo(c, TestoTabella(v, tipi));
                break;
            case Croce:
                x.siNo(c, v.toInt() != 0);
                break;
            }
            // Advances for every column, whatever was written, to keep c in step with the column
            // list given to the writer.
            ++c;
        }
        x.fineRiga();
    }
    // Reached only after all rows have gone through; an exception in the loop leaves the function
    // without confirming the file.
    if (!x.conferma())
        throw ErroreDb(x.errore());
}

QString ScriviExport(const QString& percorso, const QString& testo)
{
    QString errore;
    QList<int> inesatte;
    // Two outcomes are kept apart: a failed write throws, while rows with characters the code page
    // cannot hold are still written and only come back as a warning.
    if (!TestoAnsi::scriviFile(percorso, testo, &errore, &inesatte))
        throw ErroreDb(errore);
    return TestoAnsi::avvisoRigheInesatte(percorso, inesatte);
}

} // namespace ListaAnag
