#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class Dialoghi;

// Typed access to the configuration rows of `parametri` (key, type word, value as text).
// Keys and type words are stored in upper case; values are passed as QVariant: a QString, an
// integer or a QDate; a null QVariant is "no default".
class Parametri
{
public:
    Parametri(const QSqlDatabase& db, Dialoghi& dialoghi) : m_db(db), m_dialoghi(dialoghi) {}

    static inline const QString Err = QStringLiteral("ERR");

    // A "DATE"/"DATETIME" read gives a QDate; any other type the stored text. A missing key
    // read with a default is created with it and the default is returned; with a null default
    // the result is the text "ERR" and nothing is written.
    QVariant ReaddbParam(const QString& chiave, const QString& tipo, const QVariant& predefinito);
    // Inserts or updates the key. A stored type word that differs from the given one is
    // reported and the row is left alone (result false).
    bool WritedbParam(const QString& chiave, const QString& tipo, const QVariant& valore);

    // Text form of a value as stored: text unchanged, integers in decimal digits,
    // dates as dd/mm/yyyy.
    static QString testoValore(const QVariant& valore);

    const QSqlDatabase& db() const { return m_db; }

private:
    QSqlDatabase m_db;
    Dialoghi& m_dialoghi;
};
