#!/bin/bash
# Fails when a tracked C or C++ file differs from what clang-format makes of it
# with the checked-in .clang-format. To mend: tools/check-format.sh --fix
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
  echo "${#files[@]} files formatted as .clang-format says."
fi
