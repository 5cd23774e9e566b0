#!/usr/bin/env bash
# Builds the libFuzzer fuzzers of fuzz/ with clang (build/fuzz, ASan and UBSan) and runs each
# for a while on a copy of its seed corpus. Findings land in build/fuzz/findings/<harness>/.
#   scripts/fuzz.sh [seconds per fuzzer] [harness ...]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
shift || true
BUILD=build/fuzz
JOBS=${JOBS:-3}

cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DDTM_SANITIZE=ON -DDTM_BUILD_TESTS=OFF -DDTM_BUILD_FUZZ=ON >/dev/null
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    for dir in fuzz/corpus/*/; do harnesses+=("$(basename "$dir")"); done
fi
cmake --build "$BUILD" -j "$JOBS" --target "${harnesses[@]/#/fuzz_}"

status=0
for name in "${harnesses[@]}"; do
    work="$BUILD/corpus/$name"
    findings="$BUILD/findings/$name"
    mkdir -p "$work" "$findings"
    cp -n fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
    echo "== $name: ${SECONDS_EACH}s"
    if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
        "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" \
        >"$findings/log.txt" 2>&1; then
        echo "   finding: see $findings/ (log.txt)"
        status=1
    fi
    grep -E "^stat::number_of_executed_units|Done [0-9]+ runs" "$findings/log.txt" | tail -1 || true
done
exit $status
