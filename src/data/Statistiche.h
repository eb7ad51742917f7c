#pragma once

#include "Importo.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The section at a glance: the figures behind each chart of the statistics window, as plain
// tables (a chart draws its table; exports write it). The SQL lives here. Throws ErroreDb.
namespace Statistiche {

// A table of figures: one row per bar or point, one column per series.
struct Tabella
{
    struct Riga
    {
        QString etichetta;
        std::vector<qint64> valori; // counts, or ten-thousandths of a euro when `importi`
        bool totale = false;        // the closing sum row: in the table, not in the chart
        bool operator==(const Riga&) const = default;
    };

    QString titolo;
    QString intestazione; // title of the label column
    QStringList serie;    // titles of the figure columns
    bool importi = false;
    std::vector<Riga> righe;

    // A figure as shown: "1.234" for a count, "1.234,56" for an amount.
    QString testo(qint64 valore) const;
    // Tab-separated text: the titles, then one line per row (amounts "1234,56", counts in
    // digits), CR LF line ends.
    QString TestoTsv() const;
    // The table as a spreadsheet file: labels as text, figures as numbers (amounts with two
    // decimals); the section and the time in its properties. Throws ErroreDb with the reason
    // (naming the file); the earlier file then stays.
    void ScriviXlsx(const QString& percorso, const QString& sezione,
                    const QDateTime& quando) const;
    // The rows the chart draws (without the total).
    std::vector<Riga> righeGrafico() const;
    // Appends the total row (sum of every column of the rows so far).
    void aggiungiTotale(const QString& etichetta = QStringLiteral("Totale"));
};

// The names of the member types 1 to 6; "Tipo n" for other codes, "Non indicato" for 0.
QString NomeTipo(int tipoSocio);

// Members by type (1 to 6, then any other code found), active and ceased, with the total.
Tabella SociPerTipo(const QSqlDatabase& db);

// Active members by town: the `primi` towns with most members (ties by name), then
// "Altri comuni" with the rest and "Comune non indicato", then the total.
Tabella SociPerComune(const QSqlDatabase& db, int primi = 15);

// Joins (by DataAdesione) and cessations (by DataCess of ceased members) in each of the
// `anni` years ending with `anno`, with the total.
Tabella AdesioniCessazioni(const QSqlDatabase& db, int anno, int anni = 10);

// The stamp duty of a stored receipt (the receipt rules own it): year, membership fee,
// associative contributions (fee included), pass-through items, receipt date.
using CalcoloBollo = std::function<Importo(int anno, Importo quotaAss, Importo contributi,
                                           Importo partite, const QDate& data)>;

// Amounts of the receipts of year `anno` by month of their date and kind of line: fee,
// integrative, supplementary, ASL, extraordinary, visas (visa and attestation fees), other,
// stamp duty; receipts without a date in a row of their own; the total. The columns add up
// to the receipts list of the year.
Tabella RiscossioniPerMese(const QSqlDatabase& db, const QString& anno, const CalcoloBollo& bollo);

// Per year, the `anni` years ending with `anno`: receipts with a visa fee, minutes dated,
// ISA attestations ("Si" in the minutes); the total.
Tabella VistiPerAnno(const QSqlDatabase& db, int anno, int anni = 10);

} // namespace Statistiche
