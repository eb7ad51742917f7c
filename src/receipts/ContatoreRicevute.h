#pragma once

#include <QString>

// The per-user counter of receipt numbers: the last number saved for a new receipt, kept in
// the user's settings (organisation "SOVERANI", application "TERMADA", key "NumRicevuta"),
// not in the database. It does not restart with the year.
namespace ContatoreRicevute {
// The highest number a receipt can carry (six digits).
inline constexpr int Massimo = 999999;
// 0 when the value is missing or not a number.
int leggi();
// Writes the number and syncs it to disk; false, with the reason and the settings file's
// name in `errore`, when the file could not be written.
bool scrivi(int numero, QString* errore = nullptr);
} // namespace ContatoreRicevute
