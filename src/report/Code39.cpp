#include "Code39.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace Report {

BarreCode39 CodificaCode39(const QString& dati, double rapporto)
{
    BarreCode39 out;
    if (dati.isEmpty())
        return out;
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    s->symbology = BARCODE_CODE39;
    s->show_hrt = 0; // zint's own text would add the asterisks
    s->whitespace_width = 0;
    s->border_width = 0;
    const QByteArray testo = dati.toLatin1();
    if (ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(testo.constData()),
                        int(testo.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR || !s->vector) {
        out.errore = QString::fromLatin1(s->errtxt);
        return out;
    }

    // zint draws wide elements three modules wide; measure each bar and space in narrow
    // modules and lay them out again with the ratio asked.
    std::vector<std::pair<float, float>> rett;
    for (auto* r = s->vector->rectangles; r; r = r->next)
        rett.emplace_back(r->x, r->width);
    if (rett.empty())
        return out;
    std::sort(rett.begin(), rett.end());
    float stretto = rett.front().second;
    for (const auto& r : rett)
        stretto = std::min(stretto, r.second);
    const auto largo = [&](float w) { return w > stretto * 1.5f ? rapporto : 1.0; };

    double x = 0;
    float fine = rett.front().first;
    for (const auto& [rx, rw] : rett) {
        if (rx > fine + stretto * 0.25f)
            x += largo(rx - fine);
        const double w = largo(rw);
        out.barre.push_back({x, w});
        x += w;
        fine = rx + rw;
    }
    out.larghezza = x;
    return out;
}

} // namespace Report
