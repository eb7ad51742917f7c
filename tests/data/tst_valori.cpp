/*
 * Checks the value types and validators that need no database: amounts, Windows-1252 text, and the
 * check of VAT numbers and tax codes. Amounts are compared as whole ten-thousandths, so no
 * expected value depends on floating point. Most tests are a table of inputs paired with a
 * function that runs each row. For the two validators the expected message also decides the
 * expected outcome: an empty one means the input is accepted.
 */
#include "common/Registro.h"
#include "data/CodiciFiscali.h"
#include "data/Importo.h"
#include "data/TestoAnsi.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The messages are written out in full because the tests compare the whole text: a change of
// wording in the validators has to be made here too.
const QString kPivaLunghezza = u"La lunghezza della partita IVA non è corretta: la partita IVA "
                               "dovrebbe essere lunga esattamente 11 caratteri."_s;
const QString kPivaCaratteri = u"La partita IVA contiene dei caratteri non ammessi: la partita "
                               "IVA dovrebbe contenere solo cifre."_s;
const QString kPivaControllo =
    u"La partita IVA non è valida: il codice di controllo non corrisponde."_s;
const QString kCfLunghezza = u"La lunghezza del codice fiscale non è corretta: il codice "
                             "fiscale dovrebbe essere lungo esattamente 11 o 16 caratteri."_s;
// An 11-character code has its own message for wrong characters, since it may hold digits only,
// while the 16-character one takes letters as well.
const QString kCf11Caratteri = u"Il Codice Fiscale contiene dei caratteri non ammessi: Un "
                               "codice fiscale da 11 caratteri dovrebbe contenere solo cifre."_s;
const QString kCfControllo =
    u"Il codice fiscale non è corretto: il codice di controllo non corrisponde."_s;
const QString kCfCaratteri = u"Il codice fiscale contiene dei caratteri non validi: i soli "
                             "caratteri validi sono le lettere e le cifre."_s;
} // namespace

class TestValori : public QObject
{
    Q_OBJECT
private slots:
    // A comma is the decimal sign and dots group thousands, but a lone dot can also be decimal.
    // The rows fix which readings are accepted; in the refused ones the amount is a filler that
    // isn't compared.
    void importoDaTesto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<qint64>("decimillesimi");
        QTest::newRow("migliaia") << u"1.234,56"_s << true << qint64(12345600);
        QTest::newRow("semplice") << u"1234,56"_s << true << qint64(12345600);
        QTest::newRow("tariffa") << u"300,00"_s << true << qint64(3000000);
        QTest::newRow("negativo intero") << u"-5"_s << true << qint64(-50000);
        QTest::newRow("quattro decimali") << u"12,3456"_s << true << qint64(123456);
        // 0,00005 is half of one ten-thousandth, the smallest unit held, and rounds up to 1.
        QTest::newRow("quinto decimale arrotonda") << u"0,00005"_s << true << qint64(1);
        QTest::newRow("un decimale") << u" 7,5 "_s << true << qint64(75000);
        QTest::newRow("vuoto vale zero") << u""_s << true << qint64(0);
        QTest::newRow("simbolo euro") << u"€ 77,47"_s << true << qint64(774700);
        QTest::newRow("milioni") << u"1.000.000,01"_s << true << qint64(10000000100);
        // A group after a dot must have three digits, and "23" has two.
        QTest::newRow("gruppi sbagliati") << u"1.23,45"_s << false << qint64(0);
        QTest::newRow("due virgole") << u"1,2,3"_s << false << qint64(0);
        QTest::newRow("lettere") << u"abc"_s << false << qint64(0);
        QTest::newRow("solo virgola") << u","_s << false << qint64(0);
        // One dot, no comma and two digits after it: this can't be a thousands group, so the dot
        // is decimal.
        QTest::newRow("punto decimale") << u"12.50"_s << true << qint64(125000);
        QTest::newRow("punto decimale una cifra") << u"1.5"_s << true << qint64(15000);
        QTest::newRow("intero") << u"1234"_s << true << qint64(12340000);
        QTest::newRow("spazi attorno") << u"  12,50 "_s << true << qint64(125000);
        // Three digits follow the dot, but four stand before it, which no grouped number has. The
        // dot is decimal and the amount is 1234,5.
        QTest::newRow("punto dopo quattro cifre") << u"1234.500"_s << true << qint64(12345000);
        // A grouped number doesn't start with a lone zero, so this is one half and not five
        // hundred.
        QTest::newRow("zero punto") << u"0.500"_s << true << qint64(5000);
        // Two dots can't both be decimal, and the groups are regular, so they are thousands.
        QTest::newRow("solo migliaia") << u"1.234.567"_s << true << qint64(12345670000);
        // This could be twelve and a half or twelve thousand five hundred. It is refused, since a
        // guess could be wrong by a factor of a thousand.
        QTest::newRow("punto ambiguo") << u"12.500"_s << false << qint64(0);
        QTest::newRow("punto ambiguo negativo") << u"-1.000"_s << false << qint64(0);
        QTest::newRow("punti e decimale") << u"1.234.5"_s << false << qint64(0);
        QTest::newRow("virgole ripetute") << u"12,5,0"_s << false << qint64(0);
        QTest::newRow("punto dopo virgola") << u"1,234.5"_s << false << qint64(0);
        QTest::newRow("lettera in mezzo") << u"12a,50"_s << false << qint64(0);
        QTest::newRow("spazio in mezzo") << u"1 234"_s << false << qint64(0);
        QTest::newRow("solo segno") << u"-"_s << false << qint64(0);
        QTest::newRow("solo punto") << u"."_s << false << qint64(0);
    }
    void importoDaTesto()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QFETCH(qint64, decimillesimi);
        const auto i = Importo::daTesto(testo);
        // Refused text gives an empty optional, so the amount is read only in the valid rows.
        QCOMPARE(i.has_value(), valido);
        if (valido)
            QCOMPARE(i->decimillesimi(), decimillesimi);
    }

    // `testo` groups the thousands and `testoSemplice` doesn't; both show two decimals and must
    // round alike.
    void importoTesto_data()
    {
        QTest::addColumn<qint64>("decimillesimi");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("semplice");
        QTest::newRow("zero") << qint64(0) << u"0,00"_s << u"0,00"_s;
        QTest::newRow("migliaia") << qint64(12345600) << u"1.234,56"_s << u"1234,56"_s;
        QTest::newRow("milioni") << qint64(1234567891234) << u"123.456.789,12"_s
                                 << u"123456789,12"_s;
        QTest::newRow("negativo") << qint64(-50000) << u"-5,00"_s << u"-5,00"_s;
        // 12350 is 1,2350, exactly half a cent over 1,23, and goes up to 1,24. One unit less stays
        // at 1,23.
        QTest::newRow("mezzo centesimo in su") << qint64(12350) << u"1,24"_s << u"1,24"_s;
        QTest::newRow("sotto il mezzo") << qint64(12349) << u"1,23"_s << u"1,23"_s;
        // Halves round away from zero, so a negative amount shows the same digits as the positive
        // one.
        QTest::newRow("negativo mezzo") << qint64(-12350) << u"-1,24"_s << u"-1,24"_s;
        // -0,0049 rounds to zero and must lose its sign, or "-0,00" would appear.
        QTest::newRow("meno zero") << qint64(-49) << u"0,00"_s << u"0,00"_s;
        QTest::newRow("mille esatti") << qint64(10000000) << u"1.000,00"_s << u"1000,00"_s;
    }
    void importoTesto()
    {
        QFETCH(qint64, decimillesimi);
        QFETCH(QString, testo);
        QFETCH(QString, semplice);
        const Importo i = Importo::daDecimillesimi(decimillesimi);
        QCOMPARE(i.testo(), testo);
        QCOMPARE(i.testoSemplice(), semplice);
        // What is shown reads back as the same amount rounded to the cent.
        QCOMPARE(Importo::daTesto(testo)->decimillesimi(),
                 Importo::daTesto(semplice)->decimillesimi());
    }

    void importoDbEConti()
    {
        const Importo a = *Importo::daTesto(u"77,47"_s);
        // The database holds the amount as a whole number of ten-thousandths: 77,47 is 774700.
        QCOMPARE(a.perDb(), QVariant(qint64(774700)));
        QCOMPARE(Importo::daDb(a.perDb()), a);
        QCOMPARE(Importo::daDb(QVariant()), Importo()); // Null reads as 0
        QCOMPARE((a + Importo::daCentesimi(1)).testo(), u"77,48"_s);
        QVERIFY(a + Importo::daCentesimi(1) > a);
        // In binary the sum is slightly more than 0.3. Rounding to the nearest unit gives exactly
        // 3000.
        QCOMPARE(Importo::daDouble(0.1 + 0.2).decimillesimi(), qint64(3000));
        // 100000 cents are 1.000,00, and times 1.22 they make 1.220,00.
        QCOMPARE(Importo::daCentesimi(100000).per(1.22).testo(), u"1.220,00"_s);
    }

    void windows1252AndataRitorno()
    {
        const QString testo = u"àèéìòù€"_s;
        // Seven characters become seven bytes, one each; the euro sign is 0x80 in this code page.
        const QByteArray byte = TestoAnsi::codifica(testo);
        QCOMPARE(byte, QByteArray("\xE0\xE8\xE9\xEC\xF2\xF9\x80"));
        QCOMPARE(TestoAnsi::decodifica(byte), testo);
        QCOMPARE(TestoAnsi::codifica(u"a\u0100b"_s), QByteArray("a?b")); // outside the page
        // Every byte survives, the five unassigned ones included (enciphered parameters).
        QByteArray tutti;
        // The counter is an int because a char could never reach 256 and the loop wouldn't end.
        for (int b = 0; b < 256; ++b)
            tutti.append(char(b));
        QCOMPARE(TestoAnsi::codifica(TestoAnsi::decodifica(tutti)), tutti);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"prova.parametri"_s);
        const QString righe = u"[VELMORAN_PARAMETERS_]\r\nDESCASS=Società à più € \"x\"\r\n"_s;
        QVERIFY(TestoAnsi::scriviFile(file, righe));
        QString letto;
        QVERIFY(TestoAnsi::leggiFile(file, letto));
        QCOMPARE(letto, righe);
        // The round trip above would also succeed if both directions used another encoding. The
        // raw bytes show that the file really is in the code page, with à as E0, ù as F9 and the
        // euro sign as 80.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Societ\xE0 \xE0 pi\xF9 \x80"));
    }

    void partitaIva_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("vuota") << u""_s << QString();
        // The digits in odd places add up to 20. Those in even places are doubled, less 9 when
        // over 9: 2, 6, 1, 5 and 9 make 23. The total is 43, and 7 brings it to 50, hence the last
        // digit.
        QTest::newRow("valida") << u"01234567897"_s << QString();
        // 45 + 45 = 90 is already a multiple of ten, so the check digit is 0 and not 10.
        QTest::newRow("nove raddoppiati, somma multipla di dieci") << u"99999999990"_s << QString();
        // 4 is the largest digit whose double, 8, needs no 9 taken off: 20 + 40 = 60, check digit
        // 0.
        QTest::newRow("quattro raddoppiati") << u"44444444440"_s << QString();
        QTest::newRow("controllo sbagliato") << u"01234567898"_s << kPivaControllo;
        QTest::newRow("dieci cifre") << u"0123456789"_s << kPivaLunghezza;
        QTest::newRow("dodici cifre") << u"012345678970"_s << kPivaLunghezza;
        // The length is right, so the complaint is about the characters and not about the check
        // digit, whose place the letter takes.
        QTest::newRow("lettera") << u"0123456789A"_s << kPivaCaratteri;
        QTest::newRow("spazio") << u"01234 67897"_s << kPivaCaratteri;
    }
    void partitaIva()
    {
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        const EsitoControllo e = CheckPartitaIva(testo);
        // The outcome and the message must agree: a text is accepted exactly when there is nothing
        // to report.
        QCOMPARE(e.valido, messaggio.isEmpty());
        QCOMPARE(e.messaggio, messaggio);
    }

    void codiceFiscale_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("vuoto") << u""_s << QString();
        // The characters in odd places are worth 61 and those in even places 37. 98 leaves 20 when
        // divided by 26, which is U counting from A as 0.
        QTest::newRow("persona") << u"RSSMRA80A01H501U"_s << QString();
        // A woman's day of birth is written with 40 added, so 52 is the 12th and must not be
        // refused as a day.
        QTest::newRow("persona, donna") << u"BNCLRA85T52E472G"_s << QString();
        QTest::newRow("minuscolo") << u"rssmra80a01h501u"_s << QString();
        QTest::newRow("persona, controllo sbagliato") << u"RSSMRA80A01H501X"_s << kCfControllo;
        // Still 16 characters with the blank, so the length passes and the character check has to
        // catch it.
        QTest::newRow("spazio") << u"RSSMRA80A01H50 U"_s << kCfCaratteri;
        QTest::newRow("trattino") << u"RSSMRA80-01H501U"_s << kCfCaratteri;
        QTest::newRow("15 caratteri") << u"RSSMRA80A01H501"_s << kCfLunghezza;
        QTest::newRow("17 caratteri") << u"RSSMRA80A01H501UU"_s << kCfLunghezza;
        // An 11-digit code follows the same check-digit rule as a VAT number, so the number
        // accepted above is accepted here too.
        QTest::newRow("società") << u"01234567897"_s << QString();
        QTest::newRow("società, controllo sbagliato") << u"01234567898"_s << kCfControllo;
        QTest::newRow("società, lettera") << u"0123456789A"_s << kCf11Caratteri;
    }
    void codiceFiscale()
    {
        QFETCH(QString, testo);
        QFETCH(QString, messaggio);
        const EsitoControllo e = CheckCodiceFiscale(testo);
        QCOMPARE(e.valido, messaggio.isEmpty());
        QCOMPARE(e.messaggio, messaggio);
    }
};

CORVALESI_REGISTRA_TEST(TestValori)
#include "tst_valori.moc"
