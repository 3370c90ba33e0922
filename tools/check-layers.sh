#!/bin/bash
# Fails when an include runs from a lower layer to a higher one, or when code
# outside framework/ includes Qt or another library's header directly.
#
#   tools/check-layers.sh [SOURCE_DIR]
#
# The layers, lowest first; a folder may include its own files and those of
# the folders listed for it (the build links each layer only to the
# libraries below it, see CMakeLists.txt):
#   framework base  core; crypto db excel image json l10n net regex shell
#   logic           schema; codegen and export on schema; updater
#   widgets         framework/ui
#   windows         updatewindow on updater and the widgets; app on all
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

base="framework/core framework/crypto framework/db framework/excel framework/image framework/json
      framework/l10n framework/net framework/regex framework/shell"
declare -A may=(
  [framework/core]="framework/core"
  [schema]="$base schema"
  [codegen]="$base schema codegen"
  [export]="$base schema export"
  [updater]="$base updater"
  [framework/ui]="$base framework/ui"
  [updatewindow]="$base updater framework/ui updatewindow"
  [app]="$base schema codegen export updater framework/ui updatewindow app"
)
for dir in $base; do
  [[ -v may[$dir] ]] || may[$dir]="$base"
done

# Headers of the toolkit and the libraries: the framework wraps them.
library_headers='^(Q|sqlite3|openssl/|pcre2|xlsxwriter|nlohmann/|zlib)'

failures=0
fail() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

for dir in "${!may[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' file; do
    while IFS= read -r line; do
      number=${line%%:*}
      text=${line#*:}
      if [[ $text =~ \#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        header=${BASH_REMATCH[1]}
        allowed=0
        for folder in ${may[$dir]}; do
          [[ $header == "$folder"/* ]] && allowed=1
        done
        [ $allowed = 1 ] || fail "$file:$number" "$dir/ may not include \"$header\""
      elif [[ $text =~ \#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        if [[ $dir != framework/* && $header =~ $library_headers ]]; then
          fail "$file:$number" "$dir/ may not include <$header>: go through framework/"
        elif [[ $dir != framework/ui && $header == QtWidgets/* ]]; then
          fail "$file:$number" "$dir/ may not include <$header>: Qt Widgets belong to framework/ui"
        fi
      fi
    done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file")
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

# A new folder of code takes its place in the layers before it builds.
while IFS= read -r dir; do
  [[ -v may[$dir] ]] || fail "$dir" "not in a layer: add it to $0 and CMakeLists.txt"
done < <(find framework -mindepth 1 -maxdepth 1 -type d; find . -mindepth 1 -maxdepth 1 -type d \
  ! -name 'build*' ! -name '.*' ! -name framework ! -name tests ! -name bench ! -name fuzz ! -name tools \
  ! -name cmake ! -name scripts -exec sh -c 'find "$1" -name "*.cpp" -print -quit | grep -q .' sh {} \; -print |
  sed 's|^\./||')

if [ $failures -gt 0 ]; then
  echo "$failures include(s) against the layers" >&2
  exit 1
fi
echo "Every include points down the layers."
