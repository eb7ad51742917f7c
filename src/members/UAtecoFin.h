#pragma once

#include "CatalogoAteco.h"

#include <QDialog>
#include <QSqlDatabase>

class QComboBox;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class Dialoghi;

// The ATECO code picker ("Attribuzione Codice ATECOFIN"): the full list of subcategories, or
// those under a node chosen level by level. Created once and reused: every showing starts
// afresh from `codAteco`. Closed by "Seleziona" it is Accepted, with the choice in `codAteco`
// and `DescAteco`.
class TFAtecoFin : public QDialog
{
    Q_OBJECT
public:
    TFAtecoFin(const QSqlDatabase& db, Dialoghi& dialoghi, QWidget* parent = nullptr);

    QString codAteco;
    QString DescAteco;

    // The code of the grid's current row, empty when there is none.
    QString codiceCorrente() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tutteLeCategorie();
    void soloCategorie();
    void livelloScelto(CatalogoAteco::Livello livello);
    void riempiGriglia(const QList<VoceAteco>& voci);
    static void riempiLista(QComboBox* lista, const QList<VoceAteco>& voci, bool primaVuota);
    void seleziona();

    QSqlDatabase m_db;
    Dialoghi& m_dialoghi;
    QRadioButton* TutteCat;
    QRadioButton* ParzCat;
    QComboBox* m_liste[5];
    QTableView* DBGrid1;
    QStandardItemModel* m_modello;
};
