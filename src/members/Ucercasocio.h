#pragma once

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

class QLineEdit;
class QStandardItemModel;
class QTableView;
class Dialoghi;

// The firm search ("Ricerca socio"): active firms whose name contains the typed text. A
// double click on a row chooses it and closes the window (Accepted).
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
    QStandardItemModel* m_modello;
};
