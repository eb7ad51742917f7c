/*
 * Checks that a package made from a server database holds the same rows as one made from a file of
 * the same section, and that marks (FlagVariato) go only from rows nobody saved meanwhile.
 * prepara() fills a file, copies it to a server database and points a second workstation at that
 * database. Two tests go through PacchettoSede::esegui with scripted answers; the other drives
 * CopiaTabelle::CopiaSede itself, scrivi first and azzeraVariati later. The files written are then
 * opened as databases of their own and compared.
 */
#include "app/DemoSezione.h"
#include "app/InvioSede.h"
#include "app/PacchettoSede.h"
#include "common/DatabaseServer.h"
#include "common/DialoghiScriptati.h"
#include "common/PostazioneTest.h"
#include "common/Registro.h"
#include "data/CopiaTabelle.h"
#include "data/Dialetto.h"
#include "data/Sql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// A null or non-numeric result reads as 0, as QVariant::toInt gives it.
int conta(const QSqlDatabase& db, const QString& sql)
{
    return Sql::valore(db, sql).toInt();
}

// Sums the marked rows of the three tables in one statement. A null flag is not counted, because
// null<>0 is not true in SQL.
int marcati(const QSqlDatabase& db)
{
    return conta(db, u"select (select count(*) from soci where flagvariato<>0) + "
                     u"(select count(*) from ricevute where flagvariato<>0) + "
                     u"(select count(*) from visticonf where flagvariato<>0)"_s);
}

// The one entry of a package archive, written out as a file of `dir`.
QString estrai(const QString& archivio, const QTemporaryDir& dir, const QString& nome)
{
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice);
    if (!z)
        return {};
    zip_stat_t st;
    QByteArray dati;
    // An archive with no entry or with more than one leaves dati empty, which the check further
    // down turns into an empty result.
    if (zip_get_num_entries(z, 0) == 1 && zip_stat_index(z, 0, 0, &st) == 0) {
        dati.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(z, 0, 0);
        // A short read counts as a failure too, so a truncated entry never reaches the output
        // file.
        if (!f || zip_fread(f, dati.data(), st.size) != zip_int64_t(st.size))
            dati.clear();
        if (f)
            zip_fclose(f);
    }
    zip_close(z);
    QFile out(dir.filePath(nome));
    // An empty return stands for failure at whatever step, an entry of zero bytes included. On
    // success the destructor of `out` flushes and closes the file, so the caller can open the
    // returned path.
    if (dati.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(dati) != dati.size())
        return {};
    return out.fileName();
}

// A workstation folder whose data-link file names the server database `s`, filled with a copy
// of `da`.
bool suServer(PostazioneTest& cartella, DatabaseServer& s, const QSqlDatabase& da)
{
    {
        // The handle lives in a block of its own: Qt wants no QSqlDatabase copy left when
        // removeDatabase drops the connection name.
        QSqlDatabase server = s.apri(u"riempi_server"_s);
        if (!server.isValid())
            return false;
        const CopiaTabelle::Istantanea istantanea(da);
        CopiaTabelle::Copia(da, server);
        server.close();
    }
    QSqlDatabase::removeDatabase(u"riempi_server"_s);
    // The workstation disconnects before its link file is rewritten and connects again afterwards,
    // so the new connection follows the new link. If the write fails, apriSoci is not tried.
    cartella.dm().chiudiSoci();
    return Postazione::scriviUdl(cartella.dm().percorso(TDMSoci::UdlSoci), s.link()) &&
           cartella.dm().apriSoci();
}
} // namespace

class TestPacchettoServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<PostazioneTest> m_file;
    // Its connection is open on the database of m_db, so it has to be released before that one.
    std::unique_ptr<PostazioneTest> m_server;
    std::unique_ptr<DatabaseServer> m_db;

    // The same section twice: in a file, and copied to a database of the server.
    void prepara()
    {
        // The QVERIFY macros below return from prepara() only, not from the test that called it;
        // callers therefore ask currentTestFailed() before going on.
        m_file = std::make_unique<PostazioneTest>();
        QVERIFY2(m_file->ok(), qPrintable(m_file->errore()));
        DemoSezione::Popola(m_file->db(), 2026, QDate(2026, 3, 14));
        // Values a copy row by row could change: an empty text beside a null, a long text
        // with quotes, tabs and letters beyond Latin-1, a code beyond 32 bits.
        Sql::esegui(m_file->db(),
                    u"insert into soci (IDSocio, Ditta, NomeCognome, Via, Note, ProgrLibro, "
                    u"FlagAttivo, FlagVariato) values (99999, '', null, :via, :note, "
                    u"9000000000, 1, 1)"_s,
                    {{u":via"_s, u"Via dell'Àncora \"Vecchia\"\t№ 7 – €"_s},
                     {u":note"_s, QString(u"Ça va – Œuvre ŠŽ 漢字 "_s).repeated(60)}});
        // The row 99999 alone guarantees a mark. Without marks at the start, a later count of 0
        // would prove nothing.
        QVERIFY(marcati(m_file->db()) > 0);
        m_db = std::make_unique<DatabaseServer>();
        QVERIFY2(m_db->ok(), qPrintable(m_db->errore()));
        m_server = std::make_unique<PostazioneTest>();
        QVERIFY2(m_server->ok(), qPrintable(m_server->errore()));
        QVERIFY(suServer(*m_server, *m_db, m_file->db()));
        // Makes sure the workstation really reopened on the server; otherwise the tests would
        // compare a file with a file.
        QVERIFY(Dialetto::suServer(m_server->db()));
    }

private slots:
    void init()
    {
        if (!DatabaseServer::disponibile())
            QSKIP("CORVALESI_TEST_PG non indica un server di prova");
    }
    void cleanup()
    {
        // The workstations go before the database they use. Left to the destructor the order would
        // be the reverse of the declarations, with m_db first.
        m_server.reset();
        m_file.reset();
        m_db.reset();
    }

    // The package from the server and the package from the file of the same data hold the
    // same rows, and both leave the working database without marks.
    void stessoContenutoDelFile()
    {
        prepara();
        if (QTest::currentTestFailed())
            return;
        QTemporaryDir tmp;
        QStringList estratti;
        // The file comes first and the server second; estratti[0] and estratti[1] rely on this
        // order further down.
        for (PostazioneTest* p : {m_file.get(), m_server.get()}) {
            DialoghiScriptati dlg;
            dlg.risposte = {true, false};
            InvioSede invio(dlg);
            PacchettoSede pacchetto(p->dm(), dlg, invio, p->impostazioni());
            QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::Creato);
            QVERIFY2(dlg.testi(u"errore"_s).isEmpty(), qPrintable(dlg.tutti().join(u'|')));
            QVERIFY2(dlg.testi(u"messaggio"_s).isEmpty(), qPrintable(dlg.tutti().join(u'|')));
            // The marks must be gone from the working database once the package is made, while the
            // package itself still carries them, as checked after the loop.
            QCOMPARE(marcati(p->db()), 0);
            // The working database has rows in ateco2007, so the count of 0 in the package below
            // shows they were left out, not that there were none to copy.
            QVERIFY(conta(p->db(), u"select count(*) from ateco2007"_s) > 0);
            // The size is read before the append, so the files are named estratto0 and estratto1
            // and the second does not overwrite the first.
            estratti << estrai(pacchetto.archivio(), tmp, u"estratto"_s +
                                                              QString::number(estratti.size()));
            QVERIFY(!estratti.last().isEmpty());
        }
        QString errore;
        const QSqlDatabase daFile = TDMSoci::apriFile(u"da_file"_s, estratti[0], false, &errore);
        const QSqlDatabase daServer =
            TDMSoci::apriFile(u"da_server"_s, estratti[1], false, &errore);
        QVERIFY2(daFile.isValid() && daServer.isValid(), qPrintable(errore));
        QVERIFY(marcati(daServer) > 0);
        // The comparison goes table by table, and a failure prints the name of the table that
        // differs.
        for (const QString& t : CopiaTabelle::Tabelle())
            QVERIFY2(CopiaTabelle::Calcola(daServer, t) == CopiaTabelle::Calcola(daFile, t),
                     qPrintable(t));
        QCOMPARE(conta(daServer, u"select count(*) from ateco2007"_s), 0);
        QCOMPARE(conta(daServer, u"select count(*) from ISA"_s), 0);
        // The package made from the server is still an SQLite file, and no statement of its schema
        // may mention nocaseit. LIKE ignores the case of ASCII letters here.
        QCOMPARE(conta(daServer, u"select count(*) from sqlite_master where sql like "
                                 u"'%nocaseit%'"_s),
                 0);
    }

    // A row saved by another workstation after the snapshot keeps its mark, and so does a row
    // added after it; the rest of the marks go.
    void rigaCambiataDopoLaCopiaTieneIlSegno()
    {
        prepara();
        if (QTest::currentTestFailed())
            return;
        const QSqlDatabase db = m_server->db();
        // Taken before the copy, to be compared at the end with the marks inside the written file.
        const int prima = marcati(db);
        const qint64 socio = Sql::valore(db, u"select min(IDSocio) from soci where "
                                             u"flagvariato<>0"_s)
                                 .toLongLong();
        // This is the code of a member, not of a receipt: the update below touches every receipt
        // of that member.
        const qint64 ricevuta = Sql::valore(db, u"select min(idsocio) from ricevute where "
                                                u"flagvariato<>0"_s)
                                    .toLongLong();
        QTemporaryDir tmp;
        const QString file = tmp.filePath(u"DBSOCIVAR.sqlite"_s);
        CopiaTabelle::CopiaSede sede;
        // The same `sede` object is used again for azzeraVariati, so it has to outlive the changes
        // made in between.
        sede.scrivi(db, file);
        {
            // A second connection through the same folder, and so the same link file, plays the
            // other workstation. It is gone before the marks are cleared.
            TDMSoci altra(m_server->cartella());
            QVERIFY(altra.apriSoci());
            // The flag is not written here; the row was already marked, and it is the later save
            // that must preserve the mark.
            Sql::esegui(altra.soci(), u"update soci set Note = 'dopo' where IDSocio = :id"_s,
                        {{u":id"_s, socio}});
            // Where the flag was already 1 this writes the value the row had, yet the mark must
            // stay: comparing values alone would miss such a save.
            Sql::esegui(altra.soci(),
                        u"update ricevute set FlagVariato = 1 where idsocio = :id"_s,
                        {{u":id"_s, ricevuta}});
            Sql::eseguiDiretto(altra.soci(), u"insert into soci (IDSocio, Ditta, FlagVariato) "
                                             u"values (900001, 'Nuova', 1)"_s);
        }
        Transazione t(db);
        sede.azzeraVariati(db);
        t.commit();
        // Two marks remain, the member edited and the member added. The next check repeats the
        // count limited to those two codes, so together they exclude any other row.
        QCOMPARE(conta(db, u"select count(*) from soci where flagvariato<>0"_s), 2);
        QCOMPARE(conta(db, u"select count(*) from soci where flagvariato<>0 and IDSocio in "
                           u"(900001, "_s + QString::number(socio) + u')'),
                 2);
        const int ricevuteDelSocio = conta(
            db, u"select count(*) from ricevute where idsocio = "_s + QString::number(ricevuta));
        // Each receipt of the chosen member was saved again, whether marked before or not, so the
        // marks left must equal the number of that member's receipts.
        QCOMPARE(conta(db, u"select count(*) from ricevute where flagvariato<>0"_s),
                 ricevuteDelSocio);
        QCOMPARE(conta(db, u"select count(*) from visticonf where flagvariato<>0"_s), 0);
        // The copy holds the marks as the snapshot saw them.
        QString errore;
        const QSqlDatabase copia = TDMSoci::apriFile(u"copia_sede"_s, file, false, &errore);
        QVERIFY2(copia.isValid(), qPrintable(errore));
        QCOMPARE(marcati(copia), prima);
        QCOMPARE(conta(copia, u"select count(*) from soci where IDSocio = 900001"_s), 0);
    }

    // One package at a time across the workstations of a database.
    void unaPostazioneAllaVolta()
    {
        prepara();
        if (QTest::currentTestFailed())
            return;
        TDMSoci altra(m_server->cartella());
        QVERIFY(altra.apriSoci());
        // The lock is taken on the other workstation's connection and held by this object, which
        // stays in scope while esegui runs.
        const Dialetto::BloccoCondiviso occupato(altra.soci(), PacchettoSede::ChiaveBlocco);
        QVERIFY(occupato.preso());
        const int prima = marcati(m_server->db());
        DialoghiScriptati dlg;
        dlg.risposte = {true, false};
        InvioSede invio(dlg);
        PacchettoSede pacchetto(m_server->dm(), dlg, invio, m_server->impostazioni());
        QCOMPARE(pacchetto.esegui(QString(), u"S99"_s), PacchettoSede::Esito::Annullato);
        QCOMPARE(dlg.testi(u"errore"_s), QStringList{PacchettoSede::TestoAltraPostazione});
        // A refused package leaves neither an archive in the folder nor a changed mark.
        QVERIFY(!QFile::exists(m_server->dm().percorso(u"S99XSEDE.ZIP"_s)));
        QCOMPARE(marcati(m_server->db()), prima);
    }
};
// The .moc file included below holds the meta-object code that Q_OBJECT needs for a class declared
// in a .cpp file.
CORVALESI_REGISTRA_TEST(TestPacchettoServer)
#include "tst_pacchettoserver.moc"
