#pragma once

#include <QString>

class Impostazioni;

// The per-user counter of receipt numbers: the last number saved for a new receipt, kept in
// the user's settings (key "NumRicevuta"), not in the database. It does not restart with the
// year. The caller says which settings hold it.
namespace ContatoreRicevute {
// The highest number a receipt can carry (six digits).
inline constexpr int Massimo = 999999;
// 0 when the value is missing or not a number.
int leggi(const Impostazioni& impostazioni);
// Writes the number and syncs it to disk; false, with the reason and the settings file's
// name in `errore`, when the file could not be written.
bool scrivi(const Impostazioni& impostazioni, int numero, QString* errore = nullptr);
} // namespace ContatoreRicevute
