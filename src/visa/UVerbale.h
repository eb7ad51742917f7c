#pragma once

#include "RegoleVerbale.h"
#include "VerbaleDb.h"
#include "data/DatiSocio.h"

#include <QDate>
#include <QDialog>
#include <QHash>
#include <vector>

class CampoData;
class Dialoghi;
class GruppoScelta;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDMSoci;
struct TDatiSys;

// The two lines naming the association the member belongs to.
struct RigheAssociazione
{
    QString prima;
    QString seconda;
};
// As shown before a row is loaded.
RigheAssociazione AssociazioneIniziale(const TDatiSys& dati);
// After a row is loaded: the denomination valid on the minutes' date.
RigheAssociazione AssociazioneDelVerbale(const TDatiSys& dati, const QDate& dataStampa);

// "Verbale di apposizione Visto di Conformità / Asseverazione": the yearly minutes of one
// member. The controls mirror a StatoVerbale; every user change goes through it.
class TFVerbale : public QDialog
{
    Q_OBJECT
public:
    TFVerbale(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, const DatiSocio& socio,
              QWidget* parent = nullptr);

    void impostaOggi(const QDate& oggi) { m_oggi = oggi; }
    const StatoVerbale& stato() const { return m_stato; }

    // Fills the error box with the check's outcome; true when errors were found.
    bool ControllaVerbale();
    // Writes the minutes into the row; false (after the error box) when it failed. Refused
    // when another workstation changed the row since it was read: the row is read again.
    bool SalvaVerbale();
    // True when the minutes differ from what was loaded or last saved.
    bool Modificato() const;
    // Esc and the close box: asks to save unsaved changes first.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    // Building the window (UVerbaleSezioni.cpp).
    void creaControlli();
    QWidget* creaTestata();
    QWidget* creaSezioniVisto();
    QWidget* creaSezioniIsa();
    QWidget* creaChiusura();
    QCheckBox* casella(const QString& nome, const QString& testo, QWidget* padre);
    CampoData* campoData(const QString& nome, QWidget* padre);
    QLabel* etichetta(const QString& testo, QWidget* padre, bool grassetto = false);

    // State <-> controls (UVerbaleStato.cpp).
    void collegaControlli();
    void rispecchia();
    void casellaCliccata(const QString& nome, bool spuntata);
    void mostraMessaggi(const QStringList& messaggi);
    void caricaRiga(const VerbaleValori& riga);

    void FormShow();
    // The row as the database holds it now, in place of what the window shows.
    void Ricarica();
    void btnsalvaClick();
    void btnstampaClick(bool pdf);
    void BtnSSClick();
    void menuHelp();
    ChiaveVerbale chiave() const;

    // The minutes printout (StampaVerbale.cpp): true when the window may close.
    bool stampaVerbale(bool pdf);

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    DatiSocio m_socio;
    TipoScheda m_tipo;
    QDate m_oggi;
    bool m_mostrata = false;
    bool m_rispecchia = false; // true while the controls are being set from the state
    StatoVerbale m_stato;
    VerbaleValori m_salvati;
    VersioneVerbale m_versione; // of the row read or last saved

    QLabel* lblDeleg = nullptr;
    QLabel* lblDittaDidascalia = nullptr;
    QLabel* lblditta = nullptr;
    QLabel* lblAssociazDidascalia = nullptr;
    QLabel* lblassociaz = nullptr;
    QLabel* lblassociaz2 = nullptr;
    QLineEdit* EdITacuraDi = nullptr;
    QPlainTextEdit* MemAnnotPart = nullptr;

    QWidget* PanelTestaVisto = nullptr;
    GruppoScelta* RGVisto = nullptr;
    QWidget* PanelContrDatiScrittCont = nullptr;
    QWidget* PanelDocEsibita = nullptr;
    std::vector<CampoData*> m_dateGriglia; // medd1PA.. medd3DA
    QLineEdit* annolibroinventari = nullptr;
    QComboBox* criteriorimanenze = nullptr;

    QWidget* PanelTestaSS = nullptr;
    GruppoScelta* rgSS = nullptr;
    QWidget* PanelDettSS = nullptr;
    QLineEdit* atecofin = nullptr;
    QLineEdit* codss = nullptr;
    QPushButton* BtnSS = nullptr;
    GruppoScelta* rgcongrua = nullptr;
    GruppoScelta* rgcoerente = nullptr;
    GruppoScelta* rgadeguamento = nullptr;
    QPlainTextEdit* mem_rnc_causogg = nullptr;
    QPlainTextEdit* mem_rnc_cauogg = nullptr;
    QPlainTextEdit* mem_nce_causogg = nullptr;
    QPlainTextEdit* mem_nce_cauogg = nullptr;
    std::vector<QLabel*> m_didascalieRicavi;
    std::vector<QLabel*> m_didascalieCoerenza;
    QLabel* lblRelAlleg = nullptr;
    QLineEdit* RelAlleg = nullptr;

    QLineEdit* Luogo = nullptr;
    CampoData* DataStampa = nullptr;
    QPushButton* btnsalva = nullptr;
    QPushButton* btnstampa = nullptr;
    QPushButton* BtnEsci = nullptr;
    QPushButton* BtnPdf = nullptr;
    QPlainTextEdit* memoerr = nullptr;

    QHash<QString, QCheckBox*> m_caselle;
};
