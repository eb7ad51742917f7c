#pragma once

#include <QString>
#include <vector>

namespace Report {

// The bars of a Code 39 symbol (start and stop characters included, no check digit, no quiet
// zone), from libzint's vector output, re-spaced to the wide-to-narrow ratio asked.
// Positions and widths are in narrow-module units; `larghezza` is the symbol's total width.
struct BarreCode39
{
    struct Barra
    {
        double x;
        double larghezza;
    };
    std::vector<Barra> barre;
    double larghezza = 0;
    QString errore; // libzint's reason when the data cannot be encoded (no bars then)
};

BarreCode39 CodificaCode39(const QString& dati, double rapporto = 2.0);

} // namespace Report
