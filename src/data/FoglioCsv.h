#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What spreadsheets export as text: fields separated by ";", "," or a tab (detected from the
// first line unless given), quoted fields holding separators, quotes ("" inside) and line
// breaks, UTF-8 with or without BOM or Windows-1252 (detected), any line end.
namespace FoglioCsv {

struct Foglio
{
    QList<QStringList> righe; // the first is the header when the file has one
    QList<int> linee;         // line of the file where each row starts (1-based)
    QChar separatore;
    QString codifica; // "UTF-8" or "Windows-1252"
};

// The text of the bytes: UTF-8 when they have a BOM or are valid UTF-8, else Windows-1252.
QString Decodifica(const QByteArray& dati, QString* codifica = nullptr);
// The separator that splits the line into most fields (quotes respected): ";", tab or ",".
QChar RilevaSeparatore(const QString& riga);
// Nothing (with the line in `errore`) when a quoted field is never closed. Empty lines are
// skipped.
std::optional<Foglio> Leggi(const QByteArray& dati, QChar separatore = QChar(),
                            QString* errore = nullptr);

// The text of a cell written as a formula that yields it, as the program's own lists write
// codes and texts a spreadsheet would change: `="a""b"&"c"` gives a"bc. Anything else as it is.
QString Testo(const QString& cella);
// A code cell as a spreadsheet writes it: `="01234567890"` (the formula that keeps leading
// zeros) gives 01234567890; blanks around are dropped.
QString Codice(const QString& cella);
// dd/mm/yyyy, d/m/yy (00..current year's two digits are 2000s, the rest 1900s) or
// yyyy-mm-dd; an invalid date for anything else.
QDate Data(const QString& cella, const QDate& oggi = QDate::currentDate());

} // namespace FoglioCsv
