/*
 * Shows the progress of the head-office package in one window that serves two phases.
 * PreparazioneFilePerSede creates the window, runs the build on the calling thread and has each
 * step shown by passo. If the build ends with an upload under way, seguiInvio turns the same bar
 * over to the upload's percentage, fed by InvioSede's signals; otherwise the window is closed. The
 * window keeps only a reference to the InvioSede, which must therefore outlive it.
 */
#include "UPacchettoSede.h"

#include "InvioSede.h"
#include "PacchettoSede.h"
#include "data/DatiSys.h"
#include "data/Sql.h"
#include "dialoghi/Dialoghi.h"
#include "ui/Finestra.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFPacchettoSede::TFPacchettoSede(InvioSede& invio, QWidget* genitore)
    : QDialog(genitore), m_invio(invio), m_stato(new QLabel(this)), m_barra(new QProgressBar(this)),
      m_interrompi(new QPushButton(u"&Interrompi invio"_s, this))
{
    setObjectName(u"FPacchettoSede"_s);
    setWindowTitle(u"Preparazione File per Sede"_s);
    Finestra::Ricorda(this, objectName(), QSize());
    setModal(false);
    m_stato->setObjectName(u"LblStato"_s);
    m_stato->setMinimumWidth(420);
    m_stato->setWordWrap(true);
    m_barra->setObjectName(u"BarraAvanzamento"_s);
    m_barra->setRange(0, PacchettoSede::PassiTotali);
    m_barra->setValue(0);
    m_interrompi->setObjectName(u"BtnInterrompi"_s);
    // There is nothing to interrupt during the build; seguiInvio enables the button once an upload
    // is running.
    m_interrompi->setEnabled(false);
    connect(m_interrompi, &QPushButton::clicked, this, [this] { m_invio.interrompi(); });

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_interrompi);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stato);
    layout->addWidget(m_barra);
    layout->addLayout(pulsanti);
}

// Clicks and keys stay queued meanwhile, so none of them starts a command in the middle of a step.
void TFPacchettoSede::ridisegna()
{
    // The build runs on this thread: let the window paint between the steps.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFPacchettoSede::passo(int n, const QString& descrizione)
{
    // The window appears with the first step, so a build that ends before reporting one shows no
    // window.
    if (!isVisible())
        show();
    m_stato->setText(descrizione);
    m_barra->setValue(n);
    ridisegna();
}

void TFPacchettoSede::seguiInvio(const QString& nomeArchivio)
{
    m_stato->setText(u"Invio di "_s + nomeArchivio + u" alla sede in corso..."_s);
    // The bar counts tenths of a percent: 42.5 arrives as p, is stored as 425 out of 1000 and
    // reads "42%".
    m_barra->setRange(0, 1000);
    m_barra->setValue(0);
    m_barra->setFormat(u"%p%"_s);
    m_interrompi->setEnabled(true);
    // Having the window as context drops both connections when it is destroyed, while the upload
    // goes on. Each call would add another pair, so call this once per window.
    connect(&m_invio, &InvioSede::avanzamento, this,
            [this](double p) { m_barra->setValue(int(p * 10)); });
    connect(&m_invio, &InvioSede::concluso, this, [this] {
        m_interrompi->setEnabled(false);
        close();
    });
    show();
}

void TFPacchettoSede::closeEvent(QCloseEvent* evento)
{
    // The window can go while the upload runs in the background: its end is told anyway.
    evento->accept();
}

void TFPacchettoSede::keyPressEvent(QKeyEvent* evento)
{
    // Esc takes the same way out as the close box, through closeEvent.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void PreparazioneFilePerSede(QWidget* genitore, TDMSoci& dm, Dialoghi& dialoghi, InvioSede& invio,
                             const Impostazioni& impostazioni, const TDatiSys& datiSys,
                             const std::function<void()>& rilascia,
                             const std::function<void()>& aggiorna)
{
    // The window deletes itself when closed and events are processed during the build, so the
    // pointer may become null at any step and is tested before each use.
    QPointer<TFPacchettoSede> finestra = new TFPacchettoSede(invio, genitore);
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    PacchettoSede pacchetto(dm, dialoghi, invio, impostazioni);
    pacchetto.rilascia = rilascia;
    pacchetto.aggiorna = aggiorna;
    pacchetto.avanzamento = [&](int n, const QString& testo) {
        if (finestra)
            finestra->passo(n, testo);
    };
    // A database error leaves this value in place, so the window is then closed below.
    PacchettoSede::Esito esito = PacchettoSede::Esito::Annullato;
    try {
        esito = pacchetto.esegui(datiSys.CodCst, datiSys.CodSez);
    } catch (const ErroreDb& e) {
        dialoghi.errore(e.testo());
    }
    if (!finestra)
        return;
    // An upload that has already finished would have sent concluso before seguiInvio connected to
    // it, and the window would stay open; hence the second test.
    if (esito == PacchettoSede::Esito::InvioAvviato && invio.inCorso())
        finestra->seguiInvio(PacchettoSede::nomeArchivio(datiSys.CodCst, datiSys.CodSez));
    else
        finestra->close();
}
