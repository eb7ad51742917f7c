/*
 * Checks partita IVA and codice fiscale by length, then allowed characters, then the check
 * character computed from the rest. The two Check functions return the first failure with its
 * message; an 11-character fiscal code goes through the VAT check and has its messages reworded.
 */
#include "CodiciFiscali.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kPivaLunghezza = u"La lunghezza della partita IVA non è corretta: la partita IVA "
                               "dovrebbe essere lunga esattamente 11 caratteri."_s;
const QString kPivaCaratteri = u"La partita IVA contiene dei caratteri non ammessi: la partita "
                               "IVA dovrebbe contenere solo cifre."_s;
const QString kPivaControllo =
    u"La partita IVA non è valida: il codice di controllo non corrisponde."_s;
const QString kCfLunghezza = u"La lunghezza del codice fiscale non è corretta: il codice "
                             "fiscale dovrebbe essere lungo esattamente 11 o 16 caratteri."_s;
const QString kCf11Caratteri = u"Il Codice Fiscale contiene dei caratteri non ammessi: Un "
                               "codice fiscale da 11 caratteri dovrebbe contenere solo cifre."_s;
const QString kCfControllo =
    u"Il codice fiscale non è corretto: il codice di controllo non corrisponde."_s;
const QString kCfCaratteri = u"Il codice fiscale contiene dei caratteri non validi: i soli "
                             "caratteri validi sono le lettere e le cifre."_s;

// Odd positions of the fiscal code: value of A..Z (a digit counts as the letter of its place).
constexpr int kDispari[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                              20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

bool cifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool lettera(QChar c)
{
    return c >= u'A' && c <= u'Z';
}
} // namespace

// Needs at least ten characters, all digits. Every second digit is doubled, less 9 when the result
// has two digits: 0123456789 sums to 43, so the check digit is 7.
QChar CifraControlloPartitaIva(const QString& primeDieci)
{
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = primeDieci.at(i).unicode() - u'0';
        if (i % 2 == 0) {
            somma += d;
        } else {
            const int doppio = d * 2;
            somma += doppio > 9 ? doppio - 9 : doppio;
        }
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return QChar(u'0' + (10 - somma % 10) % 10);
}

// Needs at least fifteen characters, digits or capital letters. Fifteen letters A give eight odd
// places worth 1 and seven even ones worth 0: the sum 8 yields I.
QChar CarattereControlloCodiceFiscale(const QString& primiQuindici)
{
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = primiQuindici.at(i);
        const int posto = cifra(c) ? c.unicode() - u'0' : c.unicode() - u'A';
        // The index starts at 0, so an odd index is an even place of the code and takes the plain
        // value.
        somma += (i % 2 == 1) ? posto : kDispari[posto];
    }
    return QChar(u'A' + somma % 26);
}

EsitoControllo CheckPartitaIva(const QString& testo)
{
    if (testo.isEmpty())
        return {};
    if (testo.size() != 11)
        return {false, kPivaLunghezza};
    for (QChar c : testo)
        if (!cifra(c))
            return {false, kPivaCaratteri};
    // The whole text is passed, but only its first ten digits are read.
    if (CifraControlloPartitaIva(testo) != testo.at(10))
        return {false, kPivaControllo};
    return {};
}

EsitoControllo CheckCodiceFiscale(const QString& testo)
{
    if (testo.isEmpty())
        return {};
    if (testo.size() != 16 && testo.size() != 11)
        return {false, kCfLunghezza};
    if (testo.size() == 11) {
        const EsitoControllo e = CheckPartitaIva(testo);
        if (e.valido)
            return e;
        // Told apart by the message itself. The length is already known to be 11, so what remains
        // after wrong characters is a wrong check digit.
        if (e.messaggio == kPivaCaratteri)
            return {false, kCf11Caratteri};
        return {false, kCfControllo};
    }
    // Upper-case one character at a time: a whole-string conversion may change the length
    // ("ß" becomes "SS") and move the check character.
    QString t(16, u' ');
    for (int i = 0; i < 16; ++i) {
        const QChar c = testo.at(i).toUpper();
        if (!cifra(c) && !lettera(c))
            return {false, kCfCaratteri};
        t[i] = c;
    }
    if (CarattereControlloCodiceFiscale(t) != t.at(15))
        return {false, kCfControllo};
    return {};
}
