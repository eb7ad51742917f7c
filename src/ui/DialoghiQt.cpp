#include "DialoghiQt.h"

#include "data/DatiSys.h"
#include "report/Anteprima.h"
#include "ui/About.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {
QWidget* genitore()
{
    return QApplication::activeWindow();
}

// Some messages break their lines with a lone carriage return, which a message box would
// not show as a new line.
QString righe(QString testo)
{
    testo.replace(u"\r\n"_s, u"\n"_s);
    testo.replace(u'\r', u'\n');
    return testo;
}

// While a box or a window waits for the clerk, the busy cursor of the work around it would
// make the program look hung: the arrow comes back until the box closes.
class CursoreNormale
{
public:
    CursoreNormale() : m_attivo(QApplication::overrideCursor() != nullptr)
    {
        if (m_attivo)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CursoreNormale()
    {
        if (m_attivo)
            QApplication::restoreOverrideCursor();
    }
    CursoreNormale(const CursoreNormale&) = delete;
    CursoreNormale& operator=(const CursoreNormale&) = delete;

private:
    bool m_attivo;
};
} // namespace

void DialoghiQt::messaggio(const QString& testo)
{
    const CursoreNormale cursore;
    QMessageBox::information(genitore(), Versione::Titolo, righe(testo));
}

void DialoghiQt::errore(const QString& testo)
{
    const CursoreNormale cursore;
    QMessageBox::critical(genitore(), u"Errore"_s, righe(testo));
}

void DialoghiQt::avviso(const QString& testo)
{
    const CursoreNormale cursore;
    QMessageBox::warning(genitore(), u"Attenzione"_s, righe(testo));
}

bool DialoghiQt::domanda(const QString& testo, const QString& titolo)
{
    const CursoreNormale cursore;
    return QMessageBox::question(genitore(), titolo, righe(testo),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Dialoghi::Risposta DialoghiQt::domandaSiNoAnnulla(const QString& testo, const QString& titolo)
{
    const CursoreNormale cursore;
    // Sì is the default button, Esc answers Annulla: neither loses what was typed.
    switch (QMessageBox::question(genitore(), titolo, righe(testo),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    default:
        return Risposta::Annulla;
    }
}

QString DialoghiQt::scegliFileDaAprire(const QString& titolo, const QString& cartella,
                                       const QString& filtro)
{
    const CursoreNormale cursore;
    return QFileDialog::getOpenFileName(genitore(), titolo, cartella, filtro);
}

QString DialoghiQt::scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                        const QString& filtro)
{
    const CursoreNormale cursore;
    return QFileDialog::getSaveFileName(genitore(), titolo, proposto, filtro);
}

int DialoghiQt::mostraModale(QDialog& finestra)
{
    const CursoreNormale cursore;
    return finestra.exec();
}

namespace {
// True when the desktop names a program for text files.
bool visoreTesti()
{
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty() || QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        return false;
    QProcess p;
    p.start(xdgMime, {u"query"_s, u"default"_s, u"text/plain"_s});
    return p.waitForFinished(3000) && p.exitCode() == 0 &&
           !p.readAllStandardOutput().trimmed().isEmpty();
}
} // namespace

void DialoghiQt::apriConDesktop(const QString& percorso)
{
    // A text file is shown in a window of the program where the desktop has nothing to show
    // it with, so that the clerk still reads it.
    const bool testo = QFileInfo(percorso).suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0;
    if (testo && !visoreTesti()) {
        QFile f(percorso);
        if (f.open(QIODevice::ReadOnly)) {
            TAboutBox box(genitore());
            box.setWindowTitle(QDir::toNativeSeparators(percorso));
            box.caricaTesto(QString::fromUtf8(f.readAll()));
            mostraModale(box);
            return;
        }
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
}

void DialoghiQt::attesa(bool inCorso)
{
    if (inCorso)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool DialoghiQt::anteprima(const Report::Documento& documento)
{
    if (const QString rifiuto = documento.motivoRifiuto(); !rifiuto.isEmpty()) {
        errore(rifiuto);
        return false;
    }
    const CursoreNormale cursore;
    Report::Anteprima finestra(documento, *this, genitore());
    return mostraModale(finestra) == QDialog::Accepted;
}
