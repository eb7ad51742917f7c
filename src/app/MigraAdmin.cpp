/*
 * Moves a workstation's database from its SQLite file to a PostgreSQL server, or back from the
 * server to a new file. Both directions follow the same order: take the workstation lock, open the
 * source, fill a separate destination, and only then rewrite the link file that tells the
 * workstation where its data is. That rewrite is the switch, so a failure before it leaves the
 * workstation on its old database, and a failure of the rewrite itself removes the copy just made.
 * The source is not deleted in either direction.
 */
#include "MigraAdmin.h"

#include "data/BloccoPostazione.h"
#include "data/CopiaSicurezza.h"
#include "data/CopiaTabelle.h"
#include "data/Dialetto.h"
#include "data/FileSicuro.h"
#include "data/Postazione.h"
#include "data/Sql.h"
#include "data/UdmSoci.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kUso = u"Uso: corvalesi-admin migra CARTELLA --postgres \"PARAMETRI\" | --sqlite\n"_s;

// A connection of this command, closed and removed at the end of its scope.
class Connessione
{
public:
    explicit Connessione(QString nome) : m_nome(std::move(nome)) {}
    // Qt wants no QSqlDatabase handle left on a connection when it is removed, so the member is
    // replaced by an empty one first. The contains test covers a connection that was never
    // registered under the name.
    ~Connessione()
    {
        if (m_db.isValid())
            m_db.close();
        m_db = QSqlDatabase();
        if (QSqlDatabase::contains(m_nome))
            QSqlDatabase::removeDatabase(m_nome);
    }
    // A copy would remove the same named connection a second time, while the other object still
    // used it.
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;
    const QString& nome() const { return m_nome; }
    // Returned by reference so that the caller can assign the opened connection into this object,
    // which then closes it.
    QSqlDatabase& db() { return m_db; }

private:
    QString m_nome;
    QSqlDatabase m_db;
};

void descriviRighe(QTextStream& out, const QList<std::pair<QString, qint64>>& righe)
{
    for (const auto& [tabella, n] : righe)
        out << "  " << tabella << ": " << n << " righe\n";
}

// The copy of the database `da` is in; progress of each table on `out`.
QList<std::pair<QString, qint64>> copia(const QSqlDatabase& da, const QSqlDatabase& a,
                                        QTextStream& out)
{
    // Needs a name: as an unnamed temporary it would be destroyed at once, instead of lasting
    // until Copia has returned.
    const CopiaTabelle::Istantanea istantanea(da);
    return CopiaTabelle::Copia(da, a, [&out](const QString& tabella) {
        // Flushed so that progress shows during a long copy and not only when the buffer fills.
        out << "Copia della tabella " << tabella << "...\n" << Qt::flush;
    });
}

// File to server. Each check that can refuse the move comes before the safety copy, and the link
// file is touched last.
int versoServer(TDMSoci& dm, const Postazione::DataLink& server, QTextStream& out,
                QTextStream& err)
{
    const QString udl = QDir::toNativeSeparators(dm.percorso(TDMSoci::UdlSoci));
    QString errore;
    // An empty name means the workstation is not on a SQLite file, so there is nothing to move in
    // this direction.
    const QString file = dm.fileDatabase(TDMSoci::UdlSoci, &errore);
    if (file.isEmpty()) {
        err << "Il database della postazione non è un file SQLite: " << errore << '\n';
        return 1;
    }
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database di lavoro: " << errore << '\n';
        return 1;
    }
    // The server's database is looked at before anything is written.
    Connessione destinazione(u"migra_server"_s);
    destinazione.db() = TDMSoci::apriServer(destinazione.nome(), server, &errore);
    if (!destinazione.db().isValid()) {
        err << errore << "\nIl database non è stato trasferito.\n";
        return 1;
    }
    try {
        // Requiring an empty destination keeps the copy from mixing with existing tables. It also
        // lets the later clean-up drop tables there without touching data that came before.
        if (Dialetto::contaOggetti(destinazione.db()) > 0) {
            err << "Il " << server.descrizione()
                << " non è vuoto: il database della postazione va trasferito in un database "
                   "nuovo. Il database non è stato trasferito.\n";
            return 1;
        }
    } catch (const ErroreDb& e) {
        err << e.testo() << "\nIl database non è stato trasferito.\n";
        return 1;
    }
    try {
        const auto c = CopiaSicurezza::Crea(
            dm.soci(), dm.cartella(),
            {CopiaSicurezza::Tipo::Manuale,
             u"prima del trasferimento sul server (corvalesi-admin migra)"_s,
             {}});
        out << "Copia di sicurezza creata e verificata: "
            << QDir::toNativeSeparators(c.percorso) << '\n';
    } catch (const CopiaSicurezza::Errore& e) {
        err << e.testo() << "\nIl database non è stato trasferito.\n";
        return 1;
    }
    QList<std::pair<QString, qint64>> righe;
    try {
        // On a database error the link file has not been touched yet, so the workstation goes on
        // with its own file.
        righe = copia(dm.soci(), destinazione.db(), out);
    } catch (const ErroreDb& e) {
        err << "Il database " << QDir::toNativeSeparators(file) << " non è stato trasferito sul "
            << server.descrizione() << ": " << e.testo() << '\n';
        return 1;
    }
    // The source is closed before the link changes, so dm holds no open connection to the file the
    // workstation is leaving.
    dm.chiudiSoci();
    if (!Postazione::scriviUdl(dm.percorso(TDMSoci::UdlSoci), server, &errore)) {
        // The workstation keeps its file: the server's copy would only stop a second try.
        QString motivo;
        try {
            // The emptiness check would refuse the next attempt if the copied tables stayed. A
            // failure here is kept in motivo and told to the user after the main error.
            CopiaTabelle::TogliTabelle(destinazione.db());
        } catch (const ErroreDb& e) {
            motivo = e.testo();
        }
        err << "Impossibile riscrivere il file di collegamento " << udl << ": " << errore
            << "\nLa postazione continua a usare " << QDir::toNativeSeparators(file) << ".\n";
        if (!motivo.isEmpty())
            err << "Le tabelle copiate sul " << server.descrizione()
                << " non sono state eliminate (" << motivo
                << "): eliminarle prima di riprovare.\n";
        return 1;
    }
    out << "Database copiato sul " << server.descrizione() << " e verificato:\n";
    descriviRighe(out, righe);
    out << "La postazione ora lavora sul server (" << udl << "). Il file "
        << QDir::toNativeSeparators(file) << " resta nella cartella ma non è più usato.\n";
    return 0;
}

// A new file name in the folder: the usual one when free, else one with date and time.
QString nuovoFile(const TDMSoci& dm)
{
    // The result is a bare name, not a path. When the usual name is taken the sequence is
    // NAME-date-time.sqlite, then NAME-date-time-2.sqlite, then -3, until one is free.
    if (!QFileInfo::exists(dm.percorso(TDMSoci::DbSoci)))
        return TDMSoci::DbSoci;
    const QString base = QFileInfo(TDMSoci::DbSoci).completeBaseName() + u'-' +
                         QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString nome = base + u".sqlite"_s;
    for (int n = 2; QFileInfo::exists(dm.percorso(nome)); ++n)
        nome = base + u'-' + QString::number(n) + u".sqlite"_s;
    return nome;
}

// Server to file. The copy grows under a temporary name, gets its final name when complete, and
// only then does the link file point to it.
int versoFile(TDMSoci& dm, QTextStream& out, QTextStream& err)
{
    const QString udl = QDir::toNativeSeparators(dm.percorso(TDMSoci::UdlSoci));
    QString errore;
    const auto link = Postazione::leggiUdl(dm.percorso(TDMSoci::UdlSoci), &errore);
    if (!link) {
        err << errore << '\n';
        return 1;
    }
    // A link that already names a file is refused, since there is no server database to bring
    // back.
    if (!link->suServer()) {
        err << "La postazione lavora già sul file " << link->dataSource << " (" << udl
            << "): non c'è nulla da riportare dal server.\n";
        return 1;
    }
    if (!dm.apriSoci(&errore)) {
        err << "Impossibile aprire il database di lavoro: " << errore << '\n';
        return 1;
    }
    const QString nome = nuovoFile(dm);
    const QString file = dm.percorso(nome);
    // Written aside and renamed when checked: a half-made file never bears the name.
    const QString parziale = file + u".in-corso"_s;
    // Clears what an interrupted run may have left, so that the copy starts from a new file.
    QFile::remove(parziale);
    const auto togli = [&] {
        QFile::remove(parziale);
        // SQLite keeps its rollback journal beside the database under this suffix, and an
        // interrupted transaction can leave it there.
        QFile::remove(parziale + u"-journal"_s);
    };
    QList<std::pair<QString, qint64>> righe;
    {
        // The enclosing block ends this connection before the file is synced, renamed or deleted
        // below.
        Connessione destinazione(u"migra_file"_s);
        destinazione.db() = TDMSoci::apriFile(destinazione.nome(), parziale, true, &errore);
        if (!destinazione.db().isValid()) {
            togli();
            err << "Impossibile creare il file " << QDir::toNativeSeparators(file) << ": "
                << errore << '\n';
            return 1;
        }
        try {
            righe = copia(dm.soci(), destinazione.db(), out);
        } catch (const ErroreDb& e) {
            // Only records the error: returning here would skip the clean-up, which has to wait
            // until the connection is closed.
            errore = e.testo();
        }
    }
    // Each step runs only if the one before succeeded: contents reach the disk first, then the
    // file gets its name. QFile::rename does not overwrite, so a file that has taken the name
    // meanwhile makes it fail.
    if (errore.isEmpty() && FileSicuro::sincronizzaFile(parziale, &errore) &&
        !QFile::rename(parziale, file))
        errore = u"impossibile dare al file il nome "_s + nome;
    if (!errore.isEmpty()) {
        togli();
        err << "Il " << link->descrizione() << " non è stato copiato in "
            << QDir::toNativeSeparators(file) << ": " << errore << '\n';
        return 1;
    }
    dm.chiudiSoci();
    // The rename is a change to the folder, so the folder is synced too before the link file
    // starts to name the new file.
    FileSicuro::sincronizzaCartella(dm.cartella());
    // The link receives the bare file name. If it cannot be written the workstation stays on the
    // server, and the new file is deleted so that no unused copy remains.
    if (!Postazione::scriviUdl(dm.percorso(TDMSoci::UdlSoci), nome, &errore)) {
        QFile::remove(file);
        err << "Impossibile riscrivere il file di collegamento " << udl << ": " << errore
            << "\nLa postazione continua a usare il " << link->descrizione() << ".\n";
        return 1;
    }
    out << "Il " << link->descrizione() << " è stato copiato in "
        << QDir::toNativeSeparators(file) << " e verificato:\n";
    descriviRighe(out, righe);
    out << "La postazione ora lavora sul file (" << udl
        << "). Il database sul server resta com'era ma non è più usato da questa postazione.\n";
    return 0;
}
} // namespace

namespace MigraAdmin {

// A connection string that cannot be parsed ends the command at once with its own message, ahead
// of the usage check.
int esegui(const QStringList& argomenti, QTextStream& out, QTextStream& err)
{
    QStringList posizionali;
    std::optional<Postazione::DataLink> server;
    bool versoSqlite = false;
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        if (a == u"--postgres"_s && i + 1 < argomenti.size()) {
            QString errore;
            server = Postazione::linkDaConninfo(argomenti[++i], &errore);
            if (!server) {
                err << errore << '\n';
                return 1;
            }
        } else if (a == u"--sqlite"_s) {
            versoSqlite = true;
        } else {
            posizionali << a;
        }
    }
    // The equality rejects both directions together and neither of them. A "--postgres" without a
    // value lands among the positional arguments, where either the count or the "--" test catches
    // it.
    if (posizionali.size() != 1 || posizionali.first().startsWith(u"--"_s) ||
        versoSqlite == server.has_value()) {
        err << kUso;
        return 1;
    }
    // The program must not be working on the database being moved.
    BloccoPostazione blocco(posizionali.first());
    if (QString errore; !blocco.prendi(&errore)) {
        err << errore << '\n';
        return 1;
    }
    TDMSoci dm(posizionali.first());
    if (versoSqlite)
        return versoFile(dm, out, err);
    // The usage check guarantees a value in server here, because versoSqlite is false.
    return versoServer(dm, *server, out, err);
}

} // namespace MigraAdmin
