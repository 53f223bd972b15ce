#!/usr/bin/env bash
# Renders Kelidon on the sample library to PNGs, without a display:
#   tools/screenshot.sh [OUT_DIR]   (default build/)
# kelidon.png: the main window with the author selection dialog open;
# kelidon-browse.png: a browse window on Iliad book 1 with three lines selected;
# kelidon-spec.png: the Prepare Search dialog with three authors in its list;
# kelidon-search.png: a search window's results page for "kai" in Homer and Plato;
# kelidon-word-index.png: the Greek Word Index on θεὰ, its works and its first occurrence;
# kelidon-canon.png: the TLG Canon Lists sheet.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/build}
mkdir -p "$out"
cmake --build "$top/build" --target kelidon-screenshot kelidon-cli sample_indexes >/dev/null
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
"$top/dev" sample-settings "$settings"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon.png"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-browse.png" \
  "[TLG0012-001] Homerus"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-spec.png" --spec
"$top/build/kelidon-cli" --settings-dir "$settings" search kai --authors TLG0012,TLG0059 \
  --save "$settings/KAI.SCH" >/dev/null
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-search.png" \
  "$settings/KAI.SCH"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-word-index.png" \
  --word-index
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out/kelidon-canon.png" --canon
for name in kelidon kelidon-browse kelidon-spec kelidon-search kelidon-word-index kelidon-canon; do echo "$out/$name.png"; done
