#!/usr/bin/env bash
# The benchmark runner `make bench` uses fails when a benchmark stops with
# an error, names the error on its output, and passes when every benchmark
# measured.
#   runner_test.sh RUNNER PROBE
set -u
runner=$1
probe=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/bench/probe"
ln -s "$probe" "$dir/bench/probe/bench_probe"
failed=0

"$runner" "$dir" > "$dir/out" 2>&1
code=$?
if [ $code = 0 ]; then
  echo "FAIL: the runner exited 0 although a benchmark stopped with an error"; failed=1
fi
if ! grep -q "the probe's board could not be built" "$dir/out"; then
  echo "FAIL: the benchmark's error is not on the runner's output"; failed=1
fi
if ! grep -q "bench_probe: a benchmark stopped with an error" "$dir/out"; then
  echo "FAIL: the runner does not name the program whose benchmark failed"; failed=1
fi

"$runner" "$dir" --benchmark_filter=BM_Measures > "$dir/out.ok" 2>&1
code=$?
if [ $code != 0 ]; then
  echo "FAIL: the runner exited $code with every benchmark measured"; cat "$dir/out.ok"; failed=1
fi

rm "$dir/bench/probe/bench_probe"
"$runner" "$dir" > "$dir/out.none" 2>&1
if [ $? = 0 ]; then
  echo "FAIL: the runner exited 0 with no benchmark program to run"; failed=1
fi

if [ $failed != 0 ]; then
  echo "--- runner output"; cat "$dir/out"
fi
exit $failed
