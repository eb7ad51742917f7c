#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// A progress window over long work done on the GUI thread: it shows once the work lasts,
// and every call to avanza() lets the windows repaint (at most every few tens of
// milliseconds, so the calls cost nothing in between); input waits meanwhile. With
// `totale` 0 the bar runs without an end and the text counts what is done. Without a
// widget application (the command line, tests without widgets) it shows nothing.
class AvanzamentoLavoro
{
public:
    // `testo` is the label; "%1" in it becomes the count done.
    AvanzamentoLavoro(QWidget* genitore, const QString& titolo, const QString& testo);
    ~AvanzamentoLavoro();
    AvanzamentoLavoro(const AvanzamentoLavoro&) = delete;
    AvanzamentoLavoro& operator=(const AvanzamentoLavoro&) = delete;

    void avanza(qint64 fatte, qint64 totale = 0);
    // The same as a function, for code that knows no window.
    std::function<void(qint64, qint64)> funzione();

private:
    std::unique_ptr<QProgressDialog> m_finestra;
    QString m_testo;
    QElapsedTimer m_ultimo;
};
