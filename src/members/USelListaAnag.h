#pragma once

#include "ListaAnagSoci.h"

#include <QDialog>

class CampoData;
class Dialoghi;
class QButtonGroup;
class TDMSoci;
struct TDatiSys;

// "Stampa Lista Anagrafica Soci": members chosen by state, kind and adhesion period, printed
// as a list or exported for a spreadsheet.
class TFListaAnagSoci : public QDialog
{
    Q_OBJECT
public:
    TFListaAnagSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                    QWidget* parent = nullptr);

    ListaAnag::Filtri filtri() const;
    void StampaClick();
    void EsportaClick();
    // "Esporta come foglio di calcolo (.xlsx)": the same list with typed cells.
    void EsportaXlsxClick();

private:
    bool EsciData(CampoData* campo);

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    ListaAnag::Tabella m_tipi;
    ListaAnag::Tabella m_attivita;
    QButtonGroup* RGStato;
    QButtonGroup* RGTipologia;
    QButtonGroup* RGordine;
    CampoData* DaData;
    CampoData* AData;
};
