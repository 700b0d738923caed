#!/usr/bin/env bash
# Builds everything with AddressSanitizer (LeakSanitizer on) and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite there. Any finding stops its test executable and fails
# the run. Leaks inside Qt and system libraries are suppressed in scripts/lsan.supp; never ours.
# Extra arguments go to ctest (e.g. -R chart_model_test). docs/ci.md has the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export BUILD_DIR="${BUILD_DIR:-build-asan}"
# Slower code, longer limit per test executable.
QV_CMAKE_ARGS="-DQV_SANITIZE=ON -DQV_TEST_TIMEOUT=900 ${QV_CMAKE_ARGS:-}" DEFAULT_BUILD_TYPE=CI \
  bash scripts/build.sh
if ! grep -qx "QV_SANITIZE:BOOL=ON" "$BUILD_DIR/CMakeCache.txt"; then
  echo "$BUILD_DIR is not a sanitizer build folder" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" "$@"
