#!/usr/bin/env bash
# Makes every shipped report from an examination recorded from the reference ECG and turns
# each PDF into page pictures to look at:  tests/report/look_at_reports.sh [BUILD_DIR]
# Output: BUILD_DIR/report-look/{Russian,English}-{exam,stage,dynamics}[-N].png
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
OUT=$BUILD/report-look
rm -rf "$OUT" && mkdir -p "$OUT"
EXAM=$("$BUILD/tests/make_reference_exam" "$OUT/db" 4 305)
for language in Russian English; do
  for kind in exam stage dynamics; do
    case $kind in
      exam) args=() ;;
      stage) args=(--stage 2) ;;
      dynamics) args=(--dynamics) ;;
    esac
    "$BUILD/program/velmora-report" "${args[@]}" --language "$language" "$EXAM" \
      --pdf "$OUT/$language-$kind.pdf"
    pdftoppm -r 80 -png "$OUT/$language-$kind.pdf" "$OUT/$language-$kind"
  done
done
ls "$OUT"/*.png
