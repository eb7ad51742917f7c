#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

class QLineEdit;
class QTableView;
class Dialoghi;
class ModelloDitte;

// The firm search ("Ricerca socio"): active firms whose name contains the typed text, read a
// page at a time as the list scrolls (an empty text lists them all). A double click on a row
// chooses it and closes the window (Accepted).
class TFCercaSocio : public QDialog
{
    Q_OBJECT
public:
    TFCercaSocio(const QSqlDatabase& db, Dialoghi& dialoghi, QWidget* parent = nullptr);

    struct Scelta
    {
        int idSocio = 0;
        QString ditta;
    };
    const std::optional<Scelta>& scelta() const { return m_scelta; }

    void Cerca();
    void Scegli(int riga);

private:
    QSqlDatabase m_db;
    Dialoghi& m_dialoghi;
    std::optional<Scelta> m_scelta;
    QLineEdit* EdCerca;
    QTableView* DBGrid1;
    ModelloDitte* m_modello;
};
