#!/bin/bash
# The development update server for local runs of a development build: signs
# an update body with the development key and serves the packet at
# http://127.0.0.1:47321/vantrel/UpdateInformation.html (the build's default
# update information URL) until stopped with Ctrl-C.
#
#   tools/dev-update-server.sh [--background] [BODY.json] [FOLDER]
#
# BODY defaults to tools/dev-update/UpdateInformation.json; files in FOLDER
# (archives, pictures) are served under /vantrel/ beside the packet.
#
# --background starts the server detached from the terminal, unless a server
# already answers on the port, and returns once it serves, printing the PID
# that stops it (`kill PID`); `make run` starts it this way with a packet that
# offers nothing newer.
#
# The sample packet offers a version 99.0 to show the update window; its
# archive is not served, so "Install Update" ends in "An error has occurred.".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
port=${VANTREL_DEV_UPDATE_PORT:-47321}

answers() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }
if [ "${1:-}" = "--background" ]; then
  shift
  answers && exit 0
  log=$(mktemp --suffix=.log "${TMPDIR:-/tmp}/vantrel-dev-update-server.XXXXXX")
  setsid "$0" "$@" </dev/null >"$log" 2>&1 &
  for _ in $(seq 100); do
    if answers; then
      echo "Development update server on http://127.0.0.1:$port/ (pid $!, log $log)"
      exit 0
    fi
    sleep 0.1
  done
  echo "$0: the development update server did not start; see $log" >&2
  exit 1
fi
body=${1:-$here/dev-update/UpdateInformation.json}
root=$(mktemp -d)
trap 'rm -rf -- "$root"' EXIT
mkdir -p "$root/vantrel"
if [ $# -ge 2 ]; then cp -R -- "$2"/. "$root/vantrel/"; fi
"$here/sign-update-packet.sh" "$body" "$here/dev-keys/dev-private.pem" "$root/vantrel/UpdateInformation.html"
echo "Serving http://127.0.0.1:$port/vantrel/UpdateInformation.html"
cd "$root"
# The HTTP server is this script's child: whatever ends the script (Ctrl-C,
# kill of its PID) stops the server, so no server outlives its deleted folder.
python3 -m http.server --bind 127.0.0.1 "$port" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf -- "$root"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
wait "$server"
