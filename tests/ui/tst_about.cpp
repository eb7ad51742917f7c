/*
 * Runs the About box and the help windows opened by MostraHelp with no user present.
 * DialoghiScriptati stands in for the real dialogs: its gestoreModale callback receives the box,
 * checks it while it is open and returns the answer a user would give. Afterwards the tests read
 * the recorded dialogs back with testi.
 */
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "ui/About.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void aboutMostraVersioniEPannelli()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TDatiSys dati;
        dati.NumTel = u"06 1234567"_s;
        bool visto = false;
        d.gestoreModale = [&](QDialog& box) -> int {
            visto = true;
            box.adjustSize();
            // QCOMPARE and QVERIFY leave the enclosing function with a plain return when they
            // fail, which a callback returning int does not allow. The inner void lambda takes
            // that return, and the box is still answered with Accepted.
            [&] {
            QCOMPARE(box.findChild<QLabel*>(u"T_Versione"_s)->text(), u"6.1.1"_s);
            QCOMPARE(box.findChild<QLabel*>(u"T_ReqDbVer"_s)->text(), u"611"_s);
            QCOMPARE(box.findChild<QLabel*>(u"T_ReqParVer"_s)->text(), u"610"_s);
            QCOMPARE(box.findChild<QLabel*>(u"LNumTel"_s)->text(), u"06 1234567"_s);
            QVERIFY(box.findChild<QWidget*>(u"Panel1"_s)->isVisible());
            QVERIFY(!box.findChild<QPlainTextEdit*>(u"memo1"_s)->toPlainText().isEmpty());
            // Every text of the side panels is shown whole at the box's size.
            for (QLabel* l : box.findChildren<QLabel*>())
                if (l->isVisible() && !l->text().isEmpty())
                    QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
            }();
            return int(QDialog::Accepted);
        };
        MostraHelp(u"About"_s, p.cartella(), dati, d);
        // The checks above run only if a box is opened, so without this flag the test would pass
        // having checked nothing.
        QVERIFY(visto);
    }

    void helpSenzaPannelliEFileMancante()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TDatiSys dati;
        d.gestoreModale = [&](QDialog& box) -> int {
            [&] { QVERIFY(!box.findChild<QWidget*>(u"Panel1"_s)->isVisible()); }();
            return int(QDialog::Accepted);
        };
        MostraHelp(u"MainForm"_s, p.cartella(), dati, d);
        QCOMPARE(d.testi(u"modale"_s).size(), 1);
        MostraHelp(u"Inesistente"_s, p.cartella(), dati, d);
        QCOMPARE(d.testi(u"messaggio"_s),
                 QStringList{u"Il file di help non è stato trovato, provare a reinstallare "
                             "l'applicazione."_s});
        // Still 1 after the second call: the missing page gave a message and no further box.
        QCOMPARE(d.testi(u"modale"_s).size(), 1);
    }
};
CORVALESI_REGISTRA_TEST(TestAbout)
#include "tst_about.moc"
