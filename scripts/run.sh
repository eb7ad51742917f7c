#!/usr/bin/env bash
# Fresh machine to a running program: installs packages, builds, makes a demo workstation
# folder when none exists, starts the program on it.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/setup.sh"
"$radice/scripts/build.sh"
build="${CORVALESI_BUILD:-$radice/build}"
cartella="${CORVALESI_CARTELLA:-${XDG_DATA_HOME:-$HOME/.local/share}/corvalesi}"
if [ ! -f "$cartella/dbvelmoran.udl" ]; then
  "$build/src/app/corvalesi-admin" nuova-postazione "$cartella" --demo
fi
exec "$build/src/app/corvalesi" --cartella "$cartella" "$@"
