#pragma once

#include <QMetaType>
#include <QString>

// What the receipt and visa windows read of the member shown in the member window. The member
// window fills it from its controls (after saving) and hands it to the window it opens.
struct DatiSocio
{
    int codSocio = 0;  // EdCodSocio
    int tipoSocio = 0; // position in the type list (cbTipoSocio)
    QString ditta;     // EdDittaNP (firm name; empty for a private member)
    QString nomeP;     // EdNomeP (private member's name)
    QString ateco;     // MaskEdATECO, with its dots; empty when not set
    QString pIva;      // EdPIvaNP
    QString codFiscNP; // EdCodFiscNP
    QString codFiscP;  // EdCodFiscP
    QString comuneNP;  // EdDomicNP
    QString provNP;    // EdProvNP
    QString capNP;     // EdCapNP
    QString numNP;     // EdNumNp
    QString viaNP;     // EdViaNP
    QString nomeNP;    // EdNomeNP (holder or legal representative)
    QString natoNP;    // EdNatoNP
    QString natoIlNP;  // edit text of MaskEdNatoNP: dd/mm/yyyy, empty when not set
    QString dataAdNP;  // edit text of DataAdNP: dd/mm/yyyy, empty when not set
    bool privato = false;
    bool cst = false;

    bool operator==(const DatiSocio&) const = default;
};

Q_DECLARE_METATYPE(DatiSocio)
