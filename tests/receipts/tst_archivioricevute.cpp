#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Sql.h"
#include "receipts/ArchivioRicevute.h"

#include <QSqlError>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
using Esito = ArchivioRicevute::EsitoSalvataggio;

RecRicevuta ricevuta(int socio, const QString& numero, const QString& quota = u"230,00"_s)
{
    RecRicevuta r;
    r.idsocio = socio;
    r.NumRicev = numero;
    r.Anno = u"2026"_s;
    r.Dataricev = QDate(2026, 3, 10);
    r.quotaass = *Importo::daTesto(quota);
    r.IDSezione = u"RM01"_s;
    r.FlagVariato = true;
    return r;
}

int conta(const QSqlDatabase& db)
{
    return Sql::valore(db, u"select count(*) from ricevute"_s).toInt();
}

// A second connection to the same file, as another copy of the program would hold, that
// does not wait for a lock.
struct AltraCopia
{
    QSqlDatabase db;
    explicit AltraCopia(const QSqlDatabase& prima)
    {
        db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"altracopia"_s);
        db.setDatabaseName(prima.databaseName());
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=0"_s);
        db.open();
    }
    ~AltraCopia()
    {
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(u"altracopia"_s);
    }
    bool scrive()
    {
        QSqlQuery q(db);
        return q.exec(u"insert into ricevute (idsocio, NumRicev, Anno) values (9, '99', '2026')"_s);
    }
};
} // namespace

class TestArchivioRicevute : public QObject
{
    Q_OBJECT
private slots:
    // A new receipt is refused when its number, compared as a number, is taken in its year
    // by any member or section; nothing is written and the last step is not run.
    void numeroDellAnno_data()
    {
        QTest::addColumn<QString>("esistente");
        QTest::addColumn<int>("socio");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("sezione");
        QTest::addColumn<QString>("nuovo");
        QTest::addColumn<bool>("usato");
        QTest::newRow("stesso socio") << u"12"_s << 7 << u"2026"_s << u"RM01"_s << u"12"_s << true;
        QTest::newRow("altro socio") << u"12"_s << 8 << u"2026"_s << u"RM01"_s << u"12"_s << true;
        QTest::newRow("altra sezione") << u"12"_s << 8 << u"2026"_s << u"RM02"_s << u"12"_s << true;
        QTest::newRow("zeri davanti") << u"12"_s << 8 << u"2026"_s << u"RM01"_s << u"012"_s << true;
        QTest::newRow("zeri nell'archivio")
            << u"0012"_s << 8 << u"2026"_s << u"RM01"_s << u"12"_s << true;
        QTest::newRow("anno prima") << u"12"_s << 8 << u"2025"_s << u"RM01"_s << u"12"_s << false;
        QTest::newRow("altro numero")
            << u"120"_s << 8 << u"2026"_s << u"RM01"_s << u"12"_s << false;
    }
    void numeroDellAnno()
    {
        QFETCH(QString, esistente);
        QFETCH(int, socio);
        QFETCH(QString, anno);
        QFETCH(QString, sezione);
        QFETCH(QString, nuovo);
        QFETCH(bool, usato);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        RecRicevuta vecchia = ricevuta(socio, esistente);
        vecchia.Anno = anno;
        vecchia.IDSezione = sezione;
        ArchivioRicevute::inserisci(p.db(), vecchia);

        int passi = 0;
        const Esito e = ArchivioRicevute::salva(p.db(), ricevuta(7, nuovo), true, [&] {
            ++passi;
            return true;
        });
        QCOMPARE(int(e), int(usato ? Esito::NumeroUsato : Esito::Salvata));
        QCOMPARE(passi, usato ? 0 : 1);
        QCOMPARE(conta(p.db()), usato ? 1 : 2);
        QVERIFY(ArchivioRicevute::cerca(p.db(), socio, esistente, anno, sezione) == vecchia);
        if (!usato)
            QVERIFY(ArchivioRicevute::cerca(p.db(), 7, nuovo, u"2026"_s, u"RM01"_s) ==
                    ricevuta(7, nuovo));
    }

    // An existing receipt is rewritten on its own row; one deleted meanwhile is not brought
    // back, nor is another member's receipt of the same number touched.
    void ricevutaEsistente()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const RecRicevuta altrui = ricevuta(8, u"5"_s);
        ArchivioRicevute::inserisci(db, altrui);
        ArchivioRicevute::inserisci(db, ricevuta(7, u"5"_s));

        RecRicevuta modificata = ricevuta(7, u"5"_s, u"250,00"_s);
        modificata.quotavisto = *Importo::daTesto(u"300,00"_s);
        modificata.VCUnico = true;
        modificata.Dataricev = QDate(2026, 4, 1);
        QCOMPARE(int(ArchivioRicevute::salva(db, modificata, false)), int(Esito::Salvata));
        QCOMPARE(conta(db), 2);
        QVERIFY(ArchivioRicevute::cerca(db, 7, u"5"_s, u"2026"_s, u"RM01"_s) == modificata);
        QVERIFY(ArchivioRicevute::cerca(db, 8, u"5"_s, u"2026"_s, u"RM01"_s) == altrui);

        QCOMPARE(ArchivioRicevute::elimina(db, 7, u"5"_s, u"2026"_s, QDate(2026, 4, 1)), 1);
        int passi = 0;
        const Esito e = ArchivioRicevute::salva(db, modificata, false, [&] {
            ++passi;
            return true;
        });
        QCOMPARE(int(e), int(Esito::Sparita));
        QCOMPARE(passi, 0);
        QCOMPARE(conta(db), 1);
        QVERIFY(ArchivioRicevute::cerca(db, 8, u"5"_s, u"2026"_s, u"RM01"_s) == altrui);
    }

    // The last step runs with the row written but not committed, under the write lock: no
    // other copy sees the row or can write in between. Refused, everything is undone.
    void ultimoPassoPrimaDelCommit_data()
    {
        QTest::addColumn<bool>("nuova");
        QTest::addColumn<bool>("accetta");
        QTest::newRow("nuova accettata") << true << true;
        QTest::newRow("nuova rifiutata") << true << false;
        QTest::newRow("esistente accettata") << false << true;
        QTest::newRow("esistente rifiutata") << false << false;
    }
    void ultimoPassoPrimaDelCommit()
    {
        QFETCH(bool, nuova);
        QFETCH(bool, accetta);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        const RecRicevuta prima = ricevuta(7, u"5"_s);
        if (!nuova)
            ArchivioRicevute::inserisci(db, prima);
        const RecRicevuta dopo = ricevuta(7, u"5"_s, u"999,00"_s);

        AltraCopia altra(db);
        QVERIFY2(altra.db.isOpen(), qPrintable(altra.db.lastError().text()));
        bool visto = false, vistaFuori = true, scritto = true;
        const Esito e = ArchivioRicevute::salva(db, dopo, nuova, [&] {
            visto = ArchivioRicevute::cerca(db, 7, u"5"_s, u"2026"_s, u"RM01"_s) == dopo;
            vistaFuori = ArchivioRicevute::cerca(altra.db, 7, u"5"_s, u"2026"_s, u"RM01"_s) == dopo;
            scritto = altra.scrive();
            return accetta;
        });
        QVERIFY(visto);
        QVERIFY(!vistaFuori);
        QVERIFY(!scritto);
        QCOMPARE(int(e), int(accetta ? Esito::Salvata : Esito::Annullata));
        const auto salvata = ArchivioRicevute::cerca(db, 7, u"5"_s, u"2026"_s, u"RM01"_s);
        if (accetta)
            QVERIFY(salvata == dopo);
        else if (nuova)
            QVERIFY(!salvata);
        else
            QVERIFY(salvata == prima);
        QVERIFY(ArchivioRicevute::cerca(altra.db, 7, u"5"_s, u"2026"_s, u"RM01"_s) == salvata);
    }

    // A database fault is thrown, the transaction undone and the connection usable again.
    void guastoAnnullaTutto()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        Sql::eseguiDiretto(db, u"create trigger guasto before insert on ricevute when "
                               u"new.NumRicev='13' begin select raise(abort, 'guasto simulato'); "
                               u"end"_s);
        ArchivioRicevute::inserisci(db, ricevuta(7, u"5"_s));
        QVERIFY_THROWS_EXCEPTION(ErroreDb, ArchivioRicevute::salva(db, ricevuta(7, u"13"_s), true));
        bool lanciato = false;
        try {
            ArchivioRicevute::salva(db, ricevuta(7, u"5"_s, u"1,00"_s), false,
                                    []() -> bool { throw ErroreDb(u"fuori"_s); });
        } catch (const ErroreDb&) {
            lanciato = true;
        }
        QVERIFY(lanciato);
        QVERIFY(ArchivioRicevute::cerca(db, 7, u"5"_s, u"2026"_s, u"RM01"_s) ==
                ricevuta(7, u"5"_s));
        QCOMPARE(int(ArchivioRicevute::salva(db, ricevuta(7, u"14"_s), true)), int(Esito::Salvata));
        QCOMPARE(conta(db), 2);
    }
};
CORVALESI_REGISTRA_TEST(TestArchivioRicevute)
#include "tst_archivioricevute.moc"
