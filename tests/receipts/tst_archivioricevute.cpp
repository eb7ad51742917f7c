#include "common/GuastoDb.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/Dialetto.h"
#include "data/Sql.h"
#include "receipts/ArchivioRicevute.h"

#include <QSet>
#include <QSqlError>
#include <QTest>
#include <thread>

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

// Another workstation on the same database (on SQLite another copy of the program on the
// same file), whose writes wait for a lock only briefly.
struct AltraCopia
{
    TDMSoci dm;
    QSqlDatabase db;
    explicit AltraCopia(const QString& cartella) : dm(cartella)
    {
        if (dm.apriSoci())
            db = dm.soci();
        if (db.isValid())
            Dialetto::attendiBlocchi(db, 100);
    }
    // Whether it could begin writing, as every save does.
    bool scrive()
    {
        try {
            Transazione t(db, Transazione::Modo::Scrittura);
            return true;
        } catch (const ErroreDb&) {
            return false;
        }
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

        AltraCopia altra(p.cartella());
        QVERIFY(altra.db.isOpen());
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
        GuastoDb::rifiuta(db, u"ricevute"_s, u"insert"_s, u"new.NumRicev = '13'"_s,
                          u"guasto simulato"_s);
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

    // A receipt changed by another workstation after it was read is not overwritten: the
    // save is refused and the row keeps the other's change. Read again, it saves. On a
    // workstation's own file no other workstation writes: the later save stands.
    void modificataDaUnAltraPostazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        ArchivioRicevute::inserisci(p.db(), ricevuta(7, u"5"_s));
        AltraCopia altra(p.cartella());
        QVERIFY(altra.db.isOpen());
        const auto cerca = [](const QSqlDatabase& db) {
            return *ArchivioRicevute::cerca(db, 7, u"5"_s, u"2026"_s, u"RM01"_s);
        };

        RecRicevuta mia = cerca(p.db());
        RecRicevuta sua = cerca(altra.db);
        sua.quotasupp = *Importo::daTesto(u"50,00"_s);
        QCOMPARE(int(ArchivioRicevute::salva(altra.db, sua, false)), int(Esito::Salvata));

        mia.quotastraord = *Importo::daTesto(u"20,00"_s);
        if (PostazioneTest::suServer()) {
            QCOMPARE(int(ArchivioRicevute::salva(p.db(), mia, false)), int(Esito::Modificata));
            QVERIFY(cerca(p.db()) == sua);
            // Changed twice: the version of the first change is stale as well.
            sua = cerca(altra.db);
            QCOMPARE(int(ArchivioRicevute::salva(altra.db, sua, false)), int(Esito::Salvata));
            QCOMPARE(int(ArchivioRicevute::salva(altra.db, sua, false)), int(Esito::Modificata));
            mia = cerca(p.db());
            mia.quotastraord = *Importo::daTesto(u"20,00"_s);
        }
        QCOMPARE(int(ArchivioRicevute::salva(p.db(), mia, false)), int(Esito::Salvata));
        QVERIFY(cerca(altra.db) == mia);
        QCOMPARE(conta(p.db()), 1);
    }

    // Where the database numbers the receipts, the year's next number is its highest + 1,
    // numbers read as numbers; taken at the save, it skips what another workstation saved
    // after the proposal. A workstation's own file has no such number: its counter gives it.
    void numeroDelDatabase()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        const QSqlDatabase db = p.db();
        if (!PostazioneTest::suServer()) {
            QVERIFY(!ArchivioRicevute::numeroSuccessivo(db, u"2026"_s));
            return;
        }
        QCOMPARE(ArchivioRicevute::numeroSuccessivo(db, u"2026"_s).value_or(-1), qint64(1));
        for (const QString& n :
             {u"9"_s, u"0012"_s, u" 7 "_s, u"abc"_s, u"1x5"_s, u""_s, u"1234567890"_s})
            ArchivioRicevute::inserisci(db, ricevuta(8, n));
        RecRicevuta altroAnno = ricevuta(8, u"500"_s);
        altroAnno.Anno = u"2025"_s;
        ArchivioRicevute::inserisci(db, altroAnno);
        QCOMPARE(ArchivioRicevute::numeroSuccessivo(db, u"2026"_s).value_or(-1), qint64(13));
        QCOMPARE(ArchivioRicevute::numeroSuccessivo(db, u"2025"_s).value_or(-1), qint64(501));

        AltraCopia altra(p.cartella());
        QVERIFY(altra.db.isOpen());
        RecRicevuta mia = ricevuta(7, u"13"_s);
        RecRicevuta sua = ricevuta(9, u"13"_s);
        QCOMPARE(int(ArchivioRicevute::salvaNumerata(altra.db, sua)), int(Esito::Salvata));
        QCOMPARE(sua.NumRicev, u"13"_s);
        QCOMPARE(int(ArchivioRicevute::salvaNumerata(db, mia)), int(Esito::Salvata));
        QCOMPARE(mia.NumRicev, u"14"_s);
        QVERIFY(ArchivioRicevute::cerca(db, 7, u"14"_s, u"2026"_s, u"RM01"_s) == mia);

        // Refused at the last step: nothing stored, the proposal given back.
        RecRicevuta annullata = ricevuta(7, u"99"_s);
        QCOMPARE(int(ArchivioRicevute::salvaNumerata(db, annullata, [] { return false; })),
                 int(Esito::Annullata));
        QCOMPARE(annullata.NumRicev, u"99"_s);
        QCOMPARE(ArchivioRicevute::numeroSuccessivo(db, u"2026"_s).value_or(-1), qint64(15));

        // Past six digits nothing is stored.
        ArchivioRicevute::inserisci(db, ricevuta(8, u"999999"_s));
        RecRicevuta oltre = ricevuta(7, u"1"_s);
        QCOMPARE(int(ArchivioRicevute::salvaNumerata(db, oltre)), int(Esito::NumeriEsauriti));
        QCOMPARE(oltre.NumRicev, u"1"_s);
        QCOMPARE(Sql::valore(db, u"select count(*) from ricevute where idsocio=7"_s).toInt(), 1);
    }

    // Two workstations saving new receipts at once never give one number twice in a year:
    // every receipt is stored, numbered 1 to the count without gaps.
    void numeriDaDuePostazioniInsieme()
    {
        if (!PostazioneTest::suServer())
            QSKIP("su un file della postazione i numeri vengono dal contatore della postazione");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        constexpr int kOgnuna = 60;
        const auto salvaMolte = [cartella = p.cartella()](int socio, QStringList* errori) {
            AltraCopia c(cartella);
            Dialetto::attendiBlocchi(c.db, 30000);
            for (int i = 0; i < kOgnuna; ++i) {
                RecRicevuta r = ricevuta(socio, QString());
                try {
                    if (ArchivioRicevute::salvaNumerata(c.db, r) != Esito::Salvata)
                        *errori << u"non salvata"_s;
                } catch (const ErroreDb& e) {
                    *errori << e.testo();
                }
            }
        };
        QStringList erroriA, erroriB;
        std::thread a(salvaMolte, 7, &erroriA);
        std::thread b(salvaMolte, 8, &erroriB);
        a.join();
        b.join();
        QCOMPARE(erroriA + erroriB, QStringList());
        QSqlQuery q = Sql::esegui(p.db(), u"select NumRicev from ricevute"_s);
        QSet<int> numeri;
        while (q.next())
            numeri.insert(q.value(0).toInt());
        QCOMPARE(conta(p.db()), 2 * kOgnuna);
        QCOMPARE(numeri.size(), 2 * kOgnuna);
        QCOMPARE(*std::max_element(numeri.begin(), numeri.end()), 2 * kOgnuna);
    }
};
CORVALESI_REGISTRA_TEST(TestArchivioRicevute)
#include "tst_archivioricevute.moc"
