/*
 * Lists one year's receipts and exports them either as tab-separated text or as a typed
 * spreadsheet. Colonne fixes the column order for both. Apri runs the query and records where each
 * of those columns sits in the result; the exporters then walk the rows through that index, and
 * the name sets below decide how each value is written. A new column therefore needs an entry in
 * Colonne, a matching field in the query and, unless it is plain text, a place in one of the sets.
 */
#include "ListaRicev.h"

#include "data/CampoFoglio.h"
#include "data/FoglioXlsx.h"
#include "data/Importo.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::Literals::StringLiterals;

namespace ListaRicev {

const QStringList Colonne = {u"idsocio"_s,      u"NomeCognome"_s, u"Ditta"_s,       u"CodFisc"_s,
                             u"PIva"_s,         u"NumRicev"_s,    u"Anno"_s,        u"Dataricev"_s,
                             u"quotaass"_s,     u"quotaint"_s,    u"quotasupp"_s,   u"quotaASL"_s,
                             u"quotastraord"_s, u"quotavisto"_s,  u"NumSoci"_s,     u"quotaassev"_s,
                             u"Altro"_s,        u"quotaaltro"_s,  u"AssevVolume"_s, u"VCUnico"_s,
                             u"FlagVariato"_s};

// Copies Colonne during static initialisation, so it must stay below it in the same source file:
// there, definition order is initialisation order.
const QStringList Titoli = [] {
    QStringList t = Colonne;
    t[0] = u"Id Associato"_s;
    return t;
}();

// A current year before 2000 gives an empty list.
QStringList Anni(int annoCorrente)
{
    QStringList a;
    for (int y = 2000; y <= annoCorrente; ++y)
        a << QString::number(y);
    return a;
}

namespace {
// These sets are matched case-sensitively against the names in Colonne. A name spelled differently
// here raises no error: its column is just treated as text.
const QSet<QString> kImporti = {u"quotaass"_s,   u"quotaint"_s,     u"quotasupp"_s,
                                u"quotaASL"_s,   u"quotastraord"_s, u"quotavisto"_s,
                                u"quotaassev"_s, u"quotaaltro"_s};
const QSet<QString> kSiNo = {u"VCUnico"_s, u"FlagVariato"_s};
const QSet<QString> kCodici = {u"CodFisc"_s, u"PIva"_s};
// Used by the spreadsheet alone; the text export passes these columns through the general text
// branch.
const QSet<QString> kInteri = {u"idsocio"_s, u"Anno"_s, u"NumSoci"_s, u"AssevVolume"_s};

// The list's rows, and where each column of the list is in them. The joined names come
// last in the row, so the member's columns win over any same-named column of the receipt.
QSqlQuery Apri(const QSqlDatabase& db, const QString& anno, Ordine ordine, std::vector<int>& indici)
{
    // The query is returned before its first row, so the callers start with next().
    QSqlQuery q = RicevuteDb(db).elencoAnno(anno, ordine);
    const QSqlRecord r = q.record();
    indici.clear();
    // After the loop `indici` runs parallel to Colonne: entry n is the result position of column
    // n.
    for (const QString& c : Colonne) {
        int i = -1;
        // Scanning from the end finds the last of several equal names: with PIva at positions 3
        // and 20, 20 is taken. Case is ignored because the database may spell a name differently.
        for (int k = r.count() - 1; k >= 0; --k)
            if (r.fieldName(k).compare(c, Qt::CaseInsensitive) == 0) {
                i = k;
                break;
            }
        // A missing column stops the export here, before the callers have opened the output file.
        if (i < 0)
            throw ErroreDb(u"Colonna mancante: "_s + c);
        indici.push_back(i);
    }
    return q;
}
} // namespace

namespace {
// One row of the export, CR LF included, appended to `testo`.
void AggiungiRiga(QString& testo, const QSqlQuery& q, const std::vector<int>& indici)
{
    using CampoFoglio::Quotato;
    for (int n = 0; n < Colonne.size(); ++n) {
        const QVariant v = Sql::campo(q, indici[size_t(n)]);
        // A Null writes no text but still gets its tab below, so the values after it stay in their
        // columns.
        if (!v.isNull()) {
            const QString& c = Colonne[n];
            if (kImporti.contains(c))
                testo += Quotato(Importo::daDb(v).testoSemplice());
            else if (kSiNo.contains(c))
                testo += Quotato(v.toInt() != 0 ? u"True"_s : u"False"_s);
            else if (c == u"Dataricev"_s) {
                // A value that does not read as a date is written as its raw text instead of being
                // lost; 5 March 2024 comes out as 05/03/2024.
                const QDate d = Sql::data(v);
                testo += Quotato(d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : v.toString());
            } else
                // Quoted values still read as numbers: the codes go as formulas, which
                // keep their leading zeros, and so does any other text a spreadsheet
                // would not keep as it is.
                testo += CampoFoglio::Campo(v.toString(), kCodici.contains(c)
                                                              ? CampoFoglio::Forma::Codice
                                                              : CampoFoglio::Forma::Quotato);
        }
        testo += u'\t';
    }
    testo += u"\r\n"_s;
}
} // namespace

// Builds the whole text in memory, for Scrivi to put on disk; Esporta streams the same rows
// through the same helpers.
QString TestoExport(const QSqlDatabase& db, const QString& anno, Ordine ordine)
{
    std::vector<int> indici;
    QSqlQuery q = Apri(db, anno, ordine, indici);

    QString testo = Titoli.join(u'\t') + u"\r\n"_s;
    while (q.next())
        AggiungiRiga(testo, q, indici);
    return testo;
}

QString Esporta(const QSqlDatabase& db, const QString& anno, Ordine ordine,
                const QString& percorso, const std::function<void(qint64, qint64)>& avanzamento)
{
    std::vector<int> indici;
    QSqlQuery q = Apri(db, anno, ordine, indici);
    // The callback appends one row per call and returns false once the rows run out. It uses the
    // query and the index by reference, so both must outlive this call.
    return TestoAnsi::scriviARighe(
        percorso, Titoli.join(u'\t') + u"\r\n"_s,
        [&](QString& testo) {
            if (!q.next())
                return false;
            AggiungiRiga(testo, q, indici);
            return true;
        },
        avanzamento);
}

void ScriviXlsx(const QSqlDatabase& db, const QString& anno, Ordine ordine,
                const QString& percorso, const QString& sezione, const QDateTime& quando,
                const std::function<void(qint64, qint64)>& avanzamento)
{
    using FoglioXlsx::Tipo;
    QList<FoglioXlsx::Colonna> colonne;
    // The type chosen here also drives the switch in the row loop. NumRicev is a code rather than
    // an integer so that "057" keeps its leading zero.
    for (qsizetype n = 0; n < Colonne.size(); ++n) {
        const QString& c = Colonne[n];
        colonne.append({Titoli[n], kImporti.contains(c)  ? Tipo::Importo
                                   : kSiNo.contains(c)   ? Tipo::SiNo
                                   : kInteri.contains(c) ? Tipo::Intero
                                   : c == u"Dataricev"_s ? Tipo::Data
                                   : kCodici.contains(c) || c == u"NumRicev"_s ? Tipo::Codice
                                                                              : Tipo::Testo});
    }
    std::vector<int> indici;
    QSqlQuery q = Apri(db, anno, ordine, indici);
    // Indexed by the numeric value of Ordine, so the phrases must follow the order of that
    // enumeration and cover its values.
    const QString ordini[] = {u"per codice associato"_s, u"per ragione sociale"_s,
                              u"per partita IVA"_s};
    FoglioXlsx::Scrittura x(percorso, u"Ricevute "_s + anno, colonne,
                            {u"Lista ricevute "_s + anno, sezione,
                             u"Ricevute dell'anno "_s + anno + u", "_s + ordini[int(ordine)],
                             quando});
    if (!x.apri())
        throw ErroreDb(x.errore());
    qint64 righe = 0;
    while (q.next()) {
        // Reports once every 256 rows, so a year with 100 receipts never calls `avanzamento`.
        if (++righe % 256 == 0 && avanzamento)
            avanzamento(righe, 0);
        for (int n = 0; n < colonne.size(); ++n) {
            const QVariant v = Sql::campo(q, indici[size_t(n)]);
            // Cells are addressed by column number, so skipping a Null leaves its cell empty
            // without moving the others.
            if (v.isNull())
                continue;
            switch (colonne[n].tipo) {
            case Tipo::Importo:
                x.numero(n, Importo::daDb(v).euro());
                break;
            case Tipo::SiNo:
                x.siNo(n, v.toInt() != 0);
                break;
            case Tipo::Data:
                x.data(n, Sql::data(v));
                break;
            case Tipo::Intero: {
                // Content that is not a whole number is kept as text; without the check it would
                // appear as 0.
                bool ok = false;
                const qlonglong i = v.toLongLong(&ok);
                if (ok)
                    x.numero(n, double(i));
                else
                    x.testo(n, v.toString());
                break;
            }
            default:
                x.testo(n, v.toString());
            }
        }
        x.fineRiga();
    }
    // Reached only after the last row; an exception in the loop leaves the new file unconfirmed.
    if (!x.conferma())
        throw ErroreDb(x.errore());
}

// Two outcomes are kept apart: a file that cannot be written throws, while characters the code
// page lacks only produce the returned warning.
QString Scrivi(const QString& percorso, const QString& testo)
{
    QString errore;
    QList<int> inesatte;
    if (!TestoAnsi::scriviFile(percorso, testo, &errore, &inesatte))
        throw ErroreDb(errore);
    return TestoAnsi::avvisoRigheInesatte(percorso, inesatte);
}

} // namespace ListaRicev
