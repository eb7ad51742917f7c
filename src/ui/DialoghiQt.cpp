#include "DialoghiQt.h"

#include "data/DatiSys.h"
#include "report/Anteprima.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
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
} // namespace

void DialoghiQt::messaggio(const QString& testo)
{
    QMessageBox::information(genitore(), Versione::Titolo, righe(testo));
}

void DialoghiQt::errore(const QString& testo)
{
    QMessageBox::critical(genitore(), u"Errore"_s, righe(testo));
}

void DialoghiQt::avviso(const QString& testo)
{
    QMessageBox::warning(genitore(), u"Attenzione"_s, righe(testo));
}

bool DialoghiQt::domanda(const QString& testo, const QString& titolo)
{
    return QMessageBox::question(genitore(), titolo, righe(testo), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

QString DialoghiQt::scegliFileDaAprire(const QString& titolo, const QString& cartella,
                                       const QString& filtro)
{
    return QFileDialog::getOpenFileName(genitore(), titolo, cartella, filtro);
}

QString DialoghiQt::scegliFileDaSalvare(const QString& titolo, const QString& proposto,
                                        const QString& filtro)
{
    return QFileDialog::getSaveFileName(genitore(), titolo, proposto, filtro);
}

int DialoghiQt::mostraModale(QDialog& finestra)
{
    return finestra.exec();
}

void DialoghiQt::apriConDesktop(const QString& percorso)
{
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
    Report::Anteprima finestra(documento, *this, genitore());
    return mostraModale(finestra) == QDialog::Accepted;
}
