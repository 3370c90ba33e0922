#!/bin/bash
# Makes an update packet from a body (a JSON array of update records) and the
# maker's RSA private key: the line "OVRA " + the hexadecimal RSASSA-PKCS1-v1_5
# SHA-256 signature of the body, a line feed, then the body bytes unchanged.
# Only the stock openssl command is used, so any server can sign the same way.
#
#   tools/sign-update-packet.sh BODY.json PRIVATE_KEY.pem [PACKET]
#
# Without PACKET the packet goes to standard output; a PACKET file is replaced
# only once it is complete, and gets the permissions of any new file (the
# umask), so that a web server running as another user can read it.
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 BODY.json PRIVATE_KEY.pem [PACKET]" >&2
  exit 2
fi
body=$1
key=$2
signature=$(openssl dgst -sha256 -sign "$key" -- "$body" | od -An -vtx1 | tr -d ' \n')
[ -n "$signature" ] || { echo "$0: no signature made" >&2; exit 1; }
if [ $# -eq 3 ]; then
  temporary=$(mktemp "$(dirname -- "$3")/.packet.XXXXXX")
  trap 'rm -f -- "$temporary"' EXIT
  { printf 'OVRA %s\n' "$signature"; cat -- "$body"; } > "$temporary"
  # mktemp makes the staged file private; the packet is for everyone to fetch.
  chmod -- "$(printf '%o' $((0666 & ~0$(umask))))" "$temporary"
  mv -- "$temporary" "$3"
  trap - EXIT
else
  printf 'OVRA %s\n' "$signature"
  cat -- "$body"
fi
