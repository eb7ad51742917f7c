#pragma once

#include "GrigliaSociModello.h"
#include "VersioneDb.h"
#include "data/DatiSys.h"
#include "data/Impostazioni.h"

#include <QMainWindow>
#include <QSqlRecord>

class Dialoghi;
class TDMSoci;
class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TFAnagrafica;

// The main window: the member grid, ordered and filtered as the user chooses, the search as
// you type, and the menu from which every other function is reached. It owns the system data
// record `DatiSys` that every window reads.
class TFSoci : public QMainWindow
{
    Q_OBJECT
public:
    // `impostazioni`: the per-user settings the windows opened from here read and write
    // (the receipt counter, the package's key).
    TFSoci(TDMSoci& dm, Dialoghi& dialoghi, Impostazioni impostazioni, QWidget* parent = nullptr);
    ~TFSoci() override;

    TDatiSys DatiSys;
    VersioniDb Versioni; // ParVersion and DbVersion as read at start-up

    // The first-show sequence: start-up loader, caption, member list. False when a start-up
    // check failed (its message has been shown): the program must end.
    bool avvia();

    // Rebuilds the member list for the two choices; the first row becomes current.
    void CambiaQuery();
    // Reads the list again keeping the current member current (after a save elsewhere);
    // `idSocio` > 0 makes that member current instead when the list holds it.
    void AggiornaLista(qint64 idSocio = 0);

    // The current member: its code (0 when the list is empty) and every column of its row.
    qint64 codiceCorrente() const;
    QSqlRecord socioCorrente() const;
    // Makes a member current; false when the list does not hold it.
    bool vaiASocio(qint64 idSocio);

    // "Importa file parametri": asks, imports `file` (the file dialog chooses one when it is
    // empty) and ends the program after a successful import.
    void ImportaFileParametri(const QString& file = {});

    // Ends the program without the exit question (after a parameter import).
    void chiudiSenzaChiedere();

    // The member window, created on first use and kept for the whole run; the windows it
    // leads to connect to its signals.
    TFAnagrafica& FAnagrafica();
    // Opens the current member ("&Modifica", double click) / a new member.
    void Modificalo();
    void BitBtnNewRecClick();

    TDMSoci& dm() const { return m_dm; }
    Dialoghi& dialoghi() const { return m_dialoghi; }
    TModelloSoci& modello() const { return *m_modello; }
    QTableView* griglia() const { return m_griglia; }

signals:
    // The current member changed (also when the list was rebuilt).
    void socioCorrenteCambiato(qint64 idSocio);

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void CreaControlli();
    void CreaMenu();
    void RiCercaKeyUp();
    void vaiARiga(int riga);
    void rigaCambiata();
    void aggiornaNavigatore();
    OrdineSoci ordine() const;
    StatoSoci stato() const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    Impostazioni m_impostazioni;
    TModelloSoci* m_modello;
    QGroupBox* m_gruppoOrdine = nullptr;
    QButtonGroup* m_ordine = nullptr;
    QGroupBox* m_gruppoStato = nullptr;
    QButtonGroup* m_stato = nullptr;
    QLabel* m_lbCerca = nullptr;
    QLineEdit* m_riCerca = nullptr;
    QPushButton* m_clearRic = nullptr;
    QTableView* m_griglia = nullptr;
    QToolButton* m_primo = nullptr;
    QToolButton* m_precedente = nullptr;
    QToolButton* m_successivo = nullptr;
    QToolButton* m_ultimo = nullptr;
    // The bottom row beside the navigator, where the member buttons go.
    QHBoxLayout* m_rigaPulsanti = nullptr;
    bool m_chiudiSenzaChiedere = false;
    TFAnagrafica* m_anagrafica = nullptr;
};
