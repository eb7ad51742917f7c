#pragma once

#include "StampaSenzaQuota.h"

#include <QDialog>

class CampoData;
class Dialoghi;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;
class TDMSoci;
struct TDatiSys;

namespace SenzaQuota {
class Modello;
}

// "Associati senza quota": the active members without the membership fee of the working year
// (and, when asked, of the year before), chosen by type, town and joining date; printed as a
// list, exported for a spreadsheet, or written as one reminder letter each in one PDF.
class TFSenzaQuota : public QDialog
{
    Q_OBJECT
public:
    TFSenzaQuota(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent = nullptr);
    ~TFSenzaQuota() override;

    SenzaQuota::Filtri filtri() const;
    // The rows shown, as plain values (the list, the export and the letters use these).
    const std::vector<SenzaQuota::Riga>& righe() const;
    const SenzaQuota::QuoteAnno& quoteAnno() const { return m_quote; }
    const SenzaQuota::QuoteAnno& quotePrecedente() const { return m_quotePrec; }

    // Reads the list again for the choices; false when a date is not valid or the database
    // failed (the message has been shown).
    bool Aggiorna();
    void StampaClick();
    void EsportaClick();
    // "Esporta come foglio di calcolo (.xlsx)": the list with typed cells.
    void EsportaXlsxClick();
    void SollecitiClick();

private:
    bool EsciData(CampoData* campo);

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    SenzaQuota::QuoteAnno m_quote;
    SenzaQuota::QuoteAnno m_quotePrec;
    SenzaQuota::Modello* m_modello;
    QCheckBox* ChkAnnoPrec;
    QComboBox* CbTipo;
    QComboBox* CbComune;
    CampoData* DaData;
    CampoData* AData;
    QComboBox* CbOrdine;
    QTableView* Griglia;
    QLabel* LbTotale;
};
