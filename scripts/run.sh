#!/usr/bin/env bash
# Installs what is missing, builds what runs (quorvel, tilmora, the VISA libraries and the
# simulators: the `programs` target, not the tests) and starts Quorvel. Extra arguments go to
# quorvel. scripts/test.sh builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --target programs
exec "${BUILD_DIR:-build}/bin/quorvel" "$@"
