#pragma once

#include "FileSicuro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// Texts exchanged with spreadsheet and head-office files use the Windows-1252 code page.
namespace TestoAnsi {
QString decodifica(const QByteArray& byte);
// Characters outside the code page become '?'.
QByteArray codifica(QStringView testo);
inline QByteArray codifica(const QString& testo)
{
    return codifica(QStringView(testo));
}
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

// The rows of a tab-separated text that hold characters the code page has no byte for,
// counted as the text arrives in pieces (a piece may end anywhere, even inside a quoted
// field): righeNonRappresentabili of the whole text, without holding it.
class RigheInesatte
{
public:
    void aggiungi(QStringView testo);
    const QList<int>& righe() const { return m_righe; }

private:
    QList<int> m_righe;
    int m_riga = 1;
    bool m_segnata = false;
    bool m_inizioCampo = true;
    bool m_virgolette = false;
    bool m_chiusura = false; // a quote inside quotes: closes them unless another follows
};

// scriviFile for a text written in pieces (a large export): the file is either complete or
// not there at all, the earlier file kept on failure. Destroyed without conferma() it
// removes the partial file.
class Scrittura
{
public:
    explicit Scrittura(const QString& percorso) : m_file(percorso) {}
    bool apri() { return m_file.apri(); }
    bool aggiungi(QStringView testo);
    bool conferma() { return m_file.conferma(); }
    const QString& errore() const { return m_file.errore(); }
    const QString& percorso() const { return m_file.percorso(); }
    // The lines written with a '?' in place of a character.
    const QList<int>& inesatte() const { return m_inesatte.righe(); }

private:
    FileSicuro::Scrittura m_file;
    RigheInesatte m_inesatte;
};

// A file written row by row as `riga` appends each to the text it is given (false once there
// are no more), in pieces of some tens of kilobytes: few system calls, flat memory, the file
// complete or not there. `avanzamento` hears the rows written so far (in all: 0, unknown).
// Throws ErroreDb with the reason naming the file; returns the warning of avvisoRigheInesatte.
QString scriviARighe(const QString& percorso, const QString& intestazione,
                     const std::function<bool(QString& testo)>& riga,
                     const std::function<void(qint64, qint64)>& avanzamento);
} // namespace TestoAnsi
