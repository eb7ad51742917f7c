#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <functional>
#include <future>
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

// Runs `lavoro` on a second thread and returns its result (or throws its exception); this
// thread meanwhile calls `segui` and lets the windows paint every few tens of milliseconds.
// Input waits until the work is over. `lavoro` must not touch this thread's connections or
// widgets.
template <typename F>
auto InSecondoPiano(F&& lavoro, const std::function<void()>& segui = {})
{
    auto futuro = std::async(std::launch::async, std::forward<F>(lavoro));
    while (futuro.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready) {
        if (segui)
            segui();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (segui)
        segui();
    return futuro.get();
}

// Runs `lavoro` on a second thread with a read-only connection of its own to the file of `db`,
// so that however long SQLite takes over one step (sorting a year's receipts) the windows
// repaint; `avanzamento` counts what `lavoro` reports meanwhile. Returns what `lavoro` returns
// and rethrows what it throws (ErroreDb). A database without a file (in memory) is worked on
// here, on its own connection.
using Lavoro = std::function<QString(const QSqlDatabase& db,
                                     const std::function<void(qint64, qint64)>& avanzamento)>;
QString LeggiInSecondoPiano(const QSqlDatabase& db, AvanzamentoLavoro& avanzamento,
                            const Lavoro& lavoro);
