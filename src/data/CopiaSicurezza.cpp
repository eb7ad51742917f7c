/*
 * Makes, lists and restores compressed copies of the SQLite working database. Crea takes a
 * snapshot, checks and compresses it on two threads, reads the result back and only then gives it
 * its final name. Estrai goes the other way and compares the unpacked database with the
 * description kept in the gzip header. Ripristina uses both: it unpacks the chosen copy, saves the
 * current database and swaps the files with a rename. Contenuto, that is version, section and row
 * counts, is the yardstick in both directions, and failures travel as Errore with a Genere that
 * callers act on.
 */
#include "CopiaSicurezza.h"

#include "Dialetto.h"

#include "OrdineTesti.h"
#include "UdmSoci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <signal.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace CopiaSicurezza {

namespace {

const QString kGruppo = u"CopieSicurezza/"_s;
const QString kSuffisso = u".sqlite.gz"_s;
// One MiB, the size of the buffers in comprimi and espandi; comprimi also takes a read shorter
// than this as the end of the file.
constexpr qint64 kBlocco = 1 << 20;
// Subfield of the gzip header that carries the copy's description.
constexpr char kSi1 = 'C', kSi2 = 'V';

QString nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// Does not return, so the code after a call can count on the condition just tested.
[[noreturn]] void fallisci(Genere g, const QString& testo)
{
    throw Errore(g, testo);
}

// Estrai recognises a failed write by the opening words of this text, so the two must change
// together.
QString testoScrittura(const QString& file, const QString& dettaglio)
{
    return u"Impossibile scrivere il file "_s + nativo(file) +
           u": il disco potrebbe essere pieno o non scrivibile ("_s + dettaglio + u")."_s;
}

// ---------------------------------------------------------------------------------------
// Files: names, flushing to disk, leftovers of interrupted work

bool vivo(qint64 pid)
{
    // Signal 0 sends nothing and only asks whether the process exists; EPERM means that it does
    // but belongs to another user. Zero and negative numbers are ruled out first because kill
    // would take them as process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes what an interrupted copy or restore of a process no longer running left behind:
// ".copia-in-corso.PID.N.sqlite", ".ripristino.PID.N.sqlite" (and their journals) and
// ".NAME.PID.parziale".
void pulisciAvanzi(const QString& cartella)
{
    // The process number lands in the first group for the temporary databases and in the second
    // for partial files: .copia-in-corso.4321.2.sqlite gives 4321. The names built by
    // nomeTemporaneo and Crea must keep to this pattern, or their leftovers stay in the folder.
    static const QRegularExpression avanzo(
        uR"(^\.(?:(?:copia-in-corso|ripristino)\.(\d+)\.\d+\.sqlite(?:-journal)?|.+\.(\d+)\.parziale)$)"_s);
    const QDir dir(cartella);
    // The names begin with a dot, so they are listed only when hidden files are asked for.
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden)) {
        const auto m = avanzo.match(nome);
        if (!m.hasMatch())
            continue;
        const qint64 pid = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLongLong();
        // Files of a live process are left alone: it may be in the middle of its own copy.
        if (!vivo(pid))
            QFile::remove(dir.filePath(nome));
    }
}

// The process number keeps two running programs apart and the counter keeps apart two calls within
// one. The counter is atomic, so calls from different threads also get different names.
QString nomeTemporaneo(const QString& cartella, const QString& tipo)
{
    static std::atomic<int> progressivo{0};
    return QDir(cartella).filePath(u'.' + tipo + u'.' + QString::number(::getpid()) + u'.' +
                                   QString::number(++progressivo) + u".sqlite"_s);
}

// Flushes a file written by someone else's code, such as QFile::copy, which leaves no handle to
// flush. False when the file cannot be opened or the flush fails.
bool sincronizzaFile(const QString& percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A rename is durable only once its folder is on disk too.
void sincronizzaCartella(const QString& cartella)
{
    const int fd =
        ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The first copy with a given time carries no number; a second one ends in _2 before the suffix.
// Elenca finds copies by the prefix and suffix used here.
QString nomeCopia(const QDateTime& quando, int versione, Tipo tipo, int n)
{
    QString nome = u"copia_"_s + quando.toString(u"yyyyMMdd_HHmmss"_s) + u"_v"_s +
                   QString::number(versione) + u'_' +
                   (tipo == Tipo::Manuale ? u"manuale"_s : u"automatica"_s);
    if (n > 1)
        nome += u'_' + QString::number(n);
    return nome + kSuffisso;
}

// ---------------------------------------------------------------------------------------
// Plain SQLite on a handle: the working connection's own, or one opened on a copy

struct Sqlite
{
    sqlite3* h = nullptr;
    // True only for a handle opened by apri. A handle taken from the working connection belongs to
    // Qt's driver and must not be closed here.
    bool proprio = false;
    Sqlite() = default;
    explicit Sqlite(sqlite3* esistente) : h(esistente) {}
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    ~Sqlite()
    {
        if (proprio && h)
            sqlite3_close_v2(h);
    }
    bool apri(const QString& file, int modi)
    {
        // Set before opening: SQLite usually hands out a handle even when the open fails, and the
        // destructor must close that one too.
        proprio = true;
        // The program's own name indexes need its collation for the integrity check.
        return sqlite3_open_v2(QFile::encodeName(file).constData(), &h, modi, nullptr) ==
                   SQLITE_OK &&
               OrdineTesti::Registra(h);
    }
    QString errore() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : u"?"_s; }

    // Rows of a statement, each as texts, its "?" bound in order to `valori`; throws the
    // driver's text.
    QList<QStringList> righe(const QString& sql, const QStringList& valori = {}) const
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray s = sql.toUtf8();
        if (sqlite3_prepare_v2(h, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        for (int i = 0; i < valori.size(); ++i) {
            // The encoded text lives for one pass of the loop, so SQLITE_TRANSIENT has SQLite take
            // its own copy.
            const QByteArray v = valori[i].toUtf8();
            sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        QList<QStringList> out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList r;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            out << r;
        }
        // Released before the result is looked at, so that the error path leaves no open
        // statement, which could hold a read lock on the database.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(h));
        return out;
    }
    // First column of the first row; no rows give an empty text, which the numeric callers read as
    // 0.
    QString valore(const QString& sql, const QStringList& valori = {}) const
    {
        const auto r = righe(sql, valori);
        return r.isEmpty() || r.first().isEmpty() ? QString() : r.first().first();
    }
    void esegui(const char* sql) const
    {
        char* msg = nullptr;
        if (sqlite3_exec(h, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
            // Copied first because the message belongs to SQLite and is freed before the throw.
            const std::string t = msg ? msg : "?";
            sqlite3_free(msg);
            throw std::runtime_error(t);
        }
    }
};

QString parametro(const Sqlite& db, const QString& chiave)
{
    return db.valore(u"select PValue from parametri where PName=?"_s, {chiave}).trimmed();
}

// Version, section and the rows of every table, read in one snapshot.
struct Contenuto
{
    int versione = 0;
    QString codSez;
    // Compared as a list, so the order matters. The query sorts by name, and the JSON description
    // gives its keys back sorted as well, so plain ASCII table names line up when Estrai compares
    // the two.
    QList<QPair<QString, qint64>> conteggi;
};

Contenuto leggiContenuto(const Sqlite& db)
{
    Contenuto c;
    // The underscore is escaped because LIKE takes it as any character: only names starting with
    // sqlite_, the internal tables, are left out.
    const auto tabelle =
        db.righe(u"select name from sqlite_master where type='table' and name not like "
                 u"'sqlite\\_%' escape '\\' order by name"_s);
    for (const QStringList& t : tabelle) {
        QString nome = t.value(0);
        // The replacement changes nome itself, so the count below is stored under t.value(0), the
        // name as it was read.
        const QString citato = u'"' + nome.replace(u'"', u"\"\""_s) + u'"';
        c.conteggi.append(
            {t.value(0), db.valore(u"select count(*) from "_s + citato).toLongLong()});
    }
    // A query on a missing table would throw. Without parametri the version stays 0 and the
    // section empty, and the row counts can still be compared.
    const bool haParametri = std::any_of(c.conteggi.cbegin(), c.conteggi.cend(), [](const auto& p) {
        return p.first.compare(u"parametri"_s, Qt::CaseInsensitive) == 0;
    });
    if (haParametri) {
        c.versione = parametro(db, u"DBVERSION"_s).toInt();
        c.codSez = parametro(db, u"CODSEZ"_s);
    }
    return c;
}

// The whole check of a database file: integrity, then the same version, section and counts
// as expected. Empty when it passes, else what failed.
QString verificaDb(const QString& file, const Contenuto& atteso)
{
    Sqlite db;
    if (!db.apri(file, SQLITE_OPEN_READONLY))
        return db.errore();
    // Mapped, the check reads each page once instead of through a small cache: about half
    // the time on a large section, and no heap for it.
    sqlite3_exec(db.h, "pragma mmap_size=2147418112", nullptr, nullptr, nullptr);
    try {
        const auto integrita = db.righe(u"pragma integrity_check"_s);
        // A sound database answers with the single row ok; otherwise the rows describe the damage
        // and the first one is reported.
        if (integrita.size() != 1 || integrita.first().value(0) != u"ok"_s)
            return u"controllo di integrità: "_s + integrita.value(0).value(0);
        // Read by the same function that produced the expected values from the source, so a
        // difference comes from the file and not from the way of counting.
        const Contenuto c = leggiContenuto(db);
        if (c.versione != atteso.versione)
            return u"versione del database "_s + QString::number(c.versione) + u" invece di "_s +
                   QString::number(atteso.versione);
        if (c.codSez != atteso.codSez)
            return u"codice sezione diverso"_s;
        if (c.conteggi != atteso.conteggi)
            return u"numero di righe diverso da quello atteso"_s;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// The gzip file: header with the description, the database as its one member

QByteArray descrizione(const InfoCopia& i)
{
    QJsonObject conteggi;
    for (const auto& [tabella, n] : i.conteggi)
        conteggi.insert(tabella, n);
    const QJsonObject o{{u"programma"_s, u"Corvalesi"_s},
                        {u"creata"_s, i.creata.toString(Qt::ISODateWithMs)},
                        {u"versione"_s, i.versione},
                        {u"codsez"_s, i.codSez},
                        {u"tipo"_s, i.tipo == Tipo::Manuale ? u"manuale"_s : u"automatica"_s},
                        {u"motivo"_s, i.motivo},
                        {u"byte"_s, i.byteDb},
                        {u"conteggi"_s, conteggi}};
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    QByteArray extra;
    extra.append(kSi1).append(kSi2);
    // A gzip extra subfield is two identifying bytes, a two-byte length with the low byte first,
    // then the data: 300 bytes of JSON give 0x2C, 0x01.
    extra.append(char(json.size() & 0xff)).append(char((json.size() >> 8) & 0xff));
    return extra + json;
}

std::optional<InfoCopia> daDescrizione(const QByteArray& extra)
{
    // Walks the subfields one after the other, skipping those with another identifier by their own
    // length. The loop stops when fewer than the four bytes of a subfield's head are left.
    for (qsizetype p = 0; p + 4 <= extra.size();) {
        const int lunghezza = quint8(extra[p + 2]) | (quint8(extra[p + 3]) << 8);
        if (extra[p] == kSi1 && extra[p + 1] == kSi2) {
            const QJsonObject o = QJsonDocument::fromJson(extra.mid(p + 4, lunghezza)).object();
            // The two identifying bytes could be used by another program as well, so the
            // description must also name this one.
            if (o.value(u"programma"_s).toString() != u"Corvalesi"_s)
                return std::nullopt;
            InfoCopia i;
            i.creata = QDateTime::fromString(o.value(u"creata"_s).toString(), Qt::ISODateWithMs);
            i.versione = o.value(u"versione"_s).toInt();
            i.codSez = o.value(u"codsez"_s).toString();
            // A word other than manuale counts as automatic, which makes the copy one that
            // Sfoltisci may remove.
            i.tipo =
                o.value(u"tipo"_s).toString() == u"manuale"_s ? Tipo::Manuale : Tipo::Automatica;
            i.motivo = o.value(u"motivo"_s).toString();
            i.byteDb = qint64(o.value(u"byte"_s).toDouble());
            const QJsonObject c = o.value(u"conteggi"_s).toObject();
            for (auto it = c.begin(); it != c.end(); ++it)
                i.conteggi.append({it.key(), qint64(it.value().toDouble())});
            return i;
        }
        p += 4 + lunghezza;
    }
    return std::nullopt;
}

// The system's reason for a failed write ("No space left on device"), which Qt's own text
// does not always carry.
QString erroreSistema(const QFile& f)
{
    // Saved first, since the Qt calls that follow may change errno.
    const int e = errno;
    const QString qt = f.errorString();
    return qt.isEmpty() || qt.contains(u"Unknown"_s) ? QString::fromLocal8Bit(strerror(e)) : qt;
}

struct Compresso
{
    QString errore; // empty: written and flushed
    quint32 crc = 0;
    qint64 byte = 0;
};

// `nome` is the file the clerk is told about (the copy's final name, not the hidden
// partial file written meanwhile).
Compresso comprimi(const QString& sorgente, const QString& destinazione, const QString& nome,
                   const QByteArray& extra, qint64 quando, std::atomic<qint64>& fatti,
                   const std::atomic<bool>& ferma)
{
    Compresso r;
    QFile in(sorgente);
    if (!in.open(QIODevice::ReadOnly)) {
        r.errore = u"Impossibile leggere il file "_s + nativo(sorgente) + u" ("_s +
                   in.errorString() + u")."_s;
        return r;
    }
    QFile out(destinazione);
    // Unbuffered, so a full disk shows up at the write that hits it, while errno still holds the
    // reason.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        r.errore = testoScrittura(nome, out.errorString());
        return r;
    }
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip file instead of its own format;
    // inflateInit2 takes the same sum to read one.
    if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        r.errore = u"Errore interno di compressione."_s;
        return r;
    }
    QByteArray voce = TDMSoci::DbSoci.toUtf8();
    gz_header h{};
    h.time = uLong(quando);
    h.os = 3;
    h.extra = reinterpret_cast<Bytef*>(const_cast<char*>(extra.constData()));
    h.extra_len = uInt(extra.size());
    h.name = reinterpret_cast<Bytef*>(voce.data());
    // zlib keeps pointers to the header, the name and the description and reads them during the
    // first deflate calls, so all three must stay alive and unchanged until then.
    deflateSetHeader(&z, &h);
    QByteArray bufIn(kBlocco, Qt::Uninitialized), bufOut(kBlocco, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    bool fine = false;
    while (!fine && r.errore.isEmpty()) {
        // Crea's check thread sets the flag when the snapshot fails. This text does not reach the
        // clerk, because Crea reports the failed check first.
        if (ferma) {
            r.errore = u"interrotta"_s;
            break;
        }
        const qint64 n = in.read(bufIn.data(), kBlocco);
        if (n < 0) {
            r.errore = u"Impossibile leggere il file "_s + nativo(sorgente) + u" ("_s +
                       in.errorString() + u")."_s;
            break;
        }
        // A short read marks the end. A file of exactly 2 MiB needs a third read of 0 bytes, and
        // that pass closes the stream.
        fine = n < kBlocco;
        // Taken over the uncompressed bytes, as in espandi, so that Crea can compare what went in
        // with what comes back.
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bufIn.constData()), uInt(n));
        r.byte += n;
        z.next_in = reinterpret_cast<Bytef*>(bufIn.data());
        z.avail_in = uInt(n);
        // A full output buffer means that deflate may hold more for the same input, so it is
        // called again until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(bufOut.data());
            z.avail_out = uInt(kBlocco);
            deflate(&z, fine ? Z_FINISH : Z_NO_FLUSH);
            const qint64 prodotti = kBlocco - z.avail_out;
            if (prodotti > 0 && out.write(bufOut.constData(), prodotti) != prodotti) {
                r.errore = testoScrittura(nome, erroreSistema(out));
                break;
            }
        } while (z.avail_out == 0);
        fatti = r.byte;
    }
    deflateEnd(&z);
    // Flushed to disk before success is reported: Crea renames the file afterwards, and the final
    // name must not stand for data still in memory.
    if (r.errore.isEmpty() && (!out.flush() || ::fsync(out.handle()) != 0))
        r.errore = testoScrittura(nome, erroreSistema(out));
    out.close();
    r.crc = quint32(crc);
    return r;
}

struct Espanso
{
    QString errore;
    quint32 crc = 0;
    qint64 byte = 0;
};

// Unpacks the gzip member of `file`, writing it to `uscita` when given; zlib checks the
// stream's own CRC and length, and a stream that ends early is an error.
Espanso espandi(const QString& file, QFile* uscita, std::atomic<qint64>& fatti)
{
    Espanso r;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        r.errore = in.errorString();
        return r;
    }
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        r.errore = u"errore interno"_s;
        return r;
    }
    QByteArray bufIn(kBlocco, Qt::Uninitialized), bufOut(kBlocco, Qt::Uninitialized);
    uLong crc = crc32(0, nullptr, 0);
    int rc = Z_OK;
    while (rc != Z_STREAM_END && r.errore.isEmpty()) {
        const qint64 n = in.read(bufIn.data(), kBlocco);
        // End of file before zlib has seen the end of the stream: the file was cut short.
        if (n <= 0) {
            r.errore = n < 0 ? in.errorString() : u"il file è troncato"_s;
            break;
        }
        z.next_in = reinterpret_cast<Bytef*>(bufIn.data());
        z.avail_in = uInt(n);
        // One input block can unpack to many output blocks. The loop also ends with the stream, so
        // bytes after it are ignored.
        while (z.avail_in > 0 && rc != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(bufOut.data());
            z.avail_out = uInt(kBlocco);
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END) {
                r.errore = u"dati compressi non validi"_s;
                break;
            }
            const qint64 prodotti = kBlocco - z.avail_out;
            // Computed also when there is no output file, which is how Crea reads a copy back
            // without unpacking it to disk.
            crc = crc32(crc, reinterpret_cast<const Bytef*>(bufOut.constData()), uInt(prodotti));
            r.byte += prodotti;
            if (uscita && prodotti > 0 && uscita->write(bufOut.constData(), prodotti) != prodotti) {
                r.errore = testoScrittura(uscita->fileName(), uscita->errorString());
                break;
            }
        }
        // Position in the compressed file, so callers divide by that file's size; comprimi counts
        // uncompressed bytes instead.
        fatti = in.pos();
    }
    inflateEnd(&z);
    r.crc = quint32(crc);
    return r;
}

// Runs `lavoro` on a second thread while the caller's thread reports progress: the window
// that started it keeps painting.
template <typename F>
auto aspetta(F&& lavoro, const Avanzamento& avanzamento, const std::function<int()>& percento,
             const QString& fase)
{
    // Looks every 40 milliseconds whether the work is done. The progress function runs on the
    // calling thread, so it may touch the window, and get() passes on an exception thrown by the
    // work.
    auto futuro = std::async(std::launch::async, std::forward<F>(lavoro));
    while (futuro.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
        if (avanzamento)
            avanzamento(percento(), fase);
    return futuro.get();
}

sqlite3* maniglia(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // Qt hands out the native handle in a variant whose type depends on the driver. The type name
    // is checked first, because reading another driver's handle as sqlite3* would be undefined.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// The snapshot: the database as one read transaction sees it, copied page by page through
// the online backup into `file`, with its version, section and counts read in the same
// transaction.
Contenuto istantanea(sqlite3* sorgente, const QString& file, const Avanzamento& avanzamento)
{
    Sqlite src(sorgente);
    Contenuto c;
    // A connection already inside a transaction would refuse BEGIN. In that case the open
    // transaction is used as it is and left for its owner to close.
    const bool propria = sqlite3_get_autocommit(sorgente) != 0;
    try {
        if (propria)
            src.esegui("BEGIN");
        // This first read fixes the state that the transaction sees; the backup below runs on the
        // same connection and copies that same state.
        c = leggiContenuto(src);
    } catch (const std::exception& e) {
        if (propria)
            sqlite3_exec(sorgente, "ROLLBACK", nullptr, nullptr, nullptr);
        fallisci(Genere::Sorgente, u"Impossibile leggere il database di lavoro ("_s +
                                       QString::fromUtf8(e.what()) + u")."_s);
    }
    // To be called on each way out from here on: an open read transaction would go on holding its
    // lock on the working database.
    auto chiudiLettura = [&] {
        if (propria)
            sqlite3_exec(sorgente, "COMMIT", nullptr, nullptr, nullptr);
    };
    Sqlite dst;
    if (!dst.apri(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {
        const QString e = dst.errore();
        chiudiLettura();
        fallisci(Genere::Scrittura, testoScrittura(file, e));
    }
    // The snapshot is checked before it is used: it needs no journal of its own.
    sqlite3_exec(dst.h, "pragma journal_mode=off; pragma synchronous=off", nullptr, nullptr,
                 nullptr);
    // SQLite reports backup errors on the destination handle, which is why the texts below come
    // from dst.
    sqlite3_backup* b = sqlite3_backup_init(dst.h, "main", sorgente, "main");
    if (!b) {
        const QString e = dst.errore();
        chiudiLettura();
        fallisci(Genere::Sorgente, u"Impossibile leggere il database di lavoro ("_s + e + u")."_s);
    }
    int rc;
    int attese = 0;
    do {
        // 1024 pages at a time, so that progress can be shown between steps.
        rc = sqlite3_backup_step(b, 1024);
        const int totale = sqlite3_backup_pagecount(b);
        // The snapshot takes the first 25 percent of the whole: with 3000 of 4000 pages still to
        // copy it shows 6.
        if (avanzamento && totale > 0)
            avanzamento(int(25.0 * (totale - sqlite3_backup_remaining(b)) / totale),
                        u"Copia del database..."_s);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // The counter is not reset by a successful step: over the whole copy there are at most
            // 250 waits of 20 milliseconds, 5 seconds in all.
            if (++attese > 250)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    const QString e = dst.errore();
    chiudiLettura();
    if (rc != SQLITE_DONE) {
        // The distinction matters to Ripristina: a write error stops it, while a source error
        // makes it treat the working database as damaged and keep the raw file. The mask catches
        // the extended I/O codes, which hold the basic one in their low byte.
        if (rc == SQLITE_FULL || rc == SQLITE_IOERR || (rc & 0xff) == SQLITE_IOERR ||
            rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY)
            fallisci(Genere::Scrittura, testoScrittura(file, e));
        fallisci(Genere::Sorgente, u"Impossibile leggere il database di lavoro ("_s + e + u")."_s);
    }
    return c;
}

// The destination exists (made when missing) and takes files.
void preparaDestinazione(const QString& cartella)
{
    if (!QDir().mkpath(cartella) || !QFileInfo(cartella).isDir())
        fallisci(Genere::Destinazione, u"La cartella delle copie di sicurezza "_s +
                                           nativo(cartella) +
                                           u" non esiste e non può essere creata."_s);
    // Really creating a file also catches a read-only disk. The name fits the pattern of
    // pulisciAvanzi, so one left by a killed process is removed later.
    const QString prova = QDir(cartella).filePath(u".prova-scrittura."_s +
                                                  QString::number(::getpid()) + u".parziale"_s);
    QFile f(prova);
    if (!f.open(QIODevice::WriteOnly))
        fallisci(Genere::Destinazione, u"La cartella delle copie di sicurezza "_s +
                                           nativo(cartella) + u" non è scrivibile ("_s +
                                           f.errorString() + u")."_s);
    f.close();
    f.remove();
}

Contenuto contenutoDi(const InfoCopia& i)
{
    return {i.versione, i.codSez, i.conteggi};
}

QString cartellaDelDb(const QSqlDatabase& db)
{
    return QFileInfo(db.databaseName()).absolutePath();
}

} // namespace

// ---------------------------------------------------------------------------------------

qint64 InfoCopia::righe(const QString& tabella) const
{
    for (const auto& [t, n] : conteggi)
        if (t.compare(tabella, Qt::CaseInsensitive) == 0)
            return n;
    // Tells a table that is not in the copy from an empty one, which gives 0; DescriviConteggi
    // shows the first as a dash.
    return -1;
}

Impostazioni LeggiImpostazioni(const QString& cartellaPostazione)
{
    const QSettings s(QDir(cartellaPostazione).filePath(FileImpostazioni), QSettings::IniFormat);
    Impostazioni i;
    i.destinazione = s.value(kGruppo + u"Destinazione"_s).toString().trimmed();
    bool ok = false;
    const int n = s.value(kGruppo + u"Conserva"_s, ConservaPredefinita).toInt(&ok);
    // Text that is no number, zero and negative values fall back to the default, so a bad setting
    // cannot empty the folder of copies.
    i.conserva = ok && n > 0 ? n : ConservaPredefinita;
    return i;
}

bool ScriviImpostazioni(const QString& cartellaPostazione, const Impostazioni& impostazioni)
{
    QSettings s(QDir(cartellaPostazione).filePath(FileImpostazioni), QSettings::IniFormat);
    s.setValue(kGruppo + u"Destinazione"_s, impostazioni.destinazione.trimmed());
    s.setValue(kGruppo + u"Conserva"_s, qMax(1, impostazioni.conserva));
    // Forces the write now, so that status() tells whether the file was really written.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString CartellaCopie(const QString& cartellaPostazione, const Impostazioni& impostazioni)
{
    const QDir base(cartellaPostazione);
    // A relative destination is taken from the workstation folder and an absolute one stays as it
    // is; an empty one means copie inside that folder.
    return QDir::cleanPath(base.absoluteFilePath(
        impostazioni.destinazione.isEmpty() ? u"copie"_s : impostazioni.destinazione));
}

// Empty when the folder can be used, else the text to show. The test creates the folder when it is
// missing.
QString ControllaDestinazione(const QString& cartella)
{
    try {
        preparaDestinazione(cartella);
    } catch (const Errore& e) {
        return e.testo();
    }
    return {};
}

QString DescriviTipo(Tipo tipo)
{
    return tipo == Tipo::Manuale ? u"manuale"_s : u"automatica"_s;
}

QString DescriviConteggi(const InfoCopia& info)
{
    const auto n = [&](const QString& t) {
        const qint64 v = info.righe(t);
        return v < 0 ? u"-"_s : QString::number(v);
    };
    return n(u"soci"_s) + u" associati, "_s + n(u"ricevute"_s) + u" ricevute, "_s +
           n(u"visticonf"_s) + u" righe di contratti e verbali"_s;
}

// Reads the header without unpacking the database, which keeps listing fast. Damage further on in
// the file goes unnoticed here and is found by Estrai.
InfoCopia LeggiInfo(const QString& file)
{
    const auto illeggibile = [&](const QString& motivo) {
        fallisci(Genere::Illeggibile, u"Il file "_s + nativo(file) +
                                          u" non è una copia di sicurezza leggibile ("_s + motivo +
                                          u")."_s);
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        illeggibile(f.errorString());
    // The extra field has a 16-bit length, so 128 KiB hold the largest one together with the file
    // name.
    const QByteArray inizio = f.read(128 * 1024);
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        illeggibile(u"errore interno"_s);
    QByteArray extra(65536, '\0');
    gz_header h{};
    h.extra = reinterpret_cast<Bytef*>(extra.data());
    h.extra_max = uInt(extra.size());
    // zlib fills the header structure while inflating, so it must be registered after inflateInit2
    // and before the first inflate.
    inflateGetHeader(&z, &h);
    QByteArray scarto(64 * 1024, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inizio.constData()));
    z.avail_in = uInt(inizio.size());
    int rc = Z_OK;
    while (h.done == 0 && rc == Z_OK && z.avail_in > 0) {
        z.next_out = reinterpret_cast<Bytef*>(scarto.data());
        z.avail_out = uInt(scarto.size());
        // Z_BLOCK lets zlib stop at block boundaries; the loop ends when the header is complete
        // and whatever was unpacked is thrown away.
        rc = inflate(&z, Z_BLOCK);
    }
    inflateEnd(&z);
    // zlib sets the pointer to null when the file has no extra field, as with an ordinary gzip
    // file.
    if (h.done != 1 || !h.extra)
        illeggibile(u"intestazione mancante"_s);
    // The length in the file may exceed the buffer, so it is limited to what was really stored.
    auto info = daDescrizione(extra.left(qMin<qsizetype>(h.extra_len, extra.size())));
    if (!info)
        illeggibile(u"intestazione mancante"_s);
    info->percorso = QFileInfo(file).absoluteFilePath();
    return *info;
}

QList<InfoCopia> Elenca(const QString& cartellaCopie)
{
    QList<InfoCopia> copie;
    const QDir dir(cartellaCopie);
    for (const QString& nome : dir.entryList({u"copia_*"_s + kSuffisso}, QDir::Files)) {
        try {
            copie << LeggiInfo(dir.filePath(nome));
        } catch (const Errore&) {
            // Not one of ours, or damaged: restore will say so if it is chosen by hand.
        }
    }
    std::sort(copie.begin(), copie.end(), [](const InfoCopia& a, const InfoCopia& b) {
        // Newest first, an order Sfoltisci depends on. Copies of the same instant go by path, so
        // the result is the same each time.
        return a.creata != b.creata ? a.creata > b.creata : a.percorso > b.percorso;
    });
    return copie;
}

// Manual and automatic copies count alike, and the date is the one in the description, not that of
// the file.
bool CopiaDelGiorno(const QString& cartellaCopie, const QDate& giorno)
{
    const auto copie = Elenca(cartellaCopie);
    return std::any_of(copie.cbegin(), copie.cend(),
                       [&](const InfoCopia& c) { return c.creata.date() == giorno; });
}

int Sfoltisci(const QString& cartellaCopie, int conserva)
{
    int tenute = 0, tolte = 0;
    // Relies on the newest coming first: with 3 to keep and 5 automatic copies, the fourth and
    // fifth are removed and the result is 2. Manual copies are neither counted nor removed.
    for (const InfoCopia& c : Elenca(cartellaCopie)) {
        if (c.tipo != Tipo::Automatica)
            continue;
        if (++tenute > qMax(1, conserva) && QFile::remove(c.percorso))
            ++tolte;
    }
    return tolte;
}

bool DelFile(const QSqlDatabase& db)
{
    return !Dialetto::suServer(db);
}

// Gives back the description of the finished copy, or throws. The connection must be an open
// SQLite one; the transaction state it had is left as it was. Until the final rename the copy
// exists only under a hidden temporary name.
InfoCopia Crea(const QSqlDatabase& db, const QString& cartellaPostazione,
               const Richiesta& richiesta, const Avanzamento& avanzamento)
{
    if (!DelFile(db))
        fallisci(Genere::Sorgente, TestoSuServer);
    sqlite3* sorgente = maniglia(db);
    if (!sorgente)
        fallisci(Genere::Sorgente, u"Il database di lavoro non è aperto: impossibile farne una "
                                   u"copia di sicurezza."_s);
    const Impostazioni imp = LeggiImpostazioni(cartellaPostazione);
    // A relative folder in the request is taken from the workstation folder, as for the one in the
    // settings.
    const QString destinazione =
        richiesta.destinazione.isEmpty()
            ? CartellaCopie(cartellaPostazione, imp)
            : QDir::cleanPath(QDir(cartellaPostazione).absoluteFilePath(richiesta.destinazione));
    preparaDestinazione(destinazione);
    const QString cartellaDb = cartellaDelDb(db);
    pulisciAvanzi(destinazione);
    pulisciAvanzi(cartellaDb);

    InfoCopia info;
    // Taken once: the file name, the gzip header and the description all carry this same moment.
    info.creata = QDateTime::currentDateTime();
    info.tipo = richiesta.tipo;
    info.motivo = richiesta.motivo;

    // 1. The snapshot, beside the working database (a local disk, whatever the destination).
    const QString scatto = nomeTemporaneo(cartellaDb, u"copia-in-corso"_s);
    // Deletes its file on each way out, exceptions included. It is set up before istantanea so
    // that a half-written snapshot goes too; the snapshot is removed even after success, since
    // only the compressed file is kept.
    struct Rimuovi
    {
        QString file;
        ~Rimuovi()
        {
            if (!file.isEmpty()) {
                QFile::remove(file);
                QFile::remove(file + u"-journal"_s);
            }
        }
    } rimuoviScatto{scatto};
    const Contenuto c = istantanea(sorgente, scatto, avanzamento);
    info.versione = c.versione;
    info.codSez = c.codSez;
    info.conteggi = c.conteggi;
    info.byteDb = QFileInfo(scatto).size();

    // 2. Checked and compressed at once, on two threads; the caller's thread reports.
    QString finale;
    // Takes the first free name: without a number, then _2, _3 and so on, so an existing copy is
    // not overwritten.
    for (int n = 1; finale.isEmpty() || QFileInfo::exists(finale); ++n)
        finale = QDir(destinazione).filePath(nomeCopia(info.creata, info.versione, info.tipo, n));
    const QString parziale = QDir(destinazione)
                                 .filePath(u'.' + QFileInfo(finale).fileName() + u'.' +
                                           QString::number(::getpid()) + u".parziale"_s);
    Rimuovi rimuoviParziale{parziale};
    std::atomic<qint64> compressi{0};
    std::atomic<bool> ferma{false};
    const QByteArray extra = descrizione(info);
    // Both threads only read the snapshot. The future is declared after the guards and the data
    // the thread uses: if something throws, its destructor waits for the thread before the files
    // are deleted.
    auto verifica = std::async(std::launch::async, [&] {
        const QString e = verificaDb(scatto, c);
        if (!e.isEmpty())
            ferma = true;
        return e;
    });
    // At least 1, so that the percentage does not divide by zero.
    const qint64 totale = qMax<qint64>(1, info.byteDb);
    // Compression covers 25 to 90 percent: with half of the bytes done the window shows 57.
    const Compresso compresso = aspetta(
        [&] {
            return comprimi(scatto, parziale, finale, extra, info.creata.toSecsSinceEpoch(),
                            compressi, ferma);
        },
        avanzamento, [&] { return 25 + int(65.0 * compressi / totale); },
        u"Compressione e verifica della copia..."_s);
    // The integrity check usually outlasts the compression: the window keeps painting.
    while (verifica.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready)
        if (avanzamento)
            avanzamento(90, u"Verifica della copia..."_s);
    // Looked at before the compression error, which after a failed check says only that the work
    // was interrupted.
    const QString erroreVerifica = verifica.get();
    if (!erroreVerifica.isEmpty())
        fallisci(Genere::Verifica,
                 u"La copia di sicurezza non ha superato la verifica ed è stata eliminata ("_s +
                     erroreVerifica + u")."_s);
    if (!compresso.errore.isEmpty())
        fallisci(Genere::Scrittura, compresso.errore);

    // 3. Read back from the destination: the stored file gives the checked bytes again.
    std::atomic<qint64> letti{0};
    const qint64 dimensione = qMax<qint64>(1, QFileInfo(parziale).size());
    const Espanso riletto =
        aspetta([&] { return espandi(parziale, nullptr, letti); }, avanzamento,
                [&] { return 90 + int(10.0 * letti / dimensione); }, u"Rilettura della copia..."_s);
    // Compared as uncompressed data: checksum and length must equal those taken while compressing.
    // The partial file is still under the guard, so a failure here deletes it.
    if (!riletto.errore.isEmpty() || riletto.crc != compresso.crc || riletto.byte != compresso.byte)
        fallisci(Genere::Verifica,
                 u"La copia di sicurezza non ha superato la verifica ed è stata eliminata ("_s +
                     (riletto.errore.isEmpty() ? u"contenuto riletto diverso"_s : riletto.errore) +
                     u")."_s);

    // 4. Only now does it count: renamed to its name, the folder flushed.
    if (std::rename(QFile::encodeName(parziale).constData(),
                    QFile::encodeName(finale).constData()) != 0)
        fallisci(Genere::Scrittura,
                 testoScrittura(finale, QString::fromLocal8Bit(strerror(errno))));
    // The partial name no longer exists after the rename, so the guard has nothing left to delete.
    rimuoviParziale.file.clear();
    sincronizzaCartella(destinazione);
    info.percorso = finale;
    if (avanzamento)
        avanzamento(100, u"Copia di sicurezza conclusa."_s);
    // Old copies go only once the new one is in place; the new one is the first of those kept. The
    // number to keep comes from the settings even when the request named another folder.
    if (info.tipo == Tipo::Automatica)
        Sfoltisci(destinazione, imp.conserva);
    return info;
}

// Unpacks a copy into destinazione, replacing what is there, and checks it. On return the file is
// complete and belongs to the caller; a copy that proves damaged or cannot be written leaves no
// file behind.
InfoCopia Estrai(const QString& fileCopia, const QString& destinazione,
                 const Avanzamento& avanzamento)
{
    const InfoCopia info = LeggiInfo(fileCopia);
    const auto danneggiata = [&](const QString& motivo) {
        QFile::remove(destinazione);
        fallisci(Genere::Illeggibile, u"La copia "_s + nativo(fileCopia) +
                                          u" è danneggiata o incompleta e non può essere "
                                          u"ripristinata ("_s +
                                          motivo + u")."_s);
    };
    QFile out(destinazione);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fallisci(Genere::Scrittura, testoScrittura(destinazione, out.errorString()));
    std::atomic<qint64> letti{0};
    const qint64 dimensione = qMax<qint64>(1, QFileInfo(fileCopia).size());
    const Espanso e =
        aspetta([&] { return espandi(fileCopia, &out, letti); }, avanzamento,
                [&] { return int(60.0 * letti / dimensione); }, u"Lettura della copia..."_s);
    const bool scritto = out.flush() && ::fsync(out.handle()) == 0;
    // Read before close, which may reset the error.
    const QString erroreScrittura = out.errorString();
    out.close();
    if (!e.errore.isEmpty()) {
        // A full disk is no fault of the copy, so this case is reported as a write error and not
        // as a damaged copy.
        if (e.errore.startsWith(u"Impossibile scrivere"_s)) {
            QFile::remove(destinazione);
            fallisci(Genere::Scrittura, e.errore);
        }
        danneggiata(e.errore);
    }
    if (!scritto) {
        QFile::remove(destinazione);
        fallisci(Genere::Scrittura, testoScrittura(destinazione, erroreScrittura));
    }
    // The values from the header must match the unpacked database, so a file that is intact but
    // does not fit its description is refused as well.
    const QString verifica = aspetta([&] { return verificaDb(destinazione, contenutoDi(info)); },
                                     avanzamento, [] { return 80; }, u"Verifica della copia..."_s);
    if (!verifica.isEmpty())
        danneggiata(verifica);
    return info;
}

// The working database stays untouched until the chosen copy has been unpacked and checked and the
// present state has been saved. Versions up to versioneMassima are accepted, older ones included.
EsitoRipristino Ripristina(TDMSoci& dm, const QString& fileCopia, int versioneMassima,
                           const Avanzamento& avanzamento)
{
    EsitoRipristino esito;
    const InfoCopia info = LeggiInfo(fileCopia);
    if (info.versione > versioneMassima)
        fallisci(Genere::Versione,
                 u"La copia "_s + nativo(fileCopia) + u" è di una versione del database ("_s +
                     QString::number(info.versione) +
                     u") più recente di quella gestita da questo programma ("_s +
                     QString::number(versioneMassima) +
                     u"): non può essere ripristinata. Aggiornare prima il programma."_s);
    QString erroreDb;
    const QString fileDb = dm.fileDatabase(TDMSoci::UdlSoci, &erroreDb);
    if (fileDb.isEmpty())
        fallisci(Genere::Sostituzione,
                 u"Impossibile trovare il database di lavoro ("_s + erroreDb + u")."_s);
    const QString cartellaDb = QFileInfo(fileDb).absolutePath();
    pulisciAvanzi(cartellaDb);

    // The working database as it is now: its section, and whether it can be read at all.
    const bool eraAperto = dm.sociAperto();
    bool leggibile = eraAperto || (QFileInfo(fileDb).isFile() && dm.apriSoci());
    QString codSezAttuale;
    if (leggibile) {
        try {
            sqlite3* h = maniglia(dm.soci());
            if (!h)
                throw std::runtime_error("chiuso");
            // The temporary Sqlite does not own the handle, so the working connection stays open.
            codSezAttuale = parametro(Sqlite(h), u"CODSEZ"_s);
        } catch (const std::exception&) {
            // A database that cannot be read does not stop the restore: it only changes how the
            // old file is kept further down.
            leggibile = false;
        }
    }
    // Compared only when both sections are known, so a damaged working database can still be
    // replaced.
    if (!codSezAttuale.isEmpty() && !info.codSez.isEmpty() && codSezAttuale != info.codSez)
        fallisci(Genere::Sezione, u"La copia "_s + nativo(fileCopia) + u" è della sezione "_s +
                                      info.codSez +
                                      u", mentre questa postazione è della sezione "_s +
                                      codSezAttuale + u": non può essere ripristinata."_s);

    // The copy unpacked and checked beside the working database, on the same disk.
    const QString nuovo = nomeTemporaneo(cartellaDb, u"ripristino"_s);
    // Unpacking fills the first half of the bar and the safety copy the second: 80 from Estrai
    // shows as 40, 90 from Crea as 95.
    const Avanzamento meta = [&](int p, const QString& f) {
        if (avanzamento)
            avanzamento(p / 2, f);
    };
    esito.ripristinata = Estrai(fileCopia, nuovo, meta);
    esito.ripristinata.percorso = QFileInfo(fileCopia).absoluteFilePath();
    struct Rimuovi
    {
        QString file;
        ~Rimuovi()
        {
            if (!file.isEmpty())
                QFile::remove(file);
        }
    } rimuoviNuovo{nuovo};

    // Nothing is replaced without a copy of what is replaced.
    const QString ora = QDateTime::currentDateTime().toString(u"yyyyMMdd_HHmmss"_s);
    if (leggibile) {
        try {
            // An automatic copy, so older ones may be thinned out at its end, even the one being
            // restored if it lies in that folder. That is why Estrai has unpacked it beforehand.
            esito.copiaPrecedente =
                Crea(dm.soci(), dm.cartella(), {Tipo::Automatica, u"prima del ripristino"_s, {}},
                     [&](int p, const QString& f) {
                         if (avanzamento)
                             avanzamento(50 + p / 2, f);
                     });
        } catch (const Errore& e) {
            // A damaged database cannot give a verified copy: it is kept aside as it is.
            if (e.genere() != Genere::Verifica && e.genere() != Genere::Sorgente)
                fallisci(e.genere(), u"Ripristino non eseguito: "_s + e.testo());
            // Leads into the branch below, which keeps the raw file. Other failures, such as a
            // full disk, have already ended the restore above.
            leggibile = false;
        }
    }
    // When there is no database file at all there is nothing to keep, and the restore goes
    // straight on.
    if (!leggibile && QFileInfo(fileDb).isFile()) {
        const QString cartella = CartellaCopie(dm.cartella(), LeggiImpostazioni(dm.cartella()));
        preparaDestinazione(cartella);
        esito.conservato = QDir(cartella).filePath(u"danneggiato_"_s + ora + u".sqlite"_s);
        // The raw copy must be on disk before the original is replaced, so a failed flush counts
        // as a failed copy.
        if (!QFile::copy(fileDb, esito.conservato) || !sincronizzaFile(esito.conservato)) {
            QFile::remove(esito.conservato);
            fallisci(Genere::Scrittura,
                     u"Ripristino non eseguito: "_s +
                         testoScrittura(esito.conservato, u"copia non riuscita"_s));
        }
    }

    // The replacement: the connection closed, journals of the old file set aside, one rename.
    dm.chiudiVariati();
    dm.chiudiSoci();
    // SQLite looks for these files by the database's name and would apply an old journal to the
    // restored file, damaging it. They are renamed with the time, not deleted, so they stay
    // available.
    for (const QString& s : {u"-journal"_s, u"-wal"_s, u"-shm"_s})
        if (QFileInfo::exists(fileDb + s))
            QFile::rename(fileDb + s, fileDb + s + u".prima-del-ripristino-"_s + ora);
    // Source and target share a folder, so the rename replaces the file in one move: either the
    // old database or the new one is there, with no half-written state.
    const bool sostituito = std::rename(QFile::encodeName(nuovo).constData(),
                                        QFile::encodeName(fileDb).constData()) == 0;
    const QString errno_ = QString::fromLocal8Bit(strerror(errno));
    if (sostituito) {
        // The temporary name is now the working database itself, so the guard must let go of it.
        rimuoviNuovo.file.clear();
        sincronizzaCartella(cartellaDb);
    }
    // After a replacement the database is opened even if it was closed before. After a failed one
    // it is reopened before the error below is thrown, so a program that had it open can go on.
    if (eraAperto || sostituito)
        dm.apriSoci();
    if (!sostituito)
        fallisci(Genere::Sostituzione, u"Impossibile sostituire il database di lavoro "_s +
                                           nativo(fileDb) + u" ("_s + errno_ +
                                           u"): il database non è stato modificato."_s);
    if (avanzamento)
        avanzamento(100, u"Ripristino concluso."_s);
    return esito;
}

} // namespace CopiaSicurezza
