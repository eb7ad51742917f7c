#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// RFC 4180 text: comma separator, fields quoted when they hold a comma, a quote or a line
// break, quotes doubled inside quoted fields, CR LF line ends.
namespace Csv {
// Returns false (with the line number in `errore`) on an unterminated quoted field.
bool leggi(const QString& testo, QList<QStringList>& righe, QString* errore = nullptr);
QString riga(const QStringList& campi);
} // namespace Csv
