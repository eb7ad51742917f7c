#pragma once

#include "ListaRicev.h"

#include <QDialog>

class Dialoghi;
class QButtonGroup;
class QComboBox;
class QSqlQueryModel;
class QTableView;
class TDMSoci;
struct TDatiSys;

// "Lista Ricevute": every receipt of a year with the member's names, and its export.
class TFListaRicev : public QDialog
{
    Q_OBJECT
public:
    // `dati` names the section in the spreadsheet file's properties.
    TFListaRicev(TDMSoci& dm, Dialoghi& dialoghi, QWidget* parent = nullptr,
                 const TDatiSys* dati = nullptr);

    void ConfermaClick();
    void EsportaClick();
    // "Esporta come foglio di calcolo (.xlsx)": the loaded list with typed cells.
    void EsportaXlsxClick();

private:
    ListaRicev::Ordine ordine() const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys* m_dati;
    QComboBox* cbanno;
    QButtonGroup* rgordine;
    QTableView* griglia;
    QSqlQueryModel* m_lista;
    bool m_caricata = false;
    QString m_anno;
    ListaRicev::Ordine m_ordine = ListaRicev::Ordine::Codice;
};
