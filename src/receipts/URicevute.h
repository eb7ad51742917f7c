#pragma once

#include "ArchivioRicevute.h"
#include "RegoleRicevute.h"
#include "data/Impostazioni.h"

#include <QDialog>

class CampoData;
class CampoImporto;
class Dialoghi;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMSoci;
struct TDatiSys;

// The receipt editor: the lines of one receipt of one member, their totals and stamp duty;
// "Stampa Ricevuta" stores the receipt and prints it. Opened modally by the receipt selection
// and by NuovaRicevuta, which set the public fields first.
class TFRicevute : public QDialog
{
    Q_OBJECT
public:
    // `impostazioni` hold the counter a new receipt advances.
    TFRicevute(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, Impostazioni impostazioni,
               QWidget* parent = nullptr);

    // Set by the openers.
    int CodSocio = 0;
    QString RagSocSocio;
    int TipoSocio = 0;
    bool Salvata = false;  // a save succeeded (a new receipt has advanced the counter)
    bool NuovaRic = false; // new receipt (insert) or an existing one (update)

    // Kept from one use of the editor to the next.
    bool VCUnicoScelto = false;
    int AssevVolumeScelto = -1;
    Quota ImportoAssevScelto;

    // Recomputed from zero by every RicalcolaTotali.
    Importo TotContributi, TotPartiteGiro, ImportoBollo, TotaleRicevuta;

    void AzzeraRicevuta();
    // Fills the editor from a row of the selection; false, loading nothing, when the row is
    // not of the working year.
    bool CaricaRicevuta(const RecRicevuta& riga);
    void RicalcolaTotali();
    bool SalvaRicevuta();
    void StampaRicevuta();
    Importo ImportoVisto();
    Importo ImportoAsseverazione();

    // What the openers set before showing the editor. A number the database proposed
    // (`dalDatabase`, ArchivioRicevute::numeroSuccessivo) is taken again at the save, unless
    // the clerk changes it: another workstation may have saved it meanwhile; the workstation's
    // counter is then left alone.
    void ImpostaNumero(const QString& numero, bool dalDatabase = false);
    QString Numero() const;
    void ImpostaData(const QString& cifre);
    void ImpostaQuotaAss(bool spuntata);
    void ImpostaContributoInt(bool spuntato);
    // Visa and attestation unticked, typed amounts and the other item cleared, the shared
    // visa and attestation choices reset.
    void AzzeraVociNuova();
    QString Note() const;

    static inline const QString MsgAsseverazione =
        QStringLiteral(" Questa funzionalità non è più supportata, contattare l'assistenza!");
    static inline const QString MsgErroreStampa =
        QStringLiteral("Errore in fase di reperimento dati per la stampa della ricevuta...");
    static QString MsgAltroNumero(const QString& proposto, const QString& salvato)
    {
        return QStringLiteral("La ricevuta è stata salvata con il numero %1: il numero %2 è "
                              "stato dato nel frattempo a una ricevuta di un'altra postazione.")
            .arg(salvato, proposto);
    }

    // Esc and the close box: asks to save unsaved changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void CBQAClick();
    void CBCAIClick();
    void CBVistoClick();
    void CBAssevClick();
    void EdAltroChange();
    void NoteChange();
    void BtnStampaRicClick();
    void esciNumero();
    void esciData();
    // The membership fee of the member's type from the schedule, telling the user when the
    // type has none (0) or the schedule has no readable amount for it.
    // Nothing when the schedule has no readable amount (the user has been told).
    std::optional<Importo> quotaAssociativa();
    std::optional<Importo> importoSchedario(const Quota& quota);
    static void spunta(QCheckBox* casella, bool spuntata); // without running its handler
    VociRicevuta voci() const;
    bool importiLeggibili() const;
    // What the clerk can change, to tell whether something changed since the editor opened.
    QStringList statoModificabile() const;
    // The stored receipt again, after a save refused because another workstation changed
    // it: false when it is gone.
    bool ricarica();

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    Impostazioni m_impostazioni;

    // Exact amounts of the read-only lines (the fields show two decimals).
    Importo m_QA, m_CAI, m_Visti, m_Assev;

    QCheckBox* m_cbQA;
    QCheckBox* m_cbCAI;
    QCheckBox* m_cbVisto;
    QCheckBox* m_cbAssev;
    CampoImporto* m_QAedit;
    CampoImporto* m_CAIedit;
    CampoImporto* m_CAS;
    CampoImporto* m_CAASL;
    CampoImporto* m_CASt;
    CampoImporto* m_vistiEdit;
    CampoImporto* m_assevEdit;
    QLineEdit* m_edAltro;
    CampoImporto* m_altro;
    QLabel* m_lBollo;
    QLabel* m_lBollo2;
    CampoImporto* m_bollo;
    CampoImporto* m_totale;
    QPlainTextEdit* m_note;
    QLineEdit* m_numero;
    CampoData* m_data;
    QPushButton* m_btnStampa;
    QStringList m_iniziale;
    VersioneLetta m_versione; // of the receipt loaded
    bool m_numeriDalDatabase = false;
    QString m_numeroProposto; // by the database
};
