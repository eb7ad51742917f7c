#pragma once

#include <QDialog>
#include <QSqlDatabase>

class Dialoghi;
class QLabel;
class QSqlQueryModel;
class QTableView;

// "Seleziona ISA": the ISA of an ATECO code, newest year first; the choice goes back to the
// minutes editor as the ATECO code and the ISA code of the chosen row.
class TFSelSS : public QDialog
{
    Q_OBJECT
public:
    TFSelSS(const QSqlDatabase& db, Dialoghi& dialoghi, const QString& ateco,
            QWidget* parent = nullptr);
    ~TFSelSS() override;

    // The chosen row's codes (both empty when the list was empty).
    const QString& atecoScelto() const { return m_ateco; }
    const QString& isaScelto() const { return m_isa; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int esito) override;

private:
    void FormShow();
    void BtnSelClick();

    QSqlDatabase m_db;
    Dialoghi& m_dialoghi;
    QString m_atecoIngresso;
    QString m_ateco;
    QString m_isa;
    bool m_mostrata = false;
    QSqlQueryModel* m_modello;
    QLabel* lblatecofin;
    QTableView* DBGrid1;
};
