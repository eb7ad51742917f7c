/*
 * Works out which folders the program uses and carries the description of the database between
 * three forms: the data-link file, a libpq keyword string and the DataLink struct. Both readers
 * pass each key and value through one keyword table, then check that the result names a database,
 * and for a PostgreSQL link both refuse a password keyword. Failures come back as nullopt or
 * false, with a sentence for the user in the optional `errore`. No state is kept between calls:
 * the folders are worked out afresh from the arguments, the environment and the executable's
 * place.
 */
#include "Postazione.h"

#include <QCoreApplication>
#include <QDir>
#include "FileSicuro.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace Postazione {

QString cartellaPredefinita()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A variable set to the empty string counts as not set.
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir(base).filePath(u"corvalesi"_s);
}

// The first source that answers wins, and a folder named by argument or environment is returned
// without checking that it exists.
QString risolvi(const QStringList& argomenti)
{
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        // As the last argument, with no folder after it, the option is passed over and the search
        // goes on to the environment.
        if (a == u"--cartella"_s && i + 1 < argomenti.size())
            return QDir(argomenti[i + 1]).absolutePath();
        // 11 is the length of `--cartella=`.
        if (a.startsWith(u"--cartella="_s))
            return QDir(a.mid(11)).absolutePath();
    }
    const QString env = qEnvironmentVariable("CORVALESI_CARTELLA");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // The executable's folder can be asked only once the application object exists; called
    // earlier, this step is skipped.
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(QDir(exe).filePath(u"dbvelmoran.udl"_s)))
            return exe;
    }
    return cartellaPredefinita();
}

namespace {
// Whole keywords are compared without regard to case: `PWD` matches, `password2` does not.
// `passfile` is refused with them, though it names a file.
bool chiavePassword(const QString& chiave)
{
    for (const char16_t* k : {u"password", u"pwd", u"passfile"})
        if (chiave.compare(QStringView(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A keyword of either form (the data-link file's or libpq's) into its field; false for one
// we do not know.
bool assegna(DataLink& link, const QString& chiave, const QString& valore)
{
    // Synonyms fill the same field, so the later one wins: `Host=a;Server=b` leaves `b`. The
    // password keywords must stay out of this table, since leggiUdl finds them among the keys it
    // did not know.
    const struct
    {
        const char16_t* nome;
        QString DataLink::*campo;
    } kChiavi[] = {
        {u"Provider", &DataLink::provider},   {u"Data Source", &DataLink::dataSource},
        {u"Host", &DataLink::host},           {u"Server", &DataLink::host},
        {u"Port", &DataLink::porta},          {u"Database", &DataLink::database},
        {u"dbname", &DataLink::database},     {u"Initial Catalog", &DataLink::database},
        {u"User", &DataLink::utente},         {u"User ID", &DataLink::utente},
        {u"SSLMode", &DataLink::sslMode},     {u"Service", &DataLink::servizio},
    };
    for (const auto& k : kChiavi)
        if (chiave.compare(QStringView(k.nome), Qt::CaseInsensitive) == 0) {
            link.*k.campo = valore;
            return true;
        }
    return false;
}
} // namespace

std::optional<DataLink> leggiUdl(const QString& percorso, QString* errore)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (errore)
            *errore = u"Impossibile leggere il file "_s + percorso + u": "_s + f.errorString();
        return std::nullopt;
    }
    const QByteArray byte = f.readAll();
    // Data-link files written on other systems are UTF-16 with a byte-order mark.
    QString testo;
    if (byte.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringConverter::Utf16LE);
        testo = dec.decode(byte.mid(2));
    } else {
        testo = QString::fromUtf8(byte);
    }
    DataLink link;
    QStringList ignote;
    for (QString riga : testo.split(u'\n')) {
        // Trimming also removes the `\r` that scriviUdl puts before each `\n`.
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(u'[') || riga.startsWith(u';'))
            continue;
        // The line is cut at semicolons before quotes are looked at, so even a quoted value cannot
        // hold one.
        for (const QString& coppia : riga.split(u';', Qt::SkipEmptyParts)) {
            // Only the first `=` divides key from value; later ones belong to the value.
            const qsizetype uguale = coppia.indexOf(u'=');
            if (uguale < 0)
                continue;
            const QString chiave = coppia.left(uguale).trimmed();
            QString valore = coppia.mid(uguale + 1).trimmed();
            // The length test keeps a lone quote mark from being taken for a pair.
            if (valore.size() >= 2 && valore.startsWith(u'"') && valore.endsWith(u'"'))
                valore = valore.mid(1, valore.size() - 2);
            // Unknown keys are set aside, not refused at once, because the provider that decides
            // their fate may come later in the file.
            if (!assegna(link, chiave, valore))
                ignote << chiave;
        }
    }
    const auto rifiuta = [&](const QString& motivo) -> std::optional<DataLink> {
        if (errore)
            *errore = u"Il file "_s + percorso + u' ' + motivo;
        return std::nullopt;
    };
    if (link.provider.compare(u"PostgreSQL"_s, Qt::CaseInsensitive) == 0) {
        link.motore = DataLink::Motore::PostgreSQL;
        for (const QString& k : std::as_const(ignote))
            if (chiavePassword(k))
                return rifiuta(u"contiene una password: la password del server va nel file delle "
                               "password di PostgreSQL (~/.pgpass) o nel file dei servizi, mai "
                               "nel file di collegamento."_s);
        // A service alone is enough, as libpq's service file can name the database.
        if (link.database.isEmpty() && link.servizio.isEmpty())
            return rifiuta(u"non indica il database del server (Database o Service)."_s);
        return link;
    }
    // A missing provider reads as SQLite, the default of `motore`.
    if (!link.provider.isEmpty() && link.provider.compare(u"SQLite"_s, Qt::CaseInsensitive) != 0)
        return rifiuta(u"indica un provider non supportato: "_s + link.provider);
    if (link.dataSource.isEmpty())
        return rifiuta(u"non indica il database (Data Source)."_s);
    return link;
}

bool scriviUdl(const QString& percorso, const QString& dataSource, QString* errore)
{
    DataLink link;
    link.dataSource = dataSource;
    return scriviUdl(percorso, link, errore);
}

// Writes what leggiUdl reads back, the two heading lines being ones it skips. `motore` picks the
// form, not the text in `provider`. Empty fields are left out: host `srv` and database `soci`
// alone give `Provider=PostgreSQL;Host=srv;Database=soci`. Values go in unquoted, so they must not
// contain a semicolon.
bool scriviUdl(const QString& percorso, const DataLink& link, QString* errore)
{
    QString testo = u"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"_s;
    if (!link.suServer()) {
        testo += u"Provider=SQLite;Data Source="_s + link.dataSource + u"\r\n"_s;
    } else {
        testo += u"Provider=PostgreSQL"_s;
        const std::pair<const char16_t*, const QString*> voci[] = {
            {u"Host", &link.host},       {u"Port", &link.porta},
            {u"Database", &link.database}, {u"User", &link.utente},
            {u"SSLMode", &link.sslMode}, {u"Service", &link.servizio}};
        for (const auto& [chiave, valore] : voci)
            if (!valore->isEmpty())
                testo += u';' + QString::fromUtf16(chiave) + u'=' + *valore;
        testo += u"\r\n"_s;
    }
    return FileSicuro::scrivi(percorso, testo.toUtf8(), errore);
}

// One pass with `i` as the cursor: `host=srv dbname='a b'` gives host `srv`, then database `a b`.
// The first fault ends the reading and no partial link is returned.
std::optional<DataLink> linkDaConninfo(const QString& conninfo, QString* errore)
{
    DataLink link;
    link.provider = u"PostgreSQL"_s;
    link.motore = DataLink::Motore::PostgreSQL;
    const auto rifiuta = [&](const QString& motivo) -> std::optional<DataLink> {
        if (errore)
            *errore = motivo;
        return std::nullopt;
    };
    qsizetype i = 0;
    const qsizetype n = conninfo.size();
    while (i < n) {
        while (i < n && conninfo[i].isSpace())
            ++i;
        if (i >= n)
            break;
        // All text up to the next `=` is the key, so a stray word joins the following one: `foo
        // host=x` is refused as the unknown key `foo host`.
        const qsizetype uguale = conninfo.indexOf(u'=', i);
        if (uguale < 0)
            return rifiuta(u"Parametri di collegamento non validi: manca '=' dopo "_s +
                           conninfo.mid(i));
        const QString chiave = conninfo.mid(i, uguale - i).trimmed();
        i = uguale + 1;
        while (i < n && conninfo[i].isSpace())
            ++i;
        QString valore;
        if (i < n && conninfo[i] == u'\'') {
            ++i;
            bool chiuso = false;
            while (i < n) {
                const QChar c = conninfo[i++];
                // Inside quotes a backslash takes the next character as it is, so `'l\'a'` reads
                // as `l'a`.
                if (c == u'\\' && i < n) {
                    valore += conninfo[i++];
                } else if (c == u'\'') {
                    chiuso = true;
                    break;
                } else {
                    valore += c;
                }
            }
            if (!chiuso)
                return rifiuta(u"Parametri di collegamento non validi: apice non chiuso."_s);
        } else {
            while (i < n && !conninfo[i].isSpace())
                valore += conninfo[i++];
        }
        // Tested before assegna, which would refuse the key too but without saying where the
        // password belongs.
        if (chiavePassword(chiave))
            return rifiuta(u"La password non va scritta nei parametri di collegamento: va nel "
                           "file delle password di PostgreSQL (~/.pgpass)."_s);
        // `provider` is in assegna's table for the data-link file; here it would overwrite the
        // value set above, so it is stopped first.
        if (chiave.compare(u"provider"_s, Qt::CaseInsensitive) == 0 || !assegna(link, chiave, valore))
            return rifiuta(u"Parametro di collegamento non gestito: "_s + chiave);
        // A semicolon would cut the value short once scriviUdl had written it and leggiUdl read
        // it.
        if (valore.contains(u';'))
            return rifiuta(u"Il parametro di collegamento "_s + chiave +
                           u" non può contenere il punto e virgola."_s);
    }
    if (link.database.isEmpty() && link.servizio.isEmpty())
        return rifiuta(u"I parametri di collegamento non indicano il database (dbname o service)."_s);
    return link;
}

// For example `database soci sul server srv:5432`; the port shows only with a host, and a service
// only when no database is named.
QString DataLink::descrizione() const
{
    if (!suServer())
        return dataSource;
    if (!servizio.isEmpty() && database.isEmpty())
        return u"servizio "_s + servizio;
    QString d = u"database "_s + database;
    if (!host.isEmpty())
        d += u" sul server "_s + host + (porta.isEmpty() ? QString() : u':' + porta);
    return d;
}

QString cartellaRisorse()
{
    const QString env = qEnvironmentVariable("CORVALESI_RISORSE");
    if (!env.isEmpty())
        return env;
    const QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // cleanPath resolves the `..` on the text alone: `/usr/bin` gives `/usr/share/corvalesi`.
    const QString installata = QDir::cleanPath(base + u"/../share/corvalesi"_s);
#ifdef CORVALESI_RISORSE_SORGENTE
    // A development build run from its build tree.
    if (!QFileInfo::exists(installata + u"/help"_s))
        return QStringLiteral(CORVALESI_RISORSE_SORGENTE);
#endif
    return installata;
}

} // namespace Postazione
