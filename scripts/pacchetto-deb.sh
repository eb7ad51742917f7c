#!/usr/bin/env bash
# Builds the Debian package corvalesi_<version>_amd64.deb (Release, without tests) in
# build-deb/ (CORVALESI_BUILD_DEB overrides the folder) and prints its path.
# Install it with: sudo apt-get install ./build-deb/corvalesi_*_amd64.deb
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALESI_BUILD_DEB:-$radice/build-deb}"
"$radice/scripts/setup.sh"
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVALESI_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target corvalesi corvalesi-admin
(cd "$build" && cpack -G DEB -B "$build" >/dev/null)
ls "$build"/corvalesi_*_amd64.deb
