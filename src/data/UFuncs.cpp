/*
 * Free helpers for splitting text, ddmmyyyy dates, association addresses, log files and parameter
 * texts. They keep no state between calls; the one shared value is the constant former address.
 * The parser from text to date also serves the validity check, which adds only that an empty text
 * passes. The single-line log call wraps its line in a list and hands it to the list overload,
 * where the file is opened and written.
 */
#include "UFuncs.h"

#include "DatiSys.h"
#include "Parametri.h"
#include "RiferimentiDb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

const QString IndirizzoPrecedente = u"Via Nazionale 91 - 00184 Roma"_s;

TestoDiviso DividiTesto(const QString& testo, int larghezza)
{
    if (testo.size() <= larghezza)
        return {testo, QString()};
    const qsizetype p = testo.left(larghezza).lastIndexOf(u' ');
    // With width 4, "ab cde" has its last blank at 2 and gives "ab" and "cde"; "abcdef" has none
    // and gives "abcd" and "ef".
    if (p >= 0)
        return {testo.left(p), testo.mid(p + 1)};
    return {testo.left(larghezza), testo.mid(larghezza)};
}

QDate DataDaTesto(const QString& testo)
{
    if (testo.size() < 8)
        return {};
    for (qsizetype i = 0; i < 8; ++i)
        if (testo.at(i) < u'0' || testo.at(i) > u'9')
            return {};
    // "25121999" gives year 1999, month 12, day 25. Eight digits that name no real day, such as
    // "31022020", give an invalid QDate; characters after the eighth are ignored.
    return QDate(testo.mid(4, 4).toInt(), testo.mid(2, 2).toInt(), testo.mid(0, 2).toInt());
}

bool DataValida(const QString& testo)
{
    if (testo.isEmpty())
        return true;
    return DataDaTesto(testo).isValid();
}

QString TestoDaData(const QDate& data)
{
    if (!data.isValid())
        return {};
    return QString::asprintf("%.2d%.2d%.4d", data.day(), data.month(), data.year());
}

void IndirizzoAssociazione(const TDatiSys& d, const QString& codice, const QDate& data,
                           QString& indirizzo)
{
    struct Sede
    {
        const char16_t* codice;
        QDate dal;
        const QString& attuale;
    };
    const Sede sedi[] = {
        {u"ZEPI", QDate(2002, 7, 26), d.Sede},
        {u"CAFZEPI", QDate(2003, 7, 25), d.CaafSede},
        {u"TERMADA", QDate(2002, 6, 29), d.IndirAss},
        {u"VOSK", QDate(2002, 7, 9), d.IndirAssL},
    };
    for (const auto& s : sedi) {
        if (codice == QStringView(s.codice)) {
            // The day of the move already takes the current address: for VOSK, 8 July 2002 gives
            // the former one and 9 July the new one. An invalid date sorts before each valid one,
            // so it gives the former address.
            indirizzo = data >= s.dal ? s.attuale : IndirizzoPrecedente;
            return;
        }
    }
}

bool ScriviLog(const QString& nomeFile, const QString& riga, bool nuovo)
{
    return ScriviLog(nomeFile, QStringList{riga}, nuovo);
}

bool ScriviLog(const QString& nomeFile, const QStringList& righe, bool nuovo)
{
    const QFileInfo info(nomeFile);
    QDir().mkpath(info.absolutePath());
    QFile f(nomeFile);
    const QIODevice::OpenMode modo =
        (info.exists() && !nuovo) ? (QIODevice::ReadWrite | QIODevice::Append)
                                  : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!f.open(modo))
        return false;
    QString testo;
    for (const QString& riga : righe)
        testo += QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u" - "_s +
                 riga + u"\r\n"_s;
    // A short write or a failed flush (full disk) is a failed log, not a silent half line.
    const QByteArray byte = testo.toUtf8();
    return f.write(byte) == byte.size() && f.flush();
}

std::optional<QString> DescrizioneAteco(const QSqlDatabase& db, const QString& codice)
{
    return RiferimentiDb(db).descrizione(codice);
}

namespace {
QString testoTipo(const QSqlDatabase& db, const QString& prefisso, int n)
{
    return Parametri(db).testoPerCifraFinale(prefisso, n).value_or(QString());
}
} // namespace

QString TestoTipoLsa(const QSqlDatabase& db, int n)
{
    return testoTipo(db, u"TIPOLSA"_s, n);
}

QString TestoTipoAttSa(const QSqlDatabase& db, int n)
{
    return testoTipo(db, u"TIPATTSA"_s, n);
}
