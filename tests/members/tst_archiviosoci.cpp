/*
 * Exercises the members' archive against a real database, on SQLite's file or on a server: saving,
 * ceasing, duplicate checks, firm lookups, type lists and paged firm searches. Each test opens its
 * own PostazioneTest, builds forms with small helpers, passes them through ArchivioSoci or SociDb,
 * and then reads the result back, often with plain SQL so that the archive's own reading is not
 * what proves its writing. Tests of two workstations open a second connection to the same data and
 * depend on who reads and who saves first. Where the two database kinds behave differently, the
 * expected result follows PostazioneTest::suServer().
 */
#include "common/DialoghiScriptati.h"
#include "common/GuastoDb.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/DatiSys.h"
#include "data/SociDb.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"
#include "members/ArchivioSoci.h"

#include <QSqlRecord>
#include <QTest>
#include <thread>
#include <tuple>

using namespace Qt::Literals::StringLiterals;

namespace {
// Fills the NP fields of a form for a firm, with names derived from the code, so ditta("1", ...)
// is later found as "Ditta 1". An empty piva stands for a firm without a VAT number. The active
// flag, cessation date, note and version are left at the form's defaults, and tests set them when
// they matter.
SchedaSocio ditta(const QString& id, const QString& cf, const QString& piva)
{
    SchedaSocio s;
    s.testoTipo = u"Ditta individuale"_s;
    s.testoAttivita = u"Servizi"_s;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 1;
    f.IDSOCIO = id;
    f.cbAttivita = 2;
    f.EdDittaNP = u"Ditta "_s + id;
    f.EdNomeNP = u"Titolare "_s + id;
    f.EdNatoNP = u"Milano"_s;
    // Dates travel in the form as eight digits without separators, day first: "15061970" must be
    // read back as 15 June 1970.
    f.MaskEdNatoNP = u"15061970"_s;
    f.EdProvNP = u"MI"_s;
    f.EdDomicNP = u"Milano"_s;
    f.EdViaNP = u"Corso Magenta"_s;
    f.EdNumNP = u"5"_s;
    f.EdCapNP = u"20123"_s;
    f.EdCodFiscNP = cf;
    f.EdPivaNP = piva;
    f.MaskEdATECO = u"47.11.10"_s;
    f.DataAdNP = u"01032020"_s;
    // Zero is the choice that counts as consent given: the insertion test reads ConsensoPrivacy
    // back as true from it.
    f.privacy = 0;
    return s;
}

// Fills the P fields and sets FLAGPRIVATO, leaving the firm's NP fields empty, so a save that
// mixed the two groups would show up in the row.
SchedaSocio privato(const QString& id, const QString& cf)
{
    SchedaSocio s;
    s.testoTipo = TipoPrivato;
    TRecSocio& f = s.campi;
    f.TIPOSOCIO = 5;
    f.IDSOCIO = id;
    f.FLAGPRIVATO = true;
    f.EdNomeP = u"Privato "_s + id;
    f.EdNatoP = u"Roma"_s;
    f.MaskEdNatoP = u"01021980"_s;
    f.EdProvP = u"RM"_s;
    f.EdDomicP = u"Roma"_s;
    f.EdViaP = u"Via Appia"_s;
    f.EdNumP = u"12"_s;
    f.EdCapP = u"00100"_s;
    f.EdCodFiscP = cf;
    f.DataAdP = u"01032020"_s;
    // The save does not need this firm to exist: the test with two threads stores only private
    // members that refer to code 1.
    f.EdIdDittaRifP = u"1"_s;
    return s;
}

// Reads a whole row in the table's column order, so two snapshots can be compared position by
// position. A code with no row gives an empty list, not a list of Nulls.
QVariantList riga(const QSqlDatabase& db, int id)
{
    QSqlQuery q = Sql::esegui(db, u"select * from soci where IDSocio=:id"_s, {{u":id"_s, id}});
    QVariantList out;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i)
            out << q.value(i);
    return out;
}

// Reads one stored value directly from the table, without ArchivioSoci. The column name is joined
// into the SQL text because a name cannot be bound as a parameter; pass only fixed names here, as
// the tests do.
QVariant colonna(const QSqlDatabase& db, int id, const QString& nome)
{
    return Sql::valore(db, u"select "_s + nome + u" from soci where IDSocio=:id"_s,
                       {{u":id"_s, id}});
}
} // namespace

// Qt Test runs each private slot as a test, except a slot ending in _data, which supplies the rows
// for its namesake. A failed QVERIFY or QCOMPARE returns from the slot at once, so cleanup that
// must happen has to come before the checks.
class TestArchivioSoci : public QObject
{
    Q_OBJECT
private slots:
    void nuovoCodiceEInserimento()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        ArchivioSoci a(p.db());
        TDatiSys dati;
        dati.CodAss = u"ZEPI"_s;
        dati.CodSez = u"SEZ01"_s;
        // An empty table proposes code 1. The proposal reserves nothing; the code is taken by the
        // save, after which the next proposal is 2.
        QCOMPARE(a.NuovoCodiceSocio(), 1);

        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s);
        d.campi.MemNoteNP = u"prima nota"_s;
        QCOMPARE(a.SalvaSocio(d, dati).idSocio, 1);
        QCOMPARE(a.NuovoCodiceSocio(), 2);
        const auto r = a.Leggi(1);
        QVERIFY(r);
        QCOMPARE(r->Ditta, u"Ditta 1"_s);
        QCOMPARE(r->Ateco2007, u"47.11.10"_s);
        QCOMPARE(r->Attivita, 2);
        QCOMPARE(r->NatoIl, QDate(1970, 6, 15));
        QCOMPARE(r->Note, u"prima nota"_s);
        QVERIFY(r->ConsensoPrivacy);
        // The helper sets neither the active flag nor a cessation date, so a new member has to
        // come out active and without one.
        QVERIFY(r->FlagAttivo);
        QVERIFY(!r->DataCess.isValid());
        // Association and section come from the TDatiSys given to the save, not from the form.
        QCOMPARE(colonna(p.db(), 1, u"IDAssociaz"_s).toString(), u"ZEPI"_s);
        QCOMPARE(colonna(p.db(), 1, u"IDSezione"_s).toString(), u"SEZ01"_s);
        // The save itself marks the row as changed and stamps today's date; the form carries
        // neither value.
        QCOMPARE(colonna(p.db(), 1, u"FlagVariato"_s).toInt(), 1);
        QCOMPARE(Sql::data(colonna(p.db(), 1, u"DataUltAgg"_s)), QDate::currentDate());

        // A private member: no firm fields, activity -1, a referenced code that is not a
        // whole number becomes 0.
        SchedaSocio pr = privato(QString::number(a.NuovoCodiceSocio()), u"RSSMRA85T10A562S"_s);
        pr.campi.EdIdDittaRifP = u"1x"_s;
        QCOMPARE(a.SalvaSocio(pr, dati).idSocio, 2);
        const auto rp = a.Leggi(2);
        QVERIFY(rp && rp->FlagPrivato);
        QCOMPARE(rp->Attivita, -1);
        QCOMPARE(rp->IdDittaRif, 0);
        QVERIFY(rp->Ditta.isEmpty());
        QVERIFY(rp->PIva.isEmpty());
        QVERIFY(rp->Ateco2007.isEmpty());
    }

    // Two workstations on one database: each new member takes its code when it is saved, so
    // two clerks shown the same next code save two members under two codes, and each is
    // told the code it got.
    void codiciNuoviTraPostazioni()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // A second TDMSoci opened on the first one's folder plays the other workstation: separate
        // connection, same members.
        TDMSoci altra(p.cartella());
        QString errore;
        QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
        const ArchivioSoci a(p.db());
        const ArchivioSoci b(altra.soci());
        TDatiSys dati;
        QCOMPARE(a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati).idSocio, 1);
        // Both archives propose 2 because neither has saved yet, which sets up the collision
        // tested below.
        QCOMPARE(a.NuovoCodiceSocio(), 2);
        QCOMPARE(b.NuovoCodiceSocio(), 2);
        const ArchivioSoci::Salvataggio primo =
            a.SalvaSocio(privato(u"2"_s, u"RSSMRA85T10A562S"_s), dati);
        const ArchivioSoci::Salvataggio secondo =
            b.SalvaSocio(privato(u"2"_s, u"VRDLGU80A01H501U"_s), dati);
        QVERIFY(primo.salvato && secondo.salvato);
        QCOMPARE(primo.idSocio, 2);
        // Both forms carried code 2, but the first save has taken it, so the second gets 3.
        // Callers must go on with the returned idSocio, not with the code on the form.
        QCOMPARE(secondo.idSocio, 3);
        // The fiscal codes tell which form ended in which row, so an overwritten member could not
        // go unnoticed.
        QCOMPARE(colonna(p.db(), 2, u"CodFisc"_s).toString(), u"RSSMRA85T10A562S"_s);
        QCOMPARE(colonna(p.db(), 3, u"CodFisc"_s).toString(), u"VRDLGU80A01H501U"_s);
    }

    // Two workstations saving new members at the same time on a server: every member is
    // saved, under a code of its own.
    void codiciNuoviInsieme()
    {
        if (!PostazioneTest::suServer())
            QSKIP("una sola postazione sul file SQLite");
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        constexpr int perPostazione = 60;
        // Taken here: a thread is given no connection of another by name.
        const QSqlDatabase principale = p.db();
        // The work of one thread: open a connection of its own, save 60 members, and collect
        // failures in a list no other thread touches, so no lock is needed. It captures locals by
        // reference, which holds because both threads are joined before the test returns.
        const auto postazione = [&](int n, QStringList* errori) {
            // Qt keeps connection names for the whole process, so each thread needs a different
            // one.
            const QString nome = u"postazione-%1"_s.arg(n);
            {
                // The inner block ends the life of the connection handle and of the archive before
                // removeDatabase runs; Qt requires that no copy of a connection is still in use
                // when it is removed.
                QString errore;
                const QSqlDatabase db = TDMSoci::apriAltra(principale, nome, false, &errore);
                if (!db.isValid()) {
                    *errori << errore;
                } else {
                    const ArchivioSoci a(db);
                    const TDatiSys dati;
                    // An exception leaving a thread's function would terminate the whole program,
                    // so a database error becomes text for the main thread to report. It also ends
                    // this thread's remaining saves.
                    try {
                        // Every form carries code 0 and a fiscal code of its own, such as CF1-0 to
                        // CF1-59 for the first thread; the real member codes come from the saves.
                        for (int i = 0; i < perPostazione; ++i)
                            if (!a.SalvaSocio(privato(u"0"_s, u"CF%1-%2"_s.arg(n).arg(i)), dati)
                                     .salvato)
                                *errori << u"non salvato"_s;
                    } catch (const ErroreDb& e) {
                        *errori << e.testo();
                    }
                }
            }
            QSqlDatabase::removeDatabase(nome);
        };
        QStringList errori1, errori2;
        std::thread prima(postazione, 1, &errori1);
        std::thread seconda(postazione, 2, &errori2);
        // Both joins come before any check: the lists may be read only when the threads have
        // finished, and a check that returned early would destroy a running std::thread, which
        // terminates the program.
        prima.join();
        seconda.join();
        QVERIFY2(errori1.isEmpty() && errori2.isEmpty(),
                 qPrintable((errori1 + errori2).join(u'|')));
        // Two threads of 60 saves must give 120 different codes. With the highest also 120, codes
        // counted from 1 have no gaps either.
        QCOMPARE(Sql::valore(p.db(), u"select count(distinct IDSocio) from soci"_s).toInt(),
                 2 * perPostazione);
        QCOMPARE(Sql::valore(p.db(), u"select max(IDSocio) from soci"_s).toInt(),
                 2 * perPostazione);
    }

    // A member changed by another workstation after this one opened it is not overwritten:
    // the save (or the cessation) is refused and writes nothing; opened again, it is saved,
    // and saved again with the version the save gave back. On SQLite's file, held by one
    // workstation, the version never differs and every save goes through.
    void modificaDaAltraPostazione()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        TDMSoci altra(p.cartella());
        QString errore;
        QVERIFY2(altra.apriSoci(&errore), qPrintable(errore));
        const ArchivioSoci a(p.db());
        const ArchivioSoci b(altra.soci());
        TDatiSys dati;
        QVERIFY(a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati).salvato);
        const bool server = PostazioneTest::suServer();
        // Imitates opening member 1 for editing: the form takes the version stored at the moment
        // of the call, plus a new firm name. It reads through Leggi(1) without checking the
        // result, so member 1 must already be saved.
        const auto aperta = [](const ArchivioSoci& archivio, const QString& nome) {
            SchedaSocio s = ditta(u"1"_s, u"12345678903"_s, {});
            s.inModifica = true;
            s.versione = archivio.Leggi(1)->versione;
            s.campi.EdDittaNP = nome;
            return s;
        };

        // Opened before the other workstation saves, so this form and its copy for the cessation
        // both hold the version that is about to become old.
        SchedaSocio mia = aperta(a, u"Mia modifica"_s);
        SchedaSocio cessata = mia;
        cessata.campi.FLAGATTIVO = false;
        cessata.campi.DataCess = u"31122025"_s;
        // The other workstation opens and saves in one step, so its version is current and the
        // save goes through; on a server this moves the stored version on.
        QVERIFY(b.SalvaSocio(aperta(b, u"Altra modifica"_s), dati).salvato);

        const ArchivioSoci::Salvataggio rifiutato = a.SalvaSocio(mia, dati);
        // On a server the old version makes the save fail; on SQLite's file the same save
        // succeeds. A refusal is reported through salvato, not by an exception, and still names
        // the member.
        QCOMPARE(rifiutato.salvato, !server);
        QCOMPARE(rifiutato.idSocio, 1);
        if (server) {
            QCOMPARE(colonna(p.db(), 1, u"Ditta"_s).toString(), u"Altra modifica"_s);
            // Cessation writes less than a full save but passes the same version check. The
            // columns are read directly to show that neither the flag nor the date was touched.
            QVERIFY(!a.SalvaSocio(cessata, dati).salvato);
            QCOMPARE(colonna(p.db(), 1, u"FlagAttivo"_s).toInt(), 1);
            QVERIFY(colonna(p.db(), 1, u"DataCess"_s).isNull());
        }

        // Opening the member again picks up the current version, after which the same change is
        // accepted.
        mia = aperta(a, u"Mia modifica"_s);
        const ArchivioSoci::Salvataggio accettato = a.SalvaSocio(mia, dati);
        QVERIFY(accettato.salvato);
        QCOMPARE(colonna(p.db(), 1, u"Ditta"_s).toString(), u"Mia modifica"_s);
        QCOMPARE(accettato.versione, a.Leggi(1)->versione);
        // The accepted save has moved the version on, so a form kept open must take over the
        // returned one before it is saved again.
        mia.versione = accettato.versione;
        mia.campi.EdDittaNP = u"Seconda modifica"_s;
        QVERIFY(a.SalvaSocio(mia, dati).salvato);
        QCOMPARE(colonna(p.db(), 1, u"Ditta"_s).toString(), u"Seconda modifica"_s);
    }

    void aggiornamentoCompleto()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.campi.MemNoteNP = u"nota da tenere"_s;
        a.SalvaSocio(d, dati);
        // Puts the change flag and date back to old values; otherwise those left by the insert
        // would satisfy the checks below even if the update wrote nothing there.
        Sql::esegui(p.db(), u"update soci set FlagVariato=0, DataUltAgg='2020-01-01'"_s);

        // Editing without birth date writes a Null; an emptied note keeps the stored one.
        d.inModifica = true;
        d.campi.MaskEdNatoNP.clear();
        d.campi.MemNoteNP.clear();
        d.campi.EdViaNP = u"Via Nuova"_s;
        // An input mask with only its dots left counts as no code at all: the dots must not reach
        // the table.
        d.campi.MaskEdATECO = u"  .  . "_s;
        QCOMPARE(a.SalvaSocio(d, dati).idSocio, 1);
        // The next code is still 2, so the edit changed row 1 and did not add a member.
        QCOMPARE(a.NuovoCodiceSocio(), 2);
        QVERIFY(colonna(p.db(), 1, u"NatoIl"_s).isNull());
        QCOMPARE(colonna(p.db(), 1, u"Note"_s).toString(), u"nota da tenere"_s);
        QCOMPARE(colonna(p.db(), 1, u"Via"_s).toString(), u"Via Nuova"_s);
        QCOMPARE(colonna(p.db(), 1, u"Ateco2007"_s).toString(), QString());
        QCOMPARE(colonna(p.db(), 1, u"FlagVariato"_s).toInt(), 1);
        QCOMPARE(Sql::data(colonna(p.db(), 1, u"DataUltAgg"_s)), QDate::currentDate());
    }

    void cessazioneScriveSoloStatoEData()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati);
        // With the flag at 0 and an old date, the comparison below also proves that a cessation
        // leaves FlagVariato and DataUltAgg alone, unlike a full save.
        Sql::esegui(p.db(), u"update soci set FlagVariato=0, DataUltAgg='2020-01-01'"_s);
        const QVariantList prima = riga(p.db(), 1);

        // The form is left almost blank on purpose: if a cessation wrote further columns, they
        // would be emptied and differ from the snapshot taken before.
        SchedaSocio c;
        c.inModifica = true;
        c.campi.IDSOCIO = u"1"_s;
        c.campi.FLAGATTIVO = false;
        c.campi.DataCess = u"15032025"_s;
        c.campi.EdDittaNP = u"Non va scritto"_s;
        QCOMPARE(a.SalvaSocio(c, dati).idSocio, 1);

        const QVariantList dopo = riga(p.db(), 1);
        // The column names come in the same order as the values of select *, so one index serves
        // the names and both snapshots. The size check comes first because at(i) must stay within
        // the list.
        const QSqlRecord rec = p.db().record(u"soci"_s);
        QCOMPARE(dopo.size(), prima.size());
        // A server gives the names in small letters.
        for (int i = 0; i < rec.count(); ++i) {
            const QString nome = rec.fieldName(i);
            if (nome.compare(u"FlagAttivo"_s, Qt::CaseInsensitive) == 0)
                QCOMPARE(dopo.at(i).toInt(), 0);
            else if (nome.compare(u"DataCess"_s, Qt::CaseInsensitive) == 0)
                QCOMPARE(Sql::data(dopo.at(i)), QDate(2025, 3, 15));
            else
                QVERIFY2(dopo.at(i) == prima.at(i), qPrintable(nome));
        }

        // Made active again, the whole row is written and the cessation date goes.
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.inModifica = true;
        // An edit with the active flag set takes the full path, not the short one of a cessation,
        // and so clears the date stored earlier.
        a.SalvaSocio(d, dati);
        QCOMPARE(colonna(p.db(), 1, u"FlagAttivo"_s).toInt(), 1);
        QVERIFY(colonna(p.db(), 1, u"DataCess"_s).isNull());
    }

    // The row and its note are one write: a note that cannot be written leaves no member.
    void notaFallitaNonLasciaIlSocio()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        // Makes the database refuse an update of the Note column with a known text. The insert of
        // the row is not refused, so the failure strikes after the member has been written.
        GuastoDb::rifiuta(p.db(), u"soci"_s, u"update of Note"_s, u"true"_s, u"nota rifiutata"_s);
        ArchivioSoci a(p.db());
        TDatiSys dati;
        SchedaSocio d = ditta(u"1"_s, u"12345678903"_s, {});
        d.campi.MemNoteNP = u"una nota"_s;
        // Records that the save did throw; without it a save that ended normally would skip the
        // catch block and its check unnoticed.
        bool errore = false;
        try {
            a.SalvaSocio(d, dati);
        } catch (const ErroreDb& e) {
            errore = true;
            QVERIFY(e.testo().contains(u"nota rifiutata"_s));
        }
        QVERIFY(errore);
        // No row remains, so the insert was undone together with the failed note.
        QCOMPARE(Sql::valore(p.db(), u"select count(*) from soci"_s).toInt(), 0);
        // Without a note nothing touches the column and the member is written.
        d.campi.MemNoteNP.clear();
        // The failed attempt used up no code: the member still becomes number 1.
        QCOMPARE(a.SalvaSocio(d, dati).idSocio, 1);
    }

    void doppioni()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        // Sets the scene: an active firm 1, a private member 2 and firm 3, which is ceased just
        // below.
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s), dati);
        a.SalvaSocio(privato(u"2"_s, u"RSSMRA85T10A562S"_s), dati);
        a.SalvaSocio(ditta(u"3"_s, u"00000000000"_s, u"04040404040"_s), dati);
        // Code, state and date are enough here, because a cessation leaves the other columns as
        // they are.
        SchedaSocio cessa;
        cessa.inModifica = true;
        cessa.campi.IDSOCIO = u"3"_s;
        cessa.campi.FLAGATTIVO = false;
        cessa.campi.DataCess = u"01012024"_s;
        a.SalvaSocio(cessa, dati);
        DialoghiScriptati dlg;

        // An active firm with the same VAT number blocks the save and is named.
        SchedaSocio nuova = ditta(u"4"_s, u"99999999990"_s, u"12345678903"_s);
        // The fiscal code is new, so only the VAT number can cause this clash. False means do not
        // save, and the reason has already been shown through the dialogs.
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        QCOMPARE(dlg.testi(u"messaggio"_s),
                 QStringList{u"Impossibile salvare i dati: il codice fiscale o la partita "
                             "IVA\r\nsono già assegnati a Ditta 1 (Cod.Socio:1)"_s});
        // The same fiscal code on a firm without VAT number.
        dlg.azzera();
        nuova = ditta(u"4"_s, u"12345678903"_s, {});
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        // A private holder is named by his name; letter case does not matter.
        dlg.azzera();
        // The stored fiscal code is in capitals and this one in small letters, yet they must
        // match.
        nuova = privato(u"4"_s, u"rssmra85t10a562s"_s);
        QVERIFY(!ControllaDoppioni(a, dlg, nuova));
        QVERIFY(dlg.testi(u"messaggio"_s).first().endsWith(u"Privato 2 (Cod.Socio:2)"_s));
        // A ceased member does not count, nor does the member itself.
        dlg.azzera();
        QVERIFY(ControllaDoppioni(a, dlg, ditta(u"4"_s, u"00000000000"_s, u"04040404040"_s)));
        // An edited form is matched against the other members only; without that, no member could
        // be saved again with its own codes.
        SchedaSocio stesso = ditta(u"1"_s, u"12345678903"_s, u"12345678903"_s);
        stesso.inModifica = true;
        QVERIFY(ControllaDoppioni(a, dlg, stesso));
        // Without VAT number only the fiscal code is compared: two firms without one do not clash.
        QVERIFY(ControllaDoppioni(a, dlg, ditta(u"4"_s, u"11111111115"_s, {})));
        // Covers the three checks since the last reset: an allowed save must not open any dialog.
        QVERIFY(dlg.eventi.isEmpty());

        // Ceasing one of two active members that share a fiscal code ends the clash: allowed.
        a.SalvaSocio(ditta(u"5"_s, u"12345678903"_s, {}), dati);
        SchedaSocio cessaDoppione = ditta(u"5"_s, u"12345678903"_s, {});
        cessaDoppione.inModifica = true;
        cessaDoppione.campi.FLAGATTIVO = false;
        cessaDoppione.campi.DataCess = u"01022024"_s;
        // Active firm 1 has the same fiscal code, but the form itself is no longer active, so
        // there is no clash to report.
        QVERIFY(ControllaDoppioni(a, dlg, cessaDoppione));
        QVERIFY(dlg.eventi.isEmpty());
    }

    void dittaDiRiferimento()
    {
        PostazioneTest p;
        QVERIFY(p.ok());
        ArchivioSoci a(p.db());
        TDatiSys dati;
        a.SalvaSocio(ditta(u"1"_s, u"12345678903"_s, {}), dati);
        a.SalvaSocio(privato(u"2"_s, u"RSSMRA85T10A562S"_s), dati);
        a.SalvaSocio(ditta(u"3"_s, u"00000000000"_s, {}), dati);
        SchedaSocio cessa;
        cessa.inModifica = true;
        cessa.campi.IDSOCIO = u"3"_s;
        cessa.campi.FLAGATTIVO = false;
        cessa.campi.DataCess = u"01012024"_s;
        a.SalvaSocio(cessa, dati);

        QCOMPARE(a.CercaDittaRif(u"1"_s), std::optional<QString>(u"Ditta 1"_s));
        // No code is a valid answer, a member without a firm, and gives an empty name. That
        // differs from an empty optional, which means the code given cannot be used.
        QCOMPARE(a.CercaDittaRif(QString()), std::optional<QString>(QString()));
        QVERIFY(!a.CercaDittaRif(u"2"_s)); // private
        QVERIFY(!a.CercaDittaRif(u"3"_s)); // ceased
        QVERIFY(!a.CercaDittaRif(u"99"_s));

        // The firm search ignores letter case, accented letters included.
        a.SalvaSocio(ditta(u"4"_s, u"44444444440"_s, {}), dati);
        // The helper can only produce names like "Ditta 4", so the accented ones are written
        // directly. The capital È and À are needed to test letters outside plain ASCII.
        Sql::esegui(p.db(), u"update soci set Ditta='CAFFÈ ROSSI SNC' where IDSocio=4"_s);
        a.SalvaSocio(ditta(u"5"_s, u"55555555550"_s, {}), dati);
        Sql::esegui(p.db(), u"update soci set Ditta='Àncora Viaggi' where IDSocio=5"_s);
        // Keeps only the codes, in the order found, so that each search is compared with a short
        // list.
        const auto codici = [&a](const QString& parte) {
            QList<int> r;
            for (const auto& t : a.CercaDitte(parte))
                r << t.idSocio;
            return r;
        };
        QCOMPARE(codici(u"caffè"_s), QList<int>{4});
        QCOMPARE(codici(u"àn"_s), QList<int>{5});
        // Only firm 1 is left: member 2 is private, 3 is ceased, and 4 and 5 were renamed above.
        QCOMPARE(codici(u"ditta"_s), QList<int>{1});
    }

    // The member types by the value of the key's last character, anything but a digit
    // counting 0, keys of equal value in key order.
    void tipiPerUltimaCifra()
    {
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // Removes the types already in the table, whatever their letter case, so that only the
        // rows inserted below can appear in the list.
        Sql::eseguiDiretto(p.db(), u"delete from parametri where upper(substr(PName, 1, 7)) = 'TIPOLSA'"_s);
        // The keys are inserted out of order, so the expected list can come only from sorting.
        // TIPOLS9 lacks the full prefix and must be left out.
        for (const auto& [nome, valore] : {std::pair{u"TIPOLSA3"_s, u"tre"_s},
                                           {u"TIPOLSAX"_s, u"ics"_s},
                                           {u"TIPOLSA12"_s, u"dodici"_s},
                                           {u"TIPOLSA1"_s, u"uno"_s},
                                           {u"TIPOLSA0"_s, u"zero"_s},
                                           {u"TIPOLS9"_s, u"altro prefisso"_s}})
            Sql::esegui(p.db(),
                        u"insert into parametri (PName, PType, PValue) values (:n, "
                        u"'STRING', :v)"_s,
                        {{u":n"_s, nome}, {u":v"_s, valore}});
        // Values by last character: TIPOLSA0 and TIPOLSAX give 0, TIPOLSA1 gives 1, TIPOLSA12
        // gives 2 and TIPOLSA3 gives 3. So "dodici" comes before "tre", and "zero" before "ics"
        // because 0 sorts before X.
        QCOMPARE(ArchivioSoci(p.db()).ListaTipi(),
                 (QStringList{u"zero"_s, u"ics"_s, u"uno"_s, u"dodici"_s, u"tre"_s}));
    }

    // The firm search's pages: from the start or the end, after, from or before a code;
    // private and ceased members and members without a firm name never listed.
    void paginaDitte_data()
    {
        // The expected lists rest on the table in paginaDitte(), where the firms that may be
        // listed are 1, 3, 5, 6, 8 and 9. Change that table and these rows together.
        QTest::addColumn<QString>("parte");
        QTest::addColumn<int>("verso");
        QTest::addColumn<int>("codice"); // 0: none
        QTest::addColumn<int>("quante");
        // Rows are skipped in the direction of reading and before the page is filled: from the end
        // with one skipped, 9 is passed over and a page of two gives 8, 6.
        QTest::addColumn<int>("salta");
        QTest::addColumn<QList<int>>("attesi");
        using V = SociDb::Verso;
        QTest::newRow("dall'inizio")
            << QString() << int(V::Avanti) << 0 << 3 << 1 << QList<int>{3, 5, 6};
        // Reading backwards returns the codes in descending order; a caller that shows them
        // ascending has to turn them round.
        QTest::newRow("dalla fine")
            << QString() << int(V::Indietro) << 0 << 2 << 1 << QList<int>{8, 6};
        QTest::newRow("dopo un codice")
            << QString() << int(V::Avanti) << 5 << 10 << 0 << QList<int>{6, 8, 9};
        // The inclusive direction begins with the given code itself, whereas plain Avanti from 5
        // begins at 6.
        QTest::newRow("da un codice")
            << QString() << int(V::AvantiCompreso) << 5 << 2 << 0 << QList<int>{5, 6};
        QTest::newRow("prima di un codice")
            << QString() << int(V::Indietro) << 8 << 10 << 1 << QList<int>{5, 3, 1};
        // The accent is ignored as well as the case: "èrb" finds ERBORISTERIA and Erbe Nuove. Firm
        // 4 also contains the text but is ceased.
        QTest::newRow("con testo")
            << u"èrb"_s << int(V::Avanti) << 0 << 10 << 0 << QList<int>{3, 8};
        QTest::newRow("con testo, prima")
            << u"ERB"_s << int(V::Indietro) << 8 << 10 << 0 << QList<int>{3};
    }
    void paginaDitte()
    {
        QFETCH(QString, parte);
        QFETCH(int, verso);
        QFETCH(int, codice);
        QFETCH(int, quante);
        QFETCH(int, salta);
        QFETCH(QList<int>, attesi);
        PostazioneTest p;
        QVERIFY2(p.ok(), qPrintable(p.errore()));
        // code, firm name, private, active
        const std::tuple<int, QVariant, int, int> soci[] = {
            {1, u"Alfa"_s, 0, 1},         {2, u"Privato"_s, 1, 1},    {3, u"ERBORISTERIA"_s, 0, 1},
            {4, u"Cessata Erbe"_s, 0, 0}, {5, u"Beta"_s, 0, 1},       {6, u"Gamma"_s, 0, 1},
            {7, QVariant(), 0, 1},        {8, u"Erbe Nuove"_s, 0, 1}, {9, u"Delta"_s, 0, 1}};
        // The rows are inserted directly to fix their codes and to allow a firm with a Null name,
        // number 7, which must never be listed.
        for (const auto& [id, nome, privato, attivo] : soci)
            Sql::esegui(p.db(),
                        u"insert into soci (IDSocio, Ditta, FlagPrivato, FlagAttivo) "
                        u"values (:id, :d, :p, :a)"_s,
                        {{u":id"_s, id}, {u":d"_s, nome}, {u":p"_s, privato}, {u":a"_s, attivo}});
        const SociDb db(p.db());
        // The count covers all matching firms, whatever the page's start, size or direction: six
        // without a text, two for either spelling of the search text.
        QCOMPARE(db.contaDitte(parte), parte.isEmpty() ? 6 : 2);
        QList<int> codici;
        for (const SociDb::Ditta& d :
             db.paginaDitte(parte, SociDb::Verso(verso),
                            codice ? std::optional<int>(codice) : std::nullopt, quante, salta))
            codici << d.idSocio;
        // Compares the order as well as the codes, since the order is part of what each direction
        // promises.
        QCOMPARE(codici, attesi);
    }
};
// The Q_OBJECT class is declared in a .cpp, so the moc output has to be included after it, or its
// meta-object code would be missing at link time.
CORVALESI_REGISTRA_TEST(TestArchivioSoci)
#include "tst_archiviosoci.moc"
