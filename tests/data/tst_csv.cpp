/*
 * Checks the CSV reader against small texts whose rows are written out in full, then its error for
 * an unclosed quotation mark, then that a written row reads back unchanged. The expected values
 * are lists of rows, each a list of fields, with quotes already removed. Line breaks inside quotes
 * belong to the field, while those outside end a row.
 */
#include "common/Registro.h"
#include "data/Csv.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Righe = QList<QStringList>;

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void leggi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<Righe>("attese");
        QTest::addRow("semplice, CR LF e LF")
            << u"a,b\r\nc,d\ne,f"_s << Righe{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}, {u"e"_s, u"f"_s}};
        // Two commas make three fields: a comma just before the line end still opens an empty last
        // one.
        QTest::addRow("campi vuoti") << u",x,\n"_s << Righe{{u""_s, u"x"_s, u""_s}};
        QTest::addRow("virgola, virgolette doppie e a capo tra virgolette")
            << u"\"a,b\",\"c\"\"d\",\"e\r\nf\"\n"_s
            << Righe{{u"a,b"_s, u"c\"d"_s, u"e\r\nf"_s}};
        // A quotation mark may open in the middle of a field. The comma inside it is text, and the
        // characters after the closing mark join the same field, giving abc,de.
        QTest::addRow("virgolette a metà campo")
            << u"ab\"c,d\"e,f\n"_s << Righe{{u"abc,de"_s, u"f"_s}};
        // The mark must not stick to "Codice", and the final line break must not add a row.
        QTest::addRow("BOM e riga vuota finale")
            << u"\uFEFFCodice,Descrizione\n01,\"Coltivazioni, caccia\"\n"_s
            << Righe{{u"Codice"_s, u"Descrizione"_s}, {u"01"_s, u"Coltivazioni, caccia"_s}};
        // Unlike a final line break, an empty line between others counts as a row with one empty
        // field.
        QTest::addRow("riga vuota in mezzo") << u"a\n\nb\n"_s
                                             << Righe{{u"a"_s}, {u""_s}, {u"b"_s}};
        QTest::addRow("accenti") << u"Attività,Città\n"_s << Righe{{u"Attività"_s, u"Città"_s}};
    }

    void leggi()
    {
        QFETCH(QString, testo);
        QFETCH(Righe, attese);
        Righe righe;
        QString errore;
        QVERIFY2(Csv::leggi(testo, righe, &errore), qPrintable(errore));
        QCOMPARE(righe, attese);
    }

    void virgoletteNonChiuse()
    {
        // The line where the file ends counts the line breaks inside quoted fields.
        Righe righe;
        QString errore;
        QVERIFY(!Csv::leggi(u"a,b\n\"c\nd\",e\nf,\"g\nh"_s, righe, &errore));
        QCOMPARE(errore, u"virgolette non chiuse alla riga 5"_s);
    }

    void rigaRiletta()
    {
        // One field for each reason to quote, and a null string, which compares equal to the empty
        // one read back.
        const QStringList campi = {u"semplice"_s, u"con, virgola"_s, u"con \"virgolette\""_s,
                                   u"a\r\ncapo"_s, QString()};
        Righe righe;
        QVERIFY(Csv::leggi(Csv::riga(campi), righe));
        QCOMPARE(righe, Righe{campi});
    }
};

CORVALESI_REGISTRA_TEST(TestCsv)
#include "tst_csv.moc"
