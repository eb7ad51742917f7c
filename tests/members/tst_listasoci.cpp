/*
 * Checks the member list: the SQL and headings built from the filters, the rows they select, and
 * the tab-separated export. CostruisciQuery turns filters into a query with its headings, and that
 * query feeds both ways of exporting, the whole text written at once and the file written row by
 * row. Most tests fill the table through one helper and compare exact bytes or strings, so
 * spacing, column order and encoding are part of what is checked. The type and activity texts are
 * loaded from the database and passed to the export by the caller.
 */
#include "common/DialoghiScriptati.h"
#include "common/LettoreTsv.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "members/ListaAnagSoci.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;
using namespace ListaAnag;

namespace {
// The common start of the expected statements. Comparison is exact, so the trailing space here and
// the double spaces in the rows below count.
const QString Base = u"SELECT Soci.*, Ateco2007.Descrizione FROM Soci LEFT JOIN Ateco2007 ON "
                     u"Soci.Ateco2007 = Ateco2007.Codice WHERE (1=1) "_s;

// Columns without a parameter are the same for every member, with accented letters in some to
// exercise the encoding. An empty ateco is stored as null, so the left join finds no description
// for it.
void socio(const QSqlDatabase& db, int id, const QString& ditta, const QString& nome,
           const QString& cf, const QString& piva, int tipo, int attivita, bool privato,
           bool attivo, const QString& ateco, const QString& adesione)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, IDAssociaz, IDSezione, NomeCognome, NatoA, NatoIl, "
                u"Ditta, Comune, Prov, Via, Num, CAP, CodFisc, PIva, Ateco2007, Attivita, "
                u"TipoSocio, DataAdesione, FlagAttivo, FlagPrivato, Note) values (:id, 'ZEPI', "
                u"'RM01', :nome, 'Forlì', '1970-03-04', :ditta, 'Città di Prova', 'RM', "
                u"'Via Roma', '1', '00100', :cf, :piva, :ateco, :att, :tipo, :ad, :attivo, "
                u":priv, :note)"_s,
                {{u":id"_s, id},
                 {u":nome"_s, nome},
                 {u":ditta"_s, ditta},
                 {u":cf"_s, cf},
                 {u":piva"_s, piva},
                 {u":ateco"_s, ateco.isEmpty() ? QVariant() : QVariant(ateco)},
                 {u":att"_s, attivita},
                 {u":tipo"_s, tipo},
                 {u":ad"_s, adesione},
                 {u":attivo"_s, attivo ? 1 : 0},
                 {u":priv"_s, privato ? 1 : 0},
                 {u":note"_s, u"Nota è"_s}});
}
} // namespace

class TestListaSoci : public QObject
{
    Q_OBJECT
private slots:
    void query_data()
    {
        QTest::addColumn<int>("stato");
        QTest::addColumn<int>("tipologia");
        QTest::addColumn<QString>("da");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("ordine");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("titoli");

        // Even with no filter set, type 6 is excluded and the adhesion heading stays empty.
        QTest::newRow("tutti") << int(Stato::Tutti) << int(Tipologia::Tutti) << QString()
                               << QString() << int(Ordine::Codice)
                               << Base + u" AND (TipoSocio<>6)  order by idsocio;"_s
                               << QStringList{u"Attivi e Rapporto Cessato"_s,
                                              u"Privati e non privati"_s, QString(),
                                              u"In ordine di Codice Associato"_s};
        // Dates arrive as bare digits, ddMMyyyy, and appear in the heading as 31/12/2024. In the
        // SQL they are placeholders, so the value itself never shows in the text.
        QTest::newRow("attivi privati, fino al")
            << int(Stato::Attivi) << int(Tipologia::Privati) << QString() << u"31122024"_s
            << int(Ordine::Ditta)
            << Base + u"AND (flagattivo=1)  AND (flagprivato=1)  AND (dataadesione<=:padata) "
                      u" AND (TipoSocio<>6)  order by ditta, idsocio;"_s
            << QStringList{u"Attivi"_s, u"Privati"_s, u"Adesioni fino al 31/12/2024"_s,
                           u"In ordine alfabetico ditta"_s};
        // Many members can share a name, so sorting by name or firm adds idsocio to keep the order
        // fixed.
        QTest::newRow("cessati non privati, dal al")
            << int(Stato::Cessati) << int(Tipologia::NonPrivati) << u"01012020"_s << u"31122024"_s
            << int(Ordine::RapprLegale)
            << Base + u" AND (flagattivo=0)  AND (flagprivato=0)  AND (dataadesione>=:pdadata) "
                      u" AND (dataadesione<=:padata)  AND (TipoSocio<>6)  order by "
                      u"nomecognome, idsocio;"_s
            << QStringList{u"Rapporto Cessato"_s, u"Non privati"_s,
                           u"Adesioni dal 01/01/2020 al 31/12/2024"_s,
                           u"In ordine alfabetico Rappr.Legale"_s};
        QTest::newRow("solo dal") << int(Stato::Tutti) << int(Tipologia::Tutti) << u"05012021"_s
                                  << QString() << int(Ordine::Codice)
                                  << Base + u" AND (dataadesione>=:pdadata)  AND (TipoSocio<>6) "
                                            u" order by idsocio;"_s
                                  << QStringList{u"Attivi e Rapporto Cessato"_s,
                                                 u"Privati e non privati"_s,
                                                 u"Adesioni dal 05/01/2021"_s,
                                                 u"In ordine di Codice Associato"_s};
    }
    void query()
    {
        QFETCH(int, stato);
        QFETCH(int, tipologia);
        QFETCH(QString, da);
        QFETCH(QString, a);
        QFETCH(int, ordine);
        QFETCH(QString, sql);
        QFETCH(QStringList, titoli);
        // The braces fill Filtri by position: state, type, from, to, order. Enums travel through
        // the data table as int and are cast back here.
        const Query q =
            CostruisciQuery({Stato(stato), Tipologia(tipologia), da, a, Ordine(ordine)});
        QCOMPARE(SociDb::istruzioneAnagrafica(q.filtri).sql, sql);
        QCOMPARE((QStringList{q.StatoAss, q.TipologiaAss, q.RangeDate, q.Ordine}), titoli);
    }

    // The filters select on the database as their headings say; CST members never appear.
    void filtriSulDatabase()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Member 3 is active and joined exactly on the lower bound used below, 01012021, so its
        // type 6 is the one thing that keeps it out of those results.
        socio(p.db(), 1, u"Alfa"_s, u"A"_s, u"X"_s, u""_s, 1, 1, false, true, {}, u"2020-01-10"_s);
        socio(p.db(), 2, u"Beta"_s, u"B"_s, u"X"_s, u""_s, 5, -1, true, false, {}, u"2022-06-01"_s);
        socio(p.db(), 3, u"Gamma"_s, u"C"_s, u"X"_s, u""_s, 6, 1, false, true, {}, u"2021-01-01"_s);
        const auto codici = [&](const Filtri& f) {
            QSqlQuery q = ApriQuery(p.db(), CostruisciQuery(f));
            QList<int> c;
            while (q.next())
                c << q.value(u"IDSocio"_s).toInt();
            return c;
        };
        QCOMPARE(codici({}), (QList<int>{1, 2}));
        QCOMPARE(codici({Stato::Attivi, Tipologia::Tutti, {}, {}, Ordine::Codice}), QList<int>{1});
        QCOMPARE(codici({Stato::Tutti, Tipologia::Privati, {}, {}, Ordine::Codice}), QList<int>{2});
        QCOMPARE(codici({Stato::Tutti, Tipologia::Tutti, u"01012021"_s, {}, Ordine::Codice}),
                 QList<int>{2});
        // The upper bound is member 1's own adhesion date, which shows that the limit includes
        // that day.
        QCOMPARE(codici({Stato::Tutti, Tipologia::Tutti, {}, u"10012020"_s, Ordine::Codice}),
                 QList<int>{1});
    }

    void export_()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Any eight-character code will do, because its description is read back from the same row
        // just after; the check that it isn't empty guards against a table without one.
        const QString ateco =
            Sql::valore(p.db(), u"select Codice from ateco2007 where length(Codice)=8"_s)
                .toString();
        const QString descr =
            Sql::valore(p.db(), u"select Descrizione from ateco2007 where Codice=:c"_s,
                        {{u":c"_s, ateco}})
                .toString();
        QVERIFY(!ateco.isEmpty());
        // Activity -1 stands for no text: the activity column of this member is expected to be
        // blank.
        socio(p.db(), 1, u"Privato Nicolò"_s, u"Nicolò Privato"_s, u"PRVNCL70C04D704X"_s, u""_s, 5,
              -1, true, true, {}, u"2020-01-10"_s);
        socio(p.db(), 2, u"Officina Senza Ateco"_s, u"Mario Prova"_s, u"0123456789A"_s,
              u"01234567890"_s, 2, 1, false, false, {}, u"2021-02-03"_s);
        socio(p.db(), 3, u"Società Con Ateco"_s, u"Anna Prova"_s, u"09876543210"_s,
              u"09876543210"_s, 3, 2, false, true, ateco, u"2022-12-31"_s);
        socio(p.db(), 4, u"CST"_s, u"Z"_s, u"X"_s, u""_s, 6, 1, false, true, {}, u"2022-12-31"_s);
        // Fills the optional columns of one member (book number, print and end dates, linked
        // firm), so that row 2 shows them filled and row 1 shows them blank.
        Sql::esegui(p.db(), u"update soci set ProgrLibro=7, DataStampa='2023-01-02', "
                            u"DataCess='2023-05-06', IdDittaRif=1 where IDSocio=2"_s);

        const Tabella tipi = CaricaTesti(p.db(), u"TIPOLSA"_s);
        const Tabella att = CaricaTesti(p.db(), u"TIPATTSA"_s);
        const QString testo = TestoExport(p.db(), CostruisciQuery({}), tipi, att);
        QTemporaryDir dir;
        const QString file = dir.filePath(NomeFileExport);
        ScriviExport(file, testo);

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> righe = f.readAll().split('\n');
        QCOMPARE(righe.size(), 5); // header, three members, the empty tail after the last CR LF
        // Splitting at LF leaves the CR at the end of each line, so the expected lines carry it
        // too.
        QCOMPARE(righe[0], TestoAnsi::codifica(IntestazioneExport) + '\r');
        // Postcode and codes are written as ="..." so that a spreadsheet keeps them as text with
        // their leading zeros; an empty code still gives ="". The flags are X or blank, and dates
        // are dd/mm/yyyy.
        QCOMPARE(righe[1],
                 TestoAnsi::codifica(u"1\tZEPI\tRM01\tNicolò Privato\tForlì\t04/03/1970\tPrivato "
                                     u"Nicolò\tCittà di Prova\tRM\tVia Roma\t1\t=\"00100\"\t"
                                     u"=\"PRVNCL70C04D704X\"\t=\"\"\t\t"_s +
                                     tipi[5] + u"\t\t\t10/01/2020\tX\t\tX\t\t\t\tNota è\r"_s));
        QCOMPARE(righe[2], TestoAnsi::codifica(
                               u"2\tZEPI\tRM01\tMario Prova\tForlì\t04/03/1970\tOfficina Senza "
                               u"Ateco\tCittà di Prova\tRM\tVia Roma\t1\t=\"00100\"\t"
                               u"=\"0123456789A\"\t=\"01234567890\"\t"_s +
                               att[1] + u'\t' + tipi[2] +
                               u"\t\t\t03/02/2021\t\t06/05/2023\t\t1\t7\t02/01/2023\tNota è\r"_s));
        QVERIFY(righe[3].contains(TestoAnsi::codifica(u'\t' + ateco + u'\t' + descr + u'\t')));
        // If these texts were empty the comparisons above would still pass without showing that a
        // description had been written.
        QVERIFY(!tipi[5].isEmpty() && !att[1].isEmpty());
        // Makes sure the literal was read as the one character U+00F2. The next check looks for
        // that value as a single byte; in UTF-8 it would be the two bytes C3 B2.
        QCOMPARE(QChar(u'ò').unicode(), 0xF2);
        QVERIFY(righe[1].contains('\xF2')); // Windows-1252, one byte

        QList<QStringList> tabella;
        QVERIFY(LeggiTsv(file, tabella));
        QCOMPARE(tabella.size(), 4);
        // Every row must have as many cells as the heading, blank ones included, or later columns
        // would shift.
        for (const QStringList& r : tabella)
            QCOMPARE(r.size(), 26);
        QCOMPARE(tabella[1][3], u"Nicolò Privato"_s);
        // The reader leaves the ="..." form as it is, so code that reads this file back has to
        // remove it.
        QCOMPARE(tabella[2][12], u"=\"0123456789A\""_s);
        QCOMPARE(tabella[2][13], u"=\"01234567890\""_s);
    }

    // A type without its text parameter exports nothing, the printed list has the fixed text.
    void tipoSenzaTesto()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Must come before CaricaTesti, which reads these parameters. The name is the prefix
        // TIPOLSA followed by the type's code, here 3.
        Sql::eseguiDiretto(p.db(), u"delete from parametri where PName='TIPOLSA3'"_s);
        socio(p.db(), 1, u"Srl"_s, u"A"_s, u"X"_s, u"1"_s, 3, 1, false, true, {}, u"2020-01-10"_s);
        const QString testo =
            TestoExport(p.db(), CostruisciQuery({}), CaricaTesti(p.db(), u"TIPOLSA"_s),
                        CaricaTesti(p.db(), u"TIPATTSA"_s));
        QCOMPARE(testo.split(u"\r\n"_s)[1].split(u'\t')[15], QString());
        // These texts come from the code and not from the parameters, so the deletion above does
        // not affect them. An unknown type gives an empty string.
        QCOMPARE(DescrizioneTipologia(3), u"Società di capitale"_s);
        QCOMPARE(DescrizioneTipologia(4), u"Consorzi,Coop.,Enti,etc"_s);
        QCOMPARE(DescrizioneTipologia(9), QString());
    }

    void fileNonScrivibile()
    {
        // The missing folder is reported as an ErroreDb, the same exception type as a database
        // failure, so callers can handle both in one place.
        QVERIFY_THROWS_EXCEPTION(ErroreDb, ScriviExport(u"/nonesiste/dir/x.xls"_s, u"a"_s));
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        try {
            // Empty tables are enough here, since the call has to fail on the path. The message
            // must name the full path and the cause.
            EsportaFile(p.db(), CostruisciQuery({}), {}, {}, u"/nonesiste/dir/x.xls"_s);
            QFAIL("no error for a folder that is not there");
        } catch (const ErroreDb& e) {
            QCOMPARE(e.testo(),
                     u"Impossibile scrivere il file /nonesiste/dir/x.xls: la cartella non esiste."_s);
        }
    }

    // The file written row by row has the bytes of the whole text written at once, over
    // several pieces (notes on several lines with quotes and tabs, characters outside the code
    // page), the same warning, and replaces the earlier file without leaving anything beside it.
    void esportaFileARighe_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::newRow("codice") << int(Ordine::Codice);
        QTest::newRow("ditta") << int(Ordine::Ditta);
        QTest::newRow("rappresentante") << int(Ordine::RapprLegale);
    }
    void esportaFileARighe()
    {
        QFETCH(int, ordine);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        {
            // One transaction for the thousand inserts and the two updates, which saves a commit
            // for each statement.
            Transazione t(p.db());
            // 37 and 1001 have no common factor, so the firm numbers are all different and out of
            // step with the codes: 1 gives 37, 28 gives 35. Names repeat every 13 members, so that
            // order needs its tie-break. Types run from 1 to 5, never 6, so all 1000 rows are
            // exported, and the private members are those of type 5.
            for (int i = 1; i <= 1000; ++i)
                socio(p.db(), i, u"Ditta %1 Sas"_s.arg((i * 37) % 1001), u"Nome %1"_s.arg(i % 13),
                      u"0%1"_s.arg(i), u"0%1"_s.arg(i).rightJustified(11, u'0'), 1 + i % 5,
                      i % 6, i % 5 == 4, i % 3 != 0, {}, u"2020-01-10"_s);
            Sql::eseguiDiretto(p.db(), u"update soci set Note='Prima riga\r\n\"seconda\"\tcon "
                                       u"tab' where IDSocio % 7 = 0"_s);
            // Cyrillic letters don't exist in Windows-1252. Three members have them, which is the
            // 3 in the warning expected below.
            Sql::eseguiDiretto(p.db(), u"update soci set Ditta='Иванов ' || IDSocio where "
                                       u"IDSocio in (5, 300, 699)"_s);
            t.commit();
        }
        Filtri f;
        f.ordine = Ordine(ordine);
        const Query q = CostruisciQuery(f);
        const Tabella tipi = CaricaTesti(p.db(), u"TIPOLSA"_s);
        const Tabella att = CaricaTesti(p.db(), u"TIPATTSA"_s);
        QTemporaryDir dir;
        const QString file = dir.filePath(NomeFileExport);
        // Writes the reference file. Its bytes must be read before EsportaFile runs, because that
        // call replaces the same file.
        const QString avvisoTesto = ScriviExport(file, TestoExport(p.db(), q, tipi, att));
        QFile f1(file);
        QVERIFY(f1.open(QIODevice::ReadOnly));
        const QByteArray attesi = f1.readAll();
        f1.close();
        // Above 131072 bytes, so the export can't fit in one or two pieces of 64 KiB.
        QVERIFY(attesi.size() > 2 * 65536);

        QList<qint64> avanzamenti;
        const QString avviso =
            EsportaFile(p.db(), q, tipi, att, file, [&](qint64 fatte, qint64 totale) {
                // The total is reported as 0, so a progress display can't work out a percentage
                // from it. A failed comparison here leaves the lambda, not the test.
                QCOMPARE(totale, 0);
                avanzamenti << fatte;
            });
        QFile f2(file);
        QVERIFY(f2.open(QIODevice::ReadOnly));
        QVERIFY(f2.readAll() == attesi);
        QCOMPARE(avviso, avvisoTesto);
        QVERIFY(avviso.contains(u"3 righe contengono"_s));
        // Progress comes after every 256 rows. The 1000 rows end before the fourth step at 1024,
        // and there is no closing call for the remaining 232.
        QCOMPARE(avanzamenti, (QList<qint64>{256, 512, 768}));
        // Hidden and system files are listed too, so a temporary file left beside the export would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{NomeFileExport});
    }
};

CORVALESI_REGISTRA_TEST(TestListaSoci)
#include "tst_listasoci.moc"
