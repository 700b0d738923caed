#!/usr/bin/env bash
# Configures (once) and builds everything into build/ with Ninja; CMake puts ccache in front of
# the compiler when it is installed. Extra arguments go to the build (e.g. -j3, a target name).
#   BUILD_DIR           the build folder (build)
#   BUILD_TYPE          the build type; a folder configured with another type is reconfigured
#   DEFAULT_BUILD_TYPE  the type of a new folder when BUILD_TYPE is not given (RelWithDebInfo);
#                       an existing folder keeps its type
#   QV_CMAKE_ARGS       extra settings for a new folder, e.g. "-DQV_PCH=OFF"
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${BUILD_DIR:-build}"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # shellcheck disable=SC2086  # QV_CMAKE_ARGS is a list of settings
  cmake -S . -B "$BUILD_DIR" -G Ninja \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-${DEFAULT_BUILD_TYPE:-RelWithDebInfo}}" ${QV_CMAKE_ARGS:-} >/dev/null
elif [ -n "${BUILD_TYPE:-}" ] && ! grep -qx "CMAKE_BUILD_TYPE:STRING=$BUILD_TYPE" "$BUILD_DIR/CMakeCache.txt"; then
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
fi
cmake --build "$BUILD_DIR" "$@"
