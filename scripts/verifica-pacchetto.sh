#!/usr/bin/env bash
# Checks the Debian package made from a build folder (default build/): it builds; it holds
# the programs, the menu entry, the icons and the resources; it depends on no development
# package; unpacked into a scratch root, the installed corvalesi-admin makes a workstation
# folder with the help texts of its own share/corvalesi. Run by ctest (test "pacchetto").
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$radice/build}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
errore() { echo "ERRORE: $*" >&2; exit 1; }

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) ||
  { cat "$tmp/cpack.log" >&2; errore "cpack non ha costruito il pacchetto"; }
versione="$(sed -n 's/^project(corvalesi VERSION \([0-9.]*\).*/\1/p' "$radice/CMakeLists.txt")"
deb="$tmp/out/corvalesi_${versione}_amd64.deb"
[ -f "$deb" ] || errore "manca $(basename "$deb"): $(ls "$tmp/out")"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$tmp/contenuto"
attesi=(/usr/bin/corvalesi /usr/bin/corvalesi-admin /usr/share/applications/corvalesi.desktop
  /usr/share/corvalesi/parametri-predefiniti.csv /usr/share/corvalesi/images/logo.png
  /usr/share/corvalesi/ref/PROVENANCE.md /usr/share/corvalesi/ref/Ateco2007.csv
  /usr/share/corvalesi/ref/ISA.csv)
for lato in 16 32 48 64 128 256; do
  attesi+=("/usr/share/icons/hicolor/${lato}x${lato}/apps/corvalesi.png")
done
for f in "$radice"/resources/help/*.txt; do attesi+=("/usr/share/corvalesi/help/$(basename "$f")"); done
for a in "${attesi[@]}"; do grep -qxF "$a" "$tmp/contenuto" || errore "il pacchetto non contiene $a"; done

dipendenze="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $dipendenze"
if tr ',' '\n' <<<"$dipendenze" | grep -E -- '-dev( |$)'; then errore "dipende da un pacchetto di sviluppo"; fi
for p in libqt6widgets6 libqt6sql6-sqlite libqt6printsupport6 libzip4 libsqlite3-0 curl fonts-liberation; do
  grep -qw -- "$p" <<<"$dipendenze" || errore "manca la dipendenza $p"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$radice/packaging/corvalesi.desktop"
fi

# Installed in a scratch root: the program must find share/corvalesi beside its bin folder,
# not the source tree compiled into the build. A mark in the installed help text tells which.
dpkg -x "$deb" "$tmp/radice"
echo "SEGNO-INSTALLATO" >>"$tmp/radice/usr/share/corvalesi/help/About.txt"
env -u CORVALESI_RISORSE -u CORVALESI_CARTELLA QT_QPA_PLATFORM=offscreen \
  "$tmp/radice/usr/bin/corvalesi-admin" nuova-postazione "$tmp/postazione"
[ -f "$tmp/postazione/dbvelmoran.udl" ] || errore "nuova-postazione non ha creato la cartella"
grep -q SEGNO-INSTALLATO "$tmp/postazione/help/About.txt" ||
  errore "i testi di aiuto non vengono da share/corvalesi del programma installato"
echo "Pacchetto verificato: $(basename "$deb")"
