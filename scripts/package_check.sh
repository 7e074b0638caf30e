#!/usr/bin/env bash
# Builds the Debian package from the existing build (scripts/package.sh) and checks it:
# its file list, lintian (no errors; the full output is printed), the metainfo and the
# desktop entry, and the installed program unpacked into a temporary root with its
# program folder read-only: every program gives its version, and Velmora starts (offscreen)
# and writes only under HOME.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}

deb=$(bash scripts/package.sh 2>/dev/null)
echo "package: $deb"
fail() {
  echo "package_check: $*" >&2
  exit 1
}

tools=(velmora-hrv velmora-ecg velmora-emu velmora-report velmora-import velmora-export
  velmora-record)
listing=$(dpkg-deb -c "$deb")
contents=$(awk '{print $6}' <<<"$listing")
expected=(./usr/bin/velmora ./usr/lib/velmora/Velmora
  ./usr/share/applications/org.velmora.Velmora.desktop
  ./usr/share/metainfo/org.velmora.Velmora.metainfo.xml
  ./usr/lib/udev/rules.d/70-velmora-ftdi.rules ./usr/share/man/man1/velmora.1.gz
  ./usr/share/icons/hicolor/scalable/apps/velmora.svg
  ./usr/share/icons/hicolor/48x48/apps/velmora.png ./usr/share/doc/velmora/copyright)
for tool in "${tools[@]}"; do
  expected+=("./usr/bin/$tool" "./usr/share/man/man1/$tool.1.gz")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" <<<"$contents" || fail "$file is missing from the package"
done
grep -qE '^dr-xr-xr-x .* \./usr/lib/velmora/$' <<<"$listing" ||
  fail "the program folder /usr/lib/velmora is not read-only (0555) in the package"
if grep -qE '/(DB|DATA)/.|\.log$|Options\.dat$' <<<"$contents"; then
  fail "the package holds files a run of the program wrote"
fi

echo "== lintian"
lintian_out=$(lintian "$deb" 2>&1 | grep -v "running with root privileges" || true)
echo "${lintian_out:-(no tags)}"
if grep -q '^E:' <<<"$lintian_out"; then
  fail "lintian reports errors"
fi

root=$(mktemp -d)
trap 'chmod -R u+w "$root"; rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/fs"
appstreamcli validate --no-net "$root/fs/usr/share/metainfo/org.velmora.Velmora.metainfo.xml"
desktop-file-validate "$root/fs/usr/share/applications/org.velmora.Velmora.desktop"

# Read-only as installed (the folder itself is 0555 in the package; its contents too here).
chmod -R a-w "$root/fs/usr/lib/velmora"
mkdir "$root/home" "$root/work"
version=$(sed -n 's/^project(Velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for program in velmora "${tools[@]}"; do
  out=$("$root/fs/usr/bin/$program" --version)
  [[ "$out" == *" $version" ]] || fail "$program --version printed \"$out\", not $version"
done

before=$(cd "$root/fs" && find . -printf '%p %s %T@\n' | sort)
status=0
(cd "$root/work" && env -u XDG_DATA_HOME HOME="$root/home" QT_QPA_PLATFORM=offscreen \
  timeout 8 "$root/fs/usr/bin/velmora" >"$root/velmora.log" 2>&1) || status=$?
[[ $status -eq 124 ]] || { cat "$root/velmora.log"; fail "Velmora ended with status $status"; }
after=$(cd "$root/fs" && find . -printf '%p %s %T@\n' | sort)
[[ "$before" == "$after" ]] || fail "Velmora changed its program folder"
[[ -z "$(ls -A "$root/work")" ]] || fail "Velmora wrote into the current folder: $(ls -A "$root/work")"
[[ -d "$root/home/.local/share/velmora" ]] || fail "Velmora made no data folder under HOME"
echo "Velmora ran 8 s from a read-only folder; it wrote only under HOME:"
(cd "$root/home" && find . -mindepth 1 | sort)
