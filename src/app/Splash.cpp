/*
 * Builds a small window with a logo, three labels and a progress bar, and paints it without
 * relying on a running event loop. The constructor lays out the widgets, mostraSubito() puts them
 * on the screen, and each avanza() then adds one step. Both methods call repaint(), because a
 * plain update() would wait for the event loop while start-up work goes on.
 */
#include "Splash.h"

#include "data/DatiSys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFSplashscreen::TFSplashscreen(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"FSplashscreen"_s);
    setWindowTitle(Versione::Titolo);
    // The window appears without taking the keyboard focus from the one in use.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* immagine = new QLabel(this);
    immagine->setObjectName(u"Image1"_s);
    immagine->setPixmap(QPixmap(u":/images/logo.png"_s));
    immagine->setScaledContents(true);
    immagine->setFixedSize(128, 128);

    auto* titolo = new QLabel(u"Anagrafiche Corvalesi"_s, this);
    titolo->setObjectName(u"Label1"_s);
    QFont grande = titolo->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    titolo->setFont(grande);

    auto* versione = new QLabel(u"Versione "_s + Versione::Testo, this);
    versione->setObjectName(u"T_Versione"_s);
    auto* associazione = new QLabel(u"Corvalesi dell'Associazione"_s, this);
    associazione->setObjectName(u"Label2"_s);

    m_barra = new QProgressBar(this);
    m_barra->setObjectName(u"ProgressBar1"_s);
    // Six calls of avanza() fill the bar; with more steps than that the last ones would not show.
    m_barra->setRange(0, 6);
    m_barra->setValue(0);
    m_barra->setTextVisible(false);

    auto* destra = new QVBoxLayout;
    destra->addStretch();
    destra->addWidget(titolo);
    destra->addWidget(versione);
    destra->addWidget(associazione);
    destra->addSpacing(12);
    destra->addWidget(m_barra);
    destra->addStretch();

    auto* tutto = new QHBoxLayout(this);
    tutto->setContentsMargins(12, 12, 16, 12);
    tutto->setSpacing(16);
    tutto->addWidget(immagine);
    tutto->addLayout(destra, 1);
    setMinimumWidth(420);
}

void TFSplashscreen::mostraSubito()
{
    // The final size must be known before rect() is centred below.
    adjustSize();
    if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(schermo->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    repaint();
    // Lets the window system's pending events through, while clicks and keys stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFSplashscreen::avanza()
{
    // At the end 6 + 1 is brought back to 6.
    m_barra->setValue(qMin(m_barra->value() + 1, m_barra->maximum()));
    m_barra->repaint();
}
