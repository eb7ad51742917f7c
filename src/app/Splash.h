#pragma once

#include <QWidget>

class QProgressBar;

// The splash window shown while the program starts: picture at the left, the program's name,
// version and association at the right, a progress bar that advances one step per creation.
class TFSplashscreen : public QWidget
{
    Q_OBJECT
public:
    explicit TFSplashscreen(QWidget* parent = nullptr);

    // Shows the window centred on the screen and paints it at once.
    void mostraSubito();
    // One step of the progress bar (it stops at its maximum).
    void avanza();
    QProgressBar* barra() const { return m_barra; }

private:
    QProgressBar* m_barra;
};
