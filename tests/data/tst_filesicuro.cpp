/*
 * Checks that a file is replaced whole or not at all, and that text which the ANSI encoding cannot
 * hold is reported by character and by row. The first tests write a good file, bring about a fault
 * or abandon a second write, then compare the content and the folder listing with what was there
 * before. The encoding tests run the same texts through the in-memory functions of TestoAnsi and
 * through its piecewise writer, and expect both to agree.
 */
#include "common/Guasti.h"
#include "common/Registro.h"
#include "data/FileSicuro.h"
#include "data/TestoAnsi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
QByteArray contenuto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
}

// Lists ordinary files along with hidden ones, so a temporary file left beside the target shows up
// in a comparison with the expected names.
QStringList nascosti(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

class TestFileSicuro : public QObject
{
    Q_OBJECT

private slots:
    // A write that does not fit: the earlier file stays whole, no partial file is left
    // beside it, and the message names the file and the reason.
    void discoPienoTieneIlFilePrecedente_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addRow("più grande del disco") << 64 * 1024;
        // Measured against what is left once the earlier 6 KiB file is in place, since that file
        // must survive until the new one is complete.
        QTest::addRow("poco oltre lo spazio libero") << 9 * 1024;
    }
    void discoPienoTieneIlFilePrecedente()
    {
        QFETCH(int, byte);
        Guasti::DiscoPieno disco(16);
        if (!disco.ok())
            QSKIP("a tmpfs cannot be mounted here (needs root)");
        const QString file = disco.percorso(u"lista.xls"_s);
        const QByteArray buono(6 * 1024, 'a');
        QVERIFY(FileSicuro::scrivi(file, buono));
        QString errore;
        QVERIFY(!FileSicuro::scrivi(file, QByteArray(byte, 'b'), &errore));
        QCOMPARE(contenuto(file), buono);
        QCOMPARE(nascosti(disco.cartella()), QStringList{u"lista.xls"_s});
        QCOMPARE(errore, u"Impossibile scrivere il file "_s + file +
                             u": spazio su disco esaurito."_s);
    }

    void cartellaSolaLettura()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"ISA.csv"_s);
        QVERIFY(FileSicuro::scrivi(file, "vecchio"));
        // Made only after the first write, which has to succeed. Being declared after dir, it is
        // destroyed before the temporary folder is.
        Guasti::CartellaSolaLettura sola(dir.path());
        if (!sola.ok())
            QSKIP("the folder cannot be made read-only here");
        QString errore;
        QVERIFY(!FileSicuro::scrivi(file, "nuovo", &errore));
        QCOMPARE(contenuto(file), QByteArray("vecchio"));
        QVERIFY2(errore.startsWith(u"Impossibile scrivere il file "_s + file + u": "_s), qPrintable(errore));
        QVERIFY2(errore.contains(u"sola lettura"_s), qPrintable(errore));
    }

    void scritturaAPezziAnnullata()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"a.txt"_s);
        QVERIFY(FileSicuro::scrivi(file, "prima"));
        {
            FileSicuro::Scrittura s(file);
            QVERIFY(s.apri());
            QVERIFY(s.aggiungi("mezza"));
            // Left without conferma(): as if the work stopped half way.
        }
        // The inner block has ended, so the abandoned writer's destructor has already run when the
        // content and the listing are checked.
        QCOMPARE(contenuto(file), QByteArray("prima"));
        QCOMPARE(nascosti(dir.path()), QStringList{u"a.txt"_s});
        FileSicuro::Scrittura s(file);
        QVERIFY(s.apri() && s.aggiungi("uno,") && s.aggiungi("due") && s.conferma());
        QCOMPARE(contenuto(file), QByteArray("uno,due"));
    }

    void caratteriFuoriCodifica_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("esclusi");
        QTest::addColumn<QList<int>>("righe");
        QTest::addRow("accenti, euro e virgolette tipografiche")
            << u"Città € “x” – œ\r\nà"_s << QString() << QList<int>{};
        // The excluded characters are listed once each, in order of first appearance: "Иванов
        // Иван" gives "Ивано".
        QTest::addRow("cirillico alla seconda riga")
            << u"Rossi\r\nИванов Иван\r\nBianchi"_s << u"Ивано"_s << QList<int>{2};
        QTest::addRow("cinese ed emoji") << u"a\n山田\nb 😀"_s << u"山田😀"_s << QList<int>{2, 3};
        // Rows of a tab-separated list: a quoted note on several lines stays in its row.
        QTest::addRow("nota su più righe tra virgolette")
            << u"1\t\"nota\r\nИ\"\r\n2\t\"\"\"q\"\r\n3\t山"_s << u"И山"_s << QList<int>{1, 3};
        // Row 1 holds a closed field ending in a doubled quote and an empty quoted field. Row 2
        // has И and a field whose line break lies inside the quotes, so it does not end the row.
        // Row 3 is a single quote written as four, and 山 falls in row 4.
        QTest::addRow("virgolette raddoppiate e chiuse prima dell'a capo")
            << u"\"a\"\"\"\t\"\"\r\nИ\t\"x\"\"\ny\"\r\n\"\"\"\"\n山"_s << u"И山"_s
            << QList<int>{2, 4};
    }
    void caratteriFuoriCodifica()
    {
        QFETCH(QString, testo);
        QFETCH(QString, esclusi);
        QFETCH(QList<int>, righe);
        QCOMPARE(TestoAnsi::nonRappresentabili(testo), esclusi);
        QCOMPARE(TestoAnsi::righeNonRappresentabili(testo), righe);
        // Written in pieces, cut anywhere (inside a quoted field, between two doubled quotes),
        // the file has the same bytes and the same rows are found.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"lista.xls"_s);
        // Both ends are included, so one of the pieces is empty at the first and last cut. Cuts
        // also fall between CR and LF and between the two halves of an emoji, so the writer must
        // carry its state from one piece to the next.
        for (qsizetype taglio = 0; taglio <= testo.size(); ++taglio) {
            TestoAnsi::Scrittura s(file);
            QVERIFY(s.apri());
            QVERIFY(s.aggiungi(QStringView(testo).left(taglio)));
            QVERIFY(s.aggiungi(QStringView(testo).mid(taglio)));
            QVERIFY(s.conferma());
            QCOMPARE(s.inesatte(), righe);
            QCOMPARE(contenuto(file), TestoAnsi::codifica(testo));
        }
    }
};

CORVALESI_REGISTRA_TEST(TestFileSicuro)
#include "tst_filesicuro.moc"
