#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

#include <utility>

class Dialoghi;
class Parametri;
class QLabel;
class QLineEdit;
class QSpinBox;
class QPlainTextEdit;
struct TDatiSys;

// What the configuration window lets the user change: the working year and the addresses and
// numbers of the section and of the service centre.
struct ConfigurazioneSezione
{
    QString Anno;
    QString IndirCed, CapCed, CittaCed, provCed, CdfCed, PivaCed, TelCed, FaxCed;
    QString IndirCst, CapCst, CittaCst, ProvCst, CdfCst, PivaCst, TelCst, FaxCst;
    std::optional<QString> TestoSollecito; // the reminder letter's text; nothing: unchanged
    bool operator==(const ConfigurazioneSezione&) const = default;
};

// Checks the year, stores the trimmed fields and the year in `dati` and in the parameters,
// and reloads the fee schedule for the year. Returns the messages to show, in order, when
// nothing was saved (the year refused, a key stored with another type word), else none.
QStringList SalvaConfigurazione(const ConfigurazioneSezione& valori, TDatiSys& dati,
                                Parametri& parametri);

// "Configurazione Stazione di lavoro": shows the workstation's configuration; the year and
// the section's and service centre's addresses can be changed and saved.
class TFConfig : public QDialog
{
    Q_OBJECT
public:
    // `cartellaPostazione`: the workstation's folder, which keeps the safety copies'
    // settings (a database on a server has no file to find it by).
    TFConfig(TDatiSys& dati, Parametri& parametri, Dialoghi& dialoghi,
             const QString& cartellaPostazione, QWidget* parent = nullptr);

    ConfigurazioneSezione valori() const;
    // Esc and the close box: asks to save unsaved changes first.
    void reject() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void riempi();
    void Salva();
    bool modificato() const;
    QLineEdit* campo(const QString& nome, int lunghezza = 0);
    QLabel* etichetta(const QString& nome);

    TDatiSys& m_dati;
    Parametri& m_parametri;
    Dialoghi& m_dialoghi;
    QLineEdit* m_anno = nullptr;
    QString m_cartellaPostazione;
    QLineEdit* m_cartellaCopie = nullptr;
    QSpinBox* m_conservaCopie = nullptr;
    QPlainTextEdit* m_sollecito = nullptr;
    ConfigurazioneSezione m_caricati; // as shown when the window opened
    std::pair<QString, int> m_copieCaricate; // copies' folder and count as shown
};
