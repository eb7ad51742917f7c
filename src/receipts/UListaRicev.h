#pragma once

#include "ListaRicev.h"

#include <QDialog>

class Dialoghi;
class QButtonGroup;
class QComboBox;
class QSqlQueryModel;
class QTableView;
class TDMSoci;

// "Lista Ricevute": every receipt of a year with the member's names, and its export.
class TFListaRicev : public QDialog
{
    Q_OBJECT
public:
    TFListaRicev(TDMSoci& dm, Dialoghi& dialoghi, QWidget* parent = nullptr);

    void ConfermaClick();
    void EsportaClick();

private:
    ListaRicev::Ordine ordine() const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    QComboBox* cbanno;
    QButtonGroup* rgordine;
    QTableView* griglia;
    QSqlQueryModel* m_lista;
    bool m_caricata = false;
    QString m_anno;
    ListaRicev::Ordine m_ordine = ListaRicev::Ordine::Codice;
};
