#!/bin/bash
# Runs Velmora, velmora-record or any command against a fake Bluetooth strap, no hardware:
# a private D-Bus system bus, a fake BlueZ on it with one strap (scripts/fake_strap.py), and
# the command with DBUS_SYSTEM_BUS_ADDRESS pointed at that bus.
#   bash scripts/fake-strap.sh [--ecg] [--script FILE] [--] COMMAND ARGS...
#   bash scripts/fake-strap.sh -- build/program/velmora-record --device strap \
#        --address AA:BB:CC:DD:EE:FF --seconds 30 /tmp/exam
# Without a script the strap sends 60 bpm (1024/1024 s) intervals once a second.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fake_args=()
script=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --ecg) fake_args+=(--ecg); shift ;;
    --script) script="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: fake-strap.sh [--ecg] [--script FILE] [--] COMMAND ARGS..." >&2; exit 2; }
work=$(mktemp -d /tmp/velmora-fake-strap.XXXXXX)
bus_pid=""
fake_pid=""
cleanup() {
  [[ -n "$fake_pid" ]] && kill "$fake_pid" 2>/dev/null && wait "$fake_pid" 2>/dev/null
  [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --fork \
  --print-address=3 --print-pid=4 3>"$work/address" 4>"$work/pid"
bus_pid=$(cat "$work/pid")
export DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$work/address")
# Without it Qt 6.4 takes a kernel back end that cannot work on a fake BlueZ.
export BLUETOOTH_FORCE_DBUS_LE_VERSION=5.66
if [[ -z "$script" ]]; then
  script="$work/script.jsonl"
  printf '{"subscribed": "hr"}\n{"repeat": "103c0004", "every": 1}\n' >"$script"
fi
/usr/bin/python3 "$here/fake_strap.py" "${fake_args[@]}" "$script" >"$work/fake.log" 2>&1 &
fake_pid=$!
for _ in $(seq 100); do
  grep -q ready "$work/fake.log" 2>/dev/null && break
  sleep 0.1
done
grep -q ready "$work/fake.log" || { cat "$work/fake.log" >&2; exit 1; }
"$@"
