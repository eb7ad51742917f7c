#!/usr/bin/env bash
# Checks the Debian package made from a build folder (default build/): it builds; it holds
# the programs, the menu entry, the icons, the resources, the man pages, the copyright file
# and the changelog; its dependencies come from dpkg-shlibdeps plus those it cannot see, and
# none is a development package; the menu entry, the software centres' entry and the file
# type are valid; unpacked into a scratch root, both programs answer --help and --version in
# Italian without a display, `man -k corvalesi` finds their pages, and the installed
# corvalesi-admin makes a workstation folder with the help texts of its own share/corvalesi.
# Lintian runs when it is installed. Run by ctest (test "pacchetto").
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$radice/build}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
errore() { echo "ERRORE: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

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
attesi+=(/usr/share/man/man1/corvalesi.1.gz /usr/share/man/man1/corvalesi-admin.1.gz
  /usr/share/doc/corvalesi/copyright /usr/share/doc/corvalesi/changelog.gz
  /usr/share/metainfo/example.c_seed_390828cd.corvalesi.metainfo.xml
  /usr/share/mime/packages/corvalesi.xml)
for lato in 16 32 48 64 128 256; do
  attesi+=("/usr/share/icons/hicolor/${lato}x${lato}/apps/corvalesi.png")
done
for f in "$radice"/resources/help/*.txt; do attesi+=("/usr/share/corvalesi/help/$(basename "$f")"); done
for a in "${attesi[@]}"; do grep -qxF "$a" "$tmp/contenuto" || errore "il pacchetto non contiene $a"; done

dipendenze="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $dipendenze"
if tr ',' '\n' <<<"$dipendenze" | grep -E -- '-dev( |$)'; then errore "dipende da un pacchetto di sviluppo"; fi
for p in libc6 libqt6widgets6 libqt6sql6-sqlite libqt6printsupport6 libzip4 libsqlite3-0 curl \
  xdg-utils fonts-liberation fonts-crosextra-carlito qt6-translations-l10n; do
  grep -qw -- "$p" <<<"$dipendenze" || errore "manca la dipendenza $p"
done
grep -qw -- libqt6sql6-psql <<<"$(dpkg-deb -f "$deb" Recommends)" ||
  errore "non raccomanda il driver PostgreSQL libqt6sql6-psql"
for campo in Maintainer Homepage; do
  valore="$(dpkg-deb -f "$deb" "$campo")"
  [ -n "$valore" ] && ! grep -q 'invalid' <<<"$valore" || errore "$campo mancante o fittizio: $valore"
done
dpkg-deb -f "$deb" Description | awk 'length > 80 { exit 1 }' ||
  errore "la descrizione ha righe più lunghe di 80 caratteri"

dpkg -x "$deb" "$tmp/radice"
r="$tmp/radice"
desktop-file-validate "$r/usr/share/applications/corvalesi.desktop"
appstreamcli validate --no-net "$r/usr/share/metainfo/example.c_seed_390828cd.corvalesi.metainfo.xml"
grep -q '^MimeType=application/x-corvalesi-parametri;' "$r/usr/share/applications/corvalesi.desktop" ||
  errore "la voce di menu non apre i file parametri"
mkdir -p "$tmp/mime/packages"
cp "$r/usr/share/mime/packages/corvalesi.xml" "$tmp/mime/packages/"
update-mime-database "$tmp/mime" >/dev/null 2>&1 || errore "update-mime-database non accetta il tipo dei file parametri"
grep -qx 'application/x-corvalesi-parametri:\*\.parametri' "$tmp/mime/globs" ||
  errore "il tipo dei file parametri non riconosce *.parametri"

# One version everywhere: the project, the changelog's last entry, the latest release listed
# for the software centres.
zcat "$r/usr/share/doc/corvalesi/changelog.gz" | sed -n 1p | grep "^corvalesi ($versione) " >/dev/null ||
  errore "la prima voce di changelog.gz non è la versione $versione"
grep -q "<release version=\"$versione\"" \
  "$r/usr/share/metainfo/example.c_seed_390828cd.corvalesi.metainfo.xml" ||
  errore "il file metainfo non elenca la versione $versione"
copyright="$r/usr/share/doc/corvalesi/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  errore "copyright non è nel formato leggibile dalle macchine"
for testo in 'License: GPL-3+' 'Files: resources/ref/Ateco2007.csv' 'Fonte: ISTAT' 'License: CC-BY'; do
  grep -qF "$testo" "$copyright" || errore "copyright non contiene \"$testo\""
done
if grep -E '\.(ttf|otf|pfb|woff2?)$' "$tmp/contenuto"; then
  errore "il pacchetto contiene caratteri: copyright deve riportarne le licenze"
fi

# The programs answer without any window system, in Italian, on standard output.
for programma in corvalesi corvalesi-admin; do
  for opzione in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$r/usr/bin/$programma" "$opzione" \
      >"$tmp/out$opzione" 2>"$tmp/err" || errore "$programma $opzione non esce con 0"
    [ ! -s "$tmp/err" ] || errore "$programma $opzione scrive sullo standard error: $(cat "$tmp/err")"
  done
  grep -q "^Uso: $programma " "$tmp/out--help" || errore "$programma --help: $(cat "$tmp/out--help")"
  [ "$(sed -n 1p "$tmp/out--version")" = "$programma $versione" ] ||
    errore "$programma --version: $(cat "$tmp/out--version")"
  man --warnings -E UTF-8 -l "$r/usr/share/man/man1/$programma.1.gz" >/dev/null 2>"$tmp/err"
  [ ! -s "$tmp/err" ] || errore "pagina di manuale di $programma: $(cat "$tmp/err")"
done
mandb -q "$r/usr/share/man" >/dev/null 2>&1 || true
trovate="$(apropos -M "$r/usr/share/man" corvalesi)"
for programma in corvalesi corvalesi-admin; do
  grep -q "^$programma (1) " <<<"$trovate" || errore "man -k corvalesi non trova $programma: $trovate"
done

# The programs of a development build lack Debian's hardening flags: pacchetto-deb.sh adds
# them and runs lintian without exceptions.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning \
    --suppress-tags hardening-no-relro,hardening-no-fortify-functions,hardening-no-bindnow \
    "$deb" || errore "lintian segnala errori o avvertimenti"
fi

# Installed in a scratch root: the program must find share/corvalesi beside its bin folder,
# not the source tree compiled into the build. A mark in the installed help text tells which.
echo "SEGNO-INSTALLATO" >>"$tmp/radice/usr/share/corvalesi/help/About.txt"
env -u CORVALESI_RISORSE -u CORVALESI_CARTELLA QT_QPA_PLATFORM=offscreen \
  "$tmp/radice/usr/bin/corvalesi-admin" nuova-postazione "$tmp/postazione"
[ -f "$tmp/postazione/dbvelmoran.udl" ] || errore "nuova-postazione non ha creato la cartella"
grep -q SEGNO-INSTALLATO "$tmp/postazione/help/About.txt" ||
  errore "i testi di aiuto non vengono da share/corvalesi del programma installato"
echo "Pacchetto verificato: $(basename "$deb")"
