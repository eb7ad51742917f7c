#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Texts exchanged with spreadsheet and head-office files use the Windows-1252 code page.
namespace TestoAnsi {
QString decodifica(const QByteArray& byte);
// Characters outside the code page become '?'.
QByteArray codifica(const QString& testo);
// The characters of `testo` the code page has no byte for (Cyrillic, Chinese, emoji...),
// each once, in order of appearance; empty when the text can be written exactly.
QString nonRappresentabili(const QString& testo);
// Numbers (from 1) of the rows of `testo` that hold such characters: rows of a tab-separated
// text, where a line break inside a field in double quotes stays in its row.
QList<int> righeNonRappresentabili(const QString& testo);
// Whole file, decoded. Returns false when the file cannot be read.
bool leggiFile(const QString& percorso, QString& testo, QString* errore = nullptr);
// Replaces the file with the encoded text, the earlier file kept when the write fails;
// false with the reason, naming the file.
// `inesatte`, when given, receives the lines written with a '?' in place of a character.
bool scriviFile(const QString& percorso, const QString& testo, QString* errore = nullptr,
                QList<int>* inesatte = nullptr);
// The warning for those lines of the file, naming it; empty when there are none.
QString avvisoRigheInesatte(const QString& percorso, const QList<int>& righe);
} // namespace TestoAnsi
