#pragma once

// The per-user counter of receipt numbers: the last number saved for a new receipt, kept in
// the user's settings (organisation "SOVERANI", application "TERMADA", key "NumRicevuta"),
// not in the database. It does not restart with the year.
namespace ContatoreRicevute {
// 0 when the value is missing or not a number.
int leggi();
void scrivi(int numero);
} // namespace ContatoreRicevute
