#!/usr/bin/env bash
# Checks that the sources of src/ and fuzz/ compile with clang: a syntax and semantic check
# only (-fsyntax-only), no code is generated or linked. An error fails the check; warnings are
# shown. Skipped when clang++ is not installed.
# Usage: scripts/clang-syntax.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."

CLANG=${CLANG:-clang++}
if ! command -v "$CLANG" >/dev/null 2>&1; then
  echo "clang syntax check skipped: $CLANG is not installed"
  exit 0
fi
JOBS=${1:-$(nproc)}

FLAGS=(-std=c++20 -fsyntax-only -Wall -Wextra
  -Isrc -Ihost -Ifuzz
  "-DDTM_DEFAULT_COMPONENT_DIR=\"$PWD/resources\""
  "-DDTM_FUZZ_CORPUS_DIR=\"$PWD/fuzz/corpus\"")

count=$(find src fuzz -name '*.cpp' | wc -l)
if find src fuzz -name '*.cpp' -print0 | sort -z |
  xargs -0 -n 4 -P "$JOBS" "$CLANG" "${FLAGS[@]}"; then
  echo "clang syntax check: $count files of src/ and fuzz/ compile with $CLANG"
else
  echo "clang syntax check failed" >&2
  exit 1
fi
