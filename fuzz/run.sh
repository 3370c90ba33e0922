#!/bin/bash
# Runs every fuzz target of a fuzz build for a bounded time, each on a scratch
# copy of its checked-in corpus, and fails on the first crash, leak, time-out
# or out-of-memory. Usage: fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/targets/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

for name in "${targets[@]}"; do
  work="$build/fuzz/work/$name"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$work" "$artifacts" "fuzz/corpus/$name"
  # A temporary folder of the target's own: the harnesses check that nothing
  # is left behind in it.
  export TMPDIR="$PWD/$build/fuzz/tmp/$name"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
           -artifact_prefix="$artifacts/")
  [ -f "fuzz/dict/$name.dict" ] && options+=(-dict="fuzz/dict/$name.dict")
  echo "== fuzz_$name for ${seconds}s"
  # New inputs go into the scratch folder; the checked-in corpus is only read.
  "$build/fuzz/fuzz_$name" "${options[@]}" "$work" "fuzz/corpus/$name" 2>"$build/fuzz/$name.log" || {
    tail -n 60 "$build/fuzz/$name.log"
    echo "fuzz_$name failed; the input is in $artifacts" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz/$name.log" | tr '\n' ' '
  echo
done
