#include "PacchettoSede.h"

#include "InvioSede.h"
#include "data/Dialoghi.h"
#include "data/OrdineTesti.h"
#include "data/FileSicuro.h"
#include "data/Parametri.h"
#include "data/Sql.h"
#include "data/TestoAnsi.h"
#include "data/UdmSoci.h"
#include "ui/CopiaConAvanzamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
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

QByteArray chiave()
{
    const QSettings impostazioni(u"SOVERANI"_s, u"TERMADA"_s);
    const QString k = impostazioni.value(u"Sede/ChiaveCifratura"_s, ChiavePredefinita).toString();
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
const QString kStatementiInCorso = u"statements in progress"_s;

QString testoErrore(const QSqlError& e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Runs a VACUUM statement; the driver's text on failure, else empty.
QString vacuum(const QSqlDatabase& db, const QString& sql, const QString& file = {})
{
    QSqlQuery q(db);
    bool ok;
    if (file.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            q.bindValue(u":file"_s, file);
            ok = q.exec();
        }
    }
    return ok ? QString() : Sql::spiega(testoErrore(q.lastError()), db.databaseName());
}

// Closes and reopens the same connection handle, so that every holder of it keeps a working
// connection while the statements left pending on it are let go.
bool riapri(QSqlDatabase db)
{
    db.close();
    if (!db.open())
        return false;
    QSqlQuery q(db);
    q.exec(u"pragma synchronous=FULL"_s);
    q.exec(u"pragma cache_size=-32000"_s);
    OrdineTesti::Registra(db);
    return true;
}
} // namespace

bool CompattaDb(const QSqlDatabase& db, Dialoghi& dialoghi)
{
    const QString errore = vacuum(db, u"vacuum"_s);
    if (errore.isEmpty())
        return true;
    dialoghi.messaggio(u"Exception message = "_s + errore);
    return false;
}

// ---------------------------------------------------------------------------------------
// The package

namespace {
class Attesa
{
public:
    explicit Attesa(Dialoghi& d) : m_d(d) { m_d.attesa(true); }
    ~Attesa() { fine(); }
    void fine()
    {
        if (m_attiva)
            m_d.attesa(false);
        m_attiva = false;
    }
    Attesa(const Attesa&) = delete;
    Attesa& operator=(const Attesa&) = delete;

private:
    Dialoghi& m_d;
    bool m_attiva = true;
};
} // namespace

namespace {
// The same file once links are resolved (a hard link too): also when it does not exist yet.
bool stessoFile(const QString& a, const QString& b)
{
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (ia.exists() && ib.exists()) {
        struct stat sa{};
        struct stat sb{};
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

PacchettoSede::PacchettoSede(TDMSoci& dm, Dialoghi& dialoghi, InvioSede& invio)
    : m_dm(dm), m_dialoghi(dialoghi), m_invio(invio)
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

bool PacchettoSede::creaCopia(const QString& copia, QString* errore)
{
    if (QFileInfo::exists(copia) && !QFile::remove(copia)) {
        *errore = u"Impossibile eliminare il file "_s + QDir::toNativeSeparators(copia);
        return false;
    }
    // A snapshot taken inside one read transaction: consistent without closing the
    // connection.
    const QSqlDatabase db = m_dm.soci();
    const QString sql = u"vacuum into :file"_s;
    *errore = vacuum(db, sql, copia);
    if (errore->contains(kStatementiInCorso) && riapri(db))
        *errore = vacuum(db, sql, copia);
    if (!errore->isEmpty()) {
        QFile::remove(copia);
        return false;
    }
    return true;
}

bool PacchettoSede::svuotaRiferimentiCopia(QString* errore)
{
    if (!m_dm.apriVariati(errore))
        return false;
    try {
        // The snapshot is compact already. The reference rows go with their pages overwritten
        // by zeros, so nothing of them reaches the archive and the copy need not be
        // rewritten a second time.
        const QSqlDatabase db = m_dm.variati();
        Sql::eseguiDiretto(db, u"pragma secure_delete=on"_s);
        Transazione t(db);
        Sql::eseguiDiretto(db, u"delete from ateco2007"_s);
        Sql::eseguiDiretto(db, u"delete from ISA"_s);
        // The head office opens the copy with standard tools: no index of the program's own.
        OrdineTesti::TogliIndici(db);
        t.commit();
    } catch (const ErroreDb& e) {
        *errore = e.testo();
        m_dm.chiudiVariati();
        return false;
    }
    m_dm.chiudiVariati();
    return true;
}

void PacchettoSede::compattaSoci()
{
    const QSqlDatabase db = m_dm.soci();
    const QString errore = vacuum(db, u"vacuum"_s);
    if (errore.isEmpty())
        return;
    if (errore.contains(kStatementiInCorso) && riapri(db)) {
        CompattaDb(db, m_dialoghi);
        return;
    }
    m_dialoghi.messaggio(u"Exception message = "_s + errore);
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
    Parametri parametri(m_dm.soci(), m_dialoghi);
    const QByteArray k = CifraturaSede::chiave();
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
    // The marks are about to be cleared in bulk: not without a verified copy.
    if (!CopiaPrimaDi(m_dm.soci(), m_dm.cartella(), u"file dati per la sede"_s, m_dialoghi))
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
    passo(1, u"Copia del database..."_s);
    if (!creaCopia(copia, &errore))
        return fallito();
    passo(2, u"Svuotamento delle tabelle di riferimento nella copia..."_s);
    if (!svuotaRiferimentiCopia(&errore))
        return fallito();
    if (!QFileInfo::exists(copia))
        return fallito();
    // The archive is packed on a second thread (it only reads the copy) while the working
    // database is compacted and its marks are cleared in a transaction that is committed
    // only once the archive is there.
    passo(3, u"Compattazione del database di lavoro..."_s);
    auto zip = std::async(std::launch::async, [archivio = m_archivio, copia] {
        QString e;
        creaZip(archivio, copia, &e);
        return e;
    });
    compattaSoci();
    passo(4, u"Creazione dell'archivio "_s + nome + u"..."_s);
    const QSqlDatabase db = m_dm.soci();
    std::optional<Transazione> marchi;
    try {
        marchi.emplace(db);
        Sql::eseguiDiretto(db, u"update soci set flagvariato=false"_s);
        Sql::eseguiDiretto(db, u"update ricevute set flagvariato=false"_s);
        Sql::eseguiDiretto(db, u"update visticonf set flagvariato=false"_s);
    } catch (const ErroreDb&) {
        marchi.reset();
        zip.wait();
        throw;
    }
    errore = zip.get();
    // The archive must be on the disk before the marks go: after a power cut the changes
    // are then either in it or still marked.
    if (errore.isEmpty() && FileSicuro::sincronizzaFile(m_archivio, &errore))
        FileSicuro::sincronizzaCartella(QFileInfo(m_archivio).absolutePath(), &errore);
    if (!errore.isEmpty()) {
        marchi.reset();
        return fallito();
    }
    passo(5, u"Azzeramento dei segni di variazione..."_s);
    marchi->commit();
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
