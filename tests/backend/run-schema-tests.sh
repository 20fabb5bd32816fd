#!/usr/bin/env bash
# Checks the backend schema (supabase/migrations) on a private PostgreSQL 15 server: initdb into a temporary
# folder, no TCP (a unix socket in a private directory), Supabase's auth schema and API roles emulated
# (supabase-emulation.sql), the migrations applied in name order, then each test_*.sql in a transaction of
# its own that is rolled back. The server is stopped and the folder removed on every exit.
#
# PostgreSQL refuses to run as root. Run as root (CI, containers), the server runs as the "postgres" system
# user that Debian's postgresql package creates; the client (psql) stays with the caller, which may use the
# socket because root passes the private directory's permissions.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

bindir=""
for candidate in "${GLAREWELL_PG_BINDIR:-}" /usr/lib/postgresql/15/bin; do
  if [ -n "$candidate" ] && [ -x "$candidate/initdb" ]; then
    bindir=$candidate
    break
  fi
done
if [ -z "$bindir" ]; then
  echo "schema tests: PostgreSQL 15 is not installed (Debian package postgresql; run scripts/install-deps.sh)" >&2
  exit 1
fi

server_user=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id postgres >/dev/null 2>&1; then
    echo "schema tests: running as root needs the postgres system user (Debian package postgresql)" >&2
    exit 1
  fi
  server_user=(runuser -u postgres --)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/glarewell-pg.XXXXXX")
chmod 0700 "$work"
mkdir "$work/socket"
if [ "${#server_user[@]}" -gt 0 ]; then chown -R postgres "$work"; fi

stop() {
  if [ -f "$work/data/postmaster.pid" ]; then
    "${server_user[@]}" "$bindir/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap stop EXIT

"${server_user[@]}" "$bindir/initdb" -D "$work/data" -U postgres -A trust -E UTF8 --locale=C --no-sync \
  >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
if ! "${server_user[@]}" "$bindir/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 30 \
  -o "-c listen_addresses='' -k $work/socket -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
  start >/dev/null; then
  cat "$work/server.log" >&2
  exit 1
fi

psql_run() {
  "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$work/socket" -U postgres -d glarewell "$@"
}
"$bindir/createdb" -h "$work/socket" -U postgres glarewell

psql_run -f "$here/supabase-emulation.sql"
for migration in "$repo"/supabase/migrations/*.sql; do
  psql_run -1 -f "$migration" || { echo "FAIL migration $(basename "$migration")" >&2; exit 1; }
done
psql_run -f "$here/test-helpers.sql"

failed=0
count=0
for test in "$here"/test_*.sql; do
  count=$((count + 1))
  if output=$(psql_run -c 'begin' -f "$test" -c 'rollback' 2>&1); then
    echo "PASS $(basename "$test")"
  else
    echo "FAIL $(basename "$test")"
    echo "$output" | sed 's/^/    /'
    failed=$((failed + 1))
  fi
done
echo "schema tests: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
