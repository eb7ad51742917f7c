/*
 * Follows one member from the main window's grid through the member window and back. Each step
 * installs a handler that plays the user inside the modal TFAnagrafica, then triggers the opening
 * by button, double click or Enter, and finally reads the current row of the grid to see that the
 * save has reached it. The steps build on each other: the two edits need the row created by the
 * first one.
 */
#include "app/GrigliaSoci.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "members/UAnagrafica.h"
#include "ui/CampoData.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The two member buttons of the main window open the member window; a save refreshes the grid.
class TestGrigliaAnagrafica : public QObject
{
    Q_OBJECT
private slots:
    void nuovoEModificaDallaGriglia()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        DialoghiScriptati dlg;
        TFSoci main(p.dm(), dlg, p.impostazioni());
        QVERIFY(main.avvia());
        auto* nuovo = main.findChild<QPushButton*>(u"BitBtnNewRec"_s);
        auto* modifica = main.findChild<QPushButton*>(u"BitBtnEditRec"_s);
        // Both pointers are checked here because everything below uses them directly.
        QVERIFY(nuovo && modifica);
        QCOMPARE(nuovo->text(), u"Inserisci  &Nuovo Associato"_s);
        QCOMPARE(modifica->toolTip(), u"Premere per modificare il socio su cui si è posizionati"_s);

        // With an empty list "&Modifica" opens nothing.
        modifica->click();
        QVERIFY(dlg.testi(u"modale"_s).isEmpty());

        // The cast is unchecked: the handler relies on TFAnagrafica being the only dialog opened
        // while it is installed.
        dlg.gestoreModale = [](QDialog& f) {
            auto& w = static_cast<TFAnagrafica&>(f);
            auto* tipo = w.findChild<QComboBox*>(u"cbTipoSocio"_s);
            tipo->setCurrentIndex(2);
            // setCurrentIndex alone does not emit activated, so the window would not learn of a
            // choice made by the user.
            emit tipo->activated(2);
            auto testo = [&](const char16_t* nome, const QString& t) {
                w.findChild<QLineEdit*>(QString::fromUtf16(nome))->setText(t);
            };
            testo(u"EdDittaNP", u"Fratelli Esempio Snc"_s);
            testo(u"EdNomeNP", u"Paolo Esempio"_s);
            testo(u"EdNatoNP", u"Bari"_s);
            w.findChild<CampoData*>(u"MaskEdNatoNP"_s)->setTesto(u"12121960"_s);
            testo(u"EdProvNP", u"BA"_s);
            testo(u"EdDomicNP", u"Bari"_s);
            testo(u"EdViaNP", u"Via Sparano"_s);
            // findChild compares names exactly, so the lower-case p has to stay as it is in the
            // window.
            testo(u"EdNumNp", u"4"_s);
            testo(u"EdCapNP", u"70121"_s);
            testo(u"EdCodFiscNP", u"12345678903"_s);
            w.findChild<QComboBox*>(u"cbAttivita"_s)->setCurrentIndex(1);
            w.findChild<QRadioButton*>(u"RGConsensoPrivacy0"_s)->setChecked(true);
            w.findChild<QPushButton*>(u"SalvaBtn"_s)->click();
            // If the save is refused the dialog stays open and its result is still Rejected; the
            // assertions after the click then find no new member.
            return w.result();
        };
        nuovo->click();
        QVERIFY2(dlg.testi(u"errore"_s).isEmpty(), qPrintable(dlg.tutti().join(u'|')));
        // The table was empty, so the first member saved gets code 1, and the grid must already
        // stand on it.
        QCOMPARE(main.codiceCorrente(), 1);
        QCOMPARE(main.socioCorrente().value(u"Ditta"_s).toString(), u"Fratelli Esempio Snc"_s);

        // A double click on the row opens it for editing; the change reaches the grid.
        dlg.gestoreModale = [](QDialog& f) {
            auto& w = static_cast<TFAnagrafica&>(f);
            // A window opened for a new member is rejected at once. The street then stays
            // unchanged and the comparison below fails.
            if (!w.InModifica())
                return int(QDialog::Rejected);
            w.findChild<QLineEdit*>(u"EdViaNP"_s)->setText(u"Corso Cavour"_s);
            w.findChild<QPushButton*>(u"SalvaBtn"_s)->click();
            return w.result();
        };
        auto* griglia = main.findChild<QTableView*>(u"DBGSoci"_s);
        // The signal is emitted directly on the current row, so no mouse position has to be worked
        // out.
        emit griglia->doubleClicked(griglia->currentIndex());
        QCOMPARE(main.socioCorrente().value(u"Via"_s).toString(), u"Corso Cavour"_s);
        // The main window keeps the member window after it closes, and its editing state must not
        // last until the next opening.
        QVERIFY(!main.FAnagrafica().InModifica());

        // Enter on the grid opens it too, without the mouse.
        dlg.gestoreModale = [](QDialog& f) {
            auto& w = static_cast<TFAnagrafica&>(f);
            // A street different from both earlier ones, so the last comparison can only pass if
            // this save went through.
            w.findChild<QLineEdit*>(u"EdViaNP"_s)->setText(u"Via Roma"_s);
            w.findChild<QPushButton*>(u"SalvaBtn"_s)->click();
            return w.result();
        };
        QTest::keyClick(griglia, Qt::Key_Return);
        QCOMPARE(main.socioCorrente().value(u"Via"_s).toString(), u"Via Roma"_s);
    }
};
CORVALESI_REGISTRA_TEST(TestGrigliaAnagrafica)
#include "tst_grigliaanagrafica.moc"
