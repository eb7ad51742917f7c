#pragma once

#include <QSqlDatabase>

// A small section whose dues and figures are known by hand (working year 2026):
//
//  code type state  joined      town     fee receipts (year: fee)      other lines
//   1    1   active 2020-03-01  Forlì    2025: 300 (+50 integr.), 2026: 310
//   2    2   active 2019-05-10  Cesena   2025: 290
//   3    3   active 2024-02-15  Forlì    2024: 280                     2026: visa 300 + supp. 100
//   4    4   active 2026-02-01  cesena   none
//   5    5   active 2021-01-01  Forlì    none (private)
//   6    6   active 2018-01-01  Forlì    none (CST)
//   7    1   ceased 2015-01-01  Ravenna  2024: 280 (ceased 2025-06-30)
//   8    1   active 2015-09-09  Ravenna  2026: 310 (+120 ASL)          2026: other 15, no date
//   9    2   active (no date)   Rimini   2026: 150                     2026: other 35
//
// Minutes: member 3 in 2025 (dated, ISA "Si"), 3 in 2026 (contract only), 6 in 2026 (dated,
// ISA "No").
void PopolaSezioneCampione(const QSqlDatabase& db);
