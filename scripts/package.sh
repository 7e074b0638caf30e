#!/usr/bin/env bash
# Makes the Debian package velmora_<version>_amd64.deb from the existing build (BUILD_DIR,
# default build/, as scripts/build.sh leaves it): the install rules and CPack pack its
# program folder; nothing is compiled again. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [[ ! -x "$BUILD_DIR/program/Velmora" || ! -f "$BUILD_DIR/CPackConfig.cmake" ]]; then
  echo "package.sh: no full build in $BUILD_DIR; run scripts/build.sh first" >&2
  exit 2
fi
# The icon, the man pages and the changelog (part of the full build; made here when
# only the program was built).
cmake --build "$BUILD_DIR" --target velmora_package_files >/dev/null
rm -f "$BUILD_DIR"/package/velmora_*.deb
# The staged program folder of the last run is read-only, as packed: let CPack clear it.
chmod -R u+w "$BUILD_DIR/_CPack_Packages" 2>/dev/null || true
(cd "$BUILD_DIR" && cpack -G DEB --config CPackConfig.cmake >/dev/null)
ls "$BUILD_DIR"/package/velmora_*_amd64.deb
