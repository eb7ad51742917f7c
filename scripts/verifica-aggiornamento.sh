#!/usr/bin/env bash
# A newer installation reaches an existing workstation. The build (default build/) is
# installed with `cmake --install` into a scratch prefix, whose corvalesi-admin makes a
# workstation folder; its database is taken back to version 6.0.0. Then the installation
# gets newer files, as a package upgrade brings them (one more ISA row, a changed help text),
# while the section has put a newer help text of its own in the folder. The installed
# program, started on the folder, must load the new ISA row in the 6.1.1 upgrade, take the
# new help text, keep the section's one and leave no old copy behind.
# Run by ctest (test "aggiornamento-installazione").
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$radice/build}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
errore() { echo "ERRORE: $*" >&2; exit 1; }
unset CORVALESI_RISORSE CORVALESI_CARTELLA
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -m 700 "$tmp/run"

prefisso="$tmp/usr"
cmake --install "$build" --prefix "$prefisso" >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; errore "cmake --install non riuscito"; }
risorse="$prefisso/share/corvalesi"
postazione="$tmp/postazione"
"$prefisso/bin/corvalesi-admin" nuova-postazione "$postazione" >/dev/null
db="$postazione/DBVELMORAN.sqlite"
sqlite3 "$db" "update parametri set PValue='600' where PName in ('DBVERSION','PARVERSION')"
righe_isa="$(sqlite3 "$db" 'select count(*) from ISA')"

# The upgrade: newer files in the installation, an hour later than the folder's copies.
printf '2019,Commercio,AM03U,Commercio al dettaglio ambulante,47.81.01\r\n' >>"$risorse/ref/ISA.csv"
printf 'Testo della nuova versione.\n' >>"$risorse/help/About.txt"
printf 'Testo della nuova versione.\n' >>"$risorse/help/Priv.txt"
touch -d '+1 hour' "$risorse/ref/ISA.csv" "$risorse/help/About.txt" "$risorse/help/Priv.txt"
# The section's own help text, newer still.
printf 'Istruzioni della sezione.\n' >"$postazione/help/Priv.txt"
touch -d '+2 hours' "$postazione/help/Priv.txt"

# The installed program starts on the folder and ends once the member list is shown.
CORVALESI_MISURA=avvio timeout 300 "$prefisso/bin/corvalesi" --cartella "$postazione" \
  2>"$tmp/avvio.err" || { cat "$tmp/avvio.err" >&2; errore "il programma installato non si è avviato"; }

[ "$(sqlite3 "$db" "select PValue from parametri where PName='DBVERSION'")" = 611 ] ||
  errore "il database non è stato aggiornato alla versione 6.1.1"
[ "$(sqlite3 "$db" 'select count(*) from ISA')" = "$((righe_isa + 1))" ] ||
  errore "l'aggiornamento non ha caricato la nuova riga ISA: $(sqlite3 "$db" 'select count(*) from ISA') righe"
cmp -s "$risorse/ref/ISA.csv" "$postazione/ISA.csv" || errore "ISA.csv della postazione non aggiornato"
cmp -s "$risorse/help/About.txt" "$postazione/help/About.txt" || errore "help/About.txt non aggiornato"
grep -qx 'Istruzioni della sezione.' "$postazione/help/Priv.txt" ||
  errore "il testo di aiuto messo dalla sezione è stato sostituito"
if ls "$postazione"/*.precedente "$postazione"/help/*.precedente 2>/dev/null; then
  errore "copie precedenti rimaste dopo un aggiornamento riuscito"
fi
echo "Aggiornamento della postazione verificato"
