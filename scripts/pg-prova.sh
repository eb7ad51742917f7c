#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL cluster of the Debian package: made with initdb
# in a temporary folder, listening only on a Unix socket there, named to the command by
# CORVALESI_TEST_PG, stopped and removed whatever the command does. The server refuses to run
# as root: as root the cluster belongs to the `postgres` user the package creates.
set -euo pipefail
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL non installato (pacchetto postgresql)" >&2; exit 1; }
dir="$(mktemp -d "${TMPDIR:-/tmp}/corvalesi-pg.XXXXXX")"
come=()
if [ "$(id -u)" -eq 0 ]; then
  come=(runuser -u postgres --)
  chown postgres "$dir"
fi
ferma() {
  "${come[@]}" "$bin/pg_ctl" -D "$dir/dati" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
figlio=""
trap ferma EXIT
# Bash runs a trap only once the foreground command ends: the command runs in the background
# so that an interrupted run stops it and the server at once.
trap '[ -n "$figlio" ] && kill -TERM "$figlio" 2>/dev/null; exit 143' INT TERM
"${come[@]}" "$bin/initdb" -D "$dir/dati" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
# Durability is no concern of a cluster thrown away at the end, unless the figures of a
# benchmark are to be compared with SQLite's durable commits (CORVALESI_PG_DURABILE=1).
opzioni="-k $dir -c listen_addresses= -c max_connections=300"
[ "${CORVALESI_PG_DURABILE:-0}" = 1 ] ||
  opzioni="$opzioni -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
"${come[@]}" "$bin/pg_ctl" -D "$dir/dati" -l "$dir/server.log" -w -s -o "$opzioni" start ||
  { cat "$dir/server.log" >&2; exit 1; }
export CORVALESI_TEST_PG="host=$dir user=postgres dbname=postgres"
"$@" &
figlio=$!
wait "$figlio"
