#pragma once

#include "ArchivioRicevute.h"
#include "data/Impostazioni.h"

#include <QDialog>
#include <QList>
#include <functional>

class Dialoghi;
class QTableWidget;
class TDMSoci;
class TFRicevute;
struct TDatiSys;

// What the receipt windows need of a member: code, firm name and member type.
struct SocioRicevute
{
    int CodSocio = 0;
    QString RagSocSocio;
    int TipoSocio = 0;
};

// The receipts of one member, newest first, and the only way into the receipt editor:
// a double click opens a receipt of the working year, "Nuova Ricevuta" starts a new one
// numbered from the per-user counter, "Elimina Ricevuta" deletes the selected one.
class TFSelRic : public QDialog
{
    Q_OBJECT
public:
    // `impostazioni` hold the per-user receipt counter.
    TFSelRic(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati, Impostazioni impostazioni,
             QWidget* parent = nullptr);

    // Set by the opener before the window is shown.
    int CodSocio = 0;
    QString RagSocSocio;
    int TipoSocio = 0;
    void impostaSocio(const SocioRicevute& socio);

    TFRicevute& editor() { return *m_editor; }

    // Opens the editor on a new receipt: "QA" in the preset ticks the membership fee, "CAI"
    // the integrative contribution. Returns when the editor closes.
    void NuovaRicevuta(const QString& preset);

    // The list as shown; the current row (-1 for none).
    const QList<RecRicevuta>& righe() const { return m_righe; }
    void selezionaRiga(int riga);
    int rigaCorrente() const;

    // The three actions of the window.
    void BtnNuovaRicClick();
    void BtnEliminaRicClick();
    void ApriRicevutaCorrente();

    static inline const QString MsgContatoreEsaurito = QStringLiteral(
        "Il contatore delle ricevute è arrivato a 999999: il numero successivo non sta nelle "
        "sei cifre del numero ricevuta. Scrivere a mano il numero della nuova ricevuta.");
    static inline const QString MsgAnnoDiverso = QStringLiteral(
        "La ricevuta che si sta cercando di visualizzare/modificare non è dell'anno in "
        "corso....");

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void apriElenco();
    void copiaNelEditor();
    // The number proposed to the editor: the database's next number of the year where the
    // database numbers the receipts, else the counter + 1; empty (after telling the user)
    // when it would not fit six digits or could not be read.
    void proponiNumero();
    bool eseguiConErrori(const std::function<void()>& azione);

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    Impostazioni m_impostazioni;
    TFRicevute* m_editor;
    QTableWidget* m_griglia;
    QList<RecRicevuta> m_righe;
    bool m_elencoAperto = false;
};
