#pragma once

#include "RiepVisti.h"

#include <QDialog>

class CampoImporto;
class Dialoghi;
class QLineEdit;
class QPushButton;
class TDMSoci;
struct TDatiSys;

// "Parametri X Stampa Riepilogo Visti": the year and the amounts already paid; prints the
// visas summary.
class TFParRiepVisti : public QDialog
{
    Q_OBJECT
public:
    TFParRiepVisti(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                   QWidget* parent = nullptr);

    void BtnStampaRepVistiClick();
    RiepVisti::Versato versato() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    QLineEdit* EdPartRepVistiAnno;
    CampoImporto* EdvQass;
    CampoImporto* EDVVistiCI;
    CampoImporto* EDVVistiQV;
    CampoImporto* EDVVistiQAssev;
    QPushButton* BtnStampaRepVisti;
};
