#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  1. the full build (gcc, warnings as errors): GoogleTest and Qt Test (offscreen), then
#     its Debian package, checked (scripts/package_check.sh);
#  2. the libraries and their tests under AddressSanitizer and UndefinedBehaviorSanitizer
#     (clang), with the libFuzzer targets run for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen

bash scripts/install-deps.sh

echo "== full build and tests"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== Debian package of the full build"
bash scripts/package_check.sh

echo "== sanitizer build (ASan + UBSan) of the libraries, their tests and fuzzers"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELMORA_GUI=OFF -DVELMORA_BENCH=OFF -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON "${LAUNCHER[@]}"
cmake --build build-san -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$JOBS"
