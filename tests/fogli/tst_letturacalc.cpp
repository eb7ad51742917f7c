#include "Attesi.h"
#include "Campione.h"
#include "common/LettoreXlsx.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "members/ListaAnagSoci.h"
#include "receipts/ListaRicev.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The two tab-separated lists opened by LibreOffice Calc as a clerk opens them, then saved
// as .xlsx and read back cell by cell against the database.
class TestLetturaCalc : public QObject
{
    Q_OBJECT

    QString m_soffice;
    QTemporaryDir m_dir;

    // Calc's import settings in its filter-option form: the separators its text import
    // proposes (comma, semicolon, tab), double quote as text delimiter, Windows-1252 (the one
    // change the clerk makes, else every accented letter is garbled), from line 1, Italian,
    // quoted fields not forced to text, no special numbers, spaces kept; formulas evaluated
    // or not.
    static QString Filtro(bool formule)
    {
        return u"Text - txt - csv (StarCalc):44/59/9,34,1,1,,1040,false,false,,,false,,"_s +
               (formule ? u"true"_s : u"false"_s);
    }

private slots:
    void initTestCase()
    {
        m_soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (m_soffice.isEmpty())
            QSKIP("LibreOffice Calc (soffice) is not installed: scripts/setup.sh installs "
                  "libreoffice-calc-nogui");
        QVERIFY(m_dir.isValid());
    }

    void letturaCalc_data()
    {
        QTest::addColumn<bool>("formule");
        QTest::addRow("formule valutate") << true;
        QTest::addRow("formule come testo") << false;
    }
    void letturaCalc()
    {
        QFETCH(bool, formule);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        Campione::Riempi(p.db());
        const QString cartella = m_dir.filePath(formule ? u"valutate"_s : u"testo"_s);
        QVERIFY(QDir().mkpath(cartella));
        const QString soci = cartella + u'/' + ListaAnag::NomeFileExport;
        const QString ricevute = cartella + u'/' + ListaRicev::NomeFile;
        ListaAnag::ScriviExport(
            soci, ListaAnag::TestoExport(p.db(), ListaAnag::CostruisciQuery({}),
                                         ListaAnag::CaricaTesti(p.db(), u"TIPOLSA"_s),
                                         ListaAnag::CaricaTesti(p.db(), u"TIPATTSA"_s)));
        ListaRicev::Scrivi(ricevute, ListaRicev::TestoExport(p.db(), u"2025"_s,
                                                             ListaRicev::Ordine::Codice));

        // One start of Calc for both files (it is slow to start); a private profile.
        QProcess calc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_dir.path());
        calc.setProcessEnvironment(env);
        calc.setProcessChannelMode(QProcess::MergedChannels);
        const QString uscita = cartella + u"/xlsx"_s;
        calc.start(m_soffice,
                   {u"-env:UserInstallation="_s +
                        QUrl::fromLocalFile(m_dir.filePath(u"profilo"_s)).toString(),
                    u"--headless"_s, u"--norestore"_s, u"--infilter="_s + Filtro(formule),
                    u"--convert-to"_s, u"xlsx"_s, u"--outdir"_s, uscita, soci, ricevute});
        QVERIFY(calc.waitForFinished(240000));
        const QString detto = QString::fromLocal8Bit(calc.readAll());
        QVERIFY2(calc.exitCode() == 0, qPrintable(detto));

        const struct
        {
            QString file;
            QString intestazione;
            QList<QVariantList> righe;
            int colonne;
        } liste[] = {
            {uscita + u"/Lista_anagrafica_corvalesi.xlsx"_s, ListaAnag::IntestazioneExport,
             Attesi::Soci(p.db()), 26},
            {uscita + u"/ricev_x_anno.xlsx"_s, ListaRicev::Titoli.join(u'\t'),
             Attesi::Ricevute(p.db(), u"2025"_s), 21},
        };
        for (const auto& l : liste) {
            FileXlsx x;
            QString errore;
            QVERIFY2(LeggiXlsx(l.file, x, &errore), qPrintable(errore + u'\n' + detto));
            QCOMPARE(x.fogli.size(), 1);
            const auto& righe = x.fogli[0].righe;
            // One spreadsheet row per database row, no column added.
            QCOMPARE(righe.size(), l.righe.size() + 1);
            QStringList titoli;
            for (const CellaXlsx& c : righe[0])
                titoli << c.valore.toString();
            QCOMPARE(titoli.join(u'\t'), l.intestazione);
            QCOMPARE(l.righe.size(), 3);
            for (int r = 0; r < l.righe.size(); ++r) {
                const auto& riga = righe[r + 1];
                QVERIFY(riga.size() >= l.colonne);
                for (int c = 0; c < riga.size(); ++c) {
                    const QString d = c < l.colonne
                                          ? Attesi::Differenza(riga[c], l.righe[r][c], formule)
                                          : riga[c].tipo; // beyond the columns: empty
                    QVERIFY2(d.isEmpty(), qPrintable(u"%1, riga %2, colonna %3 (%4): %5"_s.arg(
                                              QFileInfo(l.file).fileName())
                                              .arg(r + 2)
                                              .arg(c + 1)
                                              .arg(titoli.value(c), d)));
                }
            }
        }
    }
};

CORVALESI_REGISTRA_TEST(TestLetturaCalc)
#include "tst_letturacalc.moc"
