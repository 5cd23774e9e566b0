#!/usr/bin/env bash
# Runs one shard of a test executable: the tests its filter names, in one process.
# Usage: scripts/run-test-shard.sh EXECUTABLE FILTER
#
# A failing test names itself in the test framework's output. A process stopped by a sanitizer
# (or by a crash), or whose leak check failed at exit, names no test, or not the right one:
# then the shard's tests run again, one per process, and the report names those that fail.
set -uo pipefail

exe=$1
filter=$2

log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$exe" --gtest_filter="$filter" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -eq 0 ]; then exit 0; fi

# The test framework's own end of run, and no sanitizer report: the failures it lists are all.
if grep -q '^\[==========\] .* ran\.' "$log" &&
  ! grep -q -E '^==[0-9]+==ERROR: |runtime error: ' "$log"; then
  exit "$status"
fi

echo
echo "The shard ended (exit status $status) without naming the failing test (a sanitizer's" \
  "report, a crash or a leak found at exit): its tests run again, one per process."
# --gtest_list_tests prints "Suite." lines followed by indented test names, each perhaps
# followed by a comment on its parameter.
mapfile -t tests < <("$exe" --gtest_filter="$filter" --gtest_list_tests |
  awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }')
failed=()
for test in "${tests[@]}"; do
  if ! out=$("$exe" --gtest_filter="$test" 2>&1); then
    failed+=("$test")
    echo
    echo "$out"
  fi
done
echo
if [ ${#failed[@]} -eq 0 ]; then
  echo "Every test of the shard passes alone: the fault comes from tests run in one process."
else
  for test in "${failed[@]}"; do echo "FAILED alone: $test"; done
fi
exit 1
