/*
 * Builds fixed records for the visa windows' tests: one function fills the system data, the other
 * a CST member. Both return a new value on each call, so a test can change its own copy without
 * affecting another. Fields not assigned here keep the defaults of their types.
 */
#pragma once

#include "data/DatiSocio.h"
#include "data/DatiSys.h"

// System data and a CST member for the visa windows' tests (every name is made up).
inline TDatiSys DatiVisti()
{
    TDatiSys d;
    d.CodSez = QStringLiteral("S01");
    d.AnnoSoc = QStringLiteral("2026");
    d.DelegCaf = QStringLiteral("Rag. Delegato Di Prova");
    d.CittaCed = QStringLiteral("Borgovalle");
    d.NominativoSez = QStringLiteral("Sezione di Borgovalle");
    d.IndirCed = QStringLiteral("Via dei Tigli 4");
    d.CapCed = QStringLiteral("00999");
    d.provCed = QStringLiteral("BV");
    d.TelCed = QStringLiteral("0999 123456");
    d.CdfCed = QStringLiteral("90000000001");
    d.PivaCed = QStringLiteral("00000000001");
    d.Associaz = QStringLiteral("ZEPI");
    d.DescLunga = QStringLiteral("Zona Economica dei Piccoli Imprenditori");
    // 44th character is the blank between the two halves of the line.
    d.DescLungaNew =
        QStringLiteral("Zona Economica dei Produttori ed Esercenti, Associati per lo Sviluppo");
    d.datacambioZepiDenom = QDate(2024, 1, 1);
    d.CaafSede = QStringLiteral("Via Immaginaria 1 - 00999 Borgovalle");
    d.CaafRegImpr = QStringLiteral("Reg. Imprese di Borgovalle n. 00000000000 - R.E.A. n. 000000");
    d.CaafCodFisc = QStringLiteral("C.F. 00000000000");
    d.CaafPartIva = QStringLiteral("P.IVA 00000000000");
    d.CaafAlbo = QStringLiteral("Iscritto all'Albo dei CAF imprese al n. 000");
    d.CaafPresidente = QStringLiteral("Presidente Di Prova, Ragioniere");
    d.CaafResidPres = QStringLiteral("Borgovalle (BV)");
    d.CaafSitoWeb = QStringLiteral("www.caf-prova.invalid");
    return d;
}

inline DatiSocio SocioCst()
{
    DatiSocio s;
    s.codSocio = 41;
    s.tipoSocio = 6;
    s.ditta = QStringLiteral("Servizi Borgovalle Srl");
    s.ateco = QStringLiteral("47.81.01");
    // The same number as codFiscNP, so a test on this member cannot tell from the value which of
    // the two was printed.
    s.pIva = QStringLiteral("01234567890");
    s.codFiscNP = QStringLiteral("01234567890");
    // Town, province and postal code equal those of the section in DatiVisti; only the street, Via
    // del Mercato against Via dei Tigli, tells the two addresses apart.
    s.comuneNP = QStringLiteral("Borgovalle");
    s.provNP = QStringLiteral("BV");
    s.capNP = QStringLiteral("00999");
    s.viaNP = QStringLiteral("Via del Mercato");
    s.numNP = QStringLiteral("12");
    s.nomeNP = QStringLiteral("Rossi Prova Mario");
    s.natoNP = QStringLiteral("Borgovalle");
    // Member dates are text with the day first, so this is 1 February 1970.
    s.natoIlNP = QStringLiteral("01/02/1970");
    s.dataAdNP = QStringLiteral("15/01/2020");
    // Set by hand beside tipoSocio; nothing here derives one from the other.
    s.cst = true;
    return s;
}
