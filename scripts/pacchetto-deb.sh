#!/usr/bin/env bash
# Builds the Debian package corvalesi_<version>_amd64.deb in build-deb/ (CORVALESI_BUILD_DEB
# overrides the folder) and prints its path: an optimised build with Debian's hardening flags
# (dpkg-buildflags: stack protector, fortify, relro, bind-now), without the source tree's path
# in the programs, without tests. Checks it with lintian when lintian is installed.
# Install it with: sudo apt-get install ./build-deb/corvalesi_*_amd64.deb
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALESI_BUILD_DEB:-$radice/build-deb}"
"$radice/scripts/setup.sh"
# Run from the source tree: the file-prefix map then takes its path out of the objects.
cd "$radice"
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVALESI_TESTS=OFF \
  -DCORVALESI_SVILUPPO=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)" --target corvalesi corvalesi-admin corvalesi_documentazione
(cd "$build" && cpack -G DEB -B "$build" >/dev/null)
deb="$(ls "$build"/corvalesi_*_amd64.deb)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
if grep -rlF "$radice" "$tmp/usr/bin"; then
  echo "ERRORE: i programmi del pacchetto contengono il percorso $radice" >&2
  exit 1
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >&2
fi
echo "$deb"
