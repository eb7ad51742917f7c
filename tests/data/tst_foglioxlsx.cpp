/*
 * Writes workbooks with the streaming XLSX writer and reads them back with a separate reader,
 * comparing values, cell types, formats and column widths. Cells are given by column index,
 * fineRiga() closes a row and conferma() completes the file; a failure is described by errore().
 * Where the reader would hide how a number was spelled, the sheet's XML is taken straight from the
 * archive. The last tests provoke refusals and full or read-only folders, and check that the
 * earlier file survives.
 */
#include "common/CelleDifficili.h"
#include "common/Guasti.h"
#include "common/LettoreXlsx.h"
#include "common/Registro.h"
#include "data/FoglioXlsx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using FoglioXlsx::Tipo;

namespace {
// The tests address these columns by position, 0 to 5, which are A to F in the sheet. A change of
// order must be followed in the cell calls and in the expected cells.
const QList<FoglioXlsx::Colonna> kColonne = {{u"Testo"_s, Tipo::Testo},
                                             {u"Codice"_s, Tipo::Codice},
                                             {u"Numero"_s, Tipo::Intero},
                                             {u"Importo"_s, Tipo::Importo},
                                             {u"Data"_s, Tipo::Data},
                                             {u"Sì/No"_s, Tipo::SiNo}};

// Rows of each kind, with `lettere` random letters (which do not compress) in the first
// column: writes the file and says why not.
QString scrivi(const QString& percorso, int righe = 1, int lettere = 10)
{
    // Returns an empty string on success. The calls that fill cells are not checked one by one: a
    // failure on the way has to surface at conferma().
    FoglioXlsx::Scrittura x(percorso, u"Foglio"_s, kColonne,
                            {u"Prova"_s, u"Sezione"_s, QString(), QDateTime::currentDateTime()});
    if (!x.apri())
        return x.errore();
    for (int r = 0; r < righe; ++r) {
        QString testo(lettere, Qt::Uninitialized);
        for (QChar& c : testo)
            c = QChar(u'a' + QRandomGenerator::global()->bounded(26));
        x.testo(0, testo);
        x.testo(1, u"00123"_s);
        x.numero(2, 7);
        x.numero(3, 1234.5);
        x.data(4, QDate(2025, 1, 2));
        x.siNo(5, true);
        x.fineRiga();
    }
    return x.conferma() ? QString() : x.errore();
}

// The sheet's own XML, as stored in the file.
QByteArray foglioXml(const QString& percorso)
{
    // Needs the unzip program on the path; -p sends the entry to standard output. A failed start,
    // an error code or a wait beyond a minute gives an empty array, which the caller's check on
    // the closing tag then catches.
    QProcess p;
    p.start(u"unzip"_s, {u"-p"_s, percorso, u"xl/worksheets/sheet1.xml"_s});
    return p.waitForFinished(60000) && p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// A reader's view of a text cell: the format's _xHHHH_ escapes decoded (openpyxl leaves
// them to its caller).
QString decodifica(const QString& testo)
{
    // Copies the text between matches and replaces each escape with its character. Decoded text is
    // not scanned again: in _x005F_x000D_ only the first seven characters match and become an
    // underscore, so the result is the literal text _x000D_.
    static const QRegularExpression x(u"_x([0-9A-Fa-f]{4})_"_s);
    QString r;
    qsizetype da = 0;
    for (auto it = x.globalMatch(testo); it.hasNext();) {
        const auto m = it.next();
        r += QStringView(testo).mid(da, m.capturedStart() - da);
        r += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        da = m.capturedEnd();
    }
    return r + QStringView(testo).mid(da);
}

QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}
} // namespace

class TestFoglioXlsx : public QObject
{
    Q_OBJECT
private slots:
    // Texts of any script and length come back as written; dates before 1900, which a
    // spreadsheet cannot hold as dates, as text.
    void testiEDate_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addRow("accenti, €, virgolette tipografiche") << u"Città € “x” – œ"_s;
        QTest::addRow("cirillico, cinese, emoji") << u"Иванов 山田 😀"_s;
        QTest::addRow("caratteri di XML") << u"<a> & \"b\" 'c'"_s;
        QTest::addRow("nota su più righe") << u"uno\ndue\nquattro\tcinque"_s;
        QTest::addRow("testo lungo") << QString(5000, u'x');
    }
    void testiEDate()
    {
        QFETCH(QString, testo);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.xlsx"_s);
        FoglioXlsx::Scrittura x(file, u"Foglio"_s, kColonne, {});
        QVERIFY2(x.apri(), qPrintable(x.errore()));
        x.testo(0, testo);
        x.data(4, QDate(1899, 12, 31));
        x.fineRiga();
        x.fineRiga(); // an empty row
        x.testo(0, u"ultima"_s);
        // From 1 March 1900 spreadsheet day numbers agree with the calendar; the 1900 date system
        // counts a 29 February that never existed.
        x.data(4, QDate(1900, 3, 1));
        x.siNo(5, false);
        x.fineRiga();
        QVERIFY2(x.conferma(), qPrintable(x.errore()));
        FileXlsx letto;
        QString errore;
        QVERIFY2(LeggiXlsx(file, letto, &errore), qPrintable(errore));
        // value(0) returns a sheet by value, and binding the reference directly to its member
        // keeps that whole temporary alive until the end of the scope. Index 0 is the heading row,
        // so the rows written above are 1, 2 (empty) and 3.
        const auto& righe = letto.fogli.value(0).righe;
        QCOMPARE(righe.size(), 4);
        QCOMPARE(righe[1][0].valore.toString(), testo);
        QCOMPARE(righe[1][4].tipo, u"s"_s);
        QCOMPARE(righe[1][4].valore.toString(), u"31/12/1899"_s);
        QCOMPARE(righe[2][0].tipo, QString());
        QCOMPARE(righe[3][4].tipo, u"d"_s);
        QCOMPARE(righe[3][4].valore.toString(), u"1900-03-01T00:00:00"_s);
        QCOMPARE(righe[3][5].valore.toString(), u"No"_s);
        // A very long text does not make the column wider than a screen.
        QVERIFY(letto.fogli[0].larghezze[u"A"_s].toDouble() <= 62);
    }

    // Texts and numbers a writer gets wrong easily come back exactly as written; numbers
    // are stored in full and never in exponent form.
    void celleDifficili()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.xlsx"_s);
        QString errore;
        QVERIFY2(CelleDifficili::Scrivi(file, &errore), qPrintable(errore));
        FileXlsx letto;
        QVERIFY2(LeggiXlsx(file, letto, &errore), qPrintable(errore));
        const auto& righe = letto.fogli.value(0).righe;
        const auto testi = CelleDifficili::Testi();
        const auto numeri = CelleDifficili::Numeri();
        // One heading, then one row for each text, then one for each number; the indexes below
        // rest on this order.
        QCOMPARE(righe.size(), 1 + testi.size() + numeri.size());
        for (int i = 0; i < testi.size(); ++i) {
            const CellaXlsx& c = righe[1 + i][0];
            QVERIFY2(c.tipo == u"s"_s && decodifica(c.valore.toString()) == testi[i].letto,
                     testi[i].nome);
        }
        const QByteArray xml = foglioXml(file);
        QVERIFY(xml.endsWith("</worksheet>"));
        // Captures the digits of cells whose value follows the cell tag directly. The list must
        // equal the expected numbers in order, so a text cell stored in that form would also make
        // the comparison fail.
        static const QRegularExpression valore(u"<c r=\"([A-Z]+)(\\d+)\"[^>]*><v>([^<]*)</v>"_s);
        QStringList scritti;
        for (auto it = valore.globalMatch(QString::fromUtf8(xml)); it.hasNext();)
            scritti << it.next().captured(3);
        QStringList attesi;
        for (const auto& n : numeri)
            attesi << QString::fromLatin1(n.xml);
        QCOMPARE(scritti, attesi);
        for (int i = 0; i < numeri.size(); ++i) {
            // Amounts are in the third column and other numbers in the second. The comparison of
            // doubles is exact, so the stored digits must give back the very same value.
            const CellaXlsx& c = righe[1 + testi.size() + i][numeri[i].importo ? 2 : 1];
            QVERIFY2(c.tipo == u"n"_s && c.valore.toDouble() == numeri[i].valore, numeri[i].nome);
            QCOMPARE(c.formato, numeri[i].importo ? u"#,##0.00"_s : u"General"_s);
        }
    }

    // Rows of many times the writer's buffer, cells given in any order and a cell given
    // twice (the last one counts): every row in place, the last one too.
    void molteRighe()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.xlsx"_s);
        const int righe = 30000;
        {
            // The inner block destroys the writer before the file is read.
            FoglioXlsx::Scrittura x(file, u"Foglio"_s, kColonne, {});
            QVERIFY(x.apri());
            for (int r = 0; r < righe; ++r) {
                x.numero(2, r);
                x.testo(0, u"scartato"_s);
                x.data(4, QDate(2000, 1, 1).addDays(r));
                x.testo(0, u"riga %1 "_s.arg(r) + QString(40, u'z'));
                x.fineRiga();
            }
            // This row is never closed by fineRiga(), yet conferma() must still write it. With the
            // heading it explains the expected count of 30000 + 2.
            x.testo(1, u"senza fineRiga"_s);
            QVERIFY2(x.conferma(), qPrintable(x.errore()));
        }
        FileXlsx letto;
        QString errore;
        QVERIFY2(LeggiXlsx(file, letto, &errore), qPrintable(errore));
        const auto& f = letto.fogli.value(0);
        QCOMPARE(f.righe.size(), righe + 2);
        // The scrolling part starts at A2, which keeps the heading row in view.
        QCOMPARE(f.blocco, u"A2"_s);
        // The heading shifts the data by one, so row r is found at r + 1. Column 1 was never given
        // a value in these rows and must come back without a type.
        for (int r : {0, 1, 12345, righe - 1}) {
            const auto& c = f.righe[r + 1];
            QCOMPARE(c[0].valore.toString(), u"riga %1 "_s.arg(r) + QString(40, u'z'));
            QCOMPARE(c[1].tipo, QString());
            QCOMPARE(c[2].valore.toInt(), r);
            QCOMPARE(QDate::fromString(c[4].valore.toString().left(10), Qt::ISODate),
                     QDate(2000, 1, 1).addDays(r));
        }
        QCOMPARE(f.righe.last()[1].valore.toString(), u"senza fineRiga"_s);
        QCOMPARE(f.righe[0][0].grassetto, true);
        QCOMPARE(f.righe[1][0].grassetto, false);
        // The widest text plus two, in the sheet's own units.
        QCOMPARE(f.larghezze[u"A"_s].toDouble(), 53.7109375);
    }

    // A text longer than a cell holds is refused by name, not cut.
    void testoTroppoLungo()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.xlsx"_s);
        FoglioXlsx::Scrittura x(file, u"Foglio"_s, kColonne, {});
        QVERIFY(x.apri());
        x.testo(0, u"breve"_s);
        x.fineRiga();
        // One character over the limit of 32,767. The message counts rows as the sheet shows them:
        // heading 1, "breve" 2, this one 3.
        x.testo(0, QString(32768, u'n'));
        x.fineRiga();
        QVERIFY(!x.conferma());
        QCOMPARE(x.errore(), u"Impossibile scrivere il file "_s + file +
                                 u": alla riga 3 il testo di \"Testo\" supera i 32.767 "
                                 u"caratteri che una cella può contenere."_s);
        QVERIFY(!QFile::exists(file));
    }

    // A file that cannot be written in full: the earlier one stays, nothing partial is left,
    // and the message names the file and the reason.
    void guasti_data()
    {
        QTest::addColumn<int>("guasto");
        QTest::addColumn<QString>("motivo");
        QTest::addRow("cartella in sola lettura") << 0 << u"sola lettura"_s;
        QTest::addRow("disco pieno") << 1 << u"spazio su disco esaurito"_s;
        QTest::addRow("cartella temporanea piena") << 2 << u"spazio su disco esaurito"_s;
    }
    // Fault 0 makes the target folder read-only, 1 fills the disk that holds the target, and 2
    // fills only the disk used for temporary files while the target stays in an ordinary folder.
    // The first write must succeed before the fault is set up, as its bytes are what has to
    // survive.
    void guasti()
    {
        QFETCH(int, guasto);
        QFETCH(QString, motivo);
        Guasti::DiscoPieno disco(64);
        if (guasto != 0 && !disco.ok())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        QTemporaryDir dir;
        const QString cartella = guasto == 1 ? disco.cartella() : dir.path();
        const QString file = cartella + u"/lista.xlsx"_s;
        QVERIFY(scrivi(file).isEmpty());
        const QByteArray prima = contenuto(file);

        // Held by pointer because only fault 0 needs it and it is released before the final
        // checks. On an early return it is destroyed before dir, which was declared earlier.
        std::unique_ptr<Guasti::CartellaSolaLettura> solaLettura;
        // A null value means the variable was not set; it is then removed again afterwards, not
        // left empty.
        const QByteArray tmpdir = qgetenv("TMPDIR");
        if (guasto == 0) {
            solaLettura = std::make_unique<Guasti::CartellaSolaLettura>(cartella);
            QVERIFY(solaLettura->ok());
        } else {
            disco.riempi();
            if (guasto == 2)
                qputenv("TMPDIR", QFile::encodeName(disco.cartella()));
        }
        // Taken after the disk is filled, so the filler file is already in the list and does not
        // pass for a leftover of the failed write.
        const QStringList presenti =
            QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // Rows enough that the sheet does not fit in what is left.
        const QString errore = scrivi(file, 20, 20000);
        // Restored before the next check, because a failing QVERIFY2 returns at once and would
        // leave the full disk as the temporary folder for later tests.
        if (guasto == 2)
            tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
        QVERIFY2(errore.startsWith(u"Impossibile scrivere il file "_s +
                                   QDir::toNativeSeparators(file) + u": "_s),
                 qPrintable(errore));
        QVERIFY2(errore.contains(motivo), qPrintable(errore));
        solaLettura.reset();
        QCOMPARE(contenuto(file), prima);
        QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 presenti);
        // Only the filler may remain on the temporary disk: the writer must remove its working
        // files there after a failure too.
        if (guasto == 2)
            QCOMPARE(QDir(disco.cartella()).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::NoDotAndDotDot),
                     QStringList{u".pieno"_s});
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its generated .moc included after the
// definition, or its meta-object code is not built.
CORVALESI_REGISTRA_TEST(TestFoglioXlsx)
#include "tst_foglioxlsx.moc"
