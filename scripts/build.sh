#!/usr/bin/env bash
# Configures and builds Velmora into build/ (program folder: build/program).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON "$@"
cmake --build "$BUILD_DIR" -j "$JOBS"
