#pragma once

#include <QDialog>

class CampoData;
class Dialoghi;
class QCheckBox;
class QLabel;
class TDMSoci;
struct TDatiSys;

// "Gestione Libro Soci": numbers the members not yet in the register book and prints the
// batch, or reprints members already numbered.
class TFLibroSoci : public QDialog
{
    Q_OBJECT
public:
    TFLibroSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent = nullptr);

    void ProcediClick();

private:
    bool EsciData(CampoData* campo);
    void RistampaCambiata();

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    QCheckBox* CBRistampa;
    CampoData* MEDataStampa;
    CampoData* MEDaDataAd;
    CampoData* MEADataAd;
    CampoData* MEDaDataSt;
    CampoData* MEADataSt;
    QLabel* LbDataStampa;
    QList<QWidget*> m_intervallo;
};
