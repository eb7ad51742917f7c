/*
 * Mirrors installed reference and help files into a workstation folder, deciding file by file from
 * content and modification time. Elenco builds the source and destination pairs that both Aggiorna
 * and RimuoviPrecedenti walk, so the two agree on which files have a kept copy. Aggiorna sends
 * each file to at most one list of its Esito, and a failure on one file doesn't stop the others.
 * Copia gives the copy its source's time, which the next Aggiorna compares.
 */
#include "FileInstallati.h"

#include "Riferimenti.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {
QString nativo(const QString& percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// Reads the whole file into memory. The error pointer is written without a check, so callers must
// pass a valid one.
bool leggi(const QString& percorso, QByteArray& contenuto, QString* errore)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = u"Impossibile leggere il file "_s + nativo(percorso) + u": "_s + f.errorString();
        return false;
    }
    contenuto = f.readAll();
    return true;
}
} // namespace

namespace FileInstallati {

// The reference files lose their "ref/" folder in the workstation, while the help texts keep
// "help/".
QList<File> Elenco(const QString& risorse, const QString& cartella)
{
    const QDir ris(risorse);
    const QDir dir(cartella);
    QList<File> elenco;
    // Without the two reference files no database can be loaded: always listed, so that a
    // new folder fails on a missing one with its name.
    for (const QString& nome : {Riferimenti::FileAteco, Riferimenti::FileIsa})
        elenco.append(File{ris.filePath(u"ref/"_s + nome), dir.filePath(nome)});
    if (QFileInfo::exists(ris.filePath(u"ref/PROVENANCE.md"_s)))
        elenco.append(File{ris.filePath(u"ref/PROVENANCE.md"_s), dir.filePath(u"PROVENANCE.md"_s)});
    QStringList aiuti = QDir(ris.filePath(u"help"_s)).entryList({u"*.txt"_s}, QDir::Files);
    aiuti.sort();
    for (const QString& nome : std::as_const(aiuti))
        elenco.append(File{ris.filePath(u"help/"_s + nome), dir.filePath(u"help/"_s + nome)});
    return elenco;
}

bool Copia(const QString& da, const QString& a, QString* errore)
{
    QByteArray contenuto;
    if (!leggi(da, contenuto, errore))
        return false;
    // A new workstation folder has no "help" subfolder yet, and the save file can't be created
    // without it.
    QDir().mkpath(QFileInfo(a).absolutePath());
    // Written beside and renamed over: a full disk or a crash leaves the old copy whole.
    QSaveFile f(a);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size() || !f.commit()) {
        *errore = u"Impossibile scrivere il file "_s + nativo(a) + u": "_s + f.errorString();
        return false;
    }
    // The source may be read-only, and setting the time needs a handle open for writing, so the
    // owner's write permission is added first. A failure here isn't reported: the content is
    // already in place.
    QFile copia(a);
    copia.setPermissions(copia.permissions() | QFile::WriteOwner);
    if (copia.open(QIODevice::ReadWrite))
        copia.setFileTime(QFileInfo(da).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

Esito Aggiorna(const QString& risorse, const QString& cartella)
{
    Esito esito;
    for (const File& f : Elenco(risorse, cartella)) {
        const QFileInfo inst(f.installato);
        const QFileInfo post(f.postazione);
        // Elenco lists the reference files even when the installation lacks them.
        if (!inst.exists())
            continue;
        QString errore;
        if (!post.exists()) {
            if (Copia(f.installato, f.postazione, &errore))
                esito.aggiunti << f.postazione;
            else
                esito.errori << errore;
            continue;
        }
        QByteArray nuovo, vecchio;
        if (!leggi(f.installato, nuovo, &errore) || !leggi(f.postazione, vecchio, &errore)) {
            esito.errori << errore;
            continue;
        }
        if (nuovo == vecchio)
            continue;
        // Equal times count as kept: a differing copy stamped 10:00 stays against an installed
        // file of 10:00, and is replaced by one of 12:00.
        if (post.lastModified() >= inst.lastModified()) {
            esito.tenuti << f.postazione;
            continue;
        }
        // The version from before the first of several refreshes is the one worth keeping.
        const QString precedente = f.postazione + SuffissoPrecedente;
        // If the old copy can't be kept, the replacement is skipped. After versions 1, 2 and 3
        // without a cleanup, the kept copy is still 1.
        if (!QFileInfo::exists(precedente) && !QFile::copy(f.postazione, precedente)) {
            esito.errori << u"Impossibile conservare la copia "_s + nativo(precedente) +
                                u" del file sostituito."_s;
            continue;
        }
        if (Copia(f.installato, f.postazione, &errore))
            esito.sostituiti << f.postazione;
        else
            esito.errori << errore;
    }
    return esito;
}

void RimuoviPrecedenti(const QString& risorse, const QString& cartella)
{
    for (const File& f : Elenco(risorse, cartella))
        QFile::remove(f.postazione + SuffissoPrecedente);
}

} // namespace FileInstallati
