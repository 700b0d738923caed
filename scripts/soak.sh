#!/usr/bin/env bash
# The soak (tests/soak/, docs/soak.md): the whole program measuring pass after pass over LAN
# against the simulated analyzer, with a chart file save and a CSV export each pass, printing the
# resident memory at each pass's start and end.
#
#   scripts/soak.sh [PASSES | SECONDSs] [quorvel_soak options]
#       builds quorvel_soak with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#       (build-asan/, the flags of scripts/sanitize.sh) and runs it for PASSES passes (default 20)
#       or SECONDS of wall time ("600s"); any sanitizer report stops it with a failure.
#   SOAK_PLAIN=1 scripts/soak.sh ...
#       the same in the normal build (build/), without sanitizers: the second memory figure.
#
#   SOAK_JOBS        build jobs (default 2)
#   SOAK_ASAN_OPTIONS  more ASan options (e.g. malloc_context_size=0)
#   SOAK_QUARANTINE  ASan's quarantine in MB (default 8; ASan's own default of 256 MB and its
#                    allocator caches make resident memory grow for many passes)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${SOAK_JOBS:-2}"
bash scripts/install-deps.sh
if [ "${SOAK_PLAIN:-0}" = 1 ]; then
  BUILD_DIR=build DEFAULT_BUILD_TYPE=CI bash scripts/build.sh -j "$jobs" --target quorvel_soak
  soak=build/bin/quorvel_soak
else
  export BUILD_DIR=build-asan
  QV_CMAKE_ARGS="-DQV_SANITIZE=ON -DQV_TEST_TIMEOUT=900 ${QV_CMAKE_ARGS:-}" DEFAULT_BUILD_TYPE=CI \
    bash scripts/build.sh -j "$jobs" --target quorvel_soak
  if ! grep -qx "QV_SANITIZE:BOOL=ON" "$BUILD_DIR/CMakeCache.txt"; then
    echo "$BUILD_DIR is not a sanitizer build folder" >&2
    exit 1
  fi
  soak=build-asan/bin/quorvel_soak
  export ASAN_OPTIONS="quarantine_size_mb=${SOAK_QUARANTINE:-8}:detect_leaks=1:abort_on_error=0${SOAK_ASAN_OPTIONS:+:$SOAK_ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
fi
export QT_QPA_PLATFORM=offscreen
exec "$soak" "$@"
