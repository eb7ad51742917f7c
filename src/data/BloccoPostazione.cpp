/*
 * Holds a lock file in the workstation folder through QLockFile, so that a second program on the
 * same folder is turned away with a message naming the process that holds it.
 */
#include "BloccoPostazione.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

BloccoPostazione::BloccoPostazione(const QString& cartella)
    : m_cartella(cartella),
      m_lock(std::make_unique<QLockFile>(QDir(cartella).filePath(QStringView(NomeFile).toString())))
{
    // The program can stay open for days: the lock is never stale while its process lives.
    m_lock->setStaleLockTime(0);
}

bool BloccoPostazione::prendi(QString* errore)
{
    if (m_preso)
        return true;
    // A wait of 0 makes the attempt answer at once instead of waiting for the other program to
    // close.
    if (m_lock->tryLock(0)) {
        m_preso = true;
        return true;
    }
    // The answer is true but m_preso stays false: the folder may be used without being held.
    if (m_lock->error() != QLockFile::LockFailedError)
        return true;
    qint64 pid = 0;
    QString host;
    QString app;
    QString chi;
    if (m_lock->getLockInfo(&pid, &host, &app) && pid > 0)
        chi = u" (processo "_s + QString::number(pid) + u')';
    if (errore)
        *errore = u"Il programma è già aperto sulla cartella di lavoro "_s +
                  QDir::toNativeSeparators(QDir(m_cartella).absolutePath()) + chi +
                  u".\nChiudere l'altra copia e riprovare."_s;
    return false;
}
