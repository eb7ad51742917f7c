/*
 * Feeds raw bytes to the CSV reader and checks the separator and encoding it detects, the rows,
 * and the line on which each row starts. Cells are left as written by the reader; turning a
 * spreadsheet formula into a plain code, or a text into a date, is a separate step tested on
 * single cells.
 */
#include "common/Registro.h"
#include "data/FoglioCsv.h"
#include "data/TestoAnsi.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Righe = QList<QStringList>;

class TestFoglioCsv : public QObject
{
    Q_OBJECT
private slots:
    void leggi_data()
    {
        QTest::addColumn<QByteArray>("dati");
        QTest::addColumn<QString>("separatore");
        QTest::addColumn<QString>("codifica");
        QTest::addColumn<Righe>("righe");
        const Righe due = {{u"Ditta"_s, u"CAP"_s}, {u"Alfa Srl"_s, u"04100"_s}};
        QTest::newRow("punto e virgola, CR LF")
            << QByteArray("Ditta;CAP\r\nAlfa Srl;04100\r\n") << u";"_s << u"UTF-8"_s << due;
        QTest::newRow("virgola, LF, senza a capo finale")
            << QByteArray("Ditta,CAP\nAlfa Srl,04100") << u","_s << u"UTF-8"_s << due;
        QTest::newRow("tabulazione, righe vuote saltate")
            << QByteArray("Ditta\tCAP\r\n\r\nAlfa Srl\t04100\r\n\r\n") << u"\t"_s << u"UTF-8"_s
            << due;
        // The three BOM bytes must not end up in the first heading, which has to read "Nome"
        // exactly.
        QTest::newRow("UTF-8 con BOM")
            << QByteArray("\xEF\xBB\xBFNome;Città\r\nNicolò;Forlì\r\n") << u";"_s << u"UTF-8"_s
            << Righe{{u"Nome"_s, u"Città"_s}, {u"Nicolò"_s, u"Forlì"_s}};
        // The byte E0 followed by CR is not valid UTF-8, so the data can only be read as
        // Windows-1252, where 80 is the euro sign. A hex escape takes in every hex digit after it,
        // so a letter from a to f placed right behind one would change the byte.
        QTest::newRow("Windows-1252")
            << QByteArray("Nome;Citt\xE0\r\nNicol\xF2;Forl\xEC \x80\r\n") << u";"_s
            << u"Windows-1252"_s << Righe{{u"Nome"_s, u"Città"_s}, {u"Nicolò"_s, u"Forlì €"_s}};
        // Inside quotes the separator is text, two quotes stand for one, and CR LF comes back as a
        // single LF.
        QTest::newRow("virgolette con separatori, doppie virgolette e a capo")
            << QByteArray("Ditta;Note\r\n\"Rossi; Bianchi \"\"Il Forno\"\"\";\"prima riga\r\n"
                          "seconda riga\"\r\nVerdi;x\r\n")
            << u";"_s << u"UTF-8"_s
            << Righe{{u"Ditta"_s, u"Note"_s},
                     {u"Rossi; Bianchi \"Il Forno\""_s, u"prima riga\nseconda riga"_s},
                     {u"Verdi"_s, u"x"_s}};
        // Text follows the closing quote, so the field does not count as quoted and keeps its
        // quotes.
        QTest::newRow("virgolette all'inizio di un campo non citato")
            << QByteArray("Ditta;CAP\r\n\"Il Girasole\" S.r.l.;04100\r\n") << u";"_s
            << u"UTF-8"_s << Righe{{u"Ditta"_s, u"CAP"_s}, {u"\"Il Girasole\" S.r.l."_s, u"04100"_s}};
        // The two separators at the end make three fields, the last two empty. The formula stays
        // whole here; Codice() is what unwraps it.
        QTest::newRow("formula dei codici, campi vuoti")
            << QByteArray("CodFisc;PIva;Note\r\n=\"01234567890\";;\r\n") << u";"_s << u"UTF-8"_s
            << Righe{{u"CodFisc"_s, u"PIva"_s, u"Note"_s},
                     {u"=\"01234567890\""_s, QString(), QString()}};
    }
    void leggi()
    {
        QFETCH(QByteArray, dati);
        QFETCH(QString, separatore);
        QFETCH(QString, codifica);
        QFETCH(Righe, righe);
        QString errore;
        // A null QChar leaves the choice of separator to the reader.
        const auto f = FoglioCsv::Leggi(dati, QChar(), &errore);
        QVERIFY2(f, qPrintable(errore));
        QCOMPARE(QString(f->separatore), separatore);
        QCOMPARE(f->codifica, codifica);
        QCOMPARE(f->righe, righe);
        // The separator can be imposed.
        const auto imposto = FoglioCsv::Leggi(dati, separatore.at(0));
        QVERIFY(imposto);
        QCOMPARE(imposto->righe, righe);
    }

    void lineeEVirgoletteAperte()
    {
        const auto f = FoglioCsv::Leggi("A;B\r\n\"x\r\ny\";1\r\nz;2\r\n");
        QVERIFY(f);
        QCOMPARE(f->linee, (QList<int>{1, 2, 4}));
        QString errore;
        QVERIFY(!FoglioCsv::Leggi("A;B\r\nx;\"aperta\r\nz;2\r\n", QChar(), &errore));
        QCOMPARE(errore, u"virgolette non chiuse nel campo che comincia alla riga 2"_s);
    }

    void codiciEDate_data()
    {
        QTest::addColumn<QString>("cella");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QDate>("data");
        QTest::newRow("formula") << u" =\"01234567890\" "_s << u"01234567890"_s << QDate();
        // The first literal reads =Idee "Due" once its doubled quotes are halved, and & joins "
        // Srl" to it. The equals sign inside the quotes is text and stays.
        QTest::newRow("formula con virgolette e pezzi")
            << u"=\"=Idee \"\"Due\"\"\"&\" Srl\""_s << u"=Idee \"Due\" Srl"_s << QDate();
        QTest::newRow("formula non chiusa") << u"=\"0123"_s << u"=\"0123"_s << QDate();
        // A reference to another cell cannot be worked out from this cell alone, so the whole text
        // comes back unchanged.
        QTest::newRow("altra formula") << u"=\"a\"&B2"_s << u"=\"a\"&B2"_s << QDate();
        QTest::newRow("codice semplice") << u"RSSMRA80A01H501U "_s << u"RSSMRA80A01H501U"_s
                                         << QDate();
        QTest::newRow("gg/mm/aaaa") << u"05/03/1952"_s << u"05/03/1952"_s << QDate(1952, 3, 5);
        QTest::newRow("g/m/aa passato") << u"5/3/52"_s << u"5/3/52"_s << QDate(1952, 3, 5);
        QTest::newRow("g/m/aa recente") << u"1/12/19"_s << u"1/12/19"_s << QDate(2019, 12, 1);
        QTest::newRow("ISO") << u"2020-01-10"_s << u"2020-01-10"_s << QDate(2020, 1, 10);
        // A day that does not exist gives a null date instead of running over into March.
        QTest::newRow("giorno impossibile") << u"31/02/2020"_s << u"31/02/2020"_s << QDate();
        QTest::newRow("testo") << u"ieri"_s << u"ieri"_s << QDate();
    }
    void codiciEDate()
    {
        QFETCH(QString, cella);
        QFETCH(QString, codice);
        QFETCH(QDate, data);
        QCOMPARE(FoglioCsv::Codice(cella), codice);
        // The fixed reference date settles two-digit years whatever day the test runs: against
        // December 2026, 52 becomes 1952, as 2052 would lie ahead, while 19 becomes 2019.
        QCOMPARE(FoglioCsv::Data(cella, QDate(2026, 12, 14)), data);
    }
};
CORVALESI_REGISTRA_TEST(TestFoglioCsv)
#include "tst_fogliocsv.moc"
