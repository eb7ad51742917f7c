#pragma once

#include <QString>
#include <QTemporaryDir>

// Faults the tests inject into the file system.
namespace Guasti {

// A folder on a file system of a few KB (tmpfs), so that a write past that size fails with
// ENOSPC as on a full disk. Needs the right to mount (root); ok() is false otherwise and
// the test skips. Unmounted when it goes.
class DiscoPieno
{
public:
    explicit DiscoPieno(int kilobyte = 16);
    ~DiscoPieno();
    DiscoPieno(const DiscoPieno&) = delete;
    DiscoPieno& operator=(const DiscoPieno&) = delete;
    bool ok() const { return m_montato; }
    QString cartella() const { return m_dir.path(); }
    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }
    // Fills the free space with a file of zeros, so that any next write fails.
    void riempi();

private:
    QTemporaryDir m_dir;
    bool m_montato = false;
};

// A folder whose permissions forbid writing, restored when it goes. As root the permission
// bits do not hold: the folder is then a read-only bind mount of itself (needs mount too).
class CartellaSolaLettura
{
public:
    explicit CartellaSolaLettura(const QString& cartella);
    ~CartellaSolaLettura();
    CartellaSolaLettura(const CartellaSolaLettura&) = delete;
    CartellaSolaLettura& operator=(const CartellaSolaLettura&) = delete;
    bool ok() const { return m_ok; }

private:
    QString m_cartella;
    bool m_ok = false;
    bool m_montata = false;
};

} // namespace Guasti
