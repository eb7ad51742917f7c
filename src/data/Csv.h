#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

// RFC 4180 text: comma separator, fields quoted when they hold a comma, a quote or a line
// break, quotes doubled inside quoted fields, CR LF line ends.
namespace Csv {
// Returns false (with the line number in `errore`) on an unterminated quoted field.
bool leggi(const QString& testo, QList<QStringList>& righe, QString* errore = nullptr);
// The same reading, each row handed over as soon as it is complete (nothing is kept): for
// files of tens of thousands of lines. An exception thrown by `riga` ends the reading.
bool perRiga(const QString& testo, const std::function<void(const QStringList&)>& riga,
             QString* errore = nullptr);
QString riga(const QStringList& campi);
} // namespace Csv
