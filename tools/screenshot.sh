#!/usr/bin/env bash
# Renders Kelidon on the sample library to PNGs, without a display:
#   tools/screenshot.sh [OUT_DIR]   (default build/)
# kelidon.png: the main window with the author selection dialog open;
# kelidon-browse.png: a browse window on Iliad book 1 with three lines selected.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/build}
mkdir -p "$out"
cmake --build "$top/build" --target kelidon-screenshot sample_library >/dev/null
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
"$top/dev" sample-settings "$settings"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon.png"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-browse.png" \
  "[TLG0012-001] Homerus"
echo "$out/kelidon.png"
echo "$out/kelidon-browse.png"
