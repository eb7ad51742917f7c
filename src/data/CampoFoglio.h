#pragma once

#include <QString>

// Fields of the tab-separated lists that a spreadsheet opens (member list, receipts list),
// written so that they read back as they are stored: whatever import settings the clerk
// keeps (tab alone or Calc's proposed tab, comma and semicolon; formulas evaluated or not),
// a row stays one row with its columns.
namespace CampoFoglio {

// A formula yielding the text: ="…" with inner quotes doubled; long texts in pieces of 255
// characters joined by & (the longest literal a spreadsheet formula takes).
QString Formula(const QString& testo);

// The value in double quotes, inner quotes doubled.
QString Quotato(const QString& testo);

// True when a spreadsheet would not keep the text as it is: it begins with '=' (read as a
// formula) or it is digits with a leading zero (read as a number, the zeros lost).
bool DaProteggere(const QString& testo);

enum class Forma
{
    Libero,   // as it is, quoted only when needed
    Quotato,  // always quoted
    Codice    // always as a formula, so that leading zeros survive
};

// One field: a formula when the form or the text asks for it, then quoted when it holds a
// separator (tab, comma, semicolon), a line break or a double quote.
QString Campo(const QString& testo, Forma forma = Forma::Libero);

} // namespace CampoFoglio
