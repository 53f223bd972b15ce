#!/usr/bin/env bash
# The research commands against search --count on the same synthetic corpus, warm in the
# page cache: kwic (and freq, where this build has it) over every author, on one core and
# on all cores. Prints MB/s of text read by each and the ratio to search --count on as many
# cores (the goal: 1.0 or more), and the peak memory of each run.
#
#   bench/research_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 320M
#
# The corpus is built once into WORK_DIR (default /tmp/kelidon-search-bench, shared with
# search_bench.sh) with build-corpus --synthetic; the program is built in Release mode into
# build-search-bench.
set -euo pipefail

SIZE=${1:-320M}
WORK=${2:-/tmp/kelidon-search-bench}
. "$(dirname "$0")/bench_corpus.sh"
CORES=$(nproc)
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"

# run SECONDS_VAR KB_VAR COMMAND...: the best wall time of three runs, and the peak memory.
best() {
  local best="" kb=0 t
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o /tmp/kelidon-bench-time "$@" >/dev/null
    read -r t kb </tmp/kelidon-bench-time
    if [[ -z $best ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  echo "$best $kb"
}
mbs() { echo "$BYTES / 1048576 / ($1 + 0.001)" | bc -l; }

# compare NAME JOBS COMMAND...: the command against search --count of the same pattern.
compare() {
  local name=$1 jobs=$2 pattern=$3; shift 3
  read -r t_search kb_search < <(best "$CLI" --corpus "$CORPUS" search "$pattern" --count --jobs "$jobs")
  read -r t_ours kb_ours < <(best "$CLI" --corpus "$CORPUS" "$@" --jobs "$jobs")
  printf '%-40s %6.0f MB/s (%6d KB)   search --count %6.0f MB/s   ratio %.2f\n' \
    "$name, $jobs job(s)" "$(mbs "$t_ours")" "$kb_ours" "$(mbs "$t_search")" \
    "$(echo "$t_search / ($t_ours + 0.001)" | bc -l)"
}

for jobs in 1 "$CORES"; do
  compare "kwic, a rare word" "$jobs" "A)NHR" kwic "A)NHR"
  compare "kwic, a frequent word" "$jobs" "KAI" kwic KAI --mode exact
  if "$CLI" freq --help >/dev/null 2>&1; then
    compare "freq, every form" "$jobs" "KAI" freq
  fi
done
