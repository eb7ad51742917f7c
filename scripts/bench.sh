#!/usr/bin/env bash
# Builds the benchmarks in an optimised build (build-bench/, CORVALESI_BENCH_BUILD overrides)
# and runs them; arguments go to the benchmark program (e.g. --benchmark_filter=Ricerca).
# The large section is generated on the first run and kept in build-bench/bench-dati; the rows
# on PostgreSQL run on a throwaway cluster with durable commits, filled at every run.
set -euo pipefail
radice="$(cd "$(dirname "$0")/.." && pwd)"
"$radice/scripts/setup.sh"
build="${CORVALESI_BENCH_BUILD:-$radice/build-bench}"
cmake -S "$radice" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVALESI_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_sezione
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export CORVALESI_PG_DURABILE=1
exec "$radice/scripts/pg-prova.sh" "$build/bench/bench_sezione" "$@"
