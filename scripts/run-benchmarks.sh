#!/usr/bin/env bash
# Runs every benchmark program of a build folder (BUILD_DIR/bench/*/bench_*)
# with the given arguments, keeps each one's figures as JSON in
# BUILD_DIR/bench-results, and exits non-zero when a program fails or any
# benchmark stopped with an error (state.SkipWithError), which a program
# itself reports as success.
#   scripts/run-benchmarks.sh BUILD_DIR [benchmark arguments...]
set -u
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark arguments...]" >&2
  exit 2
fi
build=$1
shift
found=0
status=0
mkdir -p "$build/bench-results" || exit 1
for b in "$build"/bench/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  found=1
  out="$build/bench-results/$(basename "$b").json"
  rm -f "$out"
  echo "== $b"
  "$b" --benchmark_out="$out" --benchmark_out_format=json "$@" || status=1
  if grep -q '"error_occurred": true' "$out" 2>/dev/null; then
    echo "$b: a benchmark stopped with an error (see ERROR OCCURRED above)" >&2
    status=1
  fi
done
if [ $found = 0 ]; then
  echo "no benchmark programs under $build/bench" >&2
  exit 1
fi
exit $status
