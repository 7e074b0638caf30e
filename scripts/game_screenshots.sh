#!/usr/bin/env bash
# Screenshots of a game session under Xvfb: the session window beside the running game,
# mid-trial, in Russian and English, at 1600x1000 and 1280x800, with the ECG recorder and
# with the pulse sensor. Pictures go to <build>/screenshots/game/ (not committed).
#   BUILD_DIR=build bash scripts/game_screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target game_session_screenshots velmora_language velmora_data velmora_pictures velmora_sounds -j "${JOBS:-2}"
OUT="$BUILD_DIR/screenshots/game"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for language in Russian English; do
  # A copy of the program folder speaking the language (the game follows it too).
  program="$WORK/$language"
  cp -r "$BUILD_DIR/program" "$program"
  printf 'Language=%s\r\n' "$language" > "$program/Language/language.ini"
  for size in 1600x1000 1280x800; do
    for device in ecg mini; do
      dir="$OUT/$language-$size-$device"
      rm -rf "$dir"
      xvfb-run -a -s "-screen 0 ${size}x24" \
        "$BUILD_DIR/tests/game_session_screenshots" "$program" "$dir" "$device"
      echo "$dir: $(ls "$dir" | tr '\n' ' ')"
    done
  done
done
