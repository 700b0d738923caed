#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: one ctest entry per
# test executable, its cases shuffled (docs/ci.md). A new build folder gets the CI build type;
# one that run.sh configured first keeps its type.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
DEFAULT_BUILD_TYPE=CI bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$jobs"
