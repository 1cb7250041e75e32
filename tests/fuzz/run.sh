#!/bin/sh
# Runs every fuzz target of a fuzz build: run.sh BUILD [SECONDS]. Without SECONDS each
# target runs its seed corpus once; with SECONDS it fuzzes that long from its seeds, all
# targets at once. New inputs go to BUILD/fuzz-corpus, failing ones to BUILD/fuzz-findings;
# the seeds in the tree are never written.
seconds=${2:-0}
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) || exit 1 # whole paths: some targets work in a folder of their own
mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"
# A smaller quarantine than ASan's 256 MB keeps all the targets side by side in memory.
ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
export ASAN_OPTIONS

run_one() {
  name=$1
  seeds="$here/corpus/$name"
  set -- -max_len=1024 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-findings/$name-"
  [ -f "$here/$name.dict" ] && set -- "$@" -dict="$here/$name.dict"
  if [ "$seconds" -gt 0 ]; then
    mkdir -p "$build/fuzz-corpus/$name"
    set -- "$@" -max_total_time="$seconds" "$build/fuzz-corpus/$name"
  else
    set -- "$@" -runs=0
  fi
  "$build/fuzz_$name" "$@" "$seeds" >"$build/fuzz-logs/$name.log" 2>&1
}

names=""
for target in "$build"/fuzz_*; do
  [ -x "$target" ] && names="$names ${target##*/fuzz_}"
done
[ -n "$names" ] || { echo "no fuzz targets in $build"; exit 1; }

for name in $names; do
  run_one "$name" &
done
wait

failed=0
for name in $names; do
  log="$build/fuzz-logs/$name.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  if grep -q -e '^==[0-9]*==' -e 'property failed' -e '^SUMMARY:' "$log" ||
    ! grep -q '^Done\|^stat::' "$log"; then
    echo "fuzz_$name: FAILED ($log)"
    grep -e 'property failed' -e '^input (' -e '^SUMMARY:' -e 'Test unit written' "$log" | head -6
    failed=1
  else
    echo "fuzz_$name: clean, ${runs:-?} inputs"
  fi
done
exit $failed
