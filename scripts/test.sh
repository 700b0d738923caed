#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: one ctest entry per
# test executable, its cases shuffled (docs/ci.md). A new build folder gets the CI build type;
# one that run.sh configured first keeps its type.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A new folder compiles with Clang when it is installed: its precompiled headers load lazily, so
# a cold build needs about half the CPU of GCC's (docs/ci.md). run.sh and sanitize.sh keep GCC.
if [ ! -f "${BUILD_DIR:-build}/build.ninja" ] && command -v clang++ >/dev/null 2>&1; then
  export CC=clang CXX=clang++
fi
DEFAULT_BUILD_TYPE=CI bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$jobs"
