#!/usr/bin/env bash
# Search throughput: kelidon-cli search --count against ripgrep on the same synthetic
# corpus, warm in the page cache. Prints MB/s of both and their ratio (ours / rg; the
# goal is 1 or more, and 1000 MB/s or more for one term) and our peak memory.
#
#   bench/search_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 320M
#
# The corpus is built once into WORK_DIR (default /tmp/kelidon-search-bench) with
# build-corpus --synthetic from the sample library's Greek vocabulary; the programs are
# built in Release mode into build-search-bench.
set -euo pipefail

SIZE=${1:-320M}
WORK=${2:-/tmp/kelidon-search-bench}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-search-bench
CLI=$BUILD/kelidon-cli
CORPUS=$WORK/corpus-$SIZE
export KELIDON_SETTINGS_DIR=$WORK/settings
mkdir -p "$KELIDON_SETTINGS_DIR"

command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 2; }
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELIDON_GUI=OFF \
  -DKELIDON_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target kelidon-cli >/dev/null
if [[ ! -f $CORPUS/AUTHTAB.DIR ]]; then
  echo "building a $SIZE synthetic corpus in $CORPUS" >&2
  "$CLI" build-corpus --synthetic "$SIZE" "$ROOT/sample/tlg" "$CORPUS" >/dev/null
fi
BYTES=$(cat "$CORPUS"/*.TXT | wc -c)
cat "$CORPUS"/*.TXT >/dev/null  # warm the page cache

# A word as the matcher sees it: its letters in either case with diacritics, punctuation,
# digits and ID bytes between them, after a word start and before a word end.
D='[\x21-\x2C\x2E-\x3A\x3C-\x40\x5B-\x5F\x7B-\x7D\x80-\xFD]'
word_re() {
  local word=$1 re="" c
  for ((i = 0; i < ${#word}; i++)); do
    c=${word:i:1}
    re+="${D}*[${c}${c,,}]"
  done
  echo "(?:[ _*]|[\x80-\xFF])${re}${D}*(?:[ ,.:';_\x80-\xFF])"
}

now() { date +%s.%N; }
# Runs a command three times and prints the best wall time in seconds.
best_of_three() {
  local best="" start end t
  for _ in 1 2 3; do
    start=$(now); "$@" >/tmp/kelidon-bench-out; end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z $best ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  echo "$best"
}

rg_count() { rg -a --no-filename --count-matches "$1" "$CORPUS" -g '*.TXT' | awk '{s += $1} END {print s + 0}'; }

report() {
  local name=$1 ours_s=$2 rg_s=$3 ours_hits=$4 rg_hits=$5
  local ours_mbs rg_mbs
  ours_mbs=$(echo "$BYTES / 1048576 / $ours_s" | bc -l)
  rg_mbs=$(echo "$BYTES / 1048576 / $rg_s" | bc -l)
  printf '%-28s kelidon %7.0f MB/s (%s hits)   rg %7.0f MB/s (%s hits)   ratio %.2f\n' \
    "$name" "$ours_mbs" "$ours_hits" "$rg_mbs" "$rg_hits" "$(echo "$ours_mbs / $rg_mbs" | bc -l)"
}

WORD=QEA
ONE=$(word_re "$WORD")
ONE_RE="(?-u)$ONE"
OTHER=$(word_re PROS)
NEAR_RE="(?-u)(?s)$ONE.{0,100}$OTHER|$OTHER.{0,100}$ONE"

echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors"

t_ours=$(best_of_three "$CLI" --corpus "$CORPUS" search "$WORD" --mode exact --count)
hits_ours=$(cut -f2 /tmp/kelidon-bench-out)
t_rg=$(best_of_three rg_count "$ONE_RE")
report "one word, exact ($WORD)" "$t_ours" "$t_rg" "$hits_ours" "$(cat /tmp/kelidon-bench-out)"

t_ours=$(best_of_three "$CLI" --corpus "$CORPUS" search "#100$WORD&&PROS" --mode exact --count)
hits_ours=$(cut -f2 /tmp/kelidon-bench-out)
t_rg=$(best_of_three rg_count "$NEAR_RE")
report "two words, near ($WORD, PROS)" "$t_ours" "$t_rg" "$hits_ours" "$(cat /tmp/kelidon-bench-out)"

if command -v /usr/bin/time >/dev/null; then
  /usr/bin/time -f 'kelidon search peak memory: %M KB' \
    "$CLI" --corpus "$CORPUS" search "$WORD" --mode exact --count >/dev/null
fi
