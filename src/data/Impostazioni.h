#pragma once

#include <QSettings>
#include <QString>
#include <utility>

// Where the program keeps its per-user settings: the user's own (organisation "SOVERANI",
// application "TERMADA"), or a file in their place for a caller that must not touch them.
// Whoever reads or writes a setting is given one of these by its caller.
class Impostazioni
{
public:
    static Impostazioni utente() { return Impostazioni(QString()); }
    static Impostazioni file(const QString& percorso)
    {
        Q_ASSERT(!percorso.isEmpty());
        return Impostazioni(percorso);
    }

    // A settings object opened afresh at every use: another copy of the program may have
    // written the file meanwhile, and a write that failed must not mark the next one
    // (QSettings keeps the first error it met).
    QSettings apri() const;

private:
    explicit Impostazioni(QString file) : m_file(std::move(file)) {}
    QString m_file; // empty: the user's own
};
