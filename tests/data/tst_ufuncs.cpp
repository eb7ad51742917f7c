/*
 * Checks the helper functions that split text, validate dates, choose an association's address,
 * write the log and look up descriptions. The pure functions are driven by tables of inputs and
 * expected results, one row per boundary. The log test works in a temporary folder and reads the
 * file back as bytes. The lookups each open a test database of their own, so the tests share no
 * state and can run in any order.
 */
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "data/UFuncs.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Opened without text mode, so the line ends arrive as written and can be checked. A file that
// can't be opened gives an empty array, which the callers' checks then report as a failure.
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A 19-character time stamp, " - " and the message in group 1. The group may be empty, since an
// empty message still makes a line.
const QRegularExpression kRigaLog(u"^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} - (.*)$"_s);
} // namespace

class TestUFuncs : public QObject
{
    Q_OBJECT
private slots:
    void dividiTesto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<QString>("primo");
        QTest::addColumn<QString>("resto");
        // 50 characters, last blank within the first 41 at position 30.
        const QString a = QString(29, u'a') + u' ' + QString(20, u'b');
        QTest::newRow("taglio allo spazio") << a << 41 << QString(29, u'a') << QString(20, u'b');
        // With no blank to break at, the text is cut at the width: 41 characters and the 9 left
        // over.
        const QString b = QString(50, u'x');
        QTest::newRow("senza spazi") << b << 41 << QString(41, u'x') << QString(9, u'x');
        // 20 + 1 + 20 characters fill the width exactly, so the text stays whole although it holds
        // a blank where it could be cut.
        const QString c = QString(20, u'c') + u' ' + QString(20, u'd');
        QTest::newRow("esattamente 41") << c << 41 << c << QString();
        QTest::newRow("corto") << u"Sezione di Latina"_s << 41 << u"Sezione di Latina"_s
                               << QString();
        QTest::newRow("vuoto") << QString() << 41 << QString() << QString();
        // The blank is the sixth character, outside the first five. The cut is therefore a plain
        // one at the width and the blank stays at the head of the rest.
        QTest::newRow("spazio in posizione larghezza+1")
            << u"abcde fgh"_s << 5 << u"abcde"_s << u" fgh"_s;
        // Here the blank is the fifth character, still within the width: the text is cut there and
        // the blank belongs to neither part.
        QTest::newRow("spazio in ultima posizione utile")
            << u"abcd efgh"_s << 5 << u"abcd"_s << u"efgh"_s;
    }
    void dividiTesto()
    {
        QFETCH(QString, testo);
        QFETCH(int, larghezza);
        QFETCH(QString, primo);
        QFETCH(QString, resto);
        const TestoDiviso t = DividiTesto(testo, larghezza);
        QCOMPARE(t.primo, primo);
        QCOMPARE(t.resto, resto);
    }

    // The text is the day, month and year as eight digits without separators. Empty counts as
    // valid, so a date may be left out.
    void dataValida_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valida");
        QTest::newRow("vuota") << u""_s << true;
        // 2016 is a leap year and 2017 isn't, so the same day and month pass here and fail below.
        QTest::newRow("29/02/2016") << u"29022016"_s << true;
        QTest::newRow("25/05/2018") << u"25052018"_s << true;
        QTest::newRow("29/02/2017") << u"29022017"_s << false;
        QTest::newRow("31/04/2018") << u"31042018"_s << false;
        QTest::newRow("mese 13") << u"01132018"_s << false;
        QTest::newRow("giorno 0") << u"00012018"_s << false;
        QTest::newRow("quattro cifre") << u"1205"_s << false;
        QTest::newRow("lettera") << u"12a52018"_s << false;
        // Eight characters long, so a check of the length alone would let it through.
        QTest::newRow("spazi della maschera") << u"12 5 018"_s << false;
    }
    void dataValida()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valida);
        QCOMPARE(DataValida(testo), valida);
        // A valid text must survive the trip to a date and back unchanged. The empty one is left
        // out because it holds no date.
        if (valida && !testo.isEmpty())
            QCOMPARE(TestoDaData(DataDaTesto(testo)), testo);
    }

    // Codes have their own changeover dates. For the first three the rows sit on either side of
    // it: ZEPI still gives the previous address on 25 July 2002 and the current one from the 26th.
    void indirizzoAssociazione_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("atteso");
        const QString prec = IndirizzoPrecedente;
        QTest::newRow("ZEPI prima") << u"ZEPI"_s << QDate(2002, 7, 25) << prec;
        QTest::newRow("ZEPI dal") << u"ZEPI"_s << QDate(2002, 7, 26) << u"sede"_s;
        QTest::newRow("CAFZEPI prima") << u"CAFZEPI"_s << QDate(2003, 7, 24) << prec;
        QTest::newRow("CAFZEPI dal") << u"CAFZEPI"_s << QDate(2003, 7, 25) << u"caf"_s;
        QTest::newRow("TERMADA prima") << u"TERMADA"_s << QDate(2002, 6, 28) << prec;
        QTest::newRow("TERMADA dal") << u"TERMADA"_s << QDate(2002, 6, 29) << u"termada"_s;
        QTest::newRow("VOSK prima") << u"VOSK"_s << QDate(2002, 7, 8) << prec;
        QTest::newRow("VOSK dopo") << u"VOSK"_s << QDate(2024, 1, 1) << u"vosk"_s;
        // The codes are case-sensitive. One that isn't recognised leaves the caller's string as it
        // was, even at a date when the known codes have switched.
        QTest::newRow("minuscolo: invariato") << u"zepi"_s << QDate(2024, 1, 1) << u"prima"_s;
        QTest::newRow("altro codice") << u"ALTRO"_s << QDate(2024, 1, 1) << u"prima"_s;
    }
    void indirizzoAssociazione()
    {
        QFETCH(QString, codice);
        QFETCH(QDate, data);
        QFETCH(QString, atteso);
        // Each field gets a different text, so an address taken from the wrong one shows in the
        // comparison.
        TDatiSys d;
        d.Sede = u"sede"_s;
        d.CaafSede = u"caf"_s;
        d.IndirAss = u"termada"_s;
        d.IndirAssL = u"vosk"_s;
        QString indirizzo = u"prima"_s;
        IndirizzoAssociazione(d, codice, data, indirizzo);
        QCOMPARE(indirizzo, atteso);
    }

    void scriviLog()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"log/annidata/ATECO_LOG.txt"_s);
        QVERIFY(ScriviLog(file, u"prima riga"_s, false)); // missing folders are created
        QVERIFY(ScriviLog(file, u"seconda àè"_s, false));
        QVERIFY(ScriviLog(file, QString(), false));
        QByteArray byte = contenuto(file);
        QVERIFY(!byte.startsWith("\xEF\xBB\xBF")); // UTF-8 without byte-order mark
        QVERIFY(byte.endsWith("\r\n"));
        QStringList righe = QString::fromUtf8(byte).split(u"\r\n"_s);
        // The file ends with a line end, so the split leaves an empty last piece that isn't a log
        // line.
        righe.removeLast();
        QCOMPARE(righe.size(), 3);
        const QStringList attese = {u"prima riga"_s, u"seconda àè"_s, QString()};
        for (int i = 0; i < 3; ++i) {
            const auto m = kRigaLog.match(righe[i]);
            QVERIFY2(m.hasMatch(), qPrintable(righe[i]));
            QCOMPARE(m.captured(1), attese[i]);
            const QDateTime quando =
                QDateTime::fromString(righe[i].left(19), u"yyyy-MM-dd HH:mm:ss"_s);
            QVERIFY(quando.isValid());
            // Two minutes of tolerance keep a slow machine from failing the test while still
            // catching a wrong clock or format.
            QVERIFY(qAbs(quando.secsTo(QDateTime::currentDateTime())) < 120);
        }
        QVERIFY(ScriviLog(file, u"da capo"_s, true)); // a new log replaces the old one
        righe = QString::fromUtf8(contenuto(file)).split(u"\r\n"_s);
        // One line and the empty piece after its line end: nothing is left of the three lines
        // written before.
        QCOMPARE(righe.size(), 2);
        QVERIFY(righe[0].endsWith(u" - da capo"_s));
    }

    void descrizioneAteco()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // The expected text is read from the table, so the test doesn't depend on its wording.
        const QString attesa =
            Sql::valore(p.db(), u"select Descrizione from ateco2007 where Codice='47.81.01'"_s)
                .toString();
        QVERIFY(!attesa.isEmpty());
        QCOMPARE(DescrizioneAteco(p.db(), u"47.81.01"_s).value_or(QString()), attesa);
        // An unknown code, null, empty, a mask with nothing typed in it, and codes of higher
        // levels: each must give no value, not an empty description.
        for (const QString& codice :
             {u"99.99.99"_s, QString(), u""_s, u"  .  .  "_s, u"47.81"_s, u"A"_s})
            QVERIFY2(!DescrizioneAteco(p.db(), codice), qPrintable(codice));
    }

    void testiDeiTipi()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        QCOMPARE(TestoTipoLsa(p.db(), 1), u"Ditta individuale"_s);
        QCOMPARE(TestoTipoLsa(p.db(), 4), u"Consorzi, Cooperative,Enti,etc"_s);
        QCOMPARE(TestoTipoLsa(p.db(), 6), u"CST o Società del Gruppo"_s);
        // Numbers outside the known types give an empty text and no error.
        QCOMPARE(TestoTipoLsa(p.db(), 0), QString());
        QCOMPARE(TestoTipoLsa(p.db(), 7), QString());
        QCOMPARE(TestoTipoAttSa(p.db(), 3), u"Altre Attività"_s);
        QCOMPARE(TestoTipoAttSa(p.db(), 6), u"Agricoltura"_s);
        QCOMPARE(TestoTipoAttSa(p.db(), 9), QString());
        // The numeric value of the key's last character picks the row, whatever came before.
        Sql::eseguiDiretto(p.db(), u"update parametri set PValue='Nuovo testo' "
                                   "where PName='TIPATTSA2'"_s);
        // The same function has already been called on this database, so the new text also shows
        // that the change is picked up by later calls.
        QCOMPARE(TestoTipoAttSa(p.db(), 2), u"Nuovo testo"_s);
    }
};

CORVALESI_REGISTRA_TEST(TestUFuncs)
#include "tst_ufuncs.moc"
