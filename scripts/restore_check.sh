#!/usr/bin/env bash
# The main window after minimising and restoring: runs Velmora from a copy of the program
# folder under Xvfb with a window manager (openbox; without one nothing can be minimised),
# opens a participant's examinations with their review, minimises the window, restores it
# and compares the screen before and after. Pictures go to <build>/restore-check/.
#   BUILD_DIR=build-app bash scripts/restore_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
for tool in openbox xdotool import compare xvfb-run; do
  command -v "$tool" >/dev/null || { echo "restore_check: $tool is missing (scripts/install-deps.sh)"; exit 2; }
done
cmake --build "$BUILD_DIR" --target Velmora velmora-screens velmora_language -j "${JOBS:-2}" >/dev/null
OUT="$(realpath "$BUILD_DIR")/restore-check"
rm -rf "$OUT"
mkdir -p "$OUT"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$BUILD_DIR/program" "$work/program"
rm -rf "$work/program/DB" "$work/program/Options.dat"
printf 'Language=English\r\n' > "$work/program/Language/language.ini"
printf 'EmulationDevice=1\r\nDeviceType=ecg\r\nDefSesTime=00:30\r\nBeepSound=beep004.wav\r\nDefaultPassword=velmora\r\n' \
  > "$work/program/options.ini"
# A database with participants and recorded examinations, as the screenshot harness leaves it.
xvfb-run -a -s "-screen 0 1280x800x24" "$BUILD_DIR/bin/velmora-screens" "$work/program" "$OUT/setup" 1280 800 \
  >/dev/null 2>&1

cat > "$work/run.sh" <<'EOF'
set -u
program=$1 out=$2
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
(cd "$program" && exec ./Velmora) >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 1 60); do
  window=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.5
done
status=1
if [ -n "$window" ]; then
  sleep 2
  # A double click on the last participant (the one with examinations; rows of 36 px)
  # opens his examinations; the second (a recorded one) and its results page then.
  xdotool mousemove --window "$window" 100 256 click --repeat 2 --delay 80 1
  sleep 2
  xdotool mousemove --window "$window" 150 178 click 1
  sleep 1
  xdotool mousemove --window "$window" 460 77 click 1
  sleep 3
  import -window root "$out/1-before.png"
  xdotool windowminimize --sync "$window"
  sleep 1
  import -window root "$out/2-minimised.png"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowmap "$window"
  sleep 2
  import -window root "$out/3-restored.png"
  status=0
fi
kill "$app" "$wm" 2>/dev/null || true
wait "$app" 2>/dev/null || true
exit $status
EOF
if ! xvfb-run -a -s "-screen 0 1280x800x24" bash "$work/run.sh" "$work/program" "$OUT"; then
  echo "restore_check: the main window did not appear"
  exit 1
fi
colours() { convert "$1" -format '%k' info:; }
differing=$(compare -metric AE "$OUT/1-before.png" "$OUT/3-restored.png" "$OUT/diff.png" 2>&1 || true)
echo "before: $(colours "$OUT/1-before.png") colours; minimised: $(colours "$OUT/2-minimised.png");" \
  "restored: $(colours "$OUT/3-restored.png"); pixels that differ: $differing of $((1280 * 800))"
# Restored means the same picture again (a blinking caret may differ); minimised, the
# screen is empty.
if [ "$(colours "$OUT/2-minimised.png")" -gt 2 ] || [ "${differing%%.*}" -gt 2000 ]; then
  echo "restore_check: FAILED (see $OUT)"
  exit 1
fi
echo "restore_check: the window shows its content again"
