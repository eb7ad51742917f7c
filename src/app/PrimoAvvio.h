#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class Dialoghi;
class QRadioButton;

// First start on a fresh install: the workstation folder does not exist yet (or is an empty
// folder). Instead of the connection failure the program offers to create it, empty or with
// the sample section, with the same steps as `corvalesi-admin nuova-postazione [--demo]`.
// A folder that holds anything is left to the start-up loader and its failure messages.
namespace PrimoAvvio {

// True when `cartella` does not exist or is an empty folder.
bool serve(const QString& cartella);

enum class Esito
{
    Creata,
    Rinuncia,
    Errore
};

// Shows the window through `dialoghi`; on "Crea" makes the folder (the sample section when
// chosen). Errors are shown through `dialoghi`; a half-made folder is removed.
Esito proponi(const QString& cartella, Dialoghi& dialoghi, const QDate& oggi);

} // namespace PrimoAvvio

class TFPrimoAvvio : public QDialog
{
    Q_OBJECT
public:
    explicit TFPrimoAvvio(const QString& cartella, QWidget* genitore = nullptr);
    bool conDemo() const;

private:
    QRadioButton* m_vuota = nullptr;
    QRadioButton* m_demo = nullptr;
};
