/*
 * Splits the text into rows and fields in one pass over its characters, with two flags as its
 * state: whether it is inside quotes, and whether it is at the start of a field.
 */
#pragma once

#include "data/TestoAnsi.h"

#include <QFile>
#include <QList>
#include <QStringList>

// Reads a tab-separated file as a spreadsheet does: Windows-1252 text, CR LF lines, fields
// in double quotes may hold tabs, line breaks and doubled quotes.
inline bool LeggiTsv(const QString& percorso, QList<QStringList>& righe)
{
    QString testo;
    if (!TestoAnsi::leggiFile(percorso, testo))
        return false;
    righe.clear();
    QStringList riga;
    QString campo;
    bool virgolette = false, inizio = true;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (virgolette) {
            // Two quotes inside a quoted field stand for one: "a""b" reads as a"b. The second is
            // skipped, or it would close the field.
            if (c == u'"' && i + 1 < testo.size() && testo[i + 1] == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"')
                virgolette = false;
            else
                campo += c;
        } else if (c == u'"' && inizio) {
            // Only a quote at the very start of a field opens quoting; in 5"x it is plain text.
            virgolette = true;
            inizio = false;
        } else if (c == u'\t') {
            riga << campo;
            campo.clear();
            inizio = true;
        } else if (c == u'\r' && i + 1 < testo.size() && testo[i + 1] == u'\n') {
            // A CR LF pair ends the row; a lone CR or LF stays in the field.
            riga << campo;
            righe << riga;
            riga.clear();
            campo.clear();
            inizio = true;
            ++i;
        } else {
            campo += c;
            inizio = false;
        }
    }
    // Keeps a last row without CR LF; after a final CR LF both are empty and no extra row appears.
    if (!campo.isEmpty() || !riga.isEmpty())
        righe << (riga << campo);
    // A quote still open at the end gives false, though the rows read so far are in righe.
    return !virgolette;
}
