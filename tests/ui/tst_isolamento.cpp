#include "common/Registro.h"
#include "data/Impostazioni.h"
#include "ui/Finestra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// What a test writes in the per-user settings stays in the run's own folder: the user's
// file never sees it, and the programs a test starts are given the same folder.
class TestIsolamento : public QObject
{
    Q_OBJECT
private slots:
    void impostazioniDellaProva()
    {
        const QString utente = Registro::cartellaImpostazioniUtente();
        const QString prova = Registro::cartellaImpostazioni();
        QVERIFY(!utente.isEmpty());
        QVERIFY(QDir(prova).exists());
        QVERIFY(QDir(prova).canonicalPath() != QDir(utente).canonicalPath());
        const QString fileUtente = utente + u"/SOVERANI/TERMADA.conf"_s;
        const QString fileProva = prova + u"/SOVERANI/TERMADA.conf"_s;
        const QString segno = QUuid::createUuid().toString(QUuid::WithoutBraces);

        // As the receipt counter and the package's key read and write them.
        {
            QSettings s = Impostazioni::utente().apri();
            s.setValue(u"Prova/Segno"_s, segno);
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
            QCOMPARE(QFileInfo(s.fileName()).absoluteFilePath(),
                     QFileInfo(fileProva).absoluteFilePath());
        }
        // As a window stores its geometry when it is hidden.
        {
            QWidget w;
            Finestra::Ricorda(&w, u"Prova"_s + segno, QSize(200, 100));
            w.show();
            w.hide();
        }
        const QByteArray scritto = contenuto(fileProva);
        QVERIFY(scritto.contains(segno.toUtf8()));
        QVERIFY(scritto.contains((u"Prova"_s + segno).toUtf8()));
        const QByteArray dellUtente = contenuto(fileUtente);
        QVERIFY(!dellUtente.contains(segno.toUtf8()));

        // A program started by a test (the administration command) looks in the same folder.
        QProcess figlio;
        figlio.start(u"/bin/sh"_s, {u"-c"_s, u"printf %s \"$XDG_CONFIG_HOME\""_s});
        QVERIFY(figlio.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(figlio.readAllStandardOutput()), prova);
    }
};
CORVALESI_REGISTRA_TEST(TestIsolamento)
#include "tst_isolamento.moc"
