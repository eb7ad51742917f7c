/*
 * Streams typed cells, row by row, into one worksheet's XML in a temporary folder, then zips it
 * with generated fixed parts into a workbook and hands the checked bytes to FileSicuro. Calls go
 * in order: apri() creates the temporary state and the header row, the cell methods fill
 * per-column buffers, fineRiga() joins them into a row, and conferma() completes and publishes the
 * file. Cells may be set in any column order, but rows can only go forward. Text that is too long
 * and failed sheet writes are remembered along the way and reported by conferma(), so the cell
 * methods return nothing.
 */
#include "FoglioXlsx.h"

#include "FileSicuro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <string>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace FoglioXlsx {

namespace {
// Deflate level of the parts. The member list of 100,000 members: level 1 writes 18.3 MB in
// 1.8 s in all, level 2 17.5 MB in 2.0 s, the old fixed level 6 14.7 MB; the sheet's
// repetitive XML gains little from the slower levels.
constexpr int kLivello = 1;
// Rows are written to the sheet's file in pieces of this size.
constexpr size_t kPezzo = size_t(1) << 20;

// Styles of the cells, as numbered in styles.xml.
enum Stile { Normale = 0, Intestazione = 1, StileCodice = 2, ACapo = 3, StileImporto = 4, StileData = 5 };

// The letters of a column: 0 is A, 26 is AA.
std::string lettere(int colonna)
{
    // Letters count from 1 with no zero digit, hence the n - 1 at each step. Column 26 starts as n
    // = 27: 26 % 26 gives A, n becomes 1, which gives another A, so AA. Column 701 gives ZZ.
    std::string s;
    for (int n = colonna + 1; n > 0; n = (n - 1) / 26)
        s.insert(s.begin(), char('A' + (n - 1) % 26));
    return s;
}

// Appends without clearing, so it can be used in the middle of a tag.
void cifre(std::string& o, quint64 n)
{
    // A 64-bit number has at most 20 digits. They are produced last first, so the buffer is filled
    // from its end backwards.
    char b[24];
    char* p = b + sizeof b;
    do {
        *--p = char('0' + n % 10);
        // The test comes after the digit, so 0 is written as "0" and not as nothing.
        n /= 10;
    } while (n);
    o.append(p, size_t(b + sizeof b - p));
}

// A cell's start, up to its type: <c r="B7" s="4"
void inizioCella(std::string& o, const std::string& colonna, quint64 riga, int stile)
{
    // Starting a cell discards what its buffer held, so a second value for the same column in a
    // row replaces the first. The tag is left open: the caller adds either "/>" or a type and
    // contents.
    o.clear();
    o += "<c r=\"";
    o += colonna;
    cifre(o, riga);
    o += '"';
    if (stile != Normale) {
        o += " s=\"";
        // One character is enough only while the style numbers stay below 10.
        o += char('0' + stile);
        o += '"';
    }
}

// A double in the fewest digits that read back as the same value, never in exponent form.
void decimale(std::string& o, double v)
{
    // Fixed form can be long: the largest doubles take 309 digits and the smallest over 320
    // characters, zeros included. The comparison with 0 turns -0.0 into a plain 0.
    char b[400];
    auto r = std::to_chars(b, b + sizeof b, v == 0 ? 0.0 : v, std::chars_format::fixed);
    if (r.ec != std::errc())
        r = std::to_chars(b, b + sizeof b, v);
    o.append(b, r.ptr);
}

// The format's escape of a character XML cannot hold: _xHHHH_.
void codiceX(std::string& o, unsigned c)
{
    static const char esa[] = "0123456789ABCDEF";
    // Four hex digits, highest first: 0x0B becomes _x000B_.
    o += "_x";
    for (int s = 12; s >= 0; s -= 4)
        o += esa[(c >> s) & 0xF];
    o += '_';
}

// Lets cellaTesto() tell an underscore that could start a _xHHHH_ escape: "_xb" needs care, "_xyz"
// does not.
bool esadecimale(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Text for the workbook's own parts (sheet name, properties): XML-escaped, without the
// control characters XML cannot hold.
QByteArray xml(const QString& testo)
{
    QString t;
    t.reserve(testo.size());
    for (QChar c : testo)
        if ((c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') &&
            c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
            t += c;
    // The result is also used inside double-quoted attributes, so the escaping of the double quote
    // matters as much as that of < and &.
    return t.toHtmlEscaped().toUtf8();
}

// Writes all n bytes or returns false with errno set. A negative position writes at the
// descriptor's current offset and advances it; otherwise the bytes go to that place in the file
// and the offset stays where it was.
bool scriviTutto(int fd, const char* p, size_t n, qint64 posizione = -1)
{
    while (n > 0) {
        const ssize_t k = posizione < 0 ? ::write(fd, p, n) : ::pwrite(fd, p, n, posizione);
        if (k < 0) {
            // A signal interrupted the call before anything was written: the same bytes are tried
            // again.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (k == 0) {
            // A write of zero bytes sets no errno, and callers store errno as the reason, where 0
            // would mean no failure at all.
            errno = EIO;
            return false;
        }
        // A write may take only part of the bytes; the loop goes on from the first one not taken.
        p += k;
        n -= size_t(k);
        if (posizione >= 0)
            posizione += k;
    }
    return true;
}

// Every entry of the archive read to its end (libzip checks each entry's CRC there), and the
// sheet complete: a part cut short by a full temporary disk fails here.
bool archivioIntegro(const QByteArray& dati)
{
    zip_error_t e;
    zip_error_init(&e);
    // The 0 tells libzip not to free the buffer: it still belongs to dati, which has to outlive
    // the archive.
    zip_source_t* src = zip_source_buffer_create(dati.constData(), zip_uint64_t(dati.size()), 0, &e);
    if (!src)
        return false;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &e);
    zip_error_fini(&e);
    if (!z) {
        // The archive takes over the source only when opening succeeds; after a failure it must be
        // freed here.
        zip_source_free(src);
        return false;
    }
    bool ok = true, foglio = false;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    char buffer[65536];
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        const bool eFoglio = qstrcmp(zip_get_name(z, zip_uint64_t(i), 0), "xl/worksheets/sheet1.xml") == 0;
        // Only the last 64 bytes of the sheet are kept, joined across reads, because the closing
        // tag may be split between two blocks.
        QByteArray coda;
        zip_int64_t letti;
        while ((letti = zip_fread(f, buffer, sizeof buffer)) > 0)
            if (eFoglio)
                coda = QByteArray(coda + QByteArray(buffer, qsizetype(letti))).right(64);
        // zip_fread gives 0 at a proper end and a negative number on an error, a CRC mismatch
        // included.
        ok = letti == 0;
        zip_fclose(f);
        if (eFoglio) {
            foglio = true;
            ok = ok && coda.trimmed().endsWith("</worksheet>");
        }
    }
    // The archive was only read, so it is dropped without writing anything; this also frees the
    // source.
    zip_discard(z);
    return ok && foglio;
}

// Why the file could not be composed in the temporary folder: a full disk there is the
// usual cause, else the detail at hand.
QString motivoTemporaneo(const QString& cartella, const QString& dettaglio)
{
    // Less than 4 MiB available to this user counts as full: 1,000 free blocks of 4,096 bytes are
    // 4,096,000, under the limit of 4,194,304. If the query itself fails, the given detail is
    // used.
    struct statvfs s{};
    if (::statvfs(QFile::encodeName(cartella).constData(), &s) == 0 &&
        qint64(s.f_bavail) * qint64(s.f_frsize) < 4 * 1024 * 1024)
        return FileSicuro::motivo(ENOSPC);
    return dettaglio;
}

// Names both places, since the failure is in the temporary folder while the user asked for a file
// elsewhere, perhaps on another disk.
QString messaggioTemporaneo(const QString& percorso, const QString& cartella,
                            const QString& dettaglio)
{
    return u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(percorso) +
           u": il foglio di calcolo non è stato composto per intero nella cartella "
           u"temporanea "_s +
           QDir::toNativeSeparators(cartella) + u" ("_s + motivoTemporaneo(cartella, dettaglio) +
           u")."_s;
}

// Each generated part begins with this declaration, the sheet's head included.
const char kXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// This namespace and the next are shared by the workbook and the sheet. The r: prefix bound to
// kRel is what lets the workbook point to its sheet by relationship id.
const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Part names here must match the entry names used in conferma(), with a leading slash added. The
// two .rels entries are covered by the default for their extension.
QByteArray tipiContenuto()
{
    return QByteArray(kXml) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
           "relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-"
           "officedocument.extended-properties+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-"
           "package.core-properties+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-"
           "officedocument.spreadsheetml.styles+xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-"
           "officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "</Types>";
}

// Targets are relative to the root of the package; a reader starts here to find the workbook.
QByteArray relazioni()
{
    return QByteArray(kXml) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
           "</Relationships>";
}

// Targets are relative to xl/, where the workbook lies. rId1 must stay the sheet, because libro()
// refers to it by that id.
QByteArray relazioniLibro()
{
    return QByteArray(kXml) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/styles\" Target=\"styles.xml\"/>"
           "</Relationships>";
}

// The name goes straight into an attribute, so it must arrive already escaped, as apri() prepares
// it.
QByteArray libro(const QByteArray& nome)
{
    return QByteArray(kXml) + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
           "\"><workbookPr/><bookViews><workbookView xWindow=\"240\" yWindow=\"15\" "
           "windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets><sheet name=\"" +
           nome + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" "
           "fullCalcOnLoad=\"1\"/></workbook>";
}

// The styles' numbers are those of enum Stile.
QByteArray stili()
{
    // The opening tag is missing on purpose: the same tail serves the plain font and the bold one,
    // which puts its <b/> first.
    const char font[] = "<sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>";
    // A cell's style number is the position of its xf in cellXfs, so the order there is fixed by
    // the enum and each count has to match its elements. Custom number formats start at 164, as
    // lower ids are reserved for built-in ones. The first two fills are likewise the ones
    // spreadsheets expect in those places.
    return QByteArray(kXml) + "<styleSheet xmlns=\"" + kMain +
           "\"><numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"@\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"#,##0.00\"/>"
           "<numFmt numFmtId=\"166\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
           "<fonts count=\"2\"><font>" + font + "<font><b/>" + font + "</fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "<border><left/><right/><top/><bottom style=\"thin\"><color auto=\"1\"/></bottom>"
           "<diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs><cellXfs count=\"6\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
           "applyBorder=\"1\"/>"
           "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyAlignment=\"1\"><alignment vertical=\"top\" wrapText=\"1\"/></xf>"
           "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
           "applyNumberFormat=\"1\"/>"
           "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
           "builtinId=\"0\"/></cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
           "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
           "</styleSheet>";
}

QByteArray proprietaBase(const Proprieta& p)
{
    // Without a valid date the current time is used. The conversion to UTC below has to come
    // before formatting, because the Z in the text declares UTC: 14:00 at +02:00 is written as
    // 12:00:00Z.
    const QDateTime quando = p.data.isValid() ? p.data : QDateTime::currentDateTime();
    const QByteArray data =
        quando.toUTC().toString(u"yyyy-MM-ddTHH:mm:ssZ"_s).toLatin1();
    QByteArray x = QByteArray(kXml) +
                   "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
                   "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                   "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                   "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    if (!p.titolo.isEmpty())
        x += "<dc:title>" + xml(p.titolo) + "</dc:title>";
    if (!p.sezione.isEmpty())
        x += "<dc:subject>" + xml(p.sezione) + "</dc:subject>";
    x += "<dc:creator>Corvalesi</dc:creator>";
    if (!p.commenti.isEmpty())
        x += "<dc:description>" + xml(p.commenti) + "</dc:description>";
    x += "<cp:lastModifiedBy>Corvalesi</cp:lastModifiedBy>"
         "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + data + "</dcterms:created>"
         "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + data + "</dcterms:modified>"
         "</cp:coreProperties>";
    return x;
}

// The sheet's name arrives escaped and is inserted as it is, while the section is raw text and is
// escaped here. The vector sizes describe exactly one worksheet.
QByteArray proprietaApplicazione(const Proprieta& p, const QByteArray& foglio)
{
    QByteArray x = QByteArray(kXml) +
                   "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                   "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/"
                   "officeDocument/2006/docPropsVTypes\"><Application>Corvalesi</Application>"
                   "<DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop><HeadingPairs>"
                   "<vt:vector size=\"2\" baseType=\"variant\"><vt:variant><vt:lpstr>Worksheets"
                   "</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4></vt:variant></vt:vector>"
                   "</HeadingPairs><TitlesOfParts><vt:vector size=\"1\" baseType=\"lpstr\">"
                   "<vt:lpstr>" + foglio + "</vt:lpstr></vt:vector></TitlesOfParts>";
    if (!p.sezione.isEmpty())
        x += "<Company>" + xml(p.sezione) + "</Company>";
    x += "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
         "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion>"
         "</Properties>";
    return x;
}

// A column's width in characters as the sheet stores it: whole pixels of the default font
// (7 a digit, 5 of padding) back in characters, in 1/256ths.
void larghezza(std::string& o, qsizetype caratteri)
{
    // For 10 characters: 10 * 7 + 5 = 75 pixels, 75 / 7 * 256 truncated is 2742, and 2742 / 256
    // gives 10.7109375. A multiple of 1/256 has an exact, short decimal form.
    const int pixel = int(caratteri) * 7 + 5;
    decimale(o, double(int(pixel / 7.0 * 256.0)) / 256.0);
}
} // namespace

// Exists from apri() until the writer is destroyed or opened again, and owns everything temporary.
struct Scrittura::Stato
{
    // Removes the folder and its contents when destroyed. Members are destroyed after the
    // destructor's body, so the descriptor is closed before the folder goes.
    QTemporaryDir cartella;
    int fd = -1;
    std::string uscita;               // rows not yet written to the sheet's file
    qint64 riserva = 0;               // bytes left at the file's start for the sheet's head
    // Kept as separate buffers because cells may be set in any order while the sheet needs them by
    // column. They are emptied, not released, between rows, so their memory is reused.
    std::vector<std::string> celle;   // the current row's cells, by column
    std::vector<std::string> lettere; // the columns' letters
    std::string testo;                // a text being escaped
    // Set when a cell is written to the current row; chiudiRiga() skips the row while it is false.
    bool rigaPiena = false;
    // Counted from 0, the header being row 0; gives the lower corner of the sheet's dimension.
    unsigned ultimaRiga = 0; // the last row with cells
    QByteArray nome;         // the sheet's name, escaped

    ~Stato()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The widths are sized from the member and not from the parameter, which has been moved from by
// then. This relies on m_colonne being declared before m_larghezze.
Scrittura::Scrittura(const QString& percorso, const QString& foglio, QList<Colonna> colonne,
                     Proprieta proprieta)
    : m_percorso(percorso), m_foglio(foglio), m_colonne(std::move(colonne)),
      m_proprieta(std::move(proprieta)), m_larghezze(size_t(m_colonne.size()), 0)
{
}

// Defined here because Stato is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
Scrittura::~Scrittura() = default;

// Keeps the widest content seen in the column. The header's measure enters first, so a column is
// never narrower than its title except for the upper limit set in conferma().
void Scrittura::misura(int colonna, qsizetype larghezza)
{
    auto& l = m_larghezze[size_t(colonna)];
    l = std::max(l, larghezza);
}

// Rows go to the file as they come: 100,000 members take little memory. The sheet's head
// (its dimension and column widths) is known only at the end, so the file starts with room
// for it, filled in by conferma().
void Scrittura::scarica(bool sempre)
{
    // Without `sempre` the rows wait until a full piece has gathered, which keeps the system calls
    // few.
    auto& s = *m_s;
    if (s.uscita.empty() || (!sempre && s.uscita.size() < kPezzo))
        return;
    // After the first failure nothing more is written, since rows after a gap would be useless,
    // and the first errno is kept as the real cause. The buffer is emptied all the same, so memory
    // does not grow until conferma() reports it.
    if (m_errScrittura == 0 && !scriviTutto(s.fd, s.uscita.data(), s.uscita.size()))
        m_errScrittura = errno;
    s.uscita.clear();
}

bool Scrittura::apri()
{
    m_s = std::make_unique<Stato>();
    auto& s = *m_s;
    if (!s.cartella.isValid()) {
        m_errore = messaggioTemporaneo(m_percorso, QDir::tempPath(), s.cartella.errorString());
        return false;
    }
    // Readable by the user alone, and not inherited by programs started meanwhile.
    s.fd = ::open(QFile::encodeName(s.cartella.filePath(u"sheet1.xml"_s)).constData(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (s.fd < 0) {
        m_errore = messaggioTemporaneo(m_percorso, s.cartella.path(), FileSicuro::motivo(errno));
        return false;
    }
    // A sheet's name: at most 31 characters, none of []:*?/\ and no apostrophe at its ends.
    QString foglio = m_foglio;
    // Each forbidden character becomes a hyphen, so "2024/25" is shown as "2024-25".
    for (QChar& c : foglio)
        if (QStringView(u"[]:*?/\\").contains(c))
            c = u'-';
    foglio = foglio.left(31);
    // Comes after the cut to 31, which may itself leave an apostrophe at the end. One is removed
    // per turn; a name made only of apostrophes ends up empty and takes the default below.
    while (foglio.startsWith(u'\'') || foglio.endsWith(u'\''))
        foglio = foglio.startsWith(u'\'') ? foglio.mid(1) : foglio.chopped(1);
    s.nome = xml(foglio.trimmed().isEmpty() ? u"Foglio1"_s : foglio);

    const int colonne = int(m_colonne.size());
    s.celle.resize(size_t(colonne));
    for (int c = 0; c < colonne; ++c)
        s.lettere.push_back(lettere(c));
    // The head's fixed part, a column element each and the dimension, with room to spare.
    s.riserva = 1024 + 80 * qint64(colonne);
    // With 10 columns this is 1024 + 800 = 1824 bytes. The blanks go out ahead of the first row,
    // so the rows start at exactly that offset and the head can be put in later without moving
    // them.
    s.uscita.assign(size_t(s.riserva), ' ');

    // The header is row 0 here and row 1 in the sheet, as each cell reference adds 1.
    m_riga = 0;
    for (int c = 0; c < colonne; ++c)
        // Bold is a little wider than the body's font.
        misura(c, cellaTesto(c, m_colonne[c].titolo, Intestazione) + 1);
    // A title too long gives -1 + 1 = 0 above, which changes no width; its error stays for
    // conferma(). With no columns there is no cell, and so no header row.
    chiudiRiga();
    m_riga = 1;
    return true;
}

// One pass escapes the text as UTF-8 into the shared buffer while measuring it. A negative style
// means the column's type and the contents decide. For "ab", CR LF, "cde" it stores one LF, counts
// 6 characters and returns 3, the longer line.
qsizetype Scrittura::cellaTesto(int colonna, QStringView v, int stile)
{
    auto& s = *m_s;
    std::string& t = s.testo;
    t.clear();
    qsizetype caratteri = 0, riga = 0, larga = 0;
    bool aCapo = false;
    const char16_t* p = v.utf16();
    const qsizetype n = v.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = p[i];
        // A spreadsheet keeps a line break as LF.
        if (c == u'\r') {
            // CR LF counts as a single break, and a CR alone becomes LF too.
            if (i + 1 < n && p[i + 1] == u'\n')
                ++i;
            c = u'\n';
        }
        ++caratteri;
        if (c == u'\n') {
            aCapo = true;
            // A break ends the current line, so its length is compared now; the last line, which
            // has no break after it, is compared on return.
            larga = std::max(larga, riga);
            riga = 0;
            t += '\n';
            continue;
        }
        if (!QChar::isLowSurrogate(c))
            ++riga;
        if (c < 0x80) {
            // Quotes need no escape here, because the text goes between tags and not into an
            // attribute.
            switch (c) {
            case u'&': t += "&amp;"; break;
            case u'<': t += "&lt;"; break;
            case u'>': t += "&gt;"; break;
            case u'_':
                // A typed "_x0041_" would read back as "A" (some readers take fewer digits
                // too): the underscore before an x and a hex digit is escaped.
                if (i + 2 < n && (p[i + 1] == u'x' || p[i + 1] == u'X') && esadecimale(p[i + 2]))
                    t += "_x005F_";
                else
                    t += '_';
                break;
            default:
                // Line breaks were handled above and a tab is legal, so the other control
                // characters are left: 0x0B is written as _x000B_.
                if (c < 0x20 && c != u'\t')
                    codiceX(t, c); // not allowed in XML 1.0
                else
                    t += char(c);
            }
        } else if (c < 0x800) {
            // Two bytes: è (U+00E8) gives C3 A8.
            t += char(0xC0 | (c >> 6));
            t += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            // The increment consumes the second half too, so the loop does not meet it again.
            // U+1F600 gives F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, p[++i]);
            t += char(0xF0 | (u >> 18));
            t += char(0x80 | ((u >> 12) & 0x3F));
            t += char(0x80 | ((u >> 6) & 0x3F));
            t += char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            t += "\xEF\xBF\xBD"; // half a pair: the replacement character
        } else if (c == 0xFFFE || c == 0xFFFF) {
            codiceX(t, c);
        } else {
            // Three bytes: € (U+20AC) gives E2 82 AC.
            t += char(0xE0 | (c >> 12));
            t += char(0x80 | ((c >> 6) & 0x3F));
            t += char(0x80 | (c & 0x3F));
        }
    }
    // Checked before the cell's buffer is touched. Only the first offending text is reported, with
    // the row number as the spreadsheet shows it.
    if (caratteri > 32767) {
        if (m_errTesto.isEmpty())
            m_errTesto = u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(m_percorso) +
                         u": alla riga "_s + QString::number(m_riga + 1) + u" il testo di \""_s +
                         m_colonne[colonna].titolo +
                         u"\" supera i 32.767 caratteri che una cella può contenere."_s;
        return -1;
    }
    // A code stays in text format even when it has line breaks; other texts wrap only if they
    // contain one.
    if (stile < 0)
        stile = m_colonne[colonna].tipo == Tipo::Codice ? StileCodice : aCapo ? ACapo : Normale;

    std::string& o = s.celle[size_t(colonna)];
    inizioCella(o, s.lettere[size_t(colonna)], m_riga + 1, stile);
    // Only a header title can be empty here, because testo() returns earlier for an empty value.
    if (t.empty()) {
        o += "/>"; // an empty title: the header's format alone
    } else {
        // Blanks at either end are kept only if marked so.
        const auto bianco = [](char b) { return b == ' ' || b == '\t' || b == '\n'; };
        o += bianco(t.front()) || bianco(t.back())
                 ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                 : " t=\"inlineStr\"><is><t>";
        o += t;
        o += "</t></is></c>";
    }
    s.rigaPiena = true;
    return std::max(larga, riga);
}

void Scrittura::testo(int colonna, const QString& valore)
{
    if (valore.isEmpty())
        return;
    const qsizetype l = cellaTesto(colonna, valore, -1);
    if (l >= 0)
        misura(colonna, l);
}

void Scrittura::numero(int colonna, double valore)
{
    auto& s = *m_s;
    std::string& o = s.celle[size_t(colonna)];
    // Cleared before the check, so a NaN or an infinity leaves the cell empty even if it already
    // had a value.
    o.clear();
    if (!std::isfinite(valore))
        return; // a sheet has no such number
    const bool importo = m_colonne[colonna].tipo == Tipo::Importo;
    inizioCella(o, s.lettere[size_t(colonna)], m_riga + 1, importo ? StileImporto : Normale);
    o += "><v>";
    decimale(o, valore);
    o += "</v></c>";
    s.rigaPiena = true;
    // Digits, thousands separators, decimals.
    const double intero = std::floor(std::abs(valore));
    // Below 1e18 the whole part fits a 64-bit integer and its digits are counted exactly; beyond
    // that the cast could overflow, so the logarithm gives the count.
    const qsizetype cifreIntere = intero < 1e18 ? QString::number(qint64(intero)).size()
                                                : qsizetype(std::log10(intero)) + 1;
    // An amount of -1234567.5 has 7 whole digits, 6 / 3 = 2 separators, 3 for the comma and
    // decimals and 1 for the sign: 13, the length of -1.234.567,50.
    misura(colonna, cifreIntere + (importo ? (cifreIntere - 1) / 3 + 3 : 0) + (valore < 0 ? 1 : 0));
}

void Scrittura::data(int colonna, const QDate& valore)
{
    if (!valore.isValid())
        return;
    if (valore.year() < 1900) {
        // Before the spreadsheets' first day: kept as text.
        testo(colonna, valore.toString(u"dd/MM/yyyy"_s));
        return;
    }
    // Days from 31/12/1899, counting the 29/02/1900 that spreadsheets believe in.
    const qint64 giorno = QDate(1899, 12, 31).daysTo(valore) + (valore >= QDate(1900, 3, 1) ? 1 : 0);
    auto& s = *m_s;
    std::string& o = s.celle[size_t(colonna)];
    inizioCella(o, s.lettere[size_t(colonna)], m_riga + 1, StileData);
    o += "><v>";
    // 01/01/1900 is 1 and 28/02/1900 is 59; 01/03/1900 is 60 days away but is written as 61,
    // because of the extra day. Years before 1900 have already left, so the number is positive.
    cifre(o, quint64(giorno));
    o += "</v></c>";
    s.rigaPiena = true;
    misura(colonna, 10);
}

// Written as text, not as the format's boolean type, so the words do not depend on the
// spreadsheet's language.
void Scrittura::siNo(int colonna, bool valore)
{
    testo(colonna, valore ? u"Sì"_s : u"No"_s);
}

// The current row, its cells in column order, unless it has none.
void Scrittura::chiudiRiga()
{
    auto& s = *m_s;
    // A row without cells writes nothing, and its number is simply missing from the sheet; the
    // explicit row numbers keep the later ones in place.
    if (!s.rigaPiena)
        return;
    s.uscita += "<row r=\"";
    cifre(s.uscita, m_riga + 1);
    s.uscita += "\">";
    for (auto& c : s.celle) {
        s.uscita += c;
        c.clear();
    }
    s.uscita += "</row>";
    s.rigaPiena = false;
    s.ultimaRiga = m_riga;
    // Called only between rows, so a piece ends with a complete row.
    scarica(false);
}

// Advances even when the row was empty, which leaves a blank line in the sheet.
void Scrittura::fineRiga()
{
    chiudiRiga();
    ++m_riga;
}

// The order matters: the rows are flushed, the head is written over the reserved blanks, the
// sheet's file is closed, and only then is it zipped, read back and checked. The destination is
// first touched by the last call.
bool Scrittura::conferma()
{
    // Without a successful apri(), or once the sheet's file has been closed by an earlier call,
    // this fails and leaves errore() as it was.
    if (!m_s || m_s->fd < 0)
        return false;
    auto& s = *m_s;
    // A last row not ended with fineRiga() is still included.
    chiudiRiga();
    // Stops before any archive is made, since a sheet with a text missing must not replace the
    // earlier file.
    if (!m_errTesto.isEmpty()) {
        m_errore = m_errTesto;
        return false;
    }
    s.uscita += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                "header=\"0.3\" footer=\"0.3\"/></worksheet>";
    scarica(true);

    std::string testa = kXml;
    testa += "<worksheet xmlns=\"";
    testa += kMain;
    testa += "\" xmlns:r=\"";
    testa += kRel;
    testa += "\"><dimension ref=\"A1";
    // Three columns with last row 10 give A1:C11. A single column with the header alone is just
    // A1.
    if (!m_colonne.isEmpty() && (s.ultimaRiga > 0 || m_colonne.size() > 1)) {
        testa += ':';
        testa += s.lettere.back();
        cifre(testa, s.ultimaRiga + 1);
    }
    testa += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"><pane ySplit=\"1\" "
             "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
             "pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    // The format does not allow an empty cols element, and wants it before the sheet's data.
    if (!m_colonne.isEmpty()) {
        testa += "<cols>";
        for (int c = 0; c < m_colonne.size(); ++c) {
            testa += "<col min=\"";
            cifre(testa, quint64(c + 1));
            testa += "\" max=\"";
            cifre(testa, quint64(c + 1));
            testa += "\" width=\"";
            // Two characters of margin, within 6 and 60: a measure of 3 becomes 6, 10 becomes 12
            // and 200 becomes 60.
            larghezza(testa, std::clamp<qsizetype>(m_larghezze[size_t(c)] + 2, 6, 60));
            testa += "\" customWidth=\"1\"/>";
        }
        testa += "</cols>";
    }
    const std::string_view dati = "<sheetData>";
    // A head longer than the reserve would overwrite the first rows, so any addition to it must
    // fit the room calculated in apri().
    Q_ASSERT(qint64(testa.size() + dati.size()) <= s.riserva);
    // Blanks between elements mean nothing in XML, so they fill the gap. With a reserve of 1824,
    // the head is padded to 1813 bytes and the 11 of the opening tag end exactly where the first
    // row starts.
    testa.resize(size_t(s.riserva) - dati.size(), ' ');
    testa += dati;
    if (m_errScrittura == 0 && !scriviTutto(s.fd, testa.data(), testa.size(), 0))
        m_errScrittura = errno;
    // Some file systems report a failed write only at closing, so this result counts as well. The
    // descriptor is then forgotten, or the destructor would close it a second time.
    if (::close(s.fd) != 0 && m_errScrittura == 0)
        m_errScrittura = errno;
    s.fd = -1;
    if (m_errScrittura != 0) {
        m_errore = messaggioTemporaneo(m_percorso, s.cartella.path(),
                                       FileSicuro::motivo(m_errScrittura));
        return false;
    }

    // The archive, its parts kept alive until it is closed.
    const std::array<std::pair<const char*, QByteArray>, 7> parti = {{
        {"[Content_Types].xml", tipiContenuto()},
        {"_rels/.rels", relazioni()},
        {"docProps/app.xml", proprietaApplicazione(m_proprieta, s.nome)},
        {"docProps/core.xml", proprietaBase(m_proprieta)},
        {"xl/workbook.xml", libro(s.nome)},
        {"xl/_rels/workbook.xml.rels", relazioniLibro()},
        {"xl/styles.xml", stili()},
    }};
    const QString archivio = s.cartella.filePath(u"foglio.xlsx"_s);
    QString dettaglio;
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        dettaglio = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
    } else {
        // On success the archive owns the source; if adding fails it is still ours and is freed
        // here. A null source means libzip could not create it, and its reason is read from the
        // archive later.
        const auto aggiungi = [&](const char* nome, zip_source_t* sorgente) {
            if (!sorgente)
                return false;
            const zip_int64_t i = zip_file_add(z, nome, sorgente, ZIP_FL_ENC_UTF_8);
            if (i < 0) {
                zip_source_free(sorgente);
                return false;
            }
            return zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, kLivello) == 0;
        };
        bool ok = true;
        // After the first failure nothing else is added, so the error kept in the archive is that
        // of the failed step.
        for (const auto& [nome, contenuto] : parti)
            ok = ok && aggiungi(nome, zip_source_buffer(z, contenuto.constData(),
                                                        zip_uint64_t(contenuto.size()), 0));
        // Read from disk by zip_close(), up to its end (-1), so a large sheet is not loaded into
        // memory here. The file must be complete and still in the folder at that time.
        ok = ok && aggiungi("xl/worksheets/sheet1.xml",
                            zip_source_file(z,
                                            QFile::encodeName(s.cartella.filePath(u"sheet1.xml"_s))
                                                .constData(),
                                            0, -1));
        // Compression and writing happen in zip_close(). When it fails the archive stays open, so
        // its message can still be read before it is discarded.
        if (!ok || zip_close(z) < 0) {
            dettaglio = QString::fromLocal8Bit(zip_strerror(z));
            zip_discard(z);
        }
    }
    QByteArray contenuto;
    QFile f(archivio);
    // An empty detail means libzip reported no failure; only then is there an archive worth
    // reading.
    const bool letto = dettaglio.isEmpty() && f.open(QIODevice::ReadOnly);
    if (letto)
        contenuto = f.readAll();
    // The check runs on the same bytes that are written to the destination below, not on a second
    // reading of the file.
    if (!letto || !archivioIntegro(contenuto)) {
        m_errore = messaggioTemporaneo(m_percorso, s.cartella.path(),
                                       dettaglio.isEmpty() ? u"file incompleto"_s : dettaglio);
        return false;
    }
    return FileSicuro::scrivi(m_percorso, contenuto, &m_errore);
}

} // namespace FoglioXlsx
