#pragma once

#include "data/Importo.h"
#include "data/SociSenzaQuota.h"
#include "report/Documento.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct TDatiSys;

// The list of members without the membership fee as a document, an export and reminder
// letters. The amounts due come from the fee schedule of each year by member type.
namespace SenzaQuota {

// The membership fee of each member type (1 to 4) in one year; nothing where the schedule
// holds no amount for the type.
struct QuoteAnno
{
    QString anno;
    std::array<std::optional<Importo>, 5> perTipo;
    std::optional<Importo> di(int tipoSocio) const;
};
// From a fee schedule loaded for `dati.AnnoSoc`.
QuoteAnno QuoteDa(const TDatiSys& dati);

// What one member owes: one line per year without the fee (oldest first).
struct Dovuto
{
    struct Voce
    {
        QString anno;
        std::optional<Importo> importo;
    };
    std::vector<Voce> voci;
    // The sum, or nothing when the fee of some year is not set for the member's type.
    std::optional<Importo> totale() const;
    QString anni() const; // "2025, 2026"
};
Dovuto DovutoDi(const Riga& r, const QuoteAnno& anno, const QuoteAnno& precedente);

// The first year and type among the rows whose fee is not in the schedule, as the message
// that stops the letters; empty when every amount is known.
QString QuoteMancanti(const std::vector<Riga>& righe, const QuoteAnno& anno,
                      const QuoteAnno& precedente);

// Headings of the list: the choices in words.
struct Titoli
{
    QString Anni;      // "Anno 2026" or "Anni 2025 e 2026"
    QString Tipologia; // "Tutte le tipologie" or the type's name
    QString Comune;    // "Tutti i comuni" or "Comune di ..."
    QString Adesioni;  // "Adesioni dal ... al ...", empty without dates
    QString Ordine;
};
Titoli TitoliDi(const Filtri& filtri);

inline const QString NomeFileExport = QStringLiteral("Associati_senza_quota.xls");
extern const QString IntestazioneExport;

// Tab-separated text in the form of the other lists (header line, CR LF lines). Codes, VAT
// numbers and postcodes as ="..." so that leading zeros survive a spreadsheet; tabs and line
// breaks inside a value become blanks, a value holding a double quote is quoted.
QString TestoExport(const std::vector<Riga>& righe, const QuoteAnno& anno,
                    const QuoteAnno& precedente);

// The same list as a spreadsheet file with typed cells (codes as text, dates, amounts,
// years as numbers); the section, the choices and the time in its properties. Throws
// ErroreDb with the reason (naming the file); the earlier file then stays.
void ScriviXlsx(const std::vector<Riga>& righe, const QuoteAnno& anno,
                const QuoteAnno& precedente, const Titoli& titoli, const QString& sezione,
                const QDateTime& quando, const QString& percorso);

// The banded list: headings, one band per member, count and total due at the end.
Report::Documento StampaElenco(const std::vector<Riga>& righe, const Titoli& titoli,
                               const TDatiSys& dati, const QuoteAnno& anno,
                               const QuoteAnno& precedente, const QDateTime& adesso);

// One reminder letter per member, one page each: the section's heading, the member's
// address, the date, the text (with "[Anno]" and "[Ditta]" replaced) and the fees due.
Report::Documento Solleciti(const std::vector<Riga>& righe, const TDatiSys& dati,
                            const QString& testo, const QuoteAnno& anno,
                            const QuoteAnno& precedente, const QDate& oggi);

} // namespace SenzaQuota
