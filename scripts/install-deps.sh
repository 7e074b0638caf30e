#!/usr/bin/env bash
# Installs the Debian 12 packages Velmora needs to build, test and run.
# Idempotent: asks apt only when something is missing. Works as root or via sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-multimedia-dev libqt6opengl6-dev
  libqcustomplot-dev libfftw3-dev libfreexl-dev libftdi1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  python3 python3-xlwt
  python3-numpy python3-scipy libedf-dev
  xvfb xauth fonts-dejavu-core xdotool imagemagick openbox
  poppler-utils
  libssl-dev
  qt6-connectivity-dev bluez dbus python3-dbusmock
  libsamplerate0-dev
  qt6-translations-l10n
  dpkg-dev fakeroot lintian appstream help2man desktop-file-utils
  pybind11-dev python3-pybind11 python3-dev python3-pytest python3-pandas
  python3-dask python3-distributed python3-matplotlib
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
