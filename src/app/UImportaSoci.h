#pragma once

#include "data/FoglioCsv.h"
#include "members/ImportaSoci.h"

#include <QDialog>
#include <optional>

class Dialoghi;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDMSoci;
struct TDatiSys;

// File menu "Importa associati da foglio di calcolo…": the file's columns matched to the
// member's fields (the clerk may change each one, and save or load the matching), every row
// checked before anything is written, then, after a confirmation and a safety copy, the new
// and changed members written in one transaction.
class TFImportaSoci : public QDialog
{
    Q_OBJECT
public:
    TFImportaSoci(TDMSoci& dm, Dialoghi& dialoghi, const TDatiSys& dati,
                  QWidget* genitore = nullptr);

    // Reads the file with the chosen separator; false (the clerk told why) when unreadable.
    bool ApriFile(const QString& file);
    bool CaricaMappa(const QString& file);
    bool SalvaMappa(const QString& file);
    // Checks every row against the register and shows each outcome; nothing is written.
    bool Controlla();
    bool SalvaRapporto(const QString& file);
    // Writes what the check accepted; true when written.
    bool Importa();

    QList<ImportaSoci::Campo> mappa() const;
    void ImpostaCampo(int colonna, ImportaSoci::Campo campo);
    const std::optional<ImportaSoci::Verifica>& verifica() const { return m_verifica; }

    static QString Etichetta(ImportaSoci::Campo campo);

private:
    void mostraColonne(const QList<ImportaSoci::Campo>& mappa);
    void mostraVerifica();
    void invalida();
    QChar separatore() const;

    TDMSoci& m_dm;
    Dialoghi& m_dialoghi;
    const TDatiSys& m_dati;
    QString m_file;
    std::optional<FoglioCsv::Foglio> m_foglio;
    std::optional<ImportaSoci::Verifica> m_verifica;
    QLineEdit* m_nomeFile;
    QComboBox* m_separatore;
    QTableWidget* m_colonne;
    QTableWidget* m_esiti;
    QLabel* m_conteggi;
    QPushButton* m_caricaMappa;
    QPushButton* m_salvaMappa;
    QPushButton* m_controlla;
    QPushButton* m_rapporto;
    QPushButton* m_importa;
};
