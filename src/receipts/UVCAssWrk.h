#pragma once

#include "data/Importo.h"

#include <QDialog>

class CampoImporto;
class Dialoghi;
class QButtonGroup;
class QLabel;
class QPushButton;
struct TDatiSys;

// The visa fee dialog: the kind of CST and visa and the tax credit give the visa fee.
class TFVCAssWrk : public QDialog
{
    Q_OBJECT
public:
    // What the editor reads after the dialog has closed.
    struct Esito
    {
        QString ImportoVistoScelto = QStringLiteral("0,00"); // fee text, decimal comma
        bool VCUnicoScelto = false;                          // a kind was chosen and a fee computed
        bool rifiutato = false; // no credit or no kind: the editor unticks its visa box
    };

    TFVCAssWrk(const TDatiSys& dati, Dialoghi& dialoghi, QWidget* parent = nullptr);

    // Starts afresh (credit 0 and hidden, no kind, fee "0,00"); `vcUnico` is the flag as the
    // editor holds it, left as it is unless a fee is computed.
    void prepara(bool vcUnico);
    const Esito& esito() const { return m_esito; }

    static inline const QString MsgCreditoMancante =
        QStringLiteral("E' necessario indicare l'ammontare del credito IVA prima di procedere");
    static inline const QString MsgTipoMancante = QStringLiteral(
        "Selzionare tipologia di C.S.T. che appone il visto e tipo di visto richiesto");

private:
    void RG1Click();
    void BitBtn1Click();

    const TDatiSys& m_dati;
    Dialoghi& m_dialoghi;
    QButtonGroup* m_rg1;
    QLabel* m_label1;
    CampoImporto* m_credito;
    QPushButton* m_ok;
    Esito m_esito;
};
