/*
 * Turns a stored text into one field of a tab-separated list. Campo decides between plain text, a
 * quoted value and a formula, and builds the last two with Quotato and Formula.
 */
#include "CampoFoglio.h"

using namespace Qt::Literals::StringLiterals;

namespace CampoFoglio {

QString Formula(const QString& testo)
{
    constexpr qsizetype pezzo = 255;
    QString f = u"="_s;
    qsizetype i = 0;
    // The body runs once even for an empty text, which gives ="" and not a bare equals sign.
    do {
        if (i > 0)
            f += u'&';
        QString p = testo.mid(i, pezzo);
        // Never split a character beyond the first plane (emoji) between two pieces.
        if (p.size() == pezzo && p.back().isHighSurrogate())
            p.chop(1);
        i += p.size();
        f += Quotato(p);
    } while (i < testo.size());
    return f;
}

QString Quotato(const QString& testo)
{
    QString v = testo;
    v.replace(u'"', u"\"\""_s);
    return u'"' + v + u'"';
}

bool DaProteggere(const QString& testo)
{
    if (testo.startsWith(u'='))
        return true;
    if (testo.size() < 2 || testo[0] != u'0')
        return false;
    for (QChar c : testo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

namespace {
bool daQuotare(const QString& t)
{
    for (QChar c : t)
        if (c == u'\t' || c == u'\r' || c == u'\n' || c == u',' || c == u';' || c == u'"')
            return true;
    return false;
}
} // namespace

QString Campo(const QString& testo, Forma forma)
{
    if (forma == Forma::Codice || DaProteggere(testo)) {
        const QString f = Formula(testo);
        // The formula's own quotes are left out of the test, or each formula would be quoted
        // again: 007 stays ="007", while =A;B holds a semicolon and is quoted.
        return daQuotare(f.mid(1).remove(u'"')) ? Quotato(f) : f;
    }
    if (forma == Forma::Quotato || daQuotare(testo))
        return Quotato(testo);
    return testo;
}

} // namespace CampoFoglio
