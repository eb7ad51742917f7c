/*
 * Round-trips a workbook through an outside program and compares the result with the data it was
 * written from. CelleDifficili supplies both sides: Scrivi makes the file, while Testi and Numeri
 * give the expected values. In between, soffice converts it inside a temporary folder and LeggiCsv
 * splits the output into rows. The checks rely on row order: the header, then a row per text, then
 * a row per number.
 */
#include "common/CelleDifficili.h"
#include "common/Registro.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The fields of a CSV file (RFC 4180: quotes doubled, line breaks inside quotes).
QList<QStringList> LeggiCsv(const QString& testo)
{
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    // aperto tells a started record from nothing at all, so a file ending in a line break gains no
    // empty last row, while a final record without one is kept.
    bool virgolette = false, aperto = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (virgolette) {
            // A doubled quote is one quote of the text: "a""b" gives a"b. Moving i past the pair
            // keeps the second quote from closing the field.
            if (c == u'"' && i + 1 < testo.size() && testo[i + 1] == u'"')
                campo += testo[++i];
            else if (c == u'"')
                virgolette = false;
            else
                campo += c;
        } else if (c == u'"') {
            virgolette = aperto = true;
        } else if (c == u',') {
            riga << campo;
            campo.clear();
            aperto = true;
        } else if (c == u'\n') {
            riga << campo;
            righe << riga;
            riga.clear();
            campo.clear();
            aperto = false;
        } else if (c != u'\r') {
            campo += c;
            aperto = true;
        }
    }
    if (aperto)
        righe << (riga << campo);
    return righe;
}
} // namespace

// The .xlsx writer's hardest cells opened by LibreOffice Calc and saved as CSV: the same
// texts and numbers come back.
class TestXlsxCalc : public QObject
{
    Q_OBJECT

private slots:
    void celleDifficili()
    {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice Calc (soffice) is not installed: scripts/setup.sh installs "
                  "libreoffice-calc-nogui");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(u"difficili.xlsx"_s);
        QString errore;
        QVERIFY2(CelleDifficili::Scrivi(file, &errore), qPrintable(errore));

        QProcess calc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A home and a profile of its own keep the run apart from the user's settings and from a
        // Calc already open on the usual profile.
        env.insert(u"HOME"_s, dir.path());
        calc.setProcessEnvironment(env);
        calc.setProcessChannelMode(QProcess::MergedChannels);
        // Comma, double quote, UTF-8, values rather than as shown.
        calc.start(soffice, {u"-env:UserInstallation="_s +
                                 QUrl::fromLocalFile(dir.filePath(u"profilo"_s)).toString(),
                             u"--headless"_s, u"--norestore"_s, u"--convert-to"_s,
                             u"csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false"_s,
                             u"--outdir"_s, dir.path(), file});
        QVERIFY(calc.waitForFinished(240000));
        const QString detto = QString::fromLocal8Bit(calc.readAll());
        QVERIFY2(calc.exitCode() == 0, qPrintable(detto));
        QFile csv(dir.filePath(u"difficili.csv"_s));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(detto));
        const QList<QStringList> righe = LeggiCsv(QString::fromUtf8(csv.readAll()));

        const auto testi = CelleDifficili::Testi();
        const auto numeri = CelleDifficili::Numeri();
        // The size is settled first: QCOMPARE leaves the function on failure, so the indexing
        // below stays in range.
        QCOMPARE(righe.size(), 1 + testi.size() + numeri.size());
        QCOMPARE(righe[0], (QStringList{u"Testo"_s, u"Intero"_s, u"Importo"_s}));
        for (int i = 0; i < testi.size(); ++i)
            QVERIFY2(righe[1 + i].value(0) == testi[i].letto,
                     qPrintable(QString::fromLatin1(testi[i].nome) + u": "_s +
                                righe[1 + i].value(0).left(80)));
        for (int i = 0; i < numeri.size(); ++i) {
            const auto& n = numeri[i];
            const QString letto = righe[1 + testi.size() + i].value(n.importo ? 2 : 1);
            bool ok = false;
            const double v = letto.toDouble(&ok);
            // Calc keeps 15 significant digits.
            QVERIFY2(ok && qAbs(v - n.valore) <= 1e-14 * qMax(1.0, qAbs(n.valore)),
                     qPrintable(QString::fromLatin1(n.nome) + u": "_s + letto));
        }
    }
};

CORVALESI_REGISTRA_TEST(TestXlsxCalc)
#include "tst_xlsxcalc.moc"
