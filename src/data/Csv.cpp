/*
 * Turns comma-separated text into rows and back. Reading is one pass over the text that hands each
 * finished row to a callback, and collecting the rows in a list is just one such callback. Writing
 * quotes a field only when its content would otherwise be taken for a separator, a quote or a line
 * end.
 */
#include "Csv.h"

using namespace Qt::Literals::StringLiterals;

namespace Csv {

bool leggi(const QString& testo, QList<QStringList>& righe, QString* errore)
{
    // After a failure righe still holds the rows completed before it.
    righe.clear();
    return perRiga(testo, [&righe](const QStringList& r) { righe << r; }, errore);
}

bool perRiga(const QString& testo, const std::function<void(const QStringList&)>& riga,
             QString* errore)
{
    QStringList corrente;
    QString campo;
    bool tra_virgolette = false;
    bool riga_iniziata = false;
    int numero = 1;
    const qsizetype n = testo.size();
    qsizetype i = 0;
    // A byte order mark would otherwise become part of the first field.
    if (n > 0 && testo.at(0) == QChar(0xFEFF))
        i = 1;
    // Runs of plain characters are copied at once: a reference file has tens of thousands
    // of lines.
    const QChar* d = testo.constData();
    const auto speciale = [](QChar c) {
        return c == u'"' || c == u',' || c == u'\r' || c == u'\n';
    };
    for (; i < n; ++i) {
        if (tra_virgolette) {
            qsizetype j = i;
            while (j < n && d[j] != u'"') {
                if (d[j] == u'\n')
                    ++numero;
                ++j;
            }
            campo.append(d + i, j - i);
            if (j >= n) {
                i = n;
                break;
            }
            // A doubled quote is one literal quote and the field goes on; a single one closes it.
            // So "a""b" is read as a"b.
            if (j + 1 < n && d[j + 1] == u'"') {
                campo += u'"';
                i = j + 1;
            } else {
                tra_virgolette = false;
                i = j;
            }
            continue;
        }
        // A line break sets this too before it is handled, so an empty line gives a row with one
        // empty field.
        riga_iniziata = true;
        const QChar c = d[i];
        if (c == u'"') {
            tra_virgolette = true;
        } else if (c == u',') {
            corrente << campo;
            campo.clear();
        } else if (c == u'\r') {
            // ignored: CR LF and LF both end a line
        } else if (c == u'\n') {
            corrente << campo;
            riga(corrente);
            corrente.clear();
            campo.clear();
            riga_iniziata = false;
            ++numero;
        } else {
            qsizetype j = i + 1;
            while (j < n && !speciale(d[j]))
                ++j;
            campo.append(d + i, j - i);
            // The loop's own ++i then lands on the character that ended the run.
            i = j - 1;
        }
    }
    if (tra_virgolette) {
        // The number is that of the last line reached, since the open field took in everything
        // after its quote.
        if (errore)
            *errore = u"virgolette non chiuse alla riga "_s + QString::number(numero);
        return false;
    }
    // A last line without a line break still counts: "a,b" gives one row. After a final line break
    // nothing is pending, so no empty row is added.
    if (riga_iniziata) {
        corrente << campo;
        riga(corrente);
    }
    return true;
}

QString riga(const QStringList& campi)
{
    QStringList out;
    out.reserve(campi.size());
    for (const QString& c : campi) {
        // The field a"b is written as "a""b", while plain text goes out unchanged. An empty list
        // gives a bare line end.
        if (c.contains(u',') || c.contains(u'"') || c.contains(u'\n') || c.contains(u'\r')) {
            QString q = c;
            q.replace(u'"', u"\"\""_s);
            out << u'"' + q + u'"';
        } else {
            out << c;
        }
    }
    return out.join(u',') + u"\r\n"_s;
}

} // namespace Csv
