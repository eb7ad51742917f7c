#pragma once

#include "Contratto.h"
#include "data/DatiSocio.h"

#include <QDate>
#include <QDialog>

class Dialoghi;
class QLabel;
class QPushButton;
class TDMSoci;
struct TDatiSys;

// "Asseverazioni": whether the member has a valid service contract, the contract's print
// (preview or PDF, each print recorded) and the way to the minutes editor.
class TFManVisto : public QDialog
{
    Q_OBJECT
public:
    TFManVisto(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, const DatiSocio& socio,
               QWidget* parent = nullptr);

    // The day the window works with (tests set it before showing the window).
    void impostaOggi(const QDate& oggi) { m_oggi = oggi; }
    const StatoContratto& contratto() const { return m_contratto; }

    // Records one contract print and refreshes the state line; false (after showing the
    // error) when the database refused it.
    bool RegistraStampaContratto();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void BtnContrattoUtClick();
    void BtnContrattoPdfClick();
    void BtnVistoVerbaleClick();
    // The contract in the preview; true when it was printed from there.
    bool anteprimaContratto();
    // The contract into a PDF file; false when it could not be written.
    bool esportaContratto(const QString& file);
    // The date the printed contract carries.
    QDate dataContratto() const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    DatiSocio m_socio;
    QDate m_oggi;
    bool m_mostrata = false;
    StatoContratto m_contratto;

    QLabel* Label2;
    QPushButton* BtnContrattoUt;
    QPushButton* BtnVistoVerbale;
    QPushButton* BtnContrattoPdf;
};

// "Asseverazioni" of the member window: the visa management window for a saved member,
// shown modally and destroyed on close. Connect it to TFAnagrafica::richiestaAsseverazioni.
void ApriAsseverazioni(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                       const DatiSocio& socio, QWidget* parent = nullptr);
