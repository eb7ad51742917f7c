#pragma once

#include <QDate>
#include <QSqlDatabase>

// The sample section of `corvalesi-admin nuova-postazione --demo`: the section's own data in
// the parameters, about three hundred members of every type (active and ceased, some already
// in the register book), their receipts of the last years and the contracts and minutes of
// the CST members. Every person and firm is invented; fiscal codes and VAT numbers carry
// correct check characters. The sample depends only on the working year and on `oggi` (no
// date falls after it), so the same day always gives the same data.
namespace DemoSezione {

struct Riepilogo
{
    int soci = 0;
    int ricevute = 0;
    int visti = 0;
};

inline constexpr int NumeroSoci = 300;

// How large the section is. The default is the sample; `Grande` is a large section as a
// head office may hold (100,000 members, about 500,000 receipts and 20,000 rows of contracts
// and minutes), for measuring the program at that scale. The mix of member types stays the
// same at every size.
struct Dimensioni
{
    int soci = NumeroSoci;
    int anniRicevute = 5;      // years of receipts, the working year included
    int verbaliPrecedenti = 0; // earlier yearly minutes of the CST members with a history

    static Dimensioni Grande() { return {100'000, 12, 1}; }
};

// Writes everything in one transaction on a new workstation's database (reference tables and
// default parameters already loaded). Throws ErroreDb on a database error; nothing is then
// left written.
Riepilogo Popola(const QSqlDatabase& db, int anno, const QDate& oggi,
                 const Dimensioni& dimensioni = {});

} // namespace DemoSezione
