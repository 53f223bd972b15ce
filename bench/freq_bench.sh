#!/usr/bin/env bash
# Frequency list throughput: kelidon-cli freq against search --count of a frequent word on
# the same synthetic corpus of many authors (the one search_bench.sh builds), warm in the
# page cache, on one core (--jobs 1) and on all cores. Prints MB/s of each and the ratio
# (freq / search; the goal: 1 or more, on one core as on all) and freq's peak memory,
# which grows with the distinct forms, not with the corpus.
#
#   bench/freq_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 320M
set -euo pipefail

SIZE=${1:-320M}
WORK=${2:-/tmp/kelidon-search-bench}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$ROOT/build-search-bench
CLI=$BUILD/kelidon-cli
CORPUS=$WORK/corpus-$SIZE
export KELIDON_SETTINGS_DIR=$WORK/settings
mkdir -p "$KELIDON_SETTINGS_DIR"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELIDON_GUI=OFF \
  -DKELIDON_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target kelidon-cli >/dev/null
if [[ ! -f $CORPUS/AUTHTAB.DIR ]]; then
  echo "building a $SIZE synthetic corpus in $CORPUS" >&2
  "$CLI" build-corpus --synthetic "$SIZE" "$ROOT/sample/tlg" "$CORPUS" >/dev/null
fi
BYTES=$(cat "$CORPUS"/*.TXT | wc -c)
cat "$CORPUS"/*.TXT >/dev/null  # warm the page cache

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
mbs() { echo "$BYTES / 1048576 / $1" | bc -l; }

CORES=$(nproc)
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"
for jobs in 1 "$CORES"; do
  t_search=$(best_of_three "$CLI" --corpus "$CORPUS" search KAI --mode exact --count --jobs "$jobs")
  for by in form letters; do
    t_freq=$(best_of_three "$CLI" --corpus "$CORPUS" freq --by "$by" --jobs "$jobs")
    printf '%-24s freq %6.0f MB/s (%s forms)   search --count %6.0f MB/s   ratio %.2f\n' \
      "by $by, $jobs core(s)" "$(mbs "$t_freq")" "$(wc -l </tmp/kelidon-bench-out)" \
      "$(mbs "$t_search")" "$(echo "$t_search / $t_freq" | bc -l)"
  done
done

if command -v /usr/bin/time >/dev/null; then
  /usr/bin/time -f 'kelidon freq peak memory: %M KB' \
    "$CLI" --corpus "$CORPUS" freq >/dev/null
fi
