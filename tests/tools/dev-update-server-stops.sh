#!/bin/bash
# The PID that `tools/dev-update-server.sh --background` prints stops the
# server: after `kill PID` nothing serves the port any more, so a later
# `make run` starts a fresh server instead of finding a stale one.
set -euo pipefail
source_dir=$1
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

out=$(VANTREL_DEV_UPDATE_PORT=$port "$source_dir/tools/dev-update-server.sh" --background \
  "$source_dir/tools/dev-update/NothingNewer.json")
pid=$(sed -n 's/.*(pid \([0-9][0-9]*\),.*/\1/p' <<<"$out")
log=$(sed -n 's/.*, log \(.*\))$/\1/p' <<<"$out")
trap 'rm -f -- "$log"' EXIT
[ -n "$pid" ] || { echo "no PID in: $out" >&2; exit 1; }
answers || { echo "the server does not answer on port $port" >&2; exit 1; }

kill "$pid"
for _ in $(seq 100); do
  answers || exit 0
  sleep 0.1
done
echo "port $port still served after kill $pid:" >&2
ps -ef | grep -- "http.server --bind 127.0.0.1 $port" | grep -v grep >&2 || true
pkill -f -- "http.server --bind 127.0.0.1 $port" || true
exit 1
