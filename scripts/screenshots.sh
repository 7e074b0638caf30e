#!/usr/bin/env bash
# Screenshots of the whole program: runs velmora-screens from a copy of the program folder
# under Xvfb, in Russian and in English, at 1600x1000 and 1280x800. The pictures go to
# <build>/screenshots/<language>-<size>/ (the manual takes its own from there).
#   BUILD_DIR=build-app bash scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --build "$BUILD_DIR" --target velmora-screens Velmora velmora_language -j "${JOBS:-2}" >/dev/null
OUT="$BUILD_DIR/screenshots"
for lang in Russian English; do
  for size in 1600x1000 1280x800; do
    work=$(mktemp -d)
    cp -r "$BUILD_DIR/program" "$work/program"
    rm -rf "$work/program/DB" "$work/program/Options.dat"
    printf 'Language=%s\r\n' "$lang" > "$work/program/Language/language.ini"
    # A fresh user: no language or device remembered by an earlier run.
    export XDG_CONFIG_HOME="$work/config"
    printf 'EmulationDevice=1\r\nDeviceType=ecg\r\nDefSesTime=00:30\r\nBeepSound=beep004.wav\r\nDefaultPassword=velmora\r\n' \
      > "$work/program/options.ini"
    dest="$OUT/$lang-$size"
    rm -rf "$dest"
    xvfb-run -a -s "-screen 0 ${size}x24" \
      "$BUILD_DIR/bin/velmora-screens" "$work/program" "$dest" "${size%x*}" "${size#*x}"
    rm -rf "$work"
    echo "$dest: $(ls "$dest" | wc -l) pictures"
  done
done
