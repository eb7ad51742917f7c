#pragma once

#include <QDialog>
#include <functional>

class Dialoghi;
class Impostazioni;
class InvioSede;
class QLabel;
class QProgressBar;
class QPushButton;
class TDMSoci;
struct TDatiSys;

// Progress of the head-office package: the steps of the build, then the upload's percentage.
// Not modal: the main window stays usable while the upload runs; the window closes itself
// when the upload ends (the outcome is told by the message box).
class TFPacchettoSede : public QDialog
{
    Q_OBJECT
public:
    TFPacchettoSede(InvioSede& invio, QWidget* genitore = nullptr);

    void passo(int n, const QString& descrizione);
    // Follows the running upload until it ends.
    void seguiInvio(const QString& nomeArchivio);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ridisegna();

    InvioSede& m_invio;
    QLabel* m_stato;
    QProgressBar* m_barra;
    QPushButton* m_interrompi;
};

// "Preparazione File per Sede" from the main window. `rilascia` lets go of the grid's open
// query before the database is copied; `aggiorna` shows the cleared marks afterwards.
void PreparazioneFilePerSede(QWidget* genitore, TDMSoci& dm, Dialoghi& dialoghi, InvioSede& invio,
                             const Impostazioni& impostazioni, const TDatiSys& datiSys,
                             const std::function<void()>& rilascia,
                             const std::function<void()>& aggiorna);
