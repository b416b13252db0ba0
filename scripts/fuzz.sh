#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, makes their seed corpora, and runs each target in
# turn for the given time, going on after a finding. Then it prints, per target, the executions
# and the findings, which stay in build-fuzz/fuzz-findings/<target>/ (reproduce one with
# `build-fuzz/fuzz/fuzz_<target> FILE`). What a target learns is kept in
# build-fuzz/fuzz-corpus/<target>/ for the next run.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 120 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-120}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in tests/fuzz/fuzz_*.cpp; do
        name="$(basename "$source" .cpp)"
        targets+=("${name#fuzz_}")
    done
fi

scripts/deps.sh
command -v clang++ >/dev/null || { echo "clang is needed (apt-get install clang)" >&2; exit 1; }
build="$PWD/build-fuzz"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVELUND_FUZZ=ON >/dev/null
cmake --build "$build" -j2 --target zastrel "${targets[@]/#/fuzz_}"

rm -rf "$build/fuzz-seeds"
python3 tests/fuzz/make_seeds.py "$build/fuzz-seeds" --zastrel "$build/zastrel" >/dev/null
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

summary=()
for target in "${targets[@]}"; do
    corpus="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings/$target"
    seeds="$build/fuzz-seeds/$target"
    mkdir -p "$corpus" "$findings" "$seeds"
    log="$build/fuzz-findings/$target.log"
    echo "== $target: $seconds s"
    touch "$findings/.started"
    # -fork=1 runs the target in a child process and starts it again after a crash, a leak, a
    # time-out or running out of memory, so one finding does not end the run.
    "$build/fuzz/fuzz_$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1 || true
    # Fork mode's status lines: "#EXECS: cov: C ft: F corp: N exec/s E oom/timeout/crash: O/T/C ..."
    status="$(grep -E '^#[0-9]+: ' "$log" | tail -1 || true)"
    executions="$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$status")"
    rate="$(sed -n 's/.*exec\/s:\{0,1\} \([0-9]*\).*/\1/p' <<<"$status")"
    counts="$(sed -n 's/.*oom\/timeout\/crash: \([0-9\/]*\).*/\1/p' <<<"$status")"
    files="$(find "$findings" -maxdepth 1 -type f -newer "$findings/.started" | wc -l)"
    summary+=("$(printf '%-12s %12s %8s %16s %9s' "$target" "${executions:-?}" "${rate:-?}" "${counts:-?}" "$files")")
done

printf '\n%-12s %12s %8s %16s %9s\n' target executions exec/s oom/timeout/crash new-files
printf '%s\n' "${summary[@]}"
