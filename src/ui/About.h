#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QWidget;
class Dialoghi;
struct TDatiSys;

// The about box, which also shows the help texts (without its side panels).
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void modoAbout(const TDatiSys& dati);
    void modoHelp();
    void caricaTesto(const QString& testo);

private:
    QWidget* m_panel1;
    QWidget* m_panel2;
    QPlainTextEdit* m_memo;
    QLabel* m_versione;
    QLabel* m_reqDb;
    QLabel* m_reqPar;
    QLabel* m_numTel;
};

// Shows the help text `help/<argomento>.txt` of the workstation folder, or the about box for
// "About". A missing file is reported and nothing opens.
void MostraHelp(const QString& argomento, const QString& cartella, const TDatiSys& dati,
                Dialoghi& dialoghi, QWidget* parent = nullptr);
