/*
 * Checks the yearly receipt list in three steps: the SQL text for each sort order, the exported
 * text cell by cell, and the file written row by row against the file written from the whole text.
 * The database tests fill a fresh PostazioneTest through socio() and ricevuta(), members first
 * because the list joins receipts to them. TestoExport gives the text, Scrivi puts it on disk, and
 * Esporta does both in one pass, so the first two serve as the reference for the third.
 */
#include "common/LettoreTsv.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/RicevuteDb.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "receipts/ArchivioRicevute.h"
#include "receipts/ListaRicev.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// The tax code is derived from the id by padding with zeros to 11 characters: id 1 gives "01",
// then "00000000001". A null piva makes a member without a VAT number, which the VAT order puts
// first.
void socio(const QSqlDatabase& db, int id, const QString& ditta, const QString& piva,
           bool attivo = true)
{
    Sql::esegui(db,
                u"insert into soci (IDSocio, NomeCognome, Ditta, CodFisc, PIva, FlagAttivo) "
                u"values (:id, :n, :d, :cf, :p, :a)"_s,
                {{u":id"_s, id},
                 {u":n"_s, u"Nome %1"_s.arg(id)},
                 {u":d"_s, ditta},
                 {u":cf"_s, u"0%1"_s.arg(id).rightJustified(11, u'0')},
                 {u":p"_s, piva},
                 {u":a"_s, attivo ? 1 : 0}});
}

// The year must be numeric, since it also gives the receipt date: "2025" becomes 4 March 2025. The
// fee of 1.230,50 is above a thousand, so the export shows whether a thousands separator is
// written.
RecRicevuta ricevuta(int socio, const QString& numero, const QString& anno,
                     const QString& sezione = u"RM01"_s)
{
    RecRicevuta r;
    r.idsocio = socio;
    r.NumRicev = numero;
    r.Anno = anno;
    r.Dataricev = QDate(anno.toInt(), 3, 4);
    r.quotaass = *Importo::daTesto(u"1.230,50"_s);
    r.IDSezione = sezione;
    return r;
}
} // namespace

class TestListaRicev : public QObject
{
    Q_OBJECT
private slots:
    void statement()
    {
        const QString base =
            u"SELECT RICEVUTE.*, Soci.NomeCognome, Soci.Ditta, Soci.CodFisc, Soci.PIva FROM "
            u"RICEVUTE INNER JOIN Soci ON RICEVUTE.idsocio = Soci.IDSocio WHERE anno=:panno "
            u"ORDER BY "_s;
        // Receipts equal in the order chosen come by member, number and section.
        const QString chiave = u"Ricevute.NumRicev, Ricevute.IDSezione"_s;
        // Member order needs no extra key before the shared tail, while the other two orders add
        // the member code after their own column, so that equal firms or equal VAT numbers still
        // sort in one fixed way.
        QCOMPARE(RicevuteDb::testoElencoAnno(ListaRicev::Ordine::Codice),
                 base + u"Ricevute.idSocio, "_s + chiave);
        QCOMPARE(RicevuteDb::testoElencoAnno(ListaRicev::Ordine::Ditta),
                 base + u"Soci.Ditta, Ricevute.idSocio, "_s + chiave);
        QCOMPARE(RicevuteDb::testoElencoAnno(ListaRicev::Ordine::PartitaIva),
                 base + u"Soci.PIva, Ricevute.idSocio, "_s + chiave);
        // The list of years runs from 2000 to the year given, both included: 2026 - 2000 + 1 = 27
        // entries.
        const QStringList anni = ListaRicev::Anni(2026);
        QCOMPARE(anni.first(), u"2000"_s);
        QCOMPARE(anni.last(), u"2026"_s);
        QCOMPARE(anni.size(), 27);
    }

    void export_()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        // Members go in out of order, and their codes, firm names and VAT numbers sort
        // differently, so the row order shows which key was used. Member 1 is inserted as inactive
        // and is still expected in the list.
        socio(db, 3, u"Zeta Società"_s, u"00000000003"_s);
        socio(db, 1, u"Alfa \"Uno\""_s, u"20000000001"_s, false);
        socio(db, 2, u"Beta"_s, QString());
        RecRicevuta r = ricevuta(1, u"000012"_s, u"2025"_s);
        r.Altro = u"Diritti \"urgenti\""_s;
        r.quotaaltro = Importo::daCentesimi(1050);
        r.quotavisto = Importo::daCentesimi(30000);
        r.NumSoci = 2;
        r.AssevVolume = 3;
        r.VCUnico = true;
        ArchivioRicevute::inserisci(db, r);
        ArchivioRicevute::inserisci(db, ricevuta(2, u"000013"_s, u"2025"_s, u"RM02"_s));
        ArchivioRicevute::inserisci(db, ricevuta(3, u"000014"_s, u"2025"_s));
        // A receipt of another year for a member already listed; it must stay out of the 2025
        // export.
        ArchivioRicevute::inserisci(db, ricevuta(3, u"000001"_s, u"2024"_s));
        Sql::eseguiDiretto(db, u"update ricevute set Altro=null where NumRicev='000014'"_s);

        const QString testo =
            ListaRicev::TestoExport(db, u"2025"_s, ListaRicev::Ordine::PartitaIva);
        const QStringList righe = testo.split(u"\r\n"_s);
        // One title line, three receipts, and the empty piece that split() leaves after the final
        // line break.
        QCOMPARE(righe.size(), 5);
        QCOMPARE(righe[0], u"Id Associato\tNomeCognome\tDitta\tCodFisc\tPIva\tNumRicev\tAnno\t"
                           u"Dataricev\tquotaass\tquotaint\tquotasupp\tquotaASL\tquotastraord\t"
                           u"quotavisto\tNumSoci\tquotaassev\tAltro\tquotaaltro\tAssevVolume\t"
                           u"VCUnico\tFlagVariato"_s);
        // The VAT order: the private member without a number first.
        QVERIFY(righe[1].startsWith(u"\"2\"\t"_s));
        QVERIFY(righe[2].startsWith(u"\"3\"\t"_s));
        // Quotes inside a cell are doubled. Tax code, VAT number and receipt number are written as
        // ="...", which keeps their leading zeros when a spreadsheet opens the file. Amounts lose
        // the thousands separator: 1.230,50 becomes 1230,50, and 1050 cents become 10,50.
        QCOMPARE(righe[3],
                 u"\"1\"\t\"Nome 1\"\t\"Alfa \"\"Uno\"\"\"\t=\"00000000001\"\t=\"20000000001\"\t"
                 u"=\"000012\"\t\"2025\"\t\"04/03/2025\"\t\"1230,50\"\t\"0,00\"\t\"0,00\"\t"
                 u"\"0,00\"\t\"0,00\"\t\"300,00\"\t\"2\"\t\"0,00\"\t\"Diritti \"\"urgenti\"\"\"\t"
                 u"\"10,50\"\t\"3\"\t\"True\"\t\"False\"\t"_s);
        // Null is written as nothing, still followed by its tab.
        QVERIFY(righe[2].contains(u"\"0,00\"\t\t\"0,00\""_s));
        QCOMPARE(righe[4], QString());

        QTemporaryDir dir;
        const QString file = dir.filePath(ListaRicev::NomeFile);
        ListaRicev::Scrivi(file, testo);
        QList<QStringList> tab;
        QVERIFY(LeggiTsv(file, tab));
        QCOMPARE(tab.size(), 4);
        // The title line has 21 cells because, unlike the data rows, it doesn't end with a tab.
        QCOMPARE(tab[0].size(), 21);
        for (int i = 1; i < tab.size(); ++i) {
            QCOMPARE(tab[i].size(), 22); // the trailing tab leaves an empty last cell
            QCOMPARE(tab[i].last(), QString());
        }
        // Read back from disk, the accented letter and the doubled quotes must come out as they
        // were stored. Cell 16 is Altro, counting from zero.
        QCOMPARE(tab[2][2], u"Zeta Società"_s);
        QCOMPARE(tab[3][2], u"Alfa \"Uno\""_s);
        QCOMPARE(tab[3][16], u"Diritti \"urgenti\""_s);

        // Code order, and a year without receipts gives the titles alone.
        const QStringList perCodice =
            ListaRicev::TestoExport(db, u"2025"_s, ListaRicev::Ordine::Codice).split(u"\r\n"_s);
        QVERIFY(perCodice[1].startsWith(u"\"1\"\t"_s) && perCodice[3].startsWith(u"\"3\"\t"_s));
        QCOMPARE(ListaRicev::TestoExport(db, u"1999"_s, ListaRicev::Ordine::Ditta),
                 righe[0] + u"\r\n"_s);
    }

    // The file written row by row has the bytes of the whole text written at once, over
    // several pieces, with the same warning for rows outside the code page; a year without
    // receipts gives the titles alone; the earlier file is replaced, nothing left beside it.
    void esportaARighe_data()
    {
        QTest::addColumn<int>("ordine");
        QTest::newRow("codice") << int(ListaRicev::Ordine::Codice);
        QTest::newRow("ditta") << int(ListaRicev::Ordine::Ditta);
        QTest::newRow("partita iva") << int(ListaRicev::Ordine::PartitaIva);
    }
    void esportaARighe()
    {
        QFETCH(int, ordine);
        const auto o = ListaRicev::Ordine(ordine);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        {
            // All rows go in under one transaction, committed before the exports read them.
            Transazione t(db);
            // 37 and 301 have no common factor, so the 300 firm numbers are all different and
            // their order is unlike the code order. Every fourth member has no VAT number, which
            // leaves 75 equal keys for the tie-break to settle.
            for (int i = 1; i <= 300; ++i)
                socio(db, i, u"Ditta \"%1\""_s.arg((i * 37) % 301),
                      i % 4 ? u"0%1"_s.arg(i).rightJustified(11, u'0') : QString());
            // Four receipts for each member. Every ninth one carries a line break and quotes
            // inside Altro, so a line break in the file isn't always the end of a row.
            for (int i = 0; i < 1200; ++i) {
                RecRicevuta r =
                    ricevuta(1 + i % 300, u"%1"_s.arg(i, 6, 10, QChar(u'0')), u"2025"_s);
                r.Altro = i % 9 ? QString() : u"Diritti\r\n\"urgenti\""_s;
                ArchivioRicevute::inserisci(db, r);
            }
            // Cyrillic letters are outside the code page. Member 17 owns the receipts with i = 16,
            // 316, 616 and 916, hence the 4 rows named in the warning.
            Sql::eseguiDiretto(db, u"update soci set NomeCognome='Иван' where IDSocio=17"_s);
            t.commit();
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(ListaRicev::NomeFile);
        for (const QString& anno : {u"2025"_s, u"1999"_s}) {
            const QString avvisoTesto =
                ListaRicev::Scrivi(file, ListaRicev::TestoExport(db, anno, o));
            QFile f1(file);
            QVERIFY(f1.open(QIODevice::ReadOnly));
            const QByteArray attesi = f1.readAll();
            // Esporta replaces this same path next, and Windows can refuse to replace a file that
            // is still open.
            f1.close();
            qint64 ultima = 0;
            const QString avviso = ListaRicev::Esporta(
                db, anno, o, file, [&](qint64 fatte, qint64) { ultima = fatte; });
            QFile f2(file);
            QVERIFY(f2.open(QIODevice::ReadOnly));
            QVERIFY(f2.readAll() == attesi);
            QCOMPARE(avviso, avvisoTesto);
            if (anno == u"2025"_s) {
                // More than two blocks of 65536 bytes, so the comparison covers a file written in
                // several pieces.
                QVERIFY(attesi.size() > 2 * 65536);
                // Progress isn't reported for each row: with 1200 receipts the last call gives
                // 1024.
                QCOMPARE(ultima, 1024);
                QVERIFY(avviso.contains(u"4 righe contengono"_s));
            } else {
                QCOMPARE(attesi.count("\r\n"), 1);
                QVERIFY(avviso.isEmpty());
            }
        }
        // Hidden and system files are listed too, so a temporary file left by the export would
        // show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{ListaRicev::NomeFile});
    }
};

CORVALESI_REGISTRA_TEST(TestListaRicev)
#include "tst_listaricev.moc"
