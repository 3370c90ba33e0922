#!/bin/bash
# The development update server for local runs of a development build: signs
# an update body with the development key and serves the packet at
# http://127.0.0.1:47321/vantrel/UpdateInformation.html (the build's default
# update information URL) until stopped with Ctrl-C.
#
#   tools/dev-update-server.sh [BODY.json] [FOLDER]
#
# BODY defaults to tools/dev-update/UpdateInformation.json; files in FOLDER
# (archives, pictures) are served under /vantrel/ beside the packet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
port=${VANTREL_DEV_UPDATE_PORT:-47321}
body=${1:-$here/dev-update/UpdateInformation.json}
root=$(mktemp -d)
trap 'rm -rf -- "$root"' EXIT
mkdir -p "$root/vantrel"
if [ $# -ge 2 ]; then cp -R -- "$2"/. "$root/vantrel/"; fi
"$here/sign-update-packet.sh" "$body" "$here/dev-keys/dev-private.pem" "$root/vantrel/UpdateInformation.html"
echo "Serving http://127.0.0.1:$port/vantrel/UpdateInformation.html"
cd "$root"
python3 -m http.server --bind 127.0.0.1 "$port"
