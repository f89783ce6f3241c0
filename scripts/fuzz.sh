#!/usr/bin/env bash
# Runs the libFuzzer targets (fuzz/, docs/fuzzing.md) for SECONDS each (default 60), side by side,
# one core each, building them first in the debug tree. New inputs that widen coverage go to
# build/debug/fuzz/scratch/<target>; a crash, a hang or a sanitizer report leaves its input in
# build/debug/fuzz/findings/<target>/, to be kept in fuzz/regressions/<target>/ once mended.
#
#   scripts/fuzz.sh [SECONDS]
#
# ctest calls it with --bounded TARGET FUZZER SCRATCH CORPUS REGRESSIONS: a bounded number of runs
# from the seed corpus, then each kept regression input once.
set -euo pipefail

if [ "${1:-}" = "--bounded" ]; then
    target=$2 fuzzer=$3 scratch=$4 corpus=$5 regressions=$6
    case $target in
        content) runs=400 ;;
        *) runs=20000 ;;
    esac
    rm -rf "$scratch"
    mkdir -p "$scratch"
    # The seed is fixed, so a run in CI is the same each time; the time cap only guards a slow machine.
    "$fuzzer" -seed=1 -runs=$runs -max_total_time=25 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$scratch/" "$scratch" "$corpus"
    shopt -s nullglob
    kept=("$regressions"/*)
    if [ ${#kept[@]} -gt 0 ]; then
        "$fuzzer" -timeout=10 -rss_limit_mb=2048 "${kept[@]}"
    fi
    exit 0
fi

seconds=${1:-60}
case $seconds in
    ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac

here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
cmake --preset debug >/dev/null
cmake --build --preset debug --target seaside_fuzz
fuzz=build/debug/fuzz
if [ ! -x "$fuzz/fuzz/content_fuzzer" ]; then
    echo "fuzz: no fuzz targets (clang with libFuzzer is needed: scripts/setup.sh installs it)" >&2
    exit 1
fi

pids=()
for target in content replay; do
    mkdir -p "$fuzz/scratch/$target" "$fuzz/findings/$target"
    "$fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$fuzz/findings/$target/" "$fuzz/scratch/$target" "$fuzz/fuzz/corpus/$target" \
        >"$fuzz/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for target in content replay; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$fuzz/$target.log" | grep -o '[0-9]*$' || echo "?")
    found=$(find "$fuzz/findings/$target" -type f | wc -l)
    echo "fuzz: $target: $runs runs, $found finding(s) in $fuzz/findings/$target (log: $fuzz/$target.log)"
done
exit $status
