#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the data-layer tests, listening only on 127.0.0.1.
#   pg-test-cluster.sh start DIR   initialises and starts a cluster in DIR (an empty directory) and
#                                  prints the test URL (postgresql://...) on stdout
#   pg-test-cluster.sh stop DIR    stops it; DIR can then be removed
# The server refuses to run as root: as root the cluster belongs to Debian's "postgres" user.
set -euo pipefail
action="${1:?start or stop}"
dir="${2:?cluster directory}"
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/pg_ctl" ] || { echo "PostgreSQL server not installed" >&2; exit 1; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  as_owner=(runuser -u postgres --)
fi

case "$action" in
start)
  password="test-$RANDOM$RANDOM"
  mkdir -p "$dir/sock"
  printf '%s\n' "$password" >"$dir/pwfile"
  if [ ${#as_owner[@]} -gt 0 ]; then chown -R postgres: "$dir"; fi
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U pastillero --pwfile="$dir/pwfile" \
    --auth=scram-sha-256 --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  # A port nobody listens on: inside the private namespace the first one is normally free.
  port=54329
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir/sock -c fsync=off -c full_page_writes=off" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  PGPASSWORD="$password" "$bin/createdb" -h 127.0.0.1 -p "$port" -U pastillero pastillero_test
  echo "postgresql://pastillero:$password@127.0.0.1:$port/pastillero_test"
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
