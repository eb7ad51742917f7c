/*
 * Drives the configuration window TFConfig as a clerk would and compares what it leaves in the
 * scripted dialogs' log, in the table parametri and in the TDatiSys it was given. Most tests build
 * an Ambiente, open the window on it, type with scrivi, press the save button with salva and then
 * read the results back. Saving is expected to be all or nothing, so several tests change a second
 * field just to see that it shares the fate of the first. The last test reaches the same window
 * through the main window's menu.
 */
#include "app/GrigliaSoci.h"
#include "app/Uconfdatisez.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaSicurezza.h"
#include "data/DatiSys.h"
#include "data/Parametri.h"
#include "data/Quote.h"
#include "data/SociSenzaQuota.h"
#include "data/Sql.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Reads the table directly rather than through Parametri, so the tests see what was really stored.
// A null value and an empty one both come back as an empty string.
QString parametro(const QSqlDatabase& db, const QString& chiave)
{
    return Sql::valore(db, u"select PValue from parametri where PName=:n"_s, {{u":n"_s, chiave}})
        .toString();
}

// Members are built in declaration order, and par takes p.db(), so p has to stay declared before
// it. A constructor cannot report a failed fixture, which is why the tests check a.p.ok() right
// after building one.
struct Ambiente
{
    PostazioneTest p;
    DialoghiScriptati d;
    Parametri par{p.db()};
    TDatiSys dati;

    Ambiente()
    {
        dati.AnnoSoc = u"2026"_s;
        dati.CodSez = u"SEZ01"_s;
        dati.NominativoSez = u"Sezione di prova"_s;
        dati.IndirCed = u"Via Vecchia 1"_s;
        dati.DelegCaf = u"Delegato di Prova"_s;
        // The year has to be set before this call, because the quotas are kept per year under keys
        // such as QUOTAINT2030.
        CaricaQuote(par, dati);
    }
};

// Clicks the real button, so the window's own checks run. Whether the save went through is read
// afterwards from result(), isVisible() or the table.
void salva(TFConfig& f)
{
    f.findChild<QPushButton*>(u"BtnSalva"_s)->click();
}

// Types through key events, so the field reacts as it does to a clerk, which setText would not
// ensure. QVERIFY2 returns only from this helper: a missing field marks the test as failed, but
// the caller carries on.
void scrivi(TFConfig& f, const QString& nome, const QString& testo)
{
    auto* e = f.findChild<QLineEdit*>(nome);
    QVERIFY2(e, qPrintable(nome));
    e->setFocus();
    // With the old content selected, the first key replaces it; without this the new text would be
    // inserted into the old.
    e->selectAll();
    QTest::keyClicks(e, testo);
}
} // namespace

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    // 2001 and 2002 lie on either side of the limit; 1999 and 2030 are further out.
    void anno_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<bool>("salvato");
        QTest::newRow("2001") << u"2001"_s << false;
        QTest::newRow("1999") << u"1999"_s << false;
        QTest::newRow("2002") << u"2002"_s << true;
        QTest::newRow("2030") << u"2030"_s << true;
    }
    void anno()
    {
        QFETCH(QString, anno);
        QFETCH(bool, salvato);
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        scrivi(f, u"MSKEdAnno"_s, anno);
        // The address is changed along with the year so that a refused year can be seen to hold
        // back the whole save: with 2001 neither ANNOSOC nor INDIRCED changes, with 2002 both do.
        scrivi(f, u"EdIndirSez"_s, u"Via Nuova 2"_s);
        salva(f);
        if (salvato) {
            QVERIFY(a.d.eventi.isEmpty());
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(parametro(a.p.db(), u"ANNOSOC"_s), anno);
            QCOMPARE(a.dati.AnnoSoc, anno);
            QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), u"Via Nuova 2"_s);
        } else {
            // The text is compared whole, including the blanks on both sides of the exclamation
            // mark.
            QCOMPARE(a.d.testi(u"messaggio"_s),
                     QStringList{u"Non è consentito immettere anni precedenti al 2002 ! "_s});
            QVERIFY(f.isVisible());
            QCOMPARE(parametro(a.p.db(), u"ANNOSOC"_s), u"2026"_s);
            QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), QString());
            QCOMPARE(a.dati.IndirCed, u"Via Vecchia 1"_s);
        }
    }

    // Two digits typed over 2026 leave the year unfinished. Only the number of messages is checked
    // here, not their wording.
    void annoIncompletoRifiutato()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        scrivi(f, u"MSKEdAnno"_s, u"20"_s);
        salva(f);
        QCOMPARE(a.d.testi(u"messaggio"_s).size(), 1);
        QCOMPARE(parametro(a.p.db(), u"ANNOSOC"_s), u"2026"_s);
    }

    // A key the head office stored with another type word: its message, then the window's,
    // and nothing is saved (one transaction).
    void chiaveDiAltroTipoNonSalva()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // Only the type word is altered, so the value of ANNOSOC is still good and the refusal can
        // come from nothing but the type.
        Sql::eseguiDiretto(a.p.db(),
                           u"update parametri set PType='INTEGER' where PName='ANNOSOC'"_s);
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        scrivi(f, u"EdIndirSez"_s, u"Via Nuova 2"_s);
        salva(f);
        QCOMPARE(a.d.testi(u"messaggio"_s),
                 (QStringList{u"Errore di tipo in WritedbParam; contattare l'assistenza in sede"_s,
                              u"La configurazione non è stata salvata."_s}));
        QVERIFY(f.isVisible());
        // The address was valid in itself; finding it neither in the table nor in TDatiSys shows
        // that one refused key stops the others too.
        QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), QString());
        QCOMPARE(a.dati.IndirCed, u"Via Vecchia 1"_s);
    }

    void campiSenzaBlanchi()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        // The two lists run in parallel: the field caselle[i] is saved under the key chiavi[i]. A
        // new field needs its key at the same index, or the comparisons below shift.
        const QStringList caselle = {
            u"EdIndirSez"_s, u"EdCAPSez"_s,  u"EdProvSez"_s, u"EdCittaSez"_s,
            u"EDCdfSez"_s,   u"EDPivaSez"_s, u"EdFaxSez"_s,  u"EdTelSez"_s,
            u"EdIndirCst"_s, u"EdCapCst"_s,  u"EdProvCst"_s, u"EdCittaCst"_s,
            u"EdCdfCst"_s,   u"EdPIvaCst"_s, u"EdFaxCst"_s,  u"EDTelCst"_s};
        const QStringList chiavi = {u"INDIRCED"_s, u"CAPCED"_s,  u"PROVCED"_s, u"CITTACED"_s,
                                    u"CDFCED"_s,   u"PIVACED"_s, u"FAXCED"_s,  u"TELCED"_s,
                                    u"INDIRCST"_s, u"CAPCST"_s,  u"PROVCST"_s, u"CITTACST"_s,
                                    u"CDFCST"_s,   u"PIVACST"_s, u"FAXCST"_s,  u"TELCST"_s};
        // Each field gets a leading blank and its own index, so a swapped key is noticed as well
        // as a missing trim: field 2 holds " v2" and must be stored as "v2". The text has to fit
        // the field; " v10" just fills the four characters of EdProvCst.
        for (int i = 0; i < caselle.size(); ++i)
            f.findChild<QLineEdit*>(caselle[i])->setText(u" v"_s + QString::number(i));
        // Field 0 is overtyped with blanks on both sides; those inside the address must survive.
        // This is why the loop over the keys starts at 1.
        scrivi(f, u"EdIndirSez"_s, u"   Via Roma 1  "_s);
        salva(f);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), u"Via Roma 1"_s);
        QCOMPARE(a.dati.IndirCed, u"Via Roma 1"_s);
        for (int i = 1; i < chiavi.size(); ++i)
            QCOMPARE(parametro(a.p.db(), chiavi[i]), u"v"_s + QString::number(i));
        // The copy in memory must be trimmed as well, since the program goes on working with it
        // after the window closes.
        QCOMPARE(a.dati.FaxCst, u"v14"_s);
        QCOMPARE(a.dati.TelCst, u"v15"_s);
        QCOMPARE(a.dati.provCed, u"v2"_s);
        // The type word counts as much as the value, because a later write with a different one is
        // refused, as chiaveDiAltroTipoNonSalva shows.
        QCOMPARE(
            Sql::valore(a.p.db(), u"select PType from parametri where PName='TELCST'"_s).toString(),
            u"STRING"_s);
    }

    // Esc and the close box ask before typed changes are lost.
    void chiusuraConModifiche_data()
    {
        QTest::addColumn<QString>("indirizzo"); // typed; empty: nothing changed
        QTest::addColumn<int>("risposta");
        QTest::addColumn<bool>("domanda");
        QTest::addColumn<bool>("aperta");
        QTest::addColumn<QString>("salvato");
        // No question is expected here. Annulla is queued all the same, because it would keep the
        // window open and fail the row if one were asked.
        QTest::newRow("nulla cambiato")
            << QString() << int(Dialoghi::Risposta::Annulla) << false << false << QString();
        QTest::newRow("Sì") << u"Via Nuova 2"_s << int(Dialoghi::Risposta::Si) << true << false
                            << u"Via Nuova 2"_s;
        QTest::newRow("No") << u"Via Nuova 2"_s << int(Dialoghi::Risposta::No) << true << false
                            << QString();
        QTest::newRow("Annulla") << u"Via Nuova 2"_s << int(Dialoghi::Risposta::Annulla) << true
                                 << true << QString();
    }
    void chiusuraConModifiche()
    {
        QFETCH(QString, indirizzo);
        QFETCH(int, risposta);
        QFETCH(bool, domanda);
        QFETCH(bool, aperta);
        QFETCH(QString, salvato);
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        if (!indirizzo.isEmpty())
            scrivi(f, u"EdIndirSez"_s, indirizzo);
        // The answer is queued before the key press, because the question comes up while keyClick
        // is still running. The table holds the enum as an int, hence the conversion back.
        a.d.risposte3 = {Dialoghi::Risposta(risposta)};
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(a.d.testi(u"domanda3"_s).size(), domanda ? 1 : 0);
        QCOMPARE(f.isVisible(), aperta);
        QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), salvato);
    }

    // These limits hold while the loaded values fit them; valoriLunghiInteri covers values that do
    // not.
    void lunghezzeMassime()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        QCOMPARE(f.findChild<QLineEdit*>(u"EdCAPSez"_s)->maxLength(), 5);
        QCOMPARE(f.findChild<QLineEdit*>(u"EdProvCst"_s)->maxLength(), 4);
        QCOMPARE(f.findChild<QLineEdit*>(u"EDCdfSez"_s)->maxLength(), 16);
        QCOMPARE(f.findChild<QLineEdit*>(u"EdPIvaCst"_s)->maxLength(), 11);
    }

    // Values longer than the fields (from a head-office file) are shown and saved whole.
    void valoriLunghiInteri()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // Each value is too long for its field: six characters against five, six against four and
        // seventeen against sixteen. A QLineEdit cuts text set beyond its maxLength, so without
        // special care in the window a save with nothing typed would store shortened values.
        a.dati.CapCed = u"001001"_s;
        a.dati.ProvCst = u"TORINO"_s;
        a.dati.CdfCed = u"RSSMRA85T10A562SX"_s;
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        QCOMPARE(f.findChild<QLineEdit*>(u"EdCAPSez"_s)->text(), u"001001"_s);
        salva(f);
        QCOMPARE(parametro(a.p.db(), u"CAPCED"_s), u"001001"_s);
        QCOMPARE(parametro(a.p.db(), u"PROVCST"_s), u"TORINO"_s);
        QCOMPARE(parametro(a.p.db(), u"CDFCED"_s), u"RSSMRA85T10A562SX"_s);
    }

    // The copies' settings can be changed on a database file; on a server, whose backups are
    // the server's, they are shown greyed with the reason.
    void copieSoloPerIlFile()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        // The expected state follows the database this run uses, so a single run checks one of the
        // two cases.
        const bool server = PostazioneTest::suServer();
        QCOMPARE(f.findChild<QLineEdit*>(u"EdCartellaCopie"_s)->isEnabled(), !server);
        QCOMPARE(f.findChild<QSpinBox*>(u"SpConservaCopie"_s)->isEnabled(), !server);
        auto* motivo = f.findChild<QLabel*>(u"LblCopieSulServer"_s);
        // On a database file the label must not exist at all; being hidden would not be enough.
        QCOMPARE(motivo != nullptr, server);
        if (motivo)
            QCOMPARE(motivo->text(), CopiaSicurezza::TestoSuServer);
    }

    void nomeDivisoSuDueRighe()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // 60 characters, last blank within the first 41 at position 40.
        a.dati.NominativoSez = u"Sezione Territoriale della Provincia di Montecastellano Alto"_s;
        QCOMPARE(a.dati.NominativoSez.size(), 60);
        a.dati.NominativoCst = u"Centro Servizi"_s;
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        // The blank at the break belongs to neither label: 39 characters on the first, 20 on the
        // second, and 39 + 1 + 20 = 60.
        QCOMPARE(f.findChild<QLabel*>(u"Label12"_s)->text(),
                 u"Sezione Territoriale della Provincia di"_s);
        QCOMPARE(f.findChild<QLabel*>(u"Label31"_s)->text(), u"Montecastellano Alto"_s);
        QCOMPARE(f.findChild<QLabel*>(u"Label22"_s)->text(), u"Centro Servizi"_s);
        // A name that fits on one line leaves the second label empty.
        QCOMPARE(f.findChild<QLabel*>(u"Label32"_s)->text(), QString());
        QCOMPARE(f.findChild<QLabel*>(u"Label11"_s)->text(), u"SEZ01"_s);
        QCOMPARE(f.findChild<QLabel*>(u"DelegCAF"_s)->text(), u"Delegato di Prova"_s);
        QCOMPARE(f.findChild<QLineEdit*>(u"MSKEdAnno"_s)->text(), u"2026"_s);
        QCOMPARE(f.findChild<QLineEdit*>(u"EdIndirSez"_s)->text(), u"Via Vecchia 1"_s);
        QCOMPARE(f.windowTitle(), u"Configurazione Stazione di lavoro"_s);
    }

    void nuovoAnnoRicaricaLeQuote()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        // The quotas of 2030 are stored before the window opens, while dati still holds those
        // loaded for 2026. Saving the new year has to replace them without a restart.
        QVERIFY(a.par.WritedbParam(u"QUOTAINT2030"_s, u"STRING"_s, u"77,00"_s));
        QVERIFY(a.par.WritedbParam(u"QUOTASOCDI2030"_s, u"STRING"_s, u"410,00"_s));
        const QString prima = a.dati.QuotaInt.testo();
        // If the quota of 2026 were already 77,00, the comparison at the end would pass without
        // any reload.
        QVERIFY(prima != u"77,00"_s);
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        scrivi(f, u"MSKEdAnno"_s, u"2030"_s);
        salva(f);
        QCOMPARE(a.dati.QuotaInt.testo(), u"77,00"_s);
        QCOMPARE(a.dati.QuotaSocDI.testo(), u"410,00"_s);
    }

    // The reminder letter's text: shown from the parameters (the default on a new
    // workstation), saved as typed, an emptied text back to the default.
    void testoSollecito_data()
    {
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QString>("salvato");
        // Only the blanks at the end are dropped; the line break inside and the bracketed words
        // are stored as typed.
        QTest::newRow("cambiato") << u"Gentile [Ditta],\nla quota [Anno] manca.  "_s
                                  << u"Gentile [Ditta],\nla quota [Anno] manca."_s;
        // A text of nothing but blanks and line breaks counts as emptied.
        QTest::newRow("svuotato") << u"  \n "_s << SenzaQuota::TestoSollecitoPredefinito;
    }
    void testoSollecito()
    {
        QFETCH(QString, scritto);
        QFETCH(QString, salvato);
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        auto* testo = f.findChild<QPlainTextEdit*>(u"MemTestoSollecito"_s);
        QVERIFY(testo);
        QCOMPARE(testo->toPlainText(), SenzaQuota::TestoSollecitoPredefinito);
        testo->setPlainText(scritto);
        salva(f);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(parametro(a.p.db(), u"TESTOSOLLECITO"_s), salvato);
        // The text is also read back through SenzaQuota, which has to return what the table holds.
        QCOMPARE(SenzaQuota::TestoSollecito(a.par), salvato);
    }

    // Closes through reject() with no answer queued; the typed address must reach neither TDatiSys
    // nor the table.
    void chiusuraSenzaSalvare()
    {
        Ambiente a;
        QVERIFY2(a.p.ok(), qPrintable(a.p.errore()));
        TFConfig f(a.dati, a.par, a.d, a.p.cartella());
        f.show();
        scrivi(f, u"EdIndirSez"_s, u"Via Persa 9"_s);
        f.reject();
        QCOMPARE(a.dati.IndirCed, u"Via Vecchia 1"_s);
        QCOMPARE(parametro(a.p.db(), u"INDIRCED"_s), QString());
    }

    void dalMenuPrincipale()
    {
        // No Ambiente here: the main window has its own DatiSys, and that is the one the save must
        // update.
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        DialoghiScriptati d;
        TFSoci finestra(p.dm(), d, p.impostazioni());
        QVERIFY(finestra.avvia());
        // The modal window opens and closes inside trigger(), so the handler that plays the clerk
        // has to be in place first. The value it returns stands for the dialog's result.
        d.gestoreModale = [](QDialog& w) {
            w.findChild<QLineEdit*>(u"MSKEdAnno"_s)->setText(u"2031"_s);
            w.findChild<QPushButton*>(u"BtnSalva"_s)->click();
            return w.result();
        };
        auto* voce = finestra.findChild<QAction*>(u"ManutenzioneDatiSezione1"_s);
        QVERIFY(voce);
        QCOMPARE(voce->text(), u"&Manutenzione Dati Sezione"_s);
        voce->trigger();
        QCOMPARE(d.testi(u"modale"_s), QStringList{u"FConfig"_s});
        QCOMPARE(finestra.DatiSys.AnnoSoc, u"2031"_s);
        QCOMPARE(parametro(p.db(), u"ANNOSOC"_s), u"2031"_s);
        // The copies' settings are the workstation folder's, wherever its database is.
        QVERIFY(QFileInfo(QDir(p.cartella()).filePath(CopiaSicurezza::FileImpostazioni)).isFile());
        QVERIFY(QFileInfo(QDir(p.cartella()).filePath(u"copie"_s)).isDir());
    }
};
CORVALESI_REGISTRA_TEST(TestConfig)
#include "tst_config.moc"
