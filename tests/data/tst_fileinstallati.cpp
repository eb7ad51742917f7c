#include "common/Registro.h"
#include "data/FileInstallati.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QDateTime kIeri = QDateTime::currentDateTime().addDays(-1);
const QDateTime kOggi = QDateTime::currentDateTime().addSecs(-60);
const QDateTime kDomani = QDateTime::currentDateTime().addDays(1);

void scrivi(const QString& percorso, const QByteArray& contenuto, const QDateTime& modificato = {})
{
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenuto);
    f.flush(); // a write flushed later would set the time anew
    if (modificato.isValid())
        QVERIFY(f.setFileTime(modificato, QFileDevice::FileModificationTime));
}

QByteArray leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

// An installation with the two reference files and one help text, all modified today.
void installazione(const QString& risorse, const QByteArray& isa = "Anno,CodiceISA\r\n")
{
    scrivi(risorse + u"/ref/Ateco2007.csv"_s, "Codice\r\n", kOggi);
    scrivi(risorse + u"/ref/ISA.csv"_s, isa, kOggi);
    scrivi(risorse + u"/help/About.txt"_s, "Aiuto nuovo", kOggi);
}
} // namespace

class TestFileInstallati : public QObject
{
    Q_OBJECT

private slots:
    // One help text in each state the workstation's copy can be in.
    void aggiorna_data()
    {
        QTest::addColumn<QByteArray>("copia");      // null: no copy in the folder
        QTest::addColumn<QDateTime>("modificata");  // the copy's modification time
        QTest::addColumn<QByteArray>("precedente"); // null: no old copy kept yet
        QTest::addColumn<QString>("esito");         // list of Esito it lands in, or ""
        QTest::addColumn<QByteArray>("dopo");
        QTest::addColumn<QByteArray>("precedenteDopo");
        const QByteArray nessuna;
        QTest::newRow("mancante: copiata") << nessuna << QDateTime() << nessuna << u"aggiunti"_s
                                           << QByteArray("Aiuto nuovo") << QByteArray("<assente>");
        QTest::newRow("uguale e più vecchia: lasciata")
            << QByteArray("Aiuto nuovo") << kIeri << nessuna << u""_s << QByteArray("Aiuto nuovo")
            << QByteArray("<assente>");
        QTest::newRow("diversa e più vecchia: sostituita, la vecchia accanto")
            << QByteArray("Aiuto vecchio") << kIeri << nessuna << u"sostituiti"_s
            << QByteArray("Aiuto nuovo") << QByteArray("Aiuto vecchio");
        QTest::newRow("diversa e più recente, messa a mano: tenuta")
            << QByteArray("Aiuto della sezione") << kDomani << nessuna << u"tenuti"_s
            << QByteArray("Aiuto della sezione") << QByteArray("<assente>");
        QTest::newRow("copia precedente già conservata: resta quella più vecchia")
            << QByteArray("Aiuto intermedio") << kIeri << QByteArray("Aiuto originale")
            << u"sostituiti"_s << QByteArray("Aiuto nuovo") << QByteArray("Aiuto originale");
    }
    void aggiorna()
    {
        QFETCH(QByteArray, copia);
        QFETCH(QDateTime, modificata);
        QFETCH(QByteArray, precedente);
        QFETCH(QString, esito);
        QFETCH(QByteArray, dopo);
        QFETCH(QByteArray, precedenteDopo);
        QTemporaryDir tmp;
        const QString risorse = tmp.filePath(u"share/corvalesi"_s);
        const QString cartella = tmp.filePath(u"postazione"_s);
        installazione(risorse);
        QString errore;
        for (const auto& f : FileInstallati::Elenco(risorse, cartella))
            if (!f.postazione.endsWith(u"About.txt"_s))
                QVERIFY2(FileInstallati::Copia(f.installato, f.postazione, &errore),
                         qPrintable(errore));
        const QString aiuto = cartella + u"/help/About.txt"_s;
        if (!copia.isNull())
            scrivi(aiuto, copia, modificata);
        if (!precedente.isNull())
            scrivi(aiuto + FileInstallati::SuffissoPrecedente, precedente);

        const FileInstallati::Esito e = FileInstallati::Aggiorna(risorse, cartella);
        QVERIFY2(e.errori.isEmpty(), qPrintable(e.errori.join(u'\n')));
        const QList<std::pair<QString, QStringList>> liste = {
            {u"aggiunti"_s, e.aggiunti}, {u"sostituiti"_s, e.sostituiti}, {u"tenuti"_s, e.tenuti}};
        for (const auto& [nome, lista] : liste)
            QCOMPARE(lista, nome == esito ? QStringList{aiuto} : QStringList{});
        QCOMPARE(leggi(aiuto), dopo);
        QCOMPARE(leggi(aiuto + FileInstallati::SuffissoPrecedente), precedenteDopo);
        // A copy taken from the installation carries its time, so it is never "newer" than
        // the next installed version.
        if (esito == u"aggiunti"_s || esito == u"sostituiti"_s)
            QCOMPARE(QFileInfo(aiuto).lastModified(),
                     QFileInfo(risorse + u"/help/About.txt"_s).lastModified());

        // The copies kept beside go once the upgrade has succeeded; the others stay.
        FileInstallati::RimuoviPrecedenti(risorse, cartella);
        QVERIFY(!QFileInfo::exists(aiuto + FileInstallati::SuffissoPrecedente));
        QCOMPARE(leggi(aiuto), dopo);
    }

    // A new folder takes every file; an installation without a reference file is named.
    void nuovaCartellaEFileMancante()
    {
        QTemporaryDir tmp;
        const QString risorse = tmp.filePath(u"risorse"_s);
        installazione(risorse);
        const FileInstallati::Esito e = FileInstallati::Aggiorna(risorse, tmp.filePath(u"p"_s));
        QCOMPARE(e.aggiunti.size(), 3);
        QCOMPARE(leggi(tmp.filePath(u"p/ISA.csv"_s)), QByteArray("Anno,CodiceISA\r\n"));

        QFile::remove(risorse + u"/ref/ISA.csv"_s);
        QString errore;
        const auto elenco = FileInstallati::Elenco(risorse, tmp.filePath(u"q"_s));
        QCOMPARE(elenco.size(), 3);
        QVERIFY(!FileInstallati::Copia(elenco[1].installato, elenco[1].postazione, &errore));
        QVERIFY2(errore.contains(risorse + u"/ref/ISA.csv"_s), qPrintable(errore));
        // Nothing to bring up to date from a file the installation lacks.
        QVERIFY(FileInstallati::Aggiorna(risorse, tmp.filePath(u"p"_s)).errori.isEmpty());
    }

    // A file that cannot be brought up to date is named; the others are done all the same.
    void copiaNonScrivibile()
    {
        QTemporaryDir tmp;
        const QString risorse = tmp.filePath(u"risorse"_s);
        const QString cartella = tmp.filePath(u"p"_s);
        installazione(risorse, "Anno,CodiceISA\r\n2018,AM03U\r\n");
        scrivi(cartella + u"/ISA.csv"_s, "Anno,CodiceISA\r\n", kIeri);
        // A folder in a help text's place: neither readable nor writable as a file, even for
        // root.
        QVERIFY(QDir().mkpath(cartella + u"/help/About.txt"_s));
        const FileInstallati::Esito e = FileInstallati::Aggiorna(risorse, cartella);
        QCOMPARE(e.sostituiti, QStringList{cartella + u"/ISA.csv"_s});
        QCOMPARE(e.errori.size(), 1);
        QVERIFY2(e.errori[0].contains(cartella + u"/help/About.txt"_s), qPrintable(e.errori[0]));
    }
};

CORVALESI_REGISTRA_TEST(TestFileInstallati)
#include "tst_fileinstallati.moc"
