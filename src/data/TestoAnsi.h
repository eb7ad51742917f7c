#pragma once

#include <QByteArray>
#include <QString>

// Texts exchanged with spreadsheet and head-office files use the Windows-1252 code page.
namespace TestoAnsi {
QString decodifica(const QByteArray& byte);
// Characters outside the code page become '?'.
QByteArray codifica(const QString& testo);
// Whole file, decoded. Returns false when the file cannot be read.
bool leggiFile(const QString& percorso, QString& testo, QString* errore = nullptr);
// Replaces the file with the encoded text; false with the reason when the write fails.
bool scriviFile(const QString& percorso, const QString& testo, QString* errore = nullptr);
} // namespace TestoAnsi
