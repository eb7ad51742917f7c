#!/usr/bin/env bash
# Configures and builds into build/ (CORVALESI_BUILD overrides the folder).
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
build="${CORVALESI_BUILD:-$radice/build}"
tipo="${CORVALESI_TIPO:-Debug}"
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$tipo" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
