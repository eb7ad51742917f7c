#pragma once

#include "data/FoglioXlsx.h"

#include <QList>
#include <QString>

// Cells that an .xlsx writer gets wrong easily, written by FoglioXlsx into one sheet: a row
// per text (column A), then a row per number (column B whole, C amount). Read back by
// openpyxl (tests/data) and by LibreOffice Calc (tests/fogli).
namespace CelleDifficili {

using namespace Qt::Literals::StringLiterals;

struct Testo
{
    const char* nome;
    QString scritto;
    QString letto; // what a reader must show
};

inline QList<Testo> Testi()
{
    const auto c = [](char16_t u) { return QString(QChar(u)); };
    return {
        {"caratteri di XML", u"a & b < c > d \"e\" 'f' &amp;"_s, u"a & b < c > d \"e\" 'f' &amp;"_s},
        {"caratteri di controllo", u"a"_s + c(1) + u"b"_s + c(8) + c(0x1F) + u"\tc"_s,
         u"a"_s + c(1) + u"b"_s + c(8) + c(0x1F) + u"\tc"_s},
        {"_x0041_ scritto a mano", u"_x0041_ e _x005F_ e _X0042_ e _x12_ e _xABCD"_s,
         u"_x0041_ e _x005F_ e _X0042_ e _x12_ e _xABCD"_s},
        {"spazi ai capi", u"  due spazi  "_s, u"  due spazi  "_s},
        {"tabulazione in testa", u"\tdopo"_s, u"\tdopo"_s},
        {"a capo alla fine", u"riga\r\n"_s, u"riga\n"_s},
        {"CR da solo", u"a\rb\r\nc"_s, u"a\nb\nc"_s},
        {"emoji e scritture", u"😀 👍🏽 Иванов 山田 €"_s, u"😀 👍🏽 Иванов 山田 €"_s},
        // 32,767 characters, one of them two UTF-16 units: still one cell's worth.
        {"32.767 caratteri", QString(32766, u'y') + u"😀"_s, QString(32766, u'y') + u"😀"_s},
    };
}

struct Numero
{
    const char* nome;
    double valore;
    bool importo;
    const char* xml; // as the sheet stores it
};

inline QList<Numero> Numeri()
{
    return {
        {"zero", 0, false, "0"},
        {"zero negativo", -0.0, true, "0"},
        {"intero", 7, false, "7"},
        {"14 cifre", 12345678901234.0, false, "12345678901234"},
        {"importo negativo", -1234567.89, true, "-1234567.89"},
        {"0,1 + 0,2", 0.1 + 0.2, true, "0.30000000000000004"},
        {"centesimi", 30 / 100.0, true, "0.3"},
        {"piccolo", 1e-7, true, "0.0000001"},
        {"grande", 1e20, false, "100000000000000000000"},
    };
}

inline const QList<FoglioXlsx::Colonna>& Colonne()
{
    static const QList<FoglioXlsx::Colonna> c = {{u"Testo"_s, FoglioXlsx::Tipo::Testo},
                                                 {u"Intero"_s, FoglioXlsx::Tipo::Intero},
                                                 {u"Importo"_s, FoglioXlsx::Tipo::Importo}};
    return c;
}

// False with the writer's error.
inline bool Scrivi(const QString& file, QString* errore)
{
    FoglioXlsx::Scrittura x(file, u"Difficili"_s, Colonne(), {});
    if (!x.apri()) {
        *errore = x.errore();
        return false;
    }
    for (const Testo& t : Testi()) {
        x.testo(0, t.scritto);
        x.fineRiga();
    }
    for (const Numero& n : Numeri()) {
        x.numero(n.importo ? 2 : 1, n.valore);
        x.fineRiga();
    }
    if (!x.conferma()) {
        *errore = x.errore();
        return false;
    }
    return true;
}

} // namespace CelleDifficili
