/*
 * Exercises the first start, from deciding whether a folder needs setting up to creating it
 * through the window. PrimoAvvio::serve is asked about several kinds of path; PrimoAvvio::proponi
 * is run with a scripted window whose handler, built by risponde(), clicks an option and a button.
 * The outcome is then checked on disk and, through conta(), by opening the new database on a fresh
 * connection.
 */
#include "app/PrimoAvvio.h"
#include "common/DialoghiScriptati.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Returns -1 when the database does not open or the count gives no row, so that 0 means a table
// that exists and is empty.
int conta(const QString& cartella, const QString& tabella)
{
    TDMSoci dm(cartella);
    QString errore;
    if (!dm.apriSoci(&errore))
        return -1;
    // A table name cannot be a bound value in SQL, so it is joined to the text; callers pass fixed
    // names.
    QSqlQuery q = Sql::esegui(dm.soci(), u"select count(*) from "_s + tabella, {});
    return q.next() ? q.value(0).toInt() : -1;
}

// Answers the first-start window as a user would: picks the option, presses the button.
std::function<int(QDialog&)> risponde(const char* opzione, const char* pulsante)
{
    // The lambda keeps the two pointers, not copies of the texts, so the strings must live until
    // the window has been answered.
    return [opzione, pulsante](QDialog& finestra) {
        auto* rb = finestra.findChild<QRadioButton*>(QString::fromLatin1(opzione));
        auto* btn = finestra.findChild<QPushButton*>(QString::fromLatin1(pulsante));
        // A missing widget gives -1, which is neither QDialog::Accepted (1) nor QDialog::Rejected
        // (0).
        if (!rb || !btn)
            return -1;
        rb->click();
        btn->click();
        // Reads the result left by whatever the button's click triggered, so the real handlers of
        // the window decide the outcome.
        return finestra.result();
    };
}
} // namespace

class TestPrimoAvvio : public QObject
{
    Q_OBJECT
private slots:
    void serveSoloSenzaPostazione()
    {
        QTemporaryDir tmp;
        QVERIFY(PrimoAvvio::serve(tmp.filePath(u"manca"_s)));
        QVERIFY(PrimoAvvio::serve(tmp.path())); // empty folder
        // A folder with anything in it (here a log, no database) is not a fresh install:
        // the start-up loader reports the failed connection.
        QFile log(tmp.filePath(u"corvalesi.log"_s));
        // Opening for writing is enough to create the file; it stays at zero bytes and still makes
        // the folder count as not empty.
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.close();
        QVERIFY(!PrimoAvvio::serve(tmp.path()));
        QVERIFY(!PrimoAvvio::serve(log.fileName())); // a file in place of the folder
    }

    void creaLaCartella_data()
    {
        QTest::addColumn<QByteArray>("opzione");
        QTest::addColumn<bool>("giaEsistente");
        QTest::addColumn<bool>("demo");
        QTest::newRow("vuota, cartella nuova") << QByteArray("rbVuota") << false << false;
        QTest::newRow("vuota, cartella vuota esistente") << QByteArray("rbVuota") << true << false;
        QTest::newRow("dimostrativa") << QByteArray("rbDemo") << false << true;
    }
    void creaLaCartella()
    {
        QFETCH(QByteArray, opzione);
        QFETCH(bool, giaEsistente);
        QFETCH(bool, demo);
        QTemporaryDir tmp;
        // Neither xdg nor corvalesi exists in the rows with giaEsistente false, so the missing
        // parent has to be created as well.
        const QString cartella = tmp.filePath(u"xdg/corvalesi"_s);
        if (giaEsistente)
            QVERIFY(QDir().mkpath(cartella));

        DialoghiScriptati d;
        // `opzione` is a local that lasts to the end of the test, so the pointer handed to
        // risponde() stays valid while proponi runs.
        d.gestoreModale = risponde(opzione.constData(), "btnCrea");
        QCOMPARE(PrimoAvvio::proponi(cartella, d, QDate(2026, 3, 10)), PrimoAvvio::Esito::Creata);
        QCOMPARE(d.testi(u"modale"_s).size(), 1);
        QVERIFY2(d.testi(u"errore"_s).isEmpty(), qPrintable(d.tutti().join(u" | "_s)));

        QVERIFY(QFile::exists(cartella + u"/dbvelmoran.udl"_s));
        QVERIFY(QFile::exists(cartella + u"/help/About.txt"_s));
        // Once created, the folder is no longer empty, and the next start must not propose it
        // again.
        QVERIFY(!PrimoAvvio::serve(cartella));
        // A database that does not open gives -1 and fails both branches below, since -1 is
        // neither above 0 nor equal to 0.
        const int soci = conta(cartella, u"soci"_s);
        if (demo) {
            QVERIFY(soci > 0);
            QVERIFY(conta(cartella, u"ricevute"_s) > 0);
        } else {
            QCOMPARE(soci, 0);
        }
    }

    void esciNonCreaNulla()
    {
        QTemporaryDir tmp;
        const QString cartella = tmp.filePath(u"corvalesi"_s);
        DialoghiScriptati d;
        // The demo option is picked before leaving, to show that a choice without btnCrea writes
        // nothing.
        d.gestoreModale = risponde("rbDemo", "btnEsci");
        QCOMPARE(PrimoAvvio::proponi(cartella, d, QDate(2026, 3, 10)), PrimoAvvio::Esito::Rinuncia);
        QVERIFY(!QFileInfo::exists(cartella));
        QVERIFY(d.testi(u"errore"_s).isEmpty());
    }

    void erroreMostratoENienteLasciato()
    {
        // The parent is a file: the folder cannot be made.
        QTemporaryDir tmp;
        QFile ostacolo(tmp.filePath(u"file"_s));
        QVERIFY(ostacolo.open(QIODevice::WriteOnly));
        ostacolo.close();
        const QString cartella = ostacolo.fileName() + u"/corvalesi"_s;
        DialoghiScriptati d;
        d.gestoreModale = risponde("rbVuota", "btnCrea");
        QCOMPARE(PrimoAvvio::proponi(cartella, d, QDate(2026, 3, 10)), PrimoAvvio::Esito::Errore);
        QCOMPARE(d.testi(u"errore"_s).size(), 1);
        // Only the start of the message is compared, which leaves the rest of the text free to
        // vary.
        QVERIFY(
            d.testi(u"errore"_s).first().startsWith(u"Impossibile creare la cartella di lavoro"_s));
        // The failed attempt must not have removed the obstacle or replaced it with a folder.
        QVERIFY(QFileInfo(ostacolo.fileName()).isFile());
    }
};

CORVALESI_REGISTRA_TEST(TestPrimoAvvio)
#include "tst_primoavvio.moc"
