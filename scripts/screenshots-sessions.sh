#!/usr/bin/env bash
# Pictures of the session windows and dialogs, in Russian and English at 1600x1000 and
# 1280x800, taken under Xvfb from the sessions_screenshots harness:
#   BUILD_DIR=build bash scripts/screenshots-sessions.sh
# They land in $BUILD_DIR/screenshots/sessions/<language>-<size>/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target sessions_screenshots -j "${JOBS:-2}"
for language in Russian English; do
  for size in 1600x1000 1280x800; do
    out="$BUILD_DIR/screenshots/sessions/$language-$size"
    rm -rf "$out"
    xvfb-run -a -s "-screen 0 ${size}x24" \
      "$BUILD_DIR/tests/sessions_screenshots" "$out" "$language" "$size"
  done
done
