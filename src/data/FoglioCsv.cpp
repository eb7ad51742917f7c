/*
 * Turns the bytes of a delimited text file into rows of text cells, and interprets single cells.
 * Leggi decodes the bytes, picks a separator from the first line when given none, then scans
 * character by character with a small quote state. Cells come out as written: Testo, Codice and
 * Data are separate steps that the caller applies to the columns that need them.
 */
#include "FoglioCsv.h"

#include "TestoAnsi.h"

#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace FoglioCsv {

QString Decodifica(const QByteArray& dati, QString* codifica)
{
    if (dati.startsWith("\xEF\xBB\xBF")) {
        if (codifica)
            *codifica = u"UTF-8"_s;
        return QString::fromUtf8(dati.mid(3));
    }
    // Stateless makes a sequence cut off at the end of the data an error too, instead of waiting
    // for more bytes. Plain ASCII passes as UTF-8; an accented letter stored as the single byte E8
    // before an ordinary letter fails and falls through to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString testo = utf8.decode(dati);
    if (!utf8.hasError()) {
        if (codifica)
            *codifica = u"UTF-8"_s;
        return testo;
    }
    if (codifica)
        *codifica = u"Windows-1252"_s;
    return TestoAnsi::decodifica(dati);
}

namespace {
// Fields of one line for counting separators; quotes respected, no line breaks expected.
int campi(const QString& riga, QChar sep)
{
    // A doubled quote toggles twice and so leaves the state unchanged.
    int n = 1;
    bool virgolette = false;
    for (QChar c : riga) {
        if (c == u'"')
            virgolette = !virgolette;
        else if (c == sep && !virgolette)
            ++n;
    }
    return n;
}
} // namespace

QChar RilevaSeparatore(const QString& riga)
{
    // Another separator must give strictly more fields to win: "a,b;c" gives two with either and
    // stays with the semicolon, as does a line with no separator.
    QChar migliore = u';';
    int massimo = campi(riga, migliore);
    for (QChar s : {QChar(u'\t'), QChar(u',')}) {
        const int n = campi(riga, s);
        if (n > massimo) {
            massimo = n;
            migliore = s;
        }
    }
    return migliore;
}

std::optional<Foglio> Leggi(const QByteArray& dati, QChar separatore, QString* errore)
{
    Foglio f;
    const QString testo = Decodifica(dati, &f.codifica);
    if (separatore.isNull()) {
        const qsizetype fine = testo.indexOf(u'\n');
        separatore = RilevaSeparatore(testo.left(fine < 0 ? testo.size() : fine));
    }
    f.separatore = separatore;

    QStringList riga;
    QString campo;
    // `vuota` stays true only while the line has had no character at all. It tells a blank line,
    // which is dropped, from a line holding just "", which is kept as one empty cell.
    bool virgolette = false, citato = false, vuota = true;
    int linea = 1, inizio = 1;
    const auto chiudiRiga = [&] {
        riga << campo;
        if (!(vuota && riga.size() == 1 && campo.isEmpty())) {
            f.righe << riga;
            f.linee << inizio;
        }
        riga.clear();
        campo.clear();
        citato = false;
        vuota = true;
    };
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (virgolette) {
            if (c == u'"') {
                // Inside quotes a doubled quote stands for one; the index skips the second so that
                // it doesn't close the field.
                if (i + 1 < testo.size() && testo.at(i + 1) == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    virgolette = false;
                    // `"Il Girasole" S.r.l.` written unquoted: a quote that does not end the
                    // field was part of the text, and so was the opening one.
                    const QChar dopo = i + 1 < testo.size() ? testo.at(i + 1) : QChar(u'\n');
                    // In the example, the field holds Il Girasole when the quote is followed by a
                    // space. Both quotes are put back and the rest is appended as plain text. The
                    // end of the data counts as a line end.
                    if (dopo != separatore && dopo != u'\r' && dopo != u'\n') {
                        campo = u'"' + campo + u'"';
                        citato = false;
                    }
                }
            } else if (c == u'\r') {
                // A line break inside a field is kept as one "\n".
                if (i + 1 < testo.size() && testo.at(i + 1) == u'\n')
                    ++i;
                campo += u'\n';
                ++linea;
            } else {
                if (c == u'\n')
                    ++linea;
                campo += c;
            }
            continue;
        }
        // A quote opens a quoted field only when nothing but spaces precedes it, and those spaces
        // are dropped. Later in a field it is an ordinary character.
        if (c == u'"' && campo.trimmed().isEmpty() && !citato) {
            campo.clear();
            virgolette = citato = true;
            vuota = false;
        } else if (c == separatore) {
            riga << campo;
            campo.clear();
            citato = false;
            vuota = false;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n')
                ++i;
            chiudiRiga();
            inizio = ++linea;
        } else {
            campo += c;
            vuota = false;
        }
    }
    if (virgolette) {
        if (errore)
            *errore = u"virgolette non chiuse nel campo che comincia alla riga "_s +
                      QString::number(inizio);
        return std::nullopt;
    }
    // The last row may lack a line break. After a final line break nothing is pending, so no extra
    // row is added.
    if (!campo.isEmpty() || !riga.isEmpty())
        chiudiRiga();
    return f;
}

// Unwraps a formula made only of text literals, which keeps a spreadsheet from reading a code as a
// number: ="00123" gives 00123, and ="A"&"B" gives AB. Anything that departs from this form
// returns the cell unchanged.
QString Testo(const QString& cella)
{
    if (!cella.startsWith(u"=\""_s))
        return cella;
    QString t;
    qsizetype i = 1;
    while (i < cella.size()) {
        if (cella[i] != u'"')
            return cella;
        for (++i;; ++i) {
            if (i >= cella.size())
                return cella; // a literal never closed: not our formula
            if (cella[i] == u'"') {
                if (i + 1 < cella.size() && cella[i + 1] == u'"') {
                    t += u'"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            t += cella[i];
        }
        if (i < cella.size()) {
            if (cella[i] != u'&')
                return cella;
            ++i;
            if (i >= cella.size())
                return cella;
        }
    }
    return t;
}

// Trimmed twice: outside, so that the formula is recognised, and inside, for spaces within its
// quotes.
QString Codice(const QString& cella)
{
    return Testo(cella.trimmed()).trimmed();
}

QDate Data(const QString& cella, const QDate& oggi)
{
    const QString t = cella.trimmed();
    static const QRegularExpression iso(u"^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"_s);
    static const QRegularExpression ita(u"^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"_s);
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = ita.match(t); m.hasMatch()) {
        int anno = m.captured(3).toInt();
        // A two-digit year up to the current one belongs to this century: with today in 2024, 24
        // gives 2024 and 25 gives 1925.
        if (m.captured(3).size() == 2)
            anno += anno <= oggi.year() % 100 ? 2000 : 1900;
        // An impossible day such as 31/02 matches the pattern but gives an invalid date, like text
        // of another form.
        return QDate(anno, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return {};
}

} // namespace FoglioCsv
