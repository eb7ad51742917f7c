/*
 * Checks the validation of Italian VAT numbers and fiscal codes in two ways. Tables of hand-picked
 * texts fix the verdict and the exact message for each kind of mistake; then 4000 generated codes
 * are compared with a second implementation kept in this source, which works by string lookup.
 * That second rule must stay separate from the one in CodiciFiscali, since sharing code would let
 * one error pass on both sides.
 */
#include "common/Registro.h"
#include "data/CodiciFiscali.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The messages are compared as whole strings, so a change of wording in the checks has to be
// repeated here.
const QString kPivaLunghezza = u"La lunghezza della partita IVA non è corretta: la partita IVA "
                               "dovrebbe essere lunga esattamente 11 caratteri."_s;
const QString kPivaCaratteri = u"La partita IVA contiene dei caratteri non ammessi: la partita "
                               "IVA dovrebbe contenere solo cifre."_s;
const QString kPivaControllo =
    u"La partita IVA non è valida: il codice di controllo non corrisponde."_s;
const QString kCfLunghezza = u"La lunghezza del codice fiscale non è corretta: il codice "
                             "fiscale dovrebbe essere lungo esattamente 11 o 16 caratteri."_s;
// An 11-character fiscal code has its own message for wrong characters, but shares kCfControllo
// with the 16-character form when the check fails.
const QString kCf11Caratteri = u"Il Codice Fiscale contiene dei caratteri non ammessi: Un "
                               "codice fiscale da 11 caratteri dovrebbe contenere solo cifre."_s;
const QString kCfControllo =
    u"Il codice fiscale non è corretto: il codice di controllo non corrisponde."_s;
const QString kCfCaratteri = u"Il codice fiscale contiene dei caratteri non validi: i soli "
                             "caratteri validi sono le lettere e le cifre."_s;

// A second, differently written rule: the classic tables of the fiscal code as strings (the
// place of a character in `dispari` is its value at an odd position) and the doubled VAT
// digits looked up in a string.
const QString kAlfabeto = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
// The place of a digit in this string is its value, so indexOf turns a character into a number and
// at does the reverse.
const QString kCifre = u"0123456789"_s;
const QString kDispari = u"BAKPLCQDREVOSFTGUHMINJWZYX"_s;
const QString kDoppi = u"0246813579"_s;

// Expects exactly 15 characters, upper-case letters or digits. Anything else makes indexOf return
// -1, which would silently lower the sum.
QChar controlloCfAtteso(const QString& quindici)
{
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        QChar c = quindici.at(i);
        const bool cifra = kCifre.contains(c);
        // Places are counted from one in the rule, so an even index is an odd position.
        if (i % 2 == 0) {
            if (cifra)
                c = kAlfabeto.at(kCifre.indexOf(c));
            somma += int(kDispari.indexOf(c));
        } else {
            somma += int(cifra ? kCifre.indexOf(c) : kAlfabeto.indexOf(c));
        }
    }
    // For RSSMRA85T10A562 the sum is 122, and 122 % 26 = 18 gives S.
    return kAlfabeto.at(somma % 26);
}

// Expects exactly ten digits: any other character gives -1, which is not a valid place in kDoppi.
// For 1234567890 the plain digits add up to 25 and the doubled ones to 22; 47 leaves 7, so the
// check digit is 3.
QChar controlloPivaAtteso(const QString& dieci)
{
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = int(kCifre.indexOf(dieci.at(i)));
        // kDoppi already holds the doubled digit less 9 where it exceeds 9: 7 becomes 14 and
        // counts 5.
        somma += (i % 2 == 0) ? d : int(kCifre.indexOf(kDoppi.at(d)));
    }
    // The outer remainder turns the 10 that comes from a sum ending in 0 into the digit 0.
    return kCifre.at((10 - somma % 10) % 10);
}
} // namespace

class TestCodiciFiscali : public QObject
{
    Q_OBJECT
private slots:
    void partitaIva_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("messaggio");
        // An empty field counts as valid and gives no message; whether it may be left empty is not
        // decided by this check.
        QTest::newRow("vuota") << QString() << true << QString();
        QTest::newRow("valida") << u"12345678903"_s << true << QString();
        QTest::newRow("ultima cifra cambiata") << u"12345678904"_s << false << kPivaControllo;
        QTest::newRow("dieci cifre") << u"1234567890"_s << false << kPivaLunghezza;
        // The valid number with one more digit: the text must be refused, not cut to 11.
        QTest::newRow("dodici cifre") << u"123456789030"_s << false << kPivaLunghezza;
        QTest::newRow("una lettera") << u"1234567890A"_s << false << kPivaCaratteri;
        // The blank counts towards the 11 characters, so the length passes and the digit check is
        // what refuses it.
        QTest::newRow("un blank") << u"12345 78903"_s << false << kPivaCaratteri;
        // A doubled 9 counts 9 (not 18): sum 9, check 1.
        QTest::newRow("9 raddoppiato") << u"09000000001"_s << true << QString();
        QTest::newRow("9 raddoppiato, 18") << u"09000000002"_s << false << kPivaControllo;
        // A doubled 4 counts 8: check 2.
        QTest::newRow("4 raddoppiato") << u"04000000002"_s << true << QString();
        // Sum 40: a multiple of 10 needs the check digit 0.
        QTest::newRow("somma multipla di 10") << u"04040404040"_s << true << QString();
        QTest::newRow("multipla di 10, cifra 10") << u"04040404041"_s << false << kPivaControllo;
        QTest::newRow("tutti zeri") << u"00000000000"_s << true << QString();
    }
    // Runs once for each row of partitaIva_data. A null and an empty QString compare equal, so a
    // valid row accepts either as "no message".
    void partitaIva()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QFETCH(QString, messaggio);
        const EsitoControllo e = CheckPartitaIva(testo);
        QCOMPARE(e.valido, valido);
        QCOMPARE(e.messaggio, messaggio);
    }

    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("vuoto") << QString() << true << QString();
        QTest::newRow("persona") << u"RSSMRA85T10A562S"_s << true << QString();
        QTest::newRow("minuscolo") << u"rssmra85t10a562s"_s << true << QString();
        QTest::newRow("controllo errato") << u"RSSMRA85T10A562T"_s << false << kCfControllo;
        QTest::newRow("trattino") << u"RSSMRA85T10A56-S"_s << false << kCfCaratteri;
        QTest::newRow("blank") << u"RSSMRA85 10A562S"_s << false << kCfCaratteri;
        // À is a letter for Unicode but not one of A to Z, so a general letter test would wrongly
        // let it through.
        QTest::newRow("lettera accentata") << u"RSSMRÀ85T10A562S"_s << false << kCfCaratteri;
        // An upper-cased ß is two letters: it must not shift the check character.
        QTest::newRow("ß") << u"RSSMRA85T10A56ßS"_s << false << kCfCaratteri;
        QTest::newRow("15 caratteri") << u"RSSMRA85T10A562"_s << false << kCfLunghezza;
        QTest::newRow("17 caratteri") << u"RSSMRA85T10A562SX"_s << false << kCfLunghezza;
        // Eleven digits follow the VAT rule, with the same check digit, though a mistake is
        // reported in the words of the fiscal code.
        QTest::newRow("11 cifre valide") << u"12345678903"_s << true << QString();
        QTest::newRow("11 cifre, controllo") << u"12345678904"_s << false << kCfControllo;
        QTest::newRow("11 con lettera") << u"1234567890A"_s << false << kCf11Caratteri;
    }
    void codiceFiscale()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QFETCH(QString, messaggio);
        const EsitoControllo e = CheckCodiceFiscale(testo);
        QCOMPARE(e.valido, valido);
        QCOMPARE(e.messaggio, messaggio);
    }

    // Thousands of generated codes against the independent rule above.
    void confrontoConRegolaIndipendente()
    {
        // A fixed seed generates the same codes on every run, so a failure can be repeated.
        QRandomGenerator gen(20260514);
        const QString caratteri = kAlfabeto + kCifre;
        for (int n = 0; n < 4000; ++n) {
            QString dieci;
            for (int i = 0; i < 10; ++i)
                dieci += kCifre.at(gen.bounded(10));
            const QChar piva = controlloPivaAtteso(dieci);
            QCOMPARE(CifraControlloPartitaIva(dieci), piva);
            QVERIFY(CheckPartitaIva(dieci + piva).valido);
            // The step is between 1 and 9, so the result is never the right digit: from 3 with a
            // draw of 8, 12 % 10 gives 2.
            const QChar altra = kCifre.at((kCifre.indexOf(piva) + 1 + gen.bounded(9)) % 10);
            QCOMPARE(CheckPartitaIva(dieci + altra).messaggio, kPivaControllo);

            QString quindici;
            // Letters and digits fall anywhere, unlike in a real person's code. The checks below
            // therefore also fix that only the characters and the check letter count, not the
            // pattern.
            for (int i = 0; i < 15; ++i)
                quindici += caratteri.at(gen.bounded(36));
            const QChar cf = controlloCfAtteso(quindici);
            QCOMPARE(CarattereControlloCodiceFiscale(quindici), cf);
            QVERIFY(CheckCodiceFiscale(quindici + cf).valido);
            QVERIFY(CheckCodiceFiscale((quindici + cf).toLower()).valido);
            // Same idea over 26 letters: a step of 1 to 25 never comes back to the right one.
            const QChar altro = kAlfabeto.at((kAlfabeto.indexOf(cf) + 1 + gen.bounded(25)) % 26);
            QCOMPARE(CheckCodiceFiscale(quindici + altro).messaggio, kCfControllo);
        }
    }
};
CORVALESI_REGISTRA_TEST(TestCodiciFiscali)
#include "tst_codicifiscali.moc"
