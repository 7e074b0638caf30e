#!/usr/bin/env bash
# Retakes the pictures of the user manual (data/manual/images/) from the finished windows:
# runs scripts/screenshots.sh and copies each picture the manuals show, in Russian as
# "ru-NN-name.png" and in English as "en-NN-name.png", from the 1280x800 screens.
#   BUILD_DIR=build bash scripts/manual-pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/screenshots.sh >/dev/null
dest=data/manual/images
# Every picture either manual links, by its name without the language.
names=$(grep -ohE 'images/(ru|en)-[0-9a-z-]+\.png' data/manual/*/index.html |
  sed -E 's#images/(ru|en)-##' | sort -u)
status=0
for pair in Russian:ru English:en; do
  lang=${pair%%:*}
  code=${pair##*:}
  for name in $names; do
    source="$BUILD_DIR/screenshots/$lang-1280x800/$name"
    if [[ -f "$source" ]]; then
      cp "$source" "$dest/$code-$name"
    else
      echo "missing picture: $source" >&2
      status=1
    fi
  done
done
exit $status
