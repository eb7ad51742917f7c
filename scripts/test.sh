#!/usr/bin/env bash
# Fresh machine to green: installs packages, builds, runs every test.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/setup.sh"
"$radice/scripts/build.sh"
build="${CORVALESI_BUILD:-$radice/build}"
export XDG_RUNTIME_DIR="$(mktemp -d)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
# The suites marked _pg run on a throwaway PostgreSQL server.
"$radice/scripts/pg-prova.sh" ctest --output-on-failure -j "$(nproc)" "$@"
