/*
 * Makes writes fail in the file system itself, by means of a tiny tmpfs or a folder made
 * read-only. The constructors note which step succeeded, and the destructors undo just that, so an
 * object whose ok() is false can still be destroyed normally.
 */
#include "Guasti.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace Guasti {

DiscoPieno::DiscoPieno(int kilobyte)
{
    const QByteArray opzioni = "size=" + QByteArray::number(kilobyte) + "k";
    // The mount is tried only if the temporary folder exists; a kilobyte of 16 gives the option
    // "size=16k".
    m_montato = m_dir.isValid() && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(),
                                           "tmpfs", 0, opzioni.constData()) == 0;
}

DiscoPieno::~DiscoPieno()
{
    // A lazy unmount works even with files still open in it. It runs before m_dir is destroyed, so
    // the folder is no longer a mount point when it is removed.
    if (m_montato)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void DiscoPieno::riempi()
{
    const int fd = ::open(QFile::encodeName(percorso(u".pieno"_s)).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const QByteArray zeri(4096, '\0');
    // Whole blocks first, for speed, until a write no longer gets a byte in.
    while (::write(fd, zeri.constData(), size_t(zeri.size())) > 0) {
    }
    // The last partial block too.
    while (::write(fd, zeri.constData(), 1) > 0) {
    }
    ::close(fd);
}

CartellaSolaLettura::CartellaSolaLettura(const QString& cartella) : m_cartella(cartella)
{
    const QByteArray c = QFile::encodeName(cartella);
    if (::geteuid() != 0) {
        m_ok = ::chmod(c.constData(), 0555) == 0;
        return;
    }
    // The bind must come first: the read-only flag takes effect on an existing mount, by a
    // remount.
    if (::mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) != 0)
        return;
    // Set before the remount, so that the bind is undone even if the remount fails.
    m_montata = true;
    m_ok = ::mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

CartellaSolaLettura::~CartellaSolaLettura()
{
    const QByteArray c = QFile::encodeName(m_cartella);
    if (m_montata)
        ::umount2(c.constData(), MNT_DETACH);
    else if (m_ok)
        ::chmod(c.constData(), 0755);
}

} // namespace Guasti
