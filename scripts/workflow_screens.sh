#!/usr/bin/env bash
# The first examination as an operator goes through it, on the real program: a fresh copy of
# the program folder (shipped options.ini, no database), Velmora started under Xvfb and driven
# with xdotool. A participant is added and his card filled, a monitoring recording is made on
# the emulated ECG recorder, its review and report are opened and the report is printed to a
# PDF file; with COURSE=1 a biofeedback training course of six sessions follows (about 20
# minutes: each session records three minutes), then its session buttons and its dynamics.
# A screenshot of the screen after each step goes to <build>/workflow/<language>-<size>/.
#   BUILD_DIR=build bash scripts/workflow_screens.sh
#   COURSE=1 LANGUAGES=Russian SIZE=1280x800 BUILD_DIR=build bash scripts/workflow_screens.sh
# Needs xdotool and ImageMagick's import. There is no window manager: each window is sized to
# the screen by the script, and the clicks land on places of the windows laid out that way; a
# change of the layout may need the places below to follow.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SIZE=${SIZE:-1600x1000}
W=${SIZE%x*}
H=${SIZE#*x}

if [[ -z "${WORKFLOW_DISPLAY_UP:-}" ]]; then
  for tool in xdotool import xvfb-run; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
  done
  [[ -x "$BUILD_DIR/program/Velmora" ]] || { echo "no $BUILD_DIR/program/Velmora: build first" >&2; exit 1; }
  exec xvfb-run -a -s "-screen 0 ${SIZE}x24" env WORKFLOW_DISPLAY_UP=1 bash "$0" "$@"
fi

LANGUAGES=${LANGUAGES:-Russian English}
COURSE=${COURSE:-0}
MONITORING=${MONITORING:-00:40}  # mm:ss of the monitoring recording
OUT="$BUILD_DIR/workflow"

# Window titles and the places that differ between the languages.
declare -A T_TYPE=([Russian]="Тип обследования" [English]="Kind of examination")
declare -A T_ECG=([Russian]="^ЭКГ" [English]="^ECG")
declare -A T_MESSAGE=([Russian]="^Сообщение" [English]="^Message")
declare -A T_DYNAMICS=([Russian]="^Динамика" [English]="^Dynamics")
declare -A X_STATISTICS=([Russian]=850 [English]=800)  # the review's "Статистика" tab
declare -A X_PRINT=([Russian]=833 [English]=728)       # the report's "Печать" button

dest=""
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true' EXIT

shot() {
  import -window root "$dest/$1.png"
  echo "  $1.png"
}
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep "${3:-0.8}"
}
# The newest window on screen whose title matches $1, waited for up to $2 s.
window() {
  local id=""
  for ((i = 0; i < ${2:-20} * 5; ++i)); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  echo "no window '$1' on screen" >&2
  return 1
}
# Waits until no window matching $1 is on screen (up to $2 s).
gone() {
  for ((i = 0; i < ${2:-30}; ++i)); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 1
  done
  echo "window '$1' still on screen" >&2
  return 1
}
# Types $1 into the focused line edit, replacing its text. Written twice: the first letters
# of a script not on the keyboard map can be lost while xdotool maps them.
type_into() {
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type --delay 40 "$1"
}
# Sizes a window to the screen, as a window manager would maximise it.
fill() {
  xdotool windowsize "$1" "$W" "$H"
  xdotool windowmove "$1" 0 0
  sleep 1
}
# Clicks a place given relative to the top-left corner of window $1.
click_in() {
  local x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  x=$((X + $2))
  y=$((Y + $3))
  click "$x" "$y" "${4:-0.8}"
}

run_language() {
  local lang=$1 work main session
  dest="$OUT/$lang-$SIZE"
  rm -rf "$dest"
  mkdir -p "$dest"
  work=$(mktemp -d)
  cp -r "$BUILD_DIR/program" "$work/program"
  rm -rf "$work/program/DB" "$work/program/Options.dat"
  printf 'Language=%s\r\n' "$lang" >"$work/program/Language/language.ini"
  # A fresh user: no language or device remembered by an earlier run.
  export XDG_CONFIG_HOME="$work/config"
  echo "$lang, $SIZE:"

  (cd "$work/program" && exec ./Velmora) >"$dest/velmora.log" 2>&1 &
  pid=$!
  main=$(window '^Velmora$' 30)
  fill "$main"
  shot 01-start

  # A participant: the first tool-bar button, then the card.
  click 23 42
  click 720 118 0.2
  type_into "$([[ $lang == Russian ]] && echo Петров || echo Peterson)"
  xdotool key Tab
  type_into "$([[ $lang == Russian ]] && echo Андрей || echo Andrew)"
  xdotool key Tab
  xdotool type 42
  click 445 411 0.2    # gender: male
  click 470 489 0.2    # height
  xdotool key ctrl+a
  xdotool type 178
  click 470 523 0.2    # weight
  xdotool key ctrl+a
  xdotool type 74
  xdotool key Tab
  sleep 0.5
  shot 02-participant

  # A monitoring recording on the emulated recorder.
  click 154 42
  session=$(window "${T_TYPE[$lang]}")
  shot 03-session-type
  click_in "$session" 209 49
  xdotool key Home
  xdotool type --delay 40 "${MONITORING/:/}"
  sleep 0.3
  shot 04-monitoring-length
  xdotool key Return
  session=$(window "${T_ECG[$lang]}")
  fill "$session"
  click 119 $((H - 33))
  sleep 15
  shot 05-monitoring
  gone "${T_ECG[$lang]}" 120
  sleep 2
  shot 06-review

  # The report, printed to a PDF file through the print dialog.
  click "${X_STATISTICS[$lang]}" 136 2
  shot 07-report
  click "${X_PRINT[$lang]}" 171 2
  shot 08-print
  xdotool key alt+f ctrl+a
  xdotool type --delay 10 "$PWD/$dest/report.pdf"
  xdotool key Return
  sleep 3
  [[ -s "$dest/report.pdf" ]] && echo "  report.pdf" || echo "  no report.pdf" >&2

  if [[ "$COURSE" == 1 ]]; then
    # A training course: six sessions of three minutes, "Лёгкий", the message between them
    # closing itself.
    click 154 42
    session=$(window "${T_TYPE[$lang]}")
    click_in "$session" 209 113
    shot 09-training-parameters
    xdotool key Return
    session=$(window "${T_ECG[$lang]}")
    fill "$session"
    for n in 1 2 3 4 5 6; do
      click 119 $((H - 33)) 2
      [[ $n == 1 ]] && shot 10-countdown
      if [[ $n == 1 ]]; then
        sleep 25
        shot 11-training
      fi
      if [[ $n -lt 6 ]]; then
        window "${T_MESSAGE[$lang]}" 240 >/dev/null
        [[ $n == 1 ]] && shot 12-session-message
        gone "${T_MESSAGE[$lang]}" 10
        sleep 1
      fi
    done
    gone "${T_ECG[$lang]}" 240
    sleep 2
    shot 13-course
    click 341 415 0.5   # the dynamics button, below the six session buttons
    session=$(window "${T_DYNAMICS[$lang]}" 30)
    fill "$session"
    shot 14-dynamics
    xdotool key Escape
  fi

  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}

for lang in $LANGUAGES; do
  run_language "$lang"
done
