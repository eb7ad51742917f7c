/*
 * Runs a Python script on the spreadsheet and turns the JSON it prints into sheets, rows and typed
 * cells. The caller's structure is replaced only after the output has parsed, so a failed read
 * leaves it as it was.
 */
#include "LettoreXlsx.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

bool LeggiXlsx(const QString& percorso, FileXlsx& file, QString* errore)
{
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {QStringLiteral(CORVALESI_CELLE_XLSX), percorso});
    // Covers a program that did not start, one still running after 60 seconds, a crash and a
    // nonzero exit code. The script's own error output goes into the message.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *errore = u"celle_xlsx.py: "_s + QString::fromUtf8(p.readAllStandardError()) +
                  p.errorString();
        return false;
    }
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &e);
    if (e.error != QJsonParseError::NoError) {
        *errore = e.errorString();
        return false;
    }
    // Clears what an earlier read left, since the sheets below are appended.
    file = {};
    file.proprieta = doc[u"proprieta"_s].toObject();
    // A missing key gives an empty value in Qt's JSON classes, so absent sheets or rows read as
    // none and not as an error.
    for (const QJsonValue f : doc[u"fogli"_s].toArray()) {
        FoglioLetto foglio;
        foglio.nome = f[u"nome"_s].toString();
        foglio.blocco = f[u"blocco"_s].toString();
        foglio.larghezze = f[u"larghezze"_s].toObject();
        for (const QJsonValue r : f[u"righe"_s].toArray()) {
            QVector<CellaXlsx> riga;
            // Cells are taken by position, so the index in the row is the column, counted from 0.
            for (const QJsonValue c : r.toArray())
                riga.push_back({c[u"t"_s].toString(), c[u"v"_s].toVariant(),
                                c[u"f"_s].toString(), c[u"g"_s].toBool()});
            foglio.righe.push_back(riga);
        }
        file.fogli.push_back(foglio);
    }
    return true;
}
