/*
 * Shows progress for long work, either from a loop on the GUI thread that calls avanza(), or from
 * a worker thread whose counts the GUI thread polls through two atomics. LeggiInSecondoPiano
 * chooses by database name: a file gets a second connection that is opened, used and removed on
 * the worker, while anything else is worked on with the caller's own connection. The worker never
 * touches the window, whose pointer stays null without a QApplication.
 */
#include "Avanzamento.h"

#include "data/UdmSoci.h"
#include "data/Sql.h"

#include <QApplication>
#include <QLocale>
#include <QProgressDialog>
#include <atomic>
#include <exception>

using namespace Qt::Literals::StringLiterals;

AvanzamentoLavoro::AvanzamentoLavoro(QWidget* genitore, const QString& titolo, const QString& testo)
    : m_testo(testo)
{
    m_ultimo.start();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    m_finestra = std::make_unique<QProgressDialog>(genitore);
    m_finestra->setObjectName(u"FAvanzamentoLavoro"_s);
    m_finestra->setWindowTitle(titolo);
    m_finestra->setWindowModality(Qt::ApplicationModal);
    m_finestra->setCancelButton(nullptr);
    m_finestra->setRange(0, 0);
    m_finestra->setMinimumDuration(300);
    // Reaching the maximum would otherwise reset and hide the window while the work may still be
    // going on.
    m_finestra->setAutoClose(false);
    m_finestra->setAutoReset(false);
    m_finestra->setMinimumWidth(420);
    m_finestra->setLabelText(m_testo.arg(0));
    m_finestra->setValue(0);
}

AvanzamentoLavoro::~AvanzamentoLavoro() = default;

void AvanzamentoLavoro::avanza(qint64 fatte, qint64 totale)
{
    // The timer starts in the constructor, so calls in the first 40 ms are dropped too; a last
    // call can also be dropped, leaving the bar short of its end.
    if (!m_finestra || m_ultimo.elapsed() < 40)
        return;
    m_ultimo.restart();
    m_finestra->setLabelText(m_testo.arg(QLocale(QLocale::Italian).toString(fatte)));
    if (totale > 0) {
        // The bar counts in thousandths: its range is an int.
        m_finestra->setMaximum(1000);
        // Multiplying before dividing keeps the fraction: 250 of 2000 gives 125, and a count
        // beyond the total stops at 1000.
        m_finestra->setValue(int(qBound(qint64(0), fatte * 1000 / totale, qint64(1000))));
    } else {
        // A running bar needs its value changed to move.
        m_finestra->setValue(m_finestra->value() + 1);
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::function<void(qint64, qint64)> AvanzamentoLavoro::funzione()
{
    // The function holds `this`, so it must not be called after the object is destroyed.
    return [this](qint64 fatte, qint64 totale) { avanza(fatte, totale); };
}

QString LeggiInSecondoPiano(const QSqlDatabase& db, AvanzamentoLavoro& avanzamento,
                            const Lavoro& lavoro)
{
    const QString file = db.databaseName();
    // Opening an in-memory name a second time would give a separate, empty database.
    if (file.isEmpty() || file.startsWith(u':') || file.startsWith(u"file:"_s))
        return lavoro(db, avanzamento.funzione());
    std::atomic<qint64> fatte{0};
    std::atomic<qint64> totale{0};
    return InSecondoPiano(
        [&]() -> QString {
            // The address of a local of this call makes the connection name unique among calls
            // running at the same time.
            const QString nome = u"secondo-piano-"_s + QString::number(quintptr(&fatte), 16);
            QString risultato;
            std::exception_ptr errore;
            {
                // This scope destroys the QSqlDatabase before removeDatabase, which needs no copy
                // of the connection left; an exception waits in `errore` until then.
                QString motivo;
                QSqlDatabase c = TDMSoci::apriAltra(db, nome, true, &motivo);
                if (!c.isValid()) {
                    errore = std::make_exception_ptr(ErroreDb(motivo));
                } else {
                    try {
                        risultato = lavoro(c, [&](qint64 f, qint64 t) {
                            fatte = f;
                            totale = t;
                        });
                    } catch (...) {
                        errore = std::current_exception();
                    }
                    c.close();
                }
            }
            QSqlDatabase::removeDatabase(nome);
            if (errore)
                std::rethrow_exception(errore);
            return risultato;
        },
        [&] { avanzamento.avanza(fatte, totale); });
}
