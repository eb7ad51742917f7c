#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

// One program per workstation folder: the window program and the admin verbs that write
// hold a lock file in the folder for as long as they run. A lock left by a killed process
// is taken over (the lock file names its process).
class BloccoPostazione
{
public:
    static constexpr auto NomeFile = u"corvalesi.lock";

    explicit BloccoPostazione(const QString& cartella);
    // False with the message in *errore when another program holds the folder. A folder
    // where no lock file can be written (read-only) is not refused: nothing there can be
    // changed by either program.
    bool prendi(QString* errore = nullptr);
    bool preso() const { return m_preso; }

private:
    QString m_cartella;
    std::unique_ptr<QLockFile> m_lock;
    bool m_preso = false;
};
