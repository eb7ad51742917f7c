#pragma once

#include <QString>

// What the visa windows read of the member shown in the member window, filled by the member
// window from its controls after saving.
struct SocioVisto
{
    int codSocio = 0;  // EdCodSocio
    int tipoSocio = 0; // position in the type list
    QString ditta;     // EdDittaNP (firm name)
    QString nomeP;     // EdNomeP (private member's name)
    QString ateco;     // MaskEdATECO, with its dots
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
    QString natoIlNP;  // MaskEdNatoNP as shown: dd/mm/yyyy
    QString dataAdNP;  // DataAdNP as shown: dd/mm/yyyy
    bool privato = false;
    bool cst = false;
};
