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
    if (base.isEmpty())
        base = QDir::homePath() + u"/.local/share"_s;
    return QDir(base).filePath(u"corvalesi"_s);
}

QString risolvi(const QStringList& argomenti)
{
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        const QString& a = argomenti[i];
        if (a == u"--cartella"_s && i + 1 < argomenti.size())
            return QDir(argomenti[i + 1]).absolutePath();
        if (a.startsWith(u"--cartella="_s))
            return QDir(a.mid(11)).absolutePath();
    }
    const QString env = qEnvironmentVariable("CORVALESI_CARTELLA");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        if (QFileInfo::exists(QDir(exe).filePath(u"dbvelmoran.udl"_s)))
            return exe;
    }
    return cartellaPredefinita();
}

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
    for (QString riga : testo.split(u'\n')) {
        riga = riga.trimmed();
        if (riga.isEmpty() || riga.startsWith(u'[') || riga.startsWith(u';'))
            continue;
        for (const QString& coppia : riga.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype uguale = coppia.indexOf(u'=');
            if (uguale < 0)
                continue;
            const QString chiave = coppia.left(uguale).trimmed();
            QString valore = coppia.mid(uguale + 1).trimmed();
            if (valore.size() >= 2 && valore.startsWith(u'"') && valore.endsWith(u'"'))
                valore = valore.mid(1, valore.size() - 2);
            if (chiave.compare(u"Provider"_s, Qt::CaseInsensitive) == 0)
                link.provider = valore;
            else if (chiave.compare(u"Data Source"_s, Qt::CaseInsensitive) == 0)
                link.dataSource = valore;
        }
    }
    if (link.dataSource.isEmpty()) {
        if (errore)
            *errore = u"Il file "_s + percorso + u" non indica il database (Data Source)."_s;
        return std::nullopt;
    }
    if (!link.provider.isEmpty() && link.provider.compare(u"SQLite"_s, Qt::CaseInsensitive) != 0) {
        if (errore)
            *errore = u"Il file "_s + percorso + u" indica un provider non supportato: "_s +
                      link.provider;
        return std::nullopt;
    }
    return link;
}

bool scriviUdl(const QString& percorso, const QString& dataSource, QString* errore)
{
    const QString testo = u"[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                          "Provider=SQLite;Data Source="_s +
                          dataSource + u"\r\n"_s;
    return FileSicuro::scrivi(percorso, testo.toUtf8(), errore);
}

QString cartellaRisorse()
{
    const QString env = qEnvironmentVariable("CORVALESI_RISORSE");
    if (!env.isEmpty())
        return env;
    const QString base =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    const QString installata = QDir::cleanPath(base + u"/../share/corvalesi"_s);
#ifdef CORVALESI_RISORSE_SORGENTE
    // A development build run from its build tree.
    if (!QFileInfo::exists(installata + u"/help"_s))
        return QStringLiteral(CORVALESI_RISORSE_SORGENTE);
#endif
    return installata;
}

} // namespace Postazione
