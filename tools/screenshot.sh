#!/usr/bin/env bash
# Renders the main window with the author selection dialog open on the sample library to
# a PNG, without a display:  tools/screenshot.sh [OUT.png]   (default build/kelidon.png)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$top/build/kelidon.png}
cmake --build "$top/build" --target kelidon-screenshot sample_library >/dev/null
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
"$top/dev" sample-settings "$settings"
QT_QPA_PLATFORM=offscreen "$top/build/kelidon-screenshot" "$settings" "$out"
echo "$out"
