#include "PacchettoSede.h"

#include "InvioSede.h"
#include "data/CopiaSicurezza.h"
#include "data/CopiaTabelle.h"
#include "data/Dialetto.h"
#include "data/FileSicuro.h"
#include "data/OrdineTesti.h"
#include "data/Parametri.h"
#include "data/RiferimentiDb.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "data/UdmSoci.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Attesa.h"
#include "ui/Avanzamento.h"
#include "ui/CopiaConAvanzamento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <zip.h>

using namespace Qt::Literals::StringLiterals;

// ---------------------------------------------------------------------------------------
// Cipher of the transfer credentials

namespace CifraturaSede {
namespace {
bool nonAssegnato(unsigned v)
{
    return v == 0x81 || v == 0x8D || v == 0x8F || v == 0x90 || v == 0x9D;
}
} // namespace

QByteArray byteDaTesto(const QString& testo)
{
    QByteArray b = TestoAnsi::codifica(testo);
    for (qsizetype i = 0; i < testo.size(); ++i)
        if (nonAssegnato(testo.at(i).unicode()))
            b[i] = char(testo.at(i).unicode());
    return b;
}

QString testoDaByte(const QByteArray& byte)
{
    QString t = TestoAnsi::decodifica(byte);
    for (qsizetype i = 0; i < byte.size(); ++i)
        if (nonAssegnato(static_cast<unsigned char>(byte.at(i))))
            t[i] = QChar(char16_t(static_cast<unsigned char>(byte.at(i))));
    return t;
}

QByteArray chiave(const Impostazioni& impostazioni)
{
    const QString k =
        impostazioni.apri().value(u"Sede/ChiaveCifratura"_s, ChiavePredefinita).toString();
    return byteDaTesto(k.isEmpty() ? ChiavePredefinita : k);
}

namespace {
QString trasforma(const QString& testo, const QByteArray& k, int segno)
{
    if (k.isEmpty())
        return testo;
    QByteArray b = byteDaTesto(testo);
    for (qsizetype i = 0; i < b.size(); ++i) {
        const int v = static_cast<unsigned char>(b.at(i)) +
                      segno * static_cast<unsigned char>(k.at(i % k.size()));
        b[i] = char(((v % 256) + 256) % 256);
    }
    return testoDaByte(b);
}
} // namespace

QString decodifica(const QString& cifrato, const QByteArray& chiave)
{
    return trasforma(cifrato, chiave, -1);
}

QString codifica(const QString& testo, const QByteArray& chiave)
{
    return trasforma(testo, chiave, +1);
}
} // namespace CifraturaSede

// ---------------------------------------------------------------------------------------
// Compaction

namespace {
// Compacts the database in place; the text of the failure, else empty.
QString compatta(const QSqlDatabase& db)
{
    try {
        Dialetto::compatta(db);
    } catch (const ErroreDb& e) {
        return e.testo();
    }
    return {};
}

// Closes and reopens the same connection handle, so that every holder of it keeps a working
// connection while the statements left pending on it are let go.
bool riapri(QSqlDatabase db)
{
    db.close();
    if (!db.open())
        return false;
    TDMSoci::impostaConnessione(db);
    return true;
}
} // namespace

bool CompattaDb(const QSqlDatabase& db, Dialoghi& dialoghi)
{
    const QString errore = compatta(db);
    if (errore.isEmpty())
        return true;
    dialoghi.messaggio(u"Exception message = "_s + errore);
    return false;
}

// ---------------------------------------------------------------------------------------
// The package

namespace {
// The same file once links are resolved (a hard link too): also when it does not exist yet.
bool stessoFile(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (ia.exists() && ib.exists()) {
        struct stat sa
        {
        };
        struct stat sb
        {
        };
        if (::stat(QFile::encodeName(ia.absoluteFilePath()).constData(), &sa) == 0 &&
            ::stat(QFile::encodeName(ib.absoluteFilePath()).constData(), &sb) == 0)
            return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    }
    const auto canonico = [](const QFileInfo& i) -> QString {
        const QString cartella = QFileInfo(i.absolutePath()).canonicalFilePath();
        return (cartella.isEmpty() ? i.absolutePath() : cartella) + u'/' + i.fileName();
    };
    return canonico(ia) == canonico(ib);
}
} // namespace

void PacchettoSede::avvisaNonInviati(const QString& archivio)
{
    const QFileInfo info(archivio);
    const QStringList nonInviati = info.dir().entryList(
        {info.completeBaseName() + u"-NONINVIATO-*."_s + info.suffix()}, QDir::Files, QDir::Name);
    if (nonInviati.isEmpty())
        return;
    m_dialoghi.messaggio(u"Attenzione: nella cartella "_s +
                         QDir::toNativeSeparators(info.absolutePath()) +
                         u" ci sono file dati non inviati alla sede:\n"_s + nonInviati.join(u'\n') +
                         u"\nIl nuovo file dati non contiene le variazioni già comprese in "
                         u"questi: inviarli alla sede insieme al nuovo."_s);
}

PacchettoSede::PacchettoSede(TDMSoci& dm, Dialoghi& dialoghi, InvioSede& invio,
                             Impostazioni impostazioni)
    : m_dm(dm), m_dialoghi(dialoghi), m_invio(invio), m_impostazioni(std::move(impostazioni))
{
}

QString PacchettoSede::nomeArchivio(const QString& codCst, const QString& codSez)
{
    return (codCst.isEmpty() ? codSez : codCst) + u"XSEDE.ZIP"_s;
}

QString PacchettoSede::testoConferma(const QString& cartella, const QString& nomeArchivio)
{
    QString dir = QDir::toNativeSeparators(cartella);
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return u"Il file dati per la sede è stato creato in "_s + dir + u" con nome "_s + nomeArchivio +
           u"\nVerrà ora inviato alla sede ( richiede una connessione di "
           u"internet attiva ).\n\nProcedere ? \n"_s;
}

void PacchettoSede::passo(int n, const QString& descrizione)
{
    if (avanzamento)
        avanzamento(n, descrizione);
}

namespace {
// The package's own connections, opened and closed on the thread that builds it: the window
// keeps painting meanwhile.
class Connessione
{
public:
    Connessione(const QString& nome, const QString& file)
        : m_nome(nome + QString::number(quintptr(this), 16))
    {
        m_db = TDMSoci::apriFile(m_nome, file, false, &m_errore);
        attendi();
    }
    // A second connection to the working database, wherever it is.
    Connessione(const QString& nome, const QSqlDatabase& principale)
        : m_nome(nome + QString::number(quintptr(this), 16))
    {
        m_db = TDMSoci::apriAltra(principale, m_nome, false, &m_errore);
        attendi();
    }
    void attendi()
    {
        if (m_db.isValid()) {
            // The clerk's own connection may be reading for a moment while the window
            // repaints: wait for it rather than fail.
            Dialetto::attendiBlocchi(m_db, 30000);
        }
    }
    ~Connessione()
    {
        if (!m_db.isValid())
            return;
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    Connessione(const Connessione&) = delete;
    Connessione& operator=(const Connessione&) = delete;

    const QSqlDatabase& db() const { return m_db; }
    const QString& errore() const { return m_errore; }

private:
    QString m_nome;
    QSqlDatabase m_db;
    QString m_errore;
};
} // namespace

bool PacchettoSede::creaCopia(const QSqlDatabase& db, const QString& copia,
                              CopiaTabelle::CopiaSede& sede, QString* errore)
{
    if (QFileInfo::exists(copia) && !QFile::remove(copia)) {
        *errore = u"Impossibile eliminare il file "_s + QDir::toNativeSeparators(copia);
        return false;
    }
    // A snapshot taken inside one read transaction: consistent while the program runs, and
    // while other workstations save on a server.
    try {
        sede.scrivi(db, copia);
    } catch (const ErroreDb& e) {
        *errore = e.testo();
        return false;
    }
    return true;
}

bool PacchettoSede::svuotaRiferimentiCopia(const QString& copia, QString* errore)
{
    const Connessione c(u"pacchetto-copia-"_s, copia);
    if (!c.db().isValid()) {
        *errore = c.errore();
        return false;
    }
    try {
        // The snapshot is compact already. The reference rows go with their pages overwritten
        // by zeros, so nothing of them reaches the archive and the copy need not be
        // rewritten a second time.
        const QSqlDatabase& db = c.db();
        Dialetto::cancellazioneSicura(db);
        Transazione t(db);
        RiferimentiDb(db).svuota();
        // The head office opens the copy with standard tools: no index of the program's own.
        OrdineTesti::TogliIndici(db);
        t.commit();
    } catch (const ErroreDb& e) {
        *errore = e.testo();
        return false;
    }
    return true;
}

bool PacchettoSede::creaZip(const QString& archivio, const QString& copia, QString* errore)
{
    int codice = 0;
    zip_t* z =
        zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        *errore = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    const QByteArray voce = QFileInfo(copia).fileName().toUtf8();
    zip_source_t* sorgente = zip_source_file(z, QFile::encodeName(copia).constData(), 0, 0);
    zip_int64_t indice = -1;
    if (sorgente) {
        indice = zip_file_add(z, voce.constData(), sorgente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (indice < 0)
            zip_source_free(sorgente);
    }
    // Level 6, the usual balance of size and time (the library's own default is 9, four
    // times slower for a few percent).
    if (indice < 0 || zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, 6) < 0 ||
        zip_close(z) < 0) {
        *errore = QString::fromLocal8Bit(zip_strerror(z));
        zip_discard(z);
        return false;
    }
    return true;
}

bool PacchettoSede::avviaInvio()
{
    Parametri parametri(m_dm.soci());
    const QByteArray k = CifraturaSede::chiave(m_impostazioni);
    auto leggi = [&](const QString& chiave) {
        return CifraturaSede::decodifica(
            parametri.ReaddbParam(chiave, u"String"_s, QString(u""_s)).toString(), k);
    };
    const QString utente = leggi(u"FtpUser"_s);
    const QString password = leggi(u"FtpPWD"_s);
    const QString destinazione = leggi(u"FtpHost"_s);
    QString errore;
    if (!m_invio.avvia(m_dm.cartella(), m_archivio, utente, password, destinazione, &errore)) {
        m_dialoghi.errore(errore);
        return false;
    }
    return true;
}

PacchettoSede::Lavoro PacchettoSede::costruisci(const QSqlDatabase& principale,
                                                const QString& copia, std::atomic<int>& passo)
{
    Lavoro r;
    try {
        const Connessione lavoro(u"pacchetto-lavoro-"_s, principale);
        const QSqlDatabase& db = lavoro.db();
        if (!db.isValid()) {
            r.errore = lavoro.errore();
            return r;
        }
        passo = 1;
        CopiaTabelle::CopiaSede sede;
        if (!creaCopia(db, copia, sede, &r.errore))
            return r;
        passo = 2;
        if (!svuotaRiferimentiCopia(copia, &r.errore))
            return r;
        if (!QFileInfo::exists(copia)) {
            r.errore = u"Il file "_s + QDir::toNativeSeparators(copia) + u" non esiste."_s;
            return r;
        }
        // The archive is packed on a third thread (it only reads the copy) while the working
        // database is compacted and its marks are cleared in a transaction that is committed
        // only once the archive is there.
        passo = 3;
        auto zip = std::async(std::launch::async, [this, copia] {
            QString e;
            creaZip(m_archivio, copia, &e);
            return e;
        });
        r.avvisoCompattazione = compatta(db);
        passo = 4;
        std::optional<Transazione> marchi;
        try {
            marchi.emplace(db);
            sede.azzeraVariati(db);
        } catch (...) {
            marchi.reset();
            zip.wait();
            throw;
        }
        r.errore = zip.get();
        // The archive must be on the disk before the marks go: after a power cut the changes
        // are then either in it or still marked.
        if (r.errore.isEmpty() && FileSicuro::sincronizzaFile(m_archivio, &r.errore))
            FileSicuro::sincronizzaCartella(QFileInfo(m_archivio).absolutePath(), &r.errore);
        if (!r.errore.isEmpty())
            return r;
        passo = 5;
        marchi->commit();
    } catch (...) {
        r.eccezione = std::current_exception();
    }
    return r;
}

PacchettoSede::Esito PacchettoSede::esegui(const QString& codCst, const QString& codSez,
                                           bool chiedi)
{
    // The launcher runs one transfer at a time: refuse before anything is built or cleared.
    if (m_invio.inCorso()) {
        m_dialoghi.errore(TestoInvioInCorso);
        return Esito::Annullato;
    }
    if (chiedi && !m_dialoghi.domanda(TestoDomanda, TitoloDomanda))
        return Esito::Annullato;
    // Two packages at once would each clear the marks of the other's rows.
    const Dialetto::BloccoCondiviso unoAllaVolta(m_dm.soci(), ChiaveBlocco);
    if (!unoAllaVolta.preso()) {
        m_dialoghi.errore(TestoAltraPostazione);
        return Esito::Annullato;
    }
    // The marks are about to be cleared in bulk: not without a verified copy of the database
    // file. A database on a server is in the server's backups, and the package's own copy is
    // taken before any mark goes.
    if (CopiaSicurezza::DelFile(m_dm.soci()) &&
        !CopiaPrimaDi(m_dm.soci(), m_dm.cartella(), u"file dati per la sede"_s, m_dialoghi))
        return Esito::Annullato;

    Attesa attesa(m_dialoghi);
    const QString nome = nomeArchivio(codCst, codSez);
    m_archivio = m_dm.percorso(nome);
    QString errore;
    const QString copia = m_dm.fileDatabase(TDMSoci::UdlVariati, &errore);

    // Nothing is cleared unless the archive is there: the marks are all the head office has
    // to tell what changed.
    auto fallito = [&] {
        attesa.fine();
        if (!errore.isEmpty())
            m_dialoghi.errore(errore);
        m_dialoghi.messaggio(TestoErroreZip);
        return Esito::ErroreArchivio;
    };
    if (copia.isEmpty())
        return fallito();
    // The copy is deleted and rewritten: a data-link file that names the working database
    // would replace the section's data with a copy without reference tables.
    if (stessoFile(copia, m_dm.soci().databaseName())) {
        attesa.fine();
        m_dialoghi.errore(u"Il file dati per la sede non è stato preparato: il file "_s +
                          QDir::toNativeSeparators(m_dm.percorso(TDMSoci::UdlVariati)) +
                          u" indica il database di lavoro ("_s + QDir::toNativeSeparators(copia) +
                          u") come copia da inviare.\nCorreggere il file e riprovare."_s);
        return Esito::ErroreArchivio;
    }
    avvisaNonInviati(m_archivio);

    if (rilascia)
        rilascia();
    // The build runs on its own connection. A query still open on the clerk's connection
    // would hold a read lock the compaction waits for: let it go first, as the holder asked.
    const QSqlDatabase db = m_dm.soci();
    if (Dialetto::haLettureAperte(db) && !riapri(db)) {
        errore = Sql::errore(db);
        return fallito();
    }
    const QString descrizioni[PassiTotali] = {
        u"Copia del database..."_s, u"Svuotamento delle tabelle di riferimento nella copia..."_s,
        u"Compattazione del database di lavoro..."_s,
        u"Creazione dell'archivio "_s + nome + u"..."_s,
        u"Azzeramento dei segni di variazione..."_s};
    std::atomic<int> passoCorrente{0};
    int mostrato = 0;
    const Lavoro lavoro = InSecondoPiano(
        [&] { return costruisci(db, copia, passoCorrente); },
        [&] {
            for (const int n = passoCorrente; mostrato < n;)
                ++mostrato, passo(mostrato, descrizioni[mostrato - 1]);
        });
    if (!lavoro.avvisoCompattazione.isEmpty())
        m_dialoghi.messaggio(u"Exception message = "_s + lavoro.avvisoCompattazione);
    if (lavoro.eccezione)
        std::rethrow_exception(lavoro.eccezione);
    if (!lavoro.errore.isEmpty()) {
        errore = lavoro.errore;
        return fallito();
    }
    if (aggiorna)
        aggiorna();
    attesa.fine();

    if (chiedi && !m_dialoghi.domanda(testoConferma(m_dm.cartella(), nome), u"Conferma"_s))
        return Esito::Creato;
    if (!avviaInvio())
        return Esito::InvioNonAvviato;
    QFile::remove(copia);
    return Esito::InvioAvviato;
}
