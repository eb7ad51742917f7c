#pragma once

#include <QString>

// Checks of the Italian VAT number (partita IVA) and fiscal code (codice fiscale). Both accept
// an empty text; on failure `messaggio` holds the text to show.
struct EsitoControllo
{
    bool valido = true;
    QString messaggio;
};

EsitoControllo CheckPartitaIva(const QString& testo);
EsitoControllo CheckCodiceFiscale(const QString& testo);

// Check digit of the first ten digits of a VAT number (or 11-character fiscal code).
QChar CifraControlloPartitaIva(const QString& primeDieci);
// Check letter of the first fifteen characters of a 16-character fiscal code (upper case).
QChar CarattereControlloCodiceFiscale(const QString& primiQuindici);
