/*
 * Writes files through a temporary one in the same folder, using POSIX calls so that every failure
 * has an errno to turn into an Italian message. Scrittura goes through apri, aggiungi and conferma
 * in that order, and scrivi runs the three for content already in memory. The descriptor and the
 * temporary name are the shared state: each is reset as soon as it is given up, so annulla can run
 * at any point, including from the destructor, and release only what is still held.
 */
#include "FileSicuro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace FileSicuro {

QString motivo(int codice)
{
    switch (codice) {
    case ENOSPC:
        return u"spazio su disco esaurito"_s;
    case EDQUOT:
        return u"quota disco superata"_s;
    case EFBIG:
        return u"il file supera la dimensione massima consentita"_s;
    case EROFS:
        return u"il disco è in sola lettura"_s;
    case EACCES:
    case EPERM:
        return u"accesso negato (cartella o file in sola lettura)"_s;
    case ENOENT:
    case ENOTDIR:
        return u"la cartella non esiste"_s;
    case EIO:
        return u"errore di lettura/scrittura sul disco"_s;
    case EMFILE:
    case ENFILE:
        return u"troppi file aperti"_s;
    case EISDIR:
        return u"il percorso è una cartella"_s;
    case ENAMETOOLONG:
        return u"percorso troppo lungo"_s;
    default:
        return u"errore di sistema "_s + QString::number(codice) + u" ("_s +
               QString::fromLocal8Bit(std::strerror(codice)) + u')';
    }
}

QString messaggio(const QString& percorso, int codice)
{
    return u"Impossibile scrivere il file "_s + QDir::toNativeSeparators(percorso) + u": "_s +
           motivo(codice) + u'.';
}

namespace {
// The file or folder opened with `flag`, flushed to the disk and closed; the reason on failure.
bool sincronizza(const QString& percorso, int flag, QString* errore)
{
    // Read-only access is enough for fsync, and it is how a folder has to be opened.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC | flag);
    if (fd < 0 || ::fsync(fd) != 0) {
        // Saved before close, which could overwrite errno.
        const int codice = errno;
        if (fd >= 0)
            ::close(fd);
        if (errore)
            *errore = messaggio(percorso, codice);
        return false;
    }
    ::close(fd);
    return true;
}
} // namespace

bool sincronizzaCartella(const QString& cartella, QString* errore)
{
    return sincronizza(cartella, O_DIRECTORY, errore);
}

bool sincronizzaFile(const QString& percorso, QString* errore)
{
    return sincronizza(percorso, 0, errore);
}

// Made absolute at once, so a later change of the working directory can't move the target between
// apri and conferma.
Scrittura::Scrittura(const QString& percorso) : m_percorso(QFileInfo(percorso).absoluteFilePath())
{
}

Scrittura::~Scrittura()
{
    annulla();
}

// The code arrives by value, so the system calls in annulla can't change the reported reason.
// Returns false so that callers can return its result directly.
bool Scrittura::fallisci(int codice)
{
    m_errore = messaggio(m_percorso, codice);
    annulla();
    return false;
}

bool Scrittura::apri()
{
    const QFileInfo info(m_percorso);
    // A hidden name in the same folder, so that the final rename stays on one file system.
    m_temporaneo = info.absolutePath() + u"/."_s + info.fileName() + u'.' +
                   QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_s;
    // A replaced file passes its permission bits on to the new one, since the rename would
    // otherwise give it those of the temporary file. The process umask still applies to the mode
    // given to open.
    mode_t modo = 0644;
    struct stat st{};
    if (::stat(QFile::encodeName(m_percorso).constData(), &st) == 0)
        modo = st.st_mode & 07777;
    m_fd = ::open(QFile::encodeName(m_temporaneo).constData(),
                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
    if (m_fd < 0) {
        const int codice = errno;
        // O_EXCL refuses a name that already exists. Forgetting the name keeps annulla from
        // deleting a file that this object didn't create.
        m_temporaneo.clear();
        return fallisci(codice);
    }
    return true;
}

bool Scrittura::aggiungi(const QByteArray& dati)
{
    // Not opened, or already failed: an earlier message stays as it was.
    if (m_fd < 0)
        return false;
    const char* p = dati.constData();
    qsizetype resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(resto));
        if (n < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return fallisci(errno);
        }
        // No progress without an error would loop forever, so it is reported as a full disk.
        if (n == 0)
            return fallisci(ENOSPC);
        // A write may take fewer bytes than asked: of 10000 with 4096 written, the next round
        // offers the remaining 5904.
        p += n;
        resto -= n;
    }
    return true;
}

bool Scrittura::conferma()
{
    if (m_fd < 0)
        return false;
    // The data must reach the disk before the rename, or a power cut could leave the final name on
    // incomplete content.
    if (::fsync(m_fd) != 0)
        return fallisci(errno);
    const int fd = m_fd;
    // Cleared before close, because the descriptor must not be closed a second time by annulla
    // even when close reports an error.
    m_fd = -1;
    if (::close(fd) != 0)
        return fallisci(errno);
    if (::rename(QFile::encodeName(m_temporaneo).constData(),
                 QFile::encodeName(m_percorso).constData()) != 0)
        return fallisci(errno);
    // The temporary name no longer exists, so the destructor has nothing to remove.
    m_temporaneo.clear();
    // The rename itself is durable only once the folder is synced; a failure here leaves a
    // complete file, so it is not reported as a failed write.
    sincronizzaCartella(QFileInfo(m_percorso).absolutePath());
    return true;
}

void Scrittura::annulla()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporaneo.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporaneo).constData());
        m_temporaneo.clear();
    }
}

bool scrivi(const QString& percorso, const QByteArray& contenuto, QString* errore)
{
    Scrittura s(percorso);
    if (s.apri() && s.aggiungi(contenuto) && s.conferma())
        return true;
    if (errore)
        *errore = s.errore();
    return false;
}

} // namespace FileSicuro
