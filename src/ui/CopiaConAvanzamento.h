#pragma once

#include "data/CopiaSicurezza.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class Dialoghi;
class QProgressDialog;
class QWidget;

// A progress window for a copy or a restore: shown once the work lasts, it repaints while the
// work runs (the heavy part runs on a second thread) and takes no input meanwhile. Without a
// widget application (the command line) it shows nothing.
class AvanzamentoCopia
{
public:
    AvanzamentoCopia(QWidget* genitore, const QString& titolo);
    ~AvanzamentoCopia();
    AvanzamentoCopia(const AvanzamentoCopia&) = delete;
    AvanzamentoCopia& operator=(const AvanzamentoCopia&) = delete;

    CopiaSicurezza::Avanzamento funzione();

private:
    std::unique_ptr<QProgressDialog> m_finestra;
};

// The automatic copy taken before work that rewrites data in bulk (`motivo` says which). True
// when the copy is made and verified, or when the database is on a server (kept by the
// server's own backups); otherwise the clerk is told why, and that the work was
// not done for safety, and the result is false: the caller must not run the work.
bool CopiaPrimaDi(const QSqlDatabase& db, const QString& cartellaPostazione,
                  const QString& motivo, Dialoghi& dialoghi, QWidget* genitore = nullptr);

// The text shown when an automatic copy failed.
QString TestoCopiaNonRiuscita(const QString& errore);
