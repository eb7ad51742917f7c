/*
 * Converts between QString and Windows-1252 bytes and keeps track of the rows that lose characters
 * on the way out. One table, kAlti, drives decoding, encoding and the test for what can be
 * represented, so the three agree. A text can be written whole with scriviFile or in pieces
 * through Scrittura, which shows each piece to a RigheInesatte before encoding it. scriviARighe
 * builds on the latter, filling a buffer from a row callback and returning the warning about the
 * affected rows.
 */
#include "TestoAnsi.h"

#include "FileSicuro.h"
#include "Sql.h"

#include <QDir>
#include <QFile>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which travel as the C1
// control of the same code so that every byte survives a round trip (enciphered parameters
// use them). Above 0x9F the code page is Latin-1, so a table beats a converter.
constexpr char16_t kAlti[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

namespace TestoAnsi {

QString decodifica(const QByteArray& byte)
{
    // One byte gives exactly one UTF-16 unit, so the string is allocated at its final size and
    // filled in place.
    QString out(byte.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (char ch : byte) {
        const auto b = static_cast<unsigned char>(ch);
        // Byte 0x80 becomes U+20AC, the euro sign; byte 0x81 has a 0 in the table and becomes
        // U+0081.
        if (b >= 0x80 && b < 0xA0)
            *d++ = QChar(kAlti[b - 0x80] ? kAlti[b - 0x80] : char16_t(b));
        else
            *d++ = QChar(char16_t(b));
    }
    return out;
}

namespace {
bool rappresentabile(char16_t u)
{
    // U+0081 passes because its byte is unassigned, but U+0080 does not: byte 0x80 already means
    // the euro sign. The range tests stand before the table access to keep the index within 0 to
    // 31.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0 && kAlti[u - 0x80] == 0))
        return true;
    for (char16_t a : kAlti)
        if (a && a == u)
            return true;
    return false;
}
} // namespace

QString nonRappresentabili(const QString& testo)
{
    QString out;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (rappresentabile(testo[i].unicode()))
            continue;
        // A character beyond the first plane (emoji) is two code units: keep them together.
        const qsizetype n =
            (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate())
                ? 2
                : 1;
        const QString c = testo.mid(i, n);
        if (!out.contains(c))
            out += c;
        // The loop adds one itself, so this skips just the second half of a pair.
        i += n - 1;
    }
    return out;
}

// A small state machine whose state lives in the members, so a piece may end anywhere. In a text
// with the field "x, line break, y" in quotes, then a line break, then z, the inner break does not
// advance m_riga and z is on row 2.
void RigheInesatte::aggiungi(QStringView testo)
{
    for (const QChar c : testo) {
        // A quote inside quotes is ambiguous until the next character, which may arrive with the
        // next piece. If that is another quote the field continues; otherwise the field is closed
        // first, and the character is then handled as ordinary text, so a tab or line break still
        // counts.
        if (m_chiusura) {
            m_chiusura = false;
            if (c == u'"')
                continue; // a doubled quote: the field goes on
            m_virgolette = false;
        }
        if (m_virgolette) {
            if (c == u'"')
                m_chiusura = true;
        } else if (c == u'"' && m_inizioCampo) {
            // A quote opens a field only as its first character; in the middle, as in 5" tubo, it
            // is plain text and must not swallow the line breaks after it.
            m_virgolette = true;
        } else if (c == u'\n') {
            ++m_riga;
            m_segnata = false;
        }
        m_inizioCampo = !m_virgolette && (c == u'\t' || c == u'\n');
        if (!m_segnata && !rappresentabile(c.unicode())) {
            // The flag lasts until the next row, so a row is listed once however many such
            // characters it has.
            m_righe << m_riga;
            m_segnata = true;
        }
    }
}

QList<int> righeNonRappresentabili(const QString& testo)
{
    RigheInesatte r;
    r.aggiungi(testo);
    return r.righe();
}

bool Scrittura::aggiungi(QStringView testo)
{
    // The check needs the original text, since after encoding a lost character looks like a real
    // question mark.
    m_inesatte.aggiungi(testo);
    return m_file.aggiungi(codifica(testo));
}

QByteArray codifica(QStringView testo)
{
    QByteArray out(testo.size(), Qt::Uninitialized);
    char* d = out.data();
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        const bool nonAssegnato = u >= 0x80 && u < 0xA0 && kAlti[u - 0x80] == 0;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || nonAssegnato) {
            *d++ = char(u);
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlti[i] && kAlti[i] == u) {
                b = char(0x80 + i);
                break;
            }
        *d++ = b;
    }
    return out;
}

bool leggiFile(const QString& percorso, QString& testo, QString* errore)
{
    QFile f(percorso);
    // On failure testo is left as the caller passed it.
    if (!f.open(QIODevice::ReadOnly)) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
    testo = decodifica(f.readAll());
    return true;
}

bool scriviFile(const QString& percorso, const QString& testo, QString* errore,
                QList<int>* inesatte)
{
    // Filled before the write, so the list is set even when the function returns false.
    if (inesatte)
        *inesatte = righeNonRappresentabili(testo);
    return FileSicuro::scrivi(percorso, codifica(testo), errore);
}

QString avvisoRigheInesatte(const QString& percorso, const QList<int>& righe)
{
    if (righe.isEmpty())
        return {};
    QStringList numeri;
    // At most 20 numbers are listed, but the count in the sentence is the full one: 25 rows give
    // "25 righe contengono", 20 numbers and "...".
    for (qsizetype i = 0; i < righe.size() && i < 20; ++i)
        numeri << QString::number(righe[i]);
    if (righe.size() > 20)
        numeri << u"..."_s;
    return u"Attenzione: nel file "_s + QDir::toNativeSeparators(percorso) + u' ' +
           (righe.size() == 1 ? u"una riga contiene"_s
                              : QString::number(righe.size()) + u" righe contengono"_s) +
           u" caratteri che la codifica del file non ha, scritti come \"?\" (righe "_s +
           numeri.join(u", "_s) + u"): correggere quei dati nell'archivio."_s;
}

QString scriviARighe(const QString& percorso, const QString& intestazione,
                     const std::function<bool(QString& testo)>& riga,
                     const std::function<void(qint64, qint64)>& avanzamento)
{
    Scrittura file(percorso);
    if (!file.apri())
        throw ErroreDb(file.errore());
    // The limit is in UTF-16 units and tested after a row is appended, so a piece may exceed it;
    // the extra 4096 reserved make room for that last row without a reallocation.
    constexpr qsizetype kPezzo = 1 << 16;
    QString pezzo;
    pezzo.reserve(kPezzo + 4096);
    pezzo += intestazione;
    qint64 righe = 0;
    // The callback must append and not overwrite, because pezzo still holds the heading and the
    // earlier rows. Anything it appends before returning false is written too.
    while (riga(pezzo)) {
        if (++righe % 256 == 0 && avanzamento)
            avanzamento(righe, 0);
        if (pezzo.size() >= kPezzo) {
            if (!file.aggiungi(pezzo))
                throw ErroreDb(file.errore());
            pezzo.resize(0); // the capacity stays for the next piece
        }
    }
    // Writes the remainder, which is just the heading when there were no rows. If that fails,
    // conferma() is not called.
    if (!file.aggiungi(pezzo) || !file.conferma())
        throw ErroreDb(file.errore());
    // Row numbers include the heading: when it ends with a line break, the first data row is 2.
    return avvisoRigheInesatte(percorso, file.inesatte());
}

} // namespace TestoAnsi
