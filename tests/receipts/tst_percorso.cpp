/*
 * Follows one new firm from the member window to its first receipt and back to the list of its
 * receipts. The windows don't call each other: TFAnagrafica emits requests, ServizioRicevute
 * answers them, and the test makes the connections. Modal dialogs go to the gestoreModale handler
 * of the test bench, which reads the window, presses its buttons and returns the result code.
 * Since all this happens inside click(), the checks can follow at once.
 */
#include "BancoRicevute.h"
#include "common/Registro.h"
#include "members/UAnagrafica.h"
#include "receipts/ContatoreRicevute.h"
#include "receipts/ServizioRicevute.h"
#include "receipts/URicevute.h"
#include "receipts/USelRic.h"
#include "ui/CampoData.h"
#include "ui/CampoImporto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The member window and the receipt windows joined as the main window joins them.
class TestPercorsoRicevute : public QObject
{
    Q_OBJECT
private slots:
    void nuovaDittaSalvataEStampata()
    {
        if (PostazioneTest::suServer())
            QSKIP("la scheda del socio non si salva ancora sul server (SociDb)");
        // A shared database numbers the year's receipts itself, the counter left alone.
        const QString numero = PostazioneTest::suServer() ? u"1"_s : u"31"_s;
        // Declaration order matters: both windows' objects use the bench's data, so the bench
        // comes first and is destroyed last.
        BancoRicevute b;
        QWidget principale;
        TFAnagrafica anagrafica(b.p.dm(), b.d, b.dati);
        ServizioRicevute ricevute(b.p.dm(), b.d, b.dati, b.p.impostazioni(), &principale);
        connect(&anagrafica, &TFAnagrafica::richiestaRicevute, &ricevute,
                &ServizioRicevute::apriRicevute);
        connect(&anagrafica, &TFAnagrafica::richiestaNuovaRicevuta, &ricevute,
                &ServizioRicevute::nuovaRicevuta);
        // Collects receipt and form events in the order they happen, which is what the test
        // compares afterwards.
        QStringList ordine;
        connect(&anagrafica, &TFAnagrafica::richiestaStampaScheda, this,
                [&](int id) { ordine << u"scheda "_s + QString::number(id); });
        // With the counter at 30 the next receipt must be 31, and the counter must stand at 31
        // once it is printed.
        ContatoreRicevute::scrivi(b.p.impostazioni(), 30);

        // A new firm of type 3, saved with "Salva e S&tampa".
        anagrafica.PreparaNuovo();
        // A child name that isn't found stops the run with qFatal, so callers use the result
        // without a null check.
        const auto c = [&](const char* nome) {
            QWidget* w = anagrafica.findChild<QWidget*>(QString::fromLatin1(nome));
            if (!w)
                qFatal("manca %s", nome);
            return w;
        };
        const auto e = [&](const char* nome) { return qobject_cast<QLineEdit*>(c(nome)); };
        auto* tipo = qobject_cast<QComboBox*>(c("cbTipoSocio"));
        // setCurrentIndex() doesn't emit activated(), which Qt sends only for a user's choice, so
        // the signal is emitted by hand for the window to react to the type.
        tipo->setCurrentIndex(3);
        emit tipo->activated(3);
        e("EdDittaNP")->setText(u"Nuova Ditta Srl"_s);
        e("EdNomeNP")->setText(u"Luca Esempio"_s);
        e("EdNatoNP")->setText(u"Torino"_s);
        qobject_cast<CampoData*>(c("MaskEdNatoNP"))->setTesto(u"02031975"_s);
        e("EdProvNP")->setText(u"TO"_s);
        e("EdDomicNP")->setText(u"Torino"_s);
        e("EdViaNP")->setText(u"Via Roma"_s);
        e("EdNumNp")->setText(u"1"_s);
        e("EdCapNP")->setText(u"10121"_s);
        e("EdCodFiscNP")->setText(u"12345678903"_s);
        e("EdPIvaNP")->setText(u"12345678903"_s);
        qobject_cast<QComboBox*>(c("cbAttivita"))->setCurrentIndex(1);
        qobject_cast<QRadioButton*>(c("RGConsensoPrivacy0"))->setChecked(true);
        // The form shows the member code before saving; it is kept to find the receipt and to open
        // the member again.
        const int codice = e("EdCodSocio")->text().toInt();

        QString titolo;
        bool qa = false;
        Importo quota;
        // Dialogs other than the receipt editor are rejected. Number, title and fee are read
        // before the print button is pressed, because the click may end the dialog; its own result
        // then goes back to the caller.
        b.d.gestoreModale = [&](QDialog& f) {
            auto* ed = qobject_cast<TFRicevute*>(&f);
            if (!ed)
                return int(QDialog::Rejected);
            ordine << u"ricevuta "_s + ed->Numero();
            titolo = ed->windowTitle();
            qa = ed->findChild<QCheckBox*>(u"CBQA"_s)->isChecked();
            quota = ed->findChild<CampoImporto*>(u"JvVEQA"_s)->importo();
            ed->findChild<QPushButton*>(u"BtnStampaRic"_s)->click();
            return ed->result();
        };
        qobject_cast<QPushButton*>(c("Stampabtn"))->click();

        // The receipt editor came first, with the membership fee of a "Società di capitale";
        // the membership form only after it closed.
        QCOMPARE(ordine,
                 (QStringList{u"ricevuta "_s + numero, u"scheda "_s + QString::number(codice)}));
        QCOMPARE(titolo, u"Ricevuta per Nuova Ditta Srl"_s);
        QVERIFY(qa);
        QCOMPARE(quota, *Importo::daTesto(u"290,00"_s));
        QCOMPARE(ContatoreRicevute::leggi(b.p.impostazioni()),
                 PostazioneTest::suServer() ? 30 : 31);
        // The key is member, number, year and section. The record is checked before its fee is
        // read, since the search can come back empty.
        const auto r =
            ArchivioRicevute::cerca(b.p.db(), codice, numero, b.dati.AnnoSoc, b.dati.CodSez);
        QVERIFY(r);
        QCOMPARE(r->quotaass, *Importo::daTesto(u"290,00"_s));

        // "Ricevute" on the member, now edited, lists that receipt.
        QVERIFY(anagrafica.CaricaSocio(codice));
        QStringList elenco;
        // The second handler takes the place of the first. Pending events are processed before the
        // rows are read, so queued work on the list can finish, and Rejected closes it without a
        // choice.
        b.d.gestoreModale = [&](QDialog& f) {
            if (auto* sel = qobject_cast<TFSelRic*>(&f)) {
                QCoreApplication::processEvents();
                for (const auto& x : sel->righe())
                    elenco << x.NumRicev;
            }
            return int(QDialog::Rejected);
        };
        qobject_cast<QPushButton*>(c("RicevBtn"))->click();
        QCOMPARE(elenco, QStringList{numero});
        // The service keeps the member and type of the last request, here type 3 as chosen in the
        // combo box.
        QCOMPARE(ricevute.selezione().CodSocio, codice);
        QCOMPARE(ricevute.selezione().TipoSocio, 3);
    }
};
CORVALESI_REGISTRA_TEST(TestPercorsoRicevute)
#include "tst_percorso.moc"
