#!/usr/bin/env bash
# Fuzzes every target (or those named) for SECONDS each, from its seeds and what
# earlier runs found. Prints each target's executions, coverage and result;
# crashing inputs go to build-sanitize/fuzz-crashes/<target>/.
#   scripts/fuzz.sh SECONDS [TARGET...]
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUIVERLANE_SANITIZE_BUILD_DIR:-$top/build-sanitize}"
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: $0 SECONDS [TARGET...]" >&2
    exit 2
fi
seconds=$1
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$top"/fuzz/fuzz_*.cpp; do
        name=${source##*/fuzz_}
        targets+=("${name%.cpp}")
    done
fi

"$top/scripts/build-sanitize.sh" fuzz_corpora "${targets[@]/#/fuzz_}" >/dev/null || exit 1

corpora="$build/fuzz/corpora"
crashes="$build/fuzz-crashes"
failed=0
printf '%-18s %12s %8s %8s  %s\n' target execs cov ft result
for target in "${targets[@]}"; do
    found="$corpora/found/$target"
    mkdir -p "$found" "$crashes/$target"
    log="$crashes/$target.log"
    UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/fuzz_$target" -max_total_time="$seconds" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$crashes/$target/" \
        "$found" "$corpora/seeds/$target" >"$log" 2>&1
    status=$?
    # The last status line: "#N <event> cov: C ft: F corp: ...".
    stats=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$stats")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$stats")
    if [ $status -eq 0 ]; then
        result=ok
    else
        failed=1
        artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
        result="FAILED (exit $status): ${artifact:-see $log}"
    fi
    printf '%-18s %12s %8s %8s  %s\n' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $failed
