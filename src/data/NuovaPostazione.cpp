/*
 * Creates a workstation folder in two stages. crea() checks the target and makes a hidden working
 * folder beside it, riempi() writes the link files, copies the installed files and prepares the
 * database, and a final rename puts the result in place. riempi() knows only the working folder,
 * so a failure is handled by deleting that folder while the target stays as it was. Failures come
 * back as an Esito with a text in errore, including the ErroreDb raised while the database is
 * being prepared.
 */
#include "NuovaPostazione.h"

#include "Csv.h"
#include "Dialetto.h"
#include "FileInstallati.h"
#include "FileSicuro.h"
#include "Parametri.h"
#include "Postazione.h"
#include "Riferimenti.h"
#include "Sql.h"
#include "UdmSoci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {
// Here errore is written without a test, so it must not be null; riempi() passes its own local
// string.
bool caricaParametri(const QSqlDatabase& db, const QString& file, int anno, QString* errore)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"Impossibile leggere i parametri predefiniti "_s + file;
        return false;
    }
    QList<QStringList> righe;
    if (!Csv::leggi(QString::fromUtf8(f.readAll()), righe, errore))
        return false;
    const QString a = QString::number(anno);
    QList<Parametri::Voce> voci;
    // Starts at 1, so the first row of the file is never loaded as a parameter. Rows with fewer
    // than three fields are skipped silently.
    for (qsizetype i = 1; i < righe.size(); ++i) {
        const QStringList& r = righe[i];
        if (r.size() < 3)
            continue;
        // The year goes into the first and third fields; only the first two are put in upper case.
        // With anno 2030, "Quota{ANNO}" becomes "QUOTA2030", while the third field keeps its
        // letter case.
        voci.append({QString(r[0]).replace(u"{ANNO}"_s, a).toUpper(), r[1].toUpper(),
                     QString(r[2]).replace(u"{ANNO}"_s, a)});
    }
    // One transaction for the whole set, committed only once inserisci() has returned.
    Transazione t(db);
    Parametri(db).inserisci(voci);
    t.commit();
    return true;
}
} // namespace

namespace NuovaPostazione {

namespace {
// Fills `dir`, a new empty folder, with everything a workstation needs.
Esito riempi(QDir dir, int anno, QString* errore, const Postazione::DataLink* server)
{
    // The helpers write here because the caller's errore may be null; fallito() copies the text
    // out when it can.
    QString err;
    const QString risorse = Postazione::cartellaRisorse();
    const auto fallito = [&](const QString& m) {
        if (errore)
            *errore = m;
        return Esito::Errore;
    };

    // Without a server the link carries DbSoci alone, not its path in the working folder, which
    // ceases to exist at the rename.
    Postazione::DataLink soci;
    soci.dataSource = TDMSoci::DbSoci;
    if (server)
        soci = *server;
    if (!Postazione::scriviUdl(dir.filePath(TDMSoci::UdlSoci), soci, &err) ||
        !Postazione::scriviUdl(dir.filePath(TDMSoci::UdlVariati), TDMSoci::DbVariati, &err))
        return fallito(u"Impossibile scrivere i file di collegamento: "_s + err);

    for (const FileInstallati::File& f : FileInstallati::Elenco(risorse, dir.absolutePath()))
        if (!FileInstallati::Copia(f.installato, f.postazione, &err))
            return fallito(err);

    // Qt keeps connections in one table by name; the address of a live local keeps this name
    // distinct from that of another call in progress.
    const QString nomeConn = u"nuova_postazione_"_s + QString::number(quintptr(&err));
    {
        // The inner block ends the life of db before removeDatabase() below, which must not run
        // while a QSqlDatabase still refers to the connection.
        QSqlDatabase db =
            server ? TDMSoci::apriServer(nomeConn, *server, &err)
                   : TDMSoci::apriFile(nomeConn, dir.filePath(TDMSoci::DbSoci), true, &err);
        if (!db.isValid())
            return fallito(u"Impossibile creare il database: "_s + err);
        bool ok = true;
        // The emptiness test has to precede CreaSchema(), whose own tables would make the count
        // nonzero. The reference tables are loaded only if the parameters went in.
        try {
            // A server's database may hold another section: never mix one into it.
            if (server && Dialetto::contaOggetti(db) > 0)
                throw ErroreDb(u"Il "_s + server->descrizione() +
                               u" non è vuoto: la postazione va creata su un database nuovo."_s);
            CreaSchema(db);
            ok = caricaParametri(db, risorse + u"/parametri-predefiniti.csv"_s, anno, &err) &&
                 Riferimenti::Carica(db, dir.absolutePath(), &err);
        } catch (const ErroreDb& e) {
            ok = false;
            err = e.testo();
        }
        db.close();
        if (!ok) {
            // On this early return db is still in scope, so it is emptied by hand before the
            // connection is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nomeConn);
            return fallito(u"Impossibile preparare il database: "_s + err);
        }
    }
    QSqlDatabase::removeDatabase(nomeConn);
    return Esito::Ok;
}
} // namespace

Esito crea(const QString& cartella, int anno, QString* errore,
           const Postazione::DataLink* server)
{
    const QDir dir(cartella);
    // Hidden entries count too: a folder holding only a dot file is refused.
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (errore)
            *errore = u"La cartella "_s + QDir::toNativeSeparators(dir.absolutePath()) +
                      u" esiste già e non è vuota: scegliere una cartella nuova o vuota."_s;
        return Esito::CartellaNonVuota;
    }
    // Built beside its target and renamed when complete: an interrupted run leaves no
    // half-made folder that a retry or the program would refuse.
    const QFileInfo destinazione(dir.absolutePath());
    const QString genitore = destinazione.absolutePath();
    // For a target "/dati/sezione" the work is done in "/dati/.sezione.in-creazione". It shares
    // the parent because rename() cannot move a folder across file systems.
    QDir lavoro(genitore + u"/."_s + destinazione.fileName() + u".in-creazione"_s);
    // Leftovers of an interrupted run would otherwise mix with the new files.
    if (lavoro.exists())
        lavoro.removeRecursively();
    if (!QDir().mkpath(lavoro.absolutePath())) {
        if (errore)
            *errore = u"Impossibile creare la cartella "_s +
                      QDir::toNativeSeparators(dir.absolutePath()) +
                      u": la cartella che la contiene non esiste o non è scrivibile."_s;
        return Esito::Errore;
    }
    const Esito esito = riempi(lavoro, anno, errore, server);
    if (esito != Esito::Ok) {
        lavoro.removeRecursively();
        return esito;
    }
    // rename() takes the place of an empty folder as well as of none.
    if (::rename(QFile::encodeName(lavoro.absolutePath()).constData(),
                 QFile::encodeName(destinazione.absoluteFilePath()).constData()) != 0) {
        // Saved at once, since removing the folder may overwrite errno.
        const int codice = errno;
        lavoro.removeRecursively();
        if (errore)
            *errore = u"Impossibile creare la cartella "_s +
                      QDir::toNativeSeparators(dir.absolutePath()) + u": "_s +
                      FileSicuro::motivo(codice) + u'.';
        return Esito::Errore;
    }
    // The rename changed an entry of the parent, so the parent is passed here rather than the new
    // folder.
    FileSicuro::sincronizzaCartella(genitore);
    return Esito::Ok;
}

} // namespace NuovaPostazione
