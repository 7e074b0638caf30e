#!/usr/bin/env bash
# Screenshots of the review (all six tabs, a hint, the export menu, the artefact correction) on a recording made from the
# reference ECG, in Russian and English, at 1600x1000 and 1280x800, under Xvfb.
# usage: scripts/review_screens.sh [BUILD_DIR]  (PNGs go to BUILD_DIR/screens/review)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
cmake --build "$BUILD_DIR" --target review_screens velmora_res velmora_language -j 2
OUT="$BUILD_DIR/screens/review"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for lang in Russian English; do
  cp -r "$BUILD_DIR/program" "$WORK/$lang"
  printf 'Language=%s\r\n' "$lang" > "$WORK/$lang/Language/language.ini"
  for size in 1600x1000 1280x800; do
    xvfb-run -a -s "-screen 0 ${size}x24" \
      "$BUILD_DIR/tests/review_screens" "$WORK/$lang" "$(pwd)/../shared/data" "$OUT/$lang-$size" "$size"
  done
done
echo "screenshots in $OUT"
