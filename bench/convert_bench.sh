#!/usr/bin/env bash
# Beta Code conversion throughput of the whole command: kelidon-cli convert reading a
# large Beta Code file on standard input and writing Unicode, warm in the page cache.
# Prints the best of five runs in MB/s (the goal is 100 MB/s or more), the peak memory
# (flat, whatever the input's size) and how many "¿" the output holds (the goal is 0).
#
#   bench/convert_bench.sh [SIZE_MB] [WORK_DIR]      SIZE_MB defaults to 42
#
# The input is the text lines of the sample library's Greek and Latin sources, repeated
# to SIZE_MB; the program is built in Release mode into build-convert-bench.
set -euo pipefail

SIZE_MB=${1:-42}
WORK=${2:-/tmp/kelidon-convert-bench}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-convert-bench
CLI=$BUILD/kelidon-cli
INPUT=$WORK/beta-$SIZE_MB.txt
mkdir -p "$WORK"
export KELIDON_SETTINGS_DIR=$WORK/settings
mkdir -p "$KELIDON_SETTINGS_DIR"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELIDON_GUI=OFF \
  -DKELIDON_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target kelidon-cli >/dev/null
if [[ ! -f $INPUT ]]; then
  # "CITATION TEXT" lines of the sources, without comments and "@" lines.
  lines=$WORK/lines.txt
  cat "$ROOT"/sample/tlg/*.txt "$ROOT"/sample/phi5/*.txt |
    awk '!/^#/ && !/^@/ && index($0, " ") { print substr($0, index($0, " ") + 1) }' >"$lines"
  : >"$INPUT"
  while (($(stat -c %s "$INPUT") < SIZE_MB * 1024 * 1024)); do cat "$lines" >>"$INPUT"; done
fi
BYTES=$(stat -c %s "$INPUT")
cat "$INPUT" >/dev/null  # warm the page cache

best=""
peak=0
for _ in 1 2 3 4 5; do
  read -r seconds kb < <({ /usr/bin/time -f "%e %M" "$CLI" convert <"$INPUT" >"$WORK/out.txt"; } 2>&1)
  if [[ -z $best ]] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$seconds; fi
  ((kb > peak)) && peak=$kb
done
awk -v b="$BYTES" -v s="$best" 'BEGIN { printf "convert: %.1f MB in %.2f s: %.0f MB/s\n", b / 1e6, s, b / 1e6 / s }'
echo "peak memory: $((peak / 1024)) MB"
echo "\"¿\" in the output: $(grep -o '¿' "$WORK/out.txt" | wc -l)"
