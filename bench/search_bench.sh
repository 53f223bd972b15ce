#!/usr/bin/env bash
# Search throughput: kelidon-cli search --count against ripgrep on the same synthetic
# corpus of many authors, warm in the page cache, on one core (--jobs 1, rg -j1) and on
# all cores. Prints MB/s of each, the ratios (ours / rg; the goals: 1.5 or more on all
# cores, and 1000 MB/s or more on one core for a frequent word as for a rare one) and
# our peak memory, which stays flat as the corpus grows.
#
#   bench/search_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 320M
#
# The corpus is built once into WORK_DIR (default /tmp/kelidon-search-bench) with
# build-corpus --synthetic from the sample library's Greek vocabulary; the programs are
# built in Release mode into build-search-bench.
set -euo pipefail

SIZE=${1:-320M}
WORK=${2:-/tmp/kelidon-search-bench}
command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 2; }
. "$(dirname "$0")/bench_corpus.sh"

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

# rg_count [RG OPTIONS...] RE: the matches of RE in every text file, summed.
rg_count() { rg -a --no-filename --count-matches "$@" "$CORPUS" -g '*.TXT' | awk '{s += $1} END {print s + 0}'; }

mbs() { echo "$BYTES / 1048576 / $1" | bc -l; }
# report NAME OURS_S RG_S OURS_HITS RG_HITS
report() {
  printf '%-34s kelidon %6.0f MB/s (%s hits)   rg %6.0f MB/s (%s hits)   ratio %.2f\n' \
    "$1" "$(mbs "$2")" "$4" "$(mbs "$3")" "$5" "$(echo "$3 / $2" | bc -l)"
}

CORES=$(nproc)
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"

# bench NAME PATTERN MODE RE
bench() {
  local name=$1 pattern=$2 mode=$3 re=$4 t_ours t_rg hits_ours
  t_ours=$(best_of_three "$CLI" --corpus "$CORPUS" search "$pattern" --mode "$mode" --count --jobs 1)
  hits_ours=$(cut -f2 /tmp/kelidon-bench-out)
  t_rg=$(best_of_three rg_count -j1 "$re")
  report "$name, one core" "$t_ours" "$t_rg" "$hits_ours" "$(cat /tmp/kelidon-bench-out)"
  t_ours=$(best_of_three "$CLI" --corpus "$CORPUS" search "$pattern" --mode "$mode" --count)
  hits_ours=$(cut -f2 /tmp/kelidon-bench-out)
  t_rg=$(best_of_three rg_count "$re")
  report "$name, $CORES cores" "$t_ours" "$t_rg" "$hits_ours" "$(cat /tmp/kelidon-bench-out)"
}

FREQUENT=KAI
RARE=XRISTOS
OTHER=$(word_re PROS)
bench "frequent word, exact ($FREQUENT)" "$FREQUENT" exact "(?-u)$(word_re $FREQUENT)"
bench "rare word, exact ($RARE)" "$RARE" exact "(?-u)$(word_re $RARE)"
ONE=$(word_re QEA)
bench "two words, near (QEA, PROS)" "#100QEA&&PROS" exact "(?-u)(?s)$ONE.{0,100}$OTHER|$OTHER.{0,100}$ONE"

if command -v /usr/bin/time >/dev/null; then
  /usr/bin/time -f 'kelidon search peak memory: %M KB' \
    "$CLI" --corpus "$CORPUS" search "$FREQUENT" --mode exact --count >/dev/null
fi
