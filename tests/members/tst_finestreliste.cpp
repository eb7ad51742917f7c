/*
 * Drives the member list window and the register book window by clicking their buttons and filling
 * their date fields. DialoghiScriptati supplies the answers to questions and the chosen file
 * names, and collects the messages, errors and printed documents that the assertions read. Each
 * test inserts three members, chosen so that a filter or a numbering rule tells them apart. Both
 * tests are one long session on the same window: settings and recorded output carry over from step
 * to step until they are changed or cleared with azzera, so the order of the steps matters.
 */
#include "common/Controlli.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "members/LibroSoci.h"
#include "members/ULibroSoci.h"
#include "members/USelListaAnag.h"
#include "ui/CampoData.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// Inserts one member. Type 5 is also marked as private, and the person's name is built from the
// code ("Titolare 2"), so a member without a firm name can still be recognised in a printout.
void socio(const QSqlDatabase& db, int id, const QString& ditta, int tipo, const QDate& adesione,
           bool attivo)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, Ditta, NomeCognome, TipoSocio, FlagPrivato, "
                "FlagAttivo, DataAdesione, Attivita) values (:id, :d, :n, :t, :p, :a, :ad, 1)"_s,
                {{u":id"_s, id},
                 {u":d"_s, ditta},
                 {u":n"_s, u"Titolare %1"_s.arg(id)},
                 {u":t"_s, tipo},
                 {u":p"_s, tipo == 5 ? 1 : 0},
                 {u":a"_s, attivo ? 1 : 0},
                 {u":ad"_s, Sql::perDb(adesione)}});
}
} // namespace

// The member list and register book windows driven through their controls, as a user does.
class TestFinestreListe : public QObject
{
    Q_OBJECT

private slots:
    // Each member left out fails one filter only: 1 is active but joined in 2020, 2 joined in 2022
    // but is not active. Only 3 passes both.
    void listaAnagrafica()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        socio(p.db(), 1, u"Alfa Srl"_s, 3, {2020, 1, 10}, true);
        socio(p.db(), 2, QString(), 5, {2022, 6, 1}, false);
        socio(p.db(), 3, u"Gamma Snc"_s, 2, {2023, 3, 3}, true);
        DialoghiScriptati d;
        TDatiSys dati;
        TFListaAnagSoci w(p.dm(), d, dati);

        // Active members who joined from 2021 on.
        Controllo<QRadioButton>(w, u"RGStato0"_s)->click();
        // The field takes the eight digits of day, month and year without separators.
        Controllo<CampoData>(w, u"DaData"_s)->setTesto(u"01012021"_s);
        Controllo<QPushButton>(w, u"BtnStampa"_s)->click();
        QCOMPARE(d.documenti.size(), 1);
        // One string for the whole document, so a name is found wherever it was printed, and a
        // failure can show the text.
        const QString testi = d.documenti.first().testiVisibili().join(u'|');
        QVERIFY2(testi.contains(u"Gamma Snc"_s), qPrintable(testi));
        QVERIFY(!testi.contains(u"Alfa Srl"_s));
        QVERIFY(!testi.contains(u"Titolare 2"_s));

        // An impossible date stops both buttons.
        Controllo<CampoData>(w, u"AData"_s)->setTesto(u"31022024"_s);
        Controllo<QPushButton>(w, u"BtnStampa"_s)->click();
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        // One message for each button pressed.
        QCOMPARE(d.testi(u"messaggio"_s),
                 (QStringList{u"Data formalmente errata."_s, u"Data formalmente errata."_s}));
        // Still the one document of the first print: the refused attempt produced none.
        QCOMPARE(d.documenti.size(), 1);

        // The export to the file chosen, ".xls" added.
        Controllo<CampoData>(w, u"AData"_s)->setTesto(QString());
        QTemporaryDir tmp;
        // Clears the messages of the refused attempts. The window itself keeps its status choice
        // and its starting date, which is why the export below also holds Gamma Snc alone.
        d.azzera();
        // The name is given without an extension, as a user may type it; the file is then looked
        // for as "lista.xls".
        d.fileScelti = {tmp.filePath(u"lista"_s)};
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        QFile f(tmp.filePath(u"lista.xls"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray righe = f.readAll();
        QCOMPARE(righe.count("\r\n"), 2); // heading and Gamma Snc
        QVERIFY(righe.contains("Gamma Snc"));
        // value(0) yields an empty string if no message came, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(d.testi(u"messaggio"_s).value(0).startsWith(u"E' stato creato il file "_s));
        QCOMPARE(d.attese, 0);
        // Written on a second thread: its failure still reaches the clerk, naming the file.
        d.azzera();
        // The folder "manca" is never created inside the temporary one, so the file cannot be
        // opened for writing.
        d.fileScelti = {tmp.filePath(u"manca/lista.xls"_s)};
        Controllo<QPushButton>(w, u"BtnEsporta"_s)->click();
        QCOMPARE(d.testi(u"errore"_s),
                 QStringList{u"Impossibile scrivere il file "_s +
                             tmp.filePath(u"manca/lista.xls"_s) + u": la cartella non esiste."_s});
        // A failed export must not also announce a file as created.
        QVERIFY(d.testi(u"messaggio"_s).isEmpty());
        QCOMPARE(d.attese, 0);

        // The spreadsheet file, ".xlsx" added; a folder that is not there names the file.
        d.azzera();
        // The same name as for the first export: the extension keeps the two files apart.
        d.fileScelti = {tmp.filePath(u"lista"_s)};
        Controllo<QPushButton>(w, u"BtnEsportaXlsx"_s)->click();
        QVERIFY(QFile::exists(tmp.filePath(u"lista.xlsx"_s)));
        QCOMPARE(d.testi(u"messaggio"_s),
                 QStringList{u"E' stato creato il file "_s + tmp.filePath(u"lista.xlsx"_s) +
                             u"; potete aprirlo con Microsoft Excel, LibreOffice Calc o altri "
                             u"programmi in vostro possesso"_s});
        d.azzera();
        d.fileScelti = {tmp.filePath(u"manca/lista.xlsx"_s)};
        Controllo<QPushButton>(w, u"BtnEsportaXlsx"_s)->click();
        QCOMPARE(d.testi(u"errore"_s),
                 QStringList{u"Impossibile scrivere il file "_s +
                             tmp.filePath(u"manca/lista.xlsx"_s) +
                             u": la cartella non esiste."_s});
        QVERIFY(d.testi(u"messaggio"_s).isEmpty());
    }

    void libroSoci()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QDate oggi = QDate::currentDate();
        socio(p.db(), 1, u"Alfa Srl"_s, 3, {2020, 1, 10}, true);
        // Type 6 is the member that must stay out of the book. Its joining date falls between the
        // other two, so a number given to it by mistake would shift the one of Gamma Snc.
        socio(p.db(), 2, u"Centro Servizi Srl"_s, 6, {2021, 5, 5}, true);
        socio(p.db(), 3, u"Gamma Snc"_s, 2, {2023, 3, 3}, true);
        DialoghiScriptati d;
        TDatiSys dati;
        TFLibroSoci w(p.dm(), d, dati);
        auto* data = Controllo<CampoData>(w, u"MEDataStampa"_s);
        QCOMPARE(data->data(), oggi);
        // Reads the database at each call, so it shows what was really stored and not what the
        // window believes.
        const auto numerati = [&] {
            return Sql::valore(p.db(), u"select count(*) from soci where ProgrLibro>0"_s).toInt();
        };

        // A date after today is refused; No to the question numbers nothing.
        data->setData(oggi.addDays(1));
        Controllo<QPushButton>(w, u"BtnProcedi"_s)->click();
        QCOMPARE(d.testi(u"messaggio"_s), QStringList{LibroSoci::MsgDataErrata});
        data->setData(oggi);
        d.azzera();
        // The answer for the next question, queued before the click that asks it.
        d.risposte = {false};
        Controllo<QPushButton>(w, u"BtnProcedi"_s)->click();
        QCOMPARE(d.testi(u"domanda"_s), QStringList{LibroSoci::DomandaConferma});
        QCOMPARE(numerati(), 0);
        QVERIFY(d.documenti.isEmpty());

        // Another workstation of the server numbering: the clerk is told, nothing is numbered
        // and nothing is printed.
        if (PostazioneTest::suServer()) {
            // A second data module on the same folder plays the other workstation, with a
            // connection of its own.
            TDMSoci altra(p.cartella());
            QString errore;
            QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
            // The lock lasts as long as this object. It is released at the end of the block,
            // before the connection it was taken on closes, and the numbering further down needs
            // it free.
            const Dialetto::BloccoCondiviso altrove = SociDb(altra.soci()).bloccoNumerazione();
            d.azzera();
            // Yes is scripted here, so a refusal cannot be put down to the answer.
            d.risposte = {true};
            Controllo<QPushButton>(w, u"BtnProcedi"_s)->click();
            QCOMPARE(d.testi(u"messaggio"_s),
                     QStringList{LibroSoci::MsgNumerazioneAltrove(p.db().databaseName())});
            QCOMPARE(numerati(), 0);
            QVERIFY(d.documenti.isEmpty());
            QCOMPARE(d.attese, 0);
        }

        // Yes: the two firms numbered in order of joining, the CST member never; the book
        // is shown.
        d.risposte = {true};
        Controllo<QPushButton>(w, u"BtnProcedi"_s)->click();
        QStringList libro;
        QSqlQuery q = Sql::esegui(p.db(), u"select IDSocio, ProgrLibro from soci where "
                                          u"ProgrLibro>0 order by IDSocio"_s);
        while (q.next())
            libro << q.value(0).toString() + u':' + q.value(1).toString();
        // Member 1 joined in 2020 and gets 1, member 3 joined in 2023 and gets 2; leaving out
        // member 2 makes no gap.
        QCOMPARE(libro, (QStringList{u"1:1"_s, u"3:2"_s}));
        QCOMPARE(d.documenti.size(), 1);
        QVERIFY(d.documenti.first().testiVisibili().join(u'|').contains(u"Gamma Snc"_s));

        // The reprint shows its range fields instead of the print date, and lists the book.
        auto* ristampa = Controllo<QCheckBox>(w, u"CBRistampa"_s);
        // isVisible is false for every child of a window not yet shown, so without this the checks
        // on the fields would mean nothing.
        w.show();
        QVERIFY(data->isVisible());
        QVERIFY(!Controllo<CampoData>(w, u"MEDaDataAd"_s)->isVisible());
        ristampa->click();
        QVERIFY(!data->isVisible());
        QVERIFY(Controllo<CampoData>(w, u"MEDaDataAd"_s)->isVisible());
        Controllo<QPushButton>(w, u"BtnProcedi"_s)->click();
        QCOMPARE(d.documenti.size(), 2);
        // A reprint lists the existing numbers and assigns no new ones.
        QCOMPARE(numerati(), 2);
    }
};

CORVALESI_REGISTRA_TEST(TestFinestreListe)
#include "tst_finestreliste.moc"
