#pragma once

#include "ArchivioSoci.h"
#include "RegoleSocio.h"
#include "data/DatiSocio.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class CampoData;
class Dialoghi;
class TDMSoci;
class TFAtecoFin;
struct TDatiSys;

// The member record window ("Anagrafica Corvalesi"): one member of `soci`, new or edited,
// on the page of its kind ("Privato" or "Non Privato"). Created once and reused.
//
// The windows it leads to are reached through its signals, each carrying what they read of
// the member: they are connected by whoever builds those windows. Each runs synchronously
// (the receiver shows its modal window and returns when it closes).
class TFAnagrafica : public QDialog
{
    Q_OBJECT
public:
    TFAnagrafica(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, QWidget* parent = nullptr);
    ~TFAnagrafica() override;

    // Opening for editing: fills the window from the member's row and shows it modally.
    // Returns false (nothing shown) when the code is not in the table.
    bool Modificalo(int idSocio);
    // Opening for a new member: clears the window, proposes the next code, shows it.
    void BitBtnNewRecClick();

    // The two openings without showing the window (used by the two above and by tests).
    bool CaricaSocio(int idSocio);
    void PreparaNuovo();

    void PulisciScheda();
    void AggiornaTipoSocio();

    // The controls gathered into one value, and what the other windows read of them.
    SchedaSocio Scheda() const;
    DatiSocio Dati() const;

    const TRecSocio& RecSocio() const { return m_recSocio; }
    bool InModifica() const { return m_inModifica; }
    bool SchedaPrivata() const { return m_schedaPrivata; }
    bool SchedaCst() const { return m_schedaCst; }

    // Field-exit handlers (also run by the window's focus handling).
    void EsciCodFisc(QLineEdit* campo);
    void EsciPIva();
    // `versoRicerca`: the field was left by clicking the firm search button.
    void EsciDittaRif(bool versoRicerca = false);
    bool EsciData(CampoData* campo);
    void EsciDataAdNP();

    // Esc and the close box: asks to save unsaved changes first.
    void reject() override;

signals:
    // A member row was written: the member grid refreshes its list.
    void socioSalvato(int idSocio);
    // "Ricevute" on a saved member with a working year set: the receipt selection.
    void richiestaRicevute(const DatiSocio& socio);
    // "Salva e S&tampa" on a new firm: a new receipt with the membership fee pre-selected
    // (service codes "QA"); returns when the receipt editor closes.
    void richiestaNuovaRicevuta(const DatiSocio& socio, const QString& codiciServizio);
    // "Asseverazioni" on a saved CST member: the visa management window.
    void richiestaAsseverazioni(const DatiSocio& socio);
    // "Salva e S&tampa" after saving: the membership form of the member with this code.
    void richiestaStampaScheda(int idSocio);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void creaControlli();
    QWidget* creaPaginaPrivato();
    QWidget* creaPaginaNonPrivato();
    void collegaEventi();

    void statoCliccato(int id);
    void impostaCessato(bool cessato, bool daProgramma);
    void mostraPagine(bool visibili);

    bool valida();
    enum class Salvataggio
    {
        Invariata,
        Salvata,
        Rifiutata // changed by another workstation: the clerk is told, the member reloaded
    };
    Salvataggio salvaSeVariata();
    void salva();
    void salvaEStampa();
    void ricevute();
    void asseverazioni();
    void apriAteco();
    void apriCercaSocio();
    void vecchiCodici();
    void help();

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    ArchivioSoci m_archivio;
    TFAtecoFin* m_ateco = nullptr;

    TRecSocio m_recSocio;
    std::optional<QString> m_versione; // of the member being edited, as read or last saved
    TRecSocio m_mostrata; // the form as the clerk found it, for the question on closing
    bool m_inModifica = false;
    bool m_schedaPrivata = false;
    bool m_schedaCst = false;
    QString m_vecchioCodIstat;
    QString m_vecchioCodAteco;

    // Top of the window.
    QComboBox* cbTipoSocio;
    QLineEdit* EdCodSocio;
    QGroupBox* rgattivo;
    QButtonGroup* m_gruppoStato;
    QRadioButton* m_attivo;
    QRadioButton* m_cessato;
    CampoData* MaskEdDataCess;
    QTabWidget* PageControl1;
    QWidget* m_tabPrivato;
    QWidget* m_tabNonPrivato;
    // "Privato".
    QLineEdit *EdNomeP, *EdNatoP, *EdCodFiscP, *EdIdDittaRifP, *EdDittaRifP;
    QLineEdit *EdViaP, *EdNumP, *EdDomicP, *EdCapP, *EdProvP;
    CampoData *MaskEdNatoP, *DataAdP;
    QPlainTextEdit* MemNoteP;
    QPushButton* BtnCercaDitta;
    // "Non Privato".
    QLineEdit *EdDittaNP, *EdCodFiscNP, *EdNomeNP, *EdPIvaNP, *EdNatoNP;
    QLineEdit *MaskEdATECO, *EDDescATECO;
    QLineEdit *EdViaNP, *EdNumNp, *EdDomicNP, *EdCapNP, *EdProvNP;
    CampoData *MaskEdNatoNP, *DataAdNP;
    QComboBox* cbAttivita;
    QGroupBox* RGConsensoPrivacy;
    QButtonGroup* m_gruppoConsenso;
    QPlainTextEdit* MemNoteNP;
    QPushButton *BtnAteco, *BtnVecchiCodici;
    // Bottom.
    QPushButton *VCbtn, *RicevBtn, *SalvaBtn, *Stampabtn, *EsciBtn;
};
