/*
 * Runs external command-line programs on a PDF and turns their printed output into text, word
 * boxes, metadata and bar codes. Each function builds an argument list and passes it to esegui,
 * which waits for the program and returns its standard output. Nothing is kept between calls, so
 * each question about a file starts a new process.
 */
#include "StrumentiPdf.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace StrumentiPdf {

namespace {
// Blocks the caller: up to 10 seconds for the start and 60 for the end. `errore` is written only
// when something goes wrong, so the caller should pass it in empty.
QString esegui(const QString& programma, const QStringList& argomenti, QString* errore,
               int* uscita = nullptr)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForStarted(10000)) {
        if (errore)
            *errore = programma + u" non disponibile"_s;
        return {};
    }
    p.waitForFinished(60000);
    if (uscita)
        *uscita = p.exitCode();
    if (p.exitCode() != 0 && errore)
        *errore = programma + u": "_s + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString testo(const QString& pdf, int pagina, QString* errore)
{
    QStringList arg{u"-layout"_s, u"-enc"_s, u"UTF-8"_s};
    // First and last page are set to the same number to get just that one; with 0 both options are
    // left out and the whole document is read.
    if (pagina > 0)
        arg << u"-f"_s << QString::number(pagina) << u"-l"_s << QString::number(pagina);
    arg << pdf << u"-"_s;
    return esegui(u"pdftotext"_s, arg, errore);
}

QList<Parola> parole(const QString& pdf, QString* errore)
{
    const QString html = esegui(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s},
                                errore);
    // One pattern matches both page openings and words, so a single pass meets them in document
    // order and each word gets the page counted so far.
    static const QRegularExpression re(
        u"<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
        "yMax=\"([\\d.]+)\">([^<]*)</word>"_s);
    // The boxes come in points, 72 to the inch: 72 points become 25.4 mm.
    constexpr double mm = 25.4 / 72;
    QList<Parola> out;
    int pagina = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == u"<page "_s) {
            ++pagina;
            continue;
        }
        const QPointF a(m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm);
        const QPointF b(m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm);
        out.append({pagina, m.captured(5), QRectF(a, b)});
    }
    return out;
}

int pagine(const QString& pdf)
{
    return info(pdf, u"Pages"_s).toInt();
}

QString info(const QString& pdf, const QString& campo)
{
    const QString out = esegui(u"pdfinfo"_s, {pdf}, nullptr);
    // The colon is part of the match, so "Page" does not pick up the "Pages" line. A missing field
    // gives an empty string, which pagine turns into 0.
    for (const QString& riga : out.split(u'\n'))
        if (riga.startsWith(campo + u':'))
            return riga.mid(campo.size() + 1).trimmed();
    return {};
}

QString xmp(const QString& pdf)
{
    return esegui(u"pdfinfo"_s, {u"-meta"_s, pdf}, nullptr);
}

QStringList codiciBarre(const QString& pdf, int pagina, int dpi, QString* errore)
{
    // The rendered image lives in this folder, which is deleted with its contents on return.
    QTemporaryDir dir;
    const QString base = dir.filePath(u"pagina"_s);
    // With -singlefile no page number is added to the name, so the image is exactly `base` plus
    // ".png", as zbarimg expects below.
    esegui(u"pdftoppm"_s,
           {u"-r"_s, QString::number(dpi), u"-gray"_s, u"-f"_s, QString::number(pagina), u"-l"_s,
            QString::number(pagina), u"-singlefile"_s, u"-png"_s, pdf, base},
           errore);
    int uscita = 0;
    // The order of the two -S options matters: all symbologies are switched off first, then Code
    // 39 alone is switched on.
    const QString out = esegui(
        u"zbarimg"_s, {u"-q"_s, u"--raw"_s, u"-Sdisable"_s, u"-Scode39.enable"_s, base + u".png"_s},
        nullptr, &uscita);
    if (uscita != 0 && uscita != 4 && errore) // 4: nothing found
        *errore = u"zbarimg non disponibile o fallito"_s;
    QStringList codici;
    for (const QString& r : out.split(u'\n', Qt::SkipEmptyParts))
        codici << r.trimmed();
    return codici;
}

} // namespace StrumentiPdf
