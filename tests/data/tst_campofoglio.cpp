/*
 * Checks how a value is written as one field of a comma-separated file that a spreadsheet will
 * open. The table in campo_data pairs a text and a form with the exact field expected, and campo
 * runs once for each row; formulaLunga tests the formula builder directly. Two layers of quoting
 * meet here, the formula's and the file's, so expected values must be compared character by
 * character.
 */
#include "common/Registro.h"
#include "data/CampoFoglio.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using CampoFoglio::Forma;

class TestCampoFoglio : public QObject
{
    Q_OBJECT
private slots:
    void campo_data()
    {
        QTest::addColumn<QString>("testo");
        // The form travels through the table as an int and is cast back in campo().
        QTest::addColumn<int>("forma");
        QTest::addColumn<QString>("campo");
        QTest::addRow("testo semplice") << u"Via Roma"_s << int(Forma::Libero) << u"Via Roma"_s;
        QTest::addRow("vuoto") << QString() << int(Forma::Libero) << QString();
        QTest::addRow("virgola e punto e virgola")
            << u"Rossi, Bianchi; C."_s << int(Forma::Libero) << u"\"Rossi, Bianchi; C.\""_s;
        QTest::addRow("tabulazione") << u"a\tb"_s << int(Forma::Libero) << u"\"a\tb\""_s;
        QTest::addRow("a capo CR LF, LF, CR")
            << u"a\r\nb\nc\rd"_s << int(Forma::Libero) << u"\"a\r\nb\nc\rd\""_s;
        // Inner quotation marks are doubled and the whole is enclosed in another pair, hence three
        // at the start.
        QTest::addRow("virgolette iniziali")
            << u"\"Il Girasole\" S.r.l."_s << int(Forma::Libero) << u"\"\"\"Il Girasole\"\" S.r.l.\""_s;
        QTest::addRow("cifre senza zero iniziale") << u"12"_s << int(Forma::Libero) << u"12"_s;
        // Written as a formula so that the spreadsheet keeps the zeros; a lone "0" below has none
        // to lose and stays plain.
        QTest::addRow("cifre con zero iniziale") << u"000012"_s << int(Forma::Libero) << u"=\"000012\""_s;
        QTest::addRow("zero da solo") << u"0"_s << int(Forma::Libero) << u"0"_s;
        QTest::addRow("comincia con =") << u"=1+1"_s << int(Forma::Libero) << u"=\"=1+1\""_s;
        // Both layers at once: the text first becomes ="=a,b", then the comma forces quoting of
        // the field, which doubles the formula's own marks.
        QTest::addRow("= con virgola") << u"=a,b"_s << int(Forma::Libero) << u"\"=\"\"=a,b\"\"\""_s;
        QTest::addRow("quotato sempre") << u"1230,50"_s << int(Forma::Quotato) << u"\"1230,50\""_s;
        QTest::addRow("quotato, zero iniziale") << u"0012"_s << int(Forma::Quotato) << u"=\"0012\""_s;
        QTest::addRow("codice") << u"04100"_s << int(Forma::Codice) << u"=\"04100\""_s;
        QTest::addRow("codice vuoto") << QString() << int(Forma::Codice) << u"=\"\""_s;
        // In the code form the inner mark is doubled for the formula, but the field as a whole
        // gets no outer quotes.
        QTest::addRow("codice con virgolette") << u"a\"b"_s << int(Forma::Codice) << u"=\"a\"\"b\""_s;
    }
    void campo()
    {
        QFETCH(QString, testo);
        QFETCH(int, forma);
        QFETCH(QString, campo);
        QCOMPARE(CampoFoglio::Campo(testo, Forma(forma)), campo);
    }

    // A spreadsheet formula takes literals of 255 characters at most.
    void formulaLunga()
    {
        // 301 characters in all, so the formula joins a literal of 255 and one of 46 with &.
        const QString testo = u"=" + QString(300, u'x');
        const QString f = CampoFoglio::Formula(testo);
        QCOMPARE(f, u"=\""_s + testo.left(255) + u"\"&\""_s + testo.mid(255) + u'"');
        // The emoji takes two UTF-16 units, at positions 254 and 255. A cut at 255 would split it,
        // so the first literal must stop at 254.
        const QString emoji = QString(254, u'a') + u"😀b"_s;
        QCOMPARE(CampoFoglio::Formula(emoji),
                 u"=\""_s + QString(254, u'a') + u"\"&\"😀b\""_s);
    }
};

CORVALESI_REGISTRA_TEST(TestCampoFoglio)
#include "tst_campofoglio.moc"
