/*
 * The dialog under test turns a choice among radio buttons and a credit amount into the fee to
 * charge. A run goes through prepara(), show(), a radio button, the credit field and BitBtn1, and
 * the outcome is then read from esito(). An unreadable credit keeps the dialog open, while a
 * missing credit or a bad rate in the settings ends in a refusal with the fee at 0,00.
 * DialoghiScriptati records the messages, so the tests can also check that none was shown.
 */
#include "common/DialoghiScriptati.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "receipts/UVCAssWrk.h"
#include "ui/CampoImporto.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The fees and the rate are held as text, which is why aliquotaNonNumerica can put a word in place
// of a number.
TDatiSys schedario()
{
    TDatiSys d;
    d.QuotaVistoTSC = u"300,00"_s;
    d.QuotaVistoTSCL2 = u"420,00"_s;
    d.QuotaVistoTSCL6P = u"0,004"_s;
    d.QuotaVistoORNOTSC = u"260,00"_s;
    return d;
}
} // namespace

class TestVCAssWrk : public QObject
{
    Q_OBJECT
private slots:
    void sceltaDellaQuota()
    {
        const TDatiSys dati = schedario();
        DialoghiScriptati d;
        TFVCAssWrk f(dati, d);
        f.prepara(false);
        f.show();
        auto* credito = f.findChild<CampoImporto*>(u"JvCreditoIVA"_s);
        auto* label = f.findChild<QLabel*>(u"Label1"_s);
        auto* ok = f.findChild<QPushButton*>(u"BitBtn1"_s);
        QVERIFY(credito && label && ok);
        QVERIFY(!credito->isVisible());
        QVERIFY(!label->isVisible());
        // Without a radio button chosen there is no fee to work out, so the dialog cannot be
        // confirmed yet.
        QVERIFY(!ok->isEnabled());

        f.findChild<QRadioButton*>(u"RG1_5"_s)->click();
        QVERIFY(credito->isVisible() && ok->isEnabled());
        QCOMPARE(label->text(), u"Importo del Credito"_s);
        f.findChild<QRadioButton*>(u"RG1_0"_s)->click();
        // The caption follows the choice each time it changes, not just at the first click.
        QCOMPARE(label->text(), u"Importo del Credito IVA"_s);

        credito->setText(u"50.000,01"_s);
        ok->click();
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(f.esito().ImportoVistoScelto, u"420,00"_s);
        // prepara(false) started with this flag off; confirming the choice has turned it on.
        QVERIFY(f.esito().VCUnicoScelto);
        QVERIFY(!f.esito().rifiutato);
        QVERIFY(d.eventi.isEmpty());

        // Each opening starts afresh.
        f.prepara(false);
        QVERIFY(!credito->isVisible() && !ok->isEnabled());
        // The 50.000,01 of the previous run must not survive, or it would set the fee of the next
        // receipt.
        QCOMPARE(credito->importo(), Importo());
        QCOMPARE(f.esito().ImportoVistoScelto, u"0,00"_s);
    }

    void creditoComeScritto_data()
    {
        QTest::addColumn<QString>("credito");
        QTest::addColumn<QString>("quota"); // empty: the credit is asked again
        QTest::newRow("virgola") << u"50.000,01"_s << u"420,00"_s;
        QTest::newRow("punto decimale") << u"50000.01"_s << u"420,00"_s;
        // A lone dot before three digits could mark thousands or decimals, so it is refused. In
        // the first row the comma settles the matter.
        QTest::newRow("migliaia col punto") << u"50.000"_s << QString();
        QTest::newRow("due punti") << u"5.000.0"_s << QString();
    }
    void creditoComeScritto()
    {
        QFETCH(QString, credito);
        QFETCH(QString, quota);
        const TDatiSys dati = schedario();
        DialoghiScriptati d;
        TFVCAssWrk f(dati, d);
        f.prepara(false);
        f.show();
        f.findChild<QRadioButton*>(u"RG1_0"_s)->click();
        auto* campo = f.findChild<CampoImporto*>(u"JvCreditoIVA"_s);
        campo->setText(credito);
        f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
        if (quota.isEmpty()) {
            // Neither a credit nor "no credit": the dialog stays open on the field.
            QCOMPARE(d.testi(u"errore"_s), QStringList{MsgImportoIllegibile(credito)});
            QVERIFY(d.testi(u"messaggio"_s).isEmpty());
            QVERIFY(f.isVisible());
            // Where the platform activates no window nothing can have the focus, so it is only
            // required when there is an active one.
            QTRY_VERIFY(campo->hasFocus() || !QApplication::activeWindow());
            QVERIFY(!f.esito().rifiutato);
        } else {
            QVERIFY(d.eventi.isEmpty());
            QVERIFY(!f.isVisible());
            QCOMPARE(f.esito().ImportoVistoScelto, quota);
        }
    }

    void creditoMancante()
    {
        const TDatiSys dati = schedario();
        DialoghiScriptati d;
        TFVCAssWrk f(dati, d);
        f.prepara(true);
        f.show();
        f.findChild<QRadioButton*>(u"RG1_0"_s)->click();
        // The credit field is left empty. Unlike an unreadable amount, this counts as no credit: a
        // message is shown and the dialog closes as refused.
        f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
        QCOMPARE(d.testi(u"messaggio"_s), QStringList{TFVCAssWrk::MsgCreditoMancante});
        QVERIFY(!f.isVisible());
        QVERIFY(f.esito().rifiutato);
        QCOMPARE(f.esito().ImportoVistoScelto, u"0,00"_s);
        // The flag the editor held is not cleared by a refusal.
        QVERIFY(f.esito().VCUnicoScelto);
    }

    void aliquotaNonNumerica()
    {
        TDatiSys dati = schedario();
        dati.QuotaVistoTSCL6P = u"zero"_s;
        DialoghiScriptati d;
        TFVCAssWrk f(dati, d);
        f.show();
        f.findChild<QRadioButton*>(u"RG1_0"_s)->click();
        // A credit this large brings the QuotaVistoTSCL6P rate into play; its text is parsed only
        // now, when the fee is calculated.
        f.findChild<CampoImporto*>(u"JvCreditoIVA"_s)->setText(u"200000"_s);
        f.findChild<QPushButton*>(u"BitBtn1"_s)->click();
        QCOMPARE(d.testi(u"errore"_s).size(), 1);
        // The message quotes the faulty value, so that the user can find it in the settings.
        QVERIFY(d.testi(u"errore"_s).first().contains(u"'zero'"_s));
        QVERIFY(f.esito().rifiutato);
        QCOMPARE(f.esito().ImportoVistoScelto, u"0,00"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestVCAssWrk)
#include "tst_vcasswrk.moc"
