#pragma once

#include "data/SociDb.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <utility>
#include <vector>

struct TDatiSys;

// Member list: the choices of the window, the members they select with its headings, and
// the tab-separated export a spreadsheet opens.
namespace ListaAnag {

enum class Stato
{
    Attivi,
    Cessati,
    Tutti
};
enum class Tipologia
{
    Privati,
    NonPrivati,
    Tutti
};
enum class Ordine
{
    Codice,
    Ditta,
    RapprLegale
};

struct Filtri
{
    Stato stato = Stato::Tutti;
    Tipologia tipologia = Tipologia::Tutti;
    QString daData; // "ddmmyyyy" as typed, or empty
    QString aData;
    Ordine ordine = Ordine::Codice;
};

// The members the choices select and the headings printed above the list.
struct Query
{
    SociDb::FiltriAnagrafica filtri;
    QString StatoAss;
    QString TipologiaAss;
    QString RangeDate;
    QString Ordine;
};

// `DaData` / `AData` edit texts ("dd/mm/yyyy") are formed from the eight digits.
Query CostruisciQuery(const Filtri& filtri);

// Reads the list forward-only; throws ErroreDb.
QSqlQuery ApriQuery(const QSqlDatabase& db, const Query& q);

// Texts of the member types (TIPOLSA*) and activities (TIPATTSA*) by the last digit of the
// parameter's name, indexes 0 to 100.
using Tabella = std::array<QString, 101>;
Tabella CaricaTesti(const QSqlDatabase& db, const QString& prefisso);

// "Ditta individuale" ... for the printed list; other codes give an empty text.
QString DescrizioneTipologia(int tipoSocio);

// `DescrizCST` of the heading.
QString DescrizioneCst(const TDatiSys& dati);

extern const QString IntestazioneExport;
inline const QString NomeFileExport = QStringLiteral("Lista_anagrafica_corvalesi.xls");

// The whole export text (header and one CR LF line per row), built in one pass over the
// statement's rows. CAP, fiscal code and VAT number are formulas yielding the text (leading
// zeros kept); a text with a tab, line break, comma, semicolon or double quote is quoted, so
// that a multi-line note stays in its row and column.
QString TestoExport(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                    const Tabella& attivita);

// The same bytes as ScriviExport(TestoExport(...)), written to the file row by row as the
// statement gives them, so that memory stays flat whatever the number of members; the file
// is written beside the target and renamed over it only when complete, the earlier file kept
// on any failure. `avanzamento` hears the rows written so far (in all: 0, unknown) and may
// let the windows repaint. Throws ErroreDb with the reason naming the file; returns the
// warning for rows whose text the code page cannot hold.
QString EsportaFile(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                    const Tabella& attivita, const QString& percorso,
                    const std::function<void(qint64, qint64)>& avanzamento = {});

inline const QString NomeFileXlsx = QStringLiteral("Lista_anagrafica_corvalesi.xlsx");

// The same rows and columns as a spreadsheet file: codes as text, dates as dates, member and
// book numbers as numbers, flags as "Sì"/"No"; the section, the choices and the time in the
// document's properties. Throws ErroreDb with the reason (naming the file) when it cannot be
// written; the earlier file then stays. `avanzamento` hears the rows written so far.
void ScriviXlsx(const QSqlDatabase& db, const Query& q, const Tabella& tipi,
                const Tabella& attivita, const QString& percorso, const QString& sezione,
                const QDateTime& quando,
                const std::function<void(qint64, qint64)>& avanzamento = {});

// Writes the text in Windows-1252, the earlier file kept on failure; throws ErroreDb with the
// reason when the file cannot be written. Returns the warning for rows whose text the code
// page cannot hold (empty when every row was written exactly).
QString ScriviExport(const QString& percorso, const QString& testo);

// A stored YYYY-MM-DD date as dd/mm/yyyy (other texts as they are).
QString DataBreve(const QString& memorizzata);

} // namespace ListaAnag
