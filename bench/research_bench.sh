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
# build-search-bench. Each time is the best of RUNS runs (default 5).
set -euo pipefail
RUNS=${RUNS:-5}

SIZE=${1:-320M}
WORK=${2:-/tmp/kelidon-search-bench}
. "$(dirname "$0")/bench_corpus.sh"
CORES=$(nproc)
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"

# once COMMAND...: the wall time of one run and its peak memory.
once() {
  /usr/bin/time -f '%e %M' -o /tmp/kelidon-bench-time "$@" >/dev/null
  cat /tmp/kelidon-bench-time
}
least() { if [[ -z $1 ]] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
mbs() { echo "$BYTES / 1048576 / ($1 + 0.001)" | bc -l; }

# compare NAME JOBS PATTERN COMMAND...: the command against search --count of the pattern,
# the two run in turns, so that a slow spell of a shared machine falls on both alike.
compare() {
  local name=$1 jobs=$2 pattern=$3; shift 3
  local t_search="" t_ours="" kb_ours=0 t kb
  for ((run = 0; run < RUNS; run++)); do
    read -r t kb < <(once "$CLI" --corpus "$CORPUS" search "$pattern" --count --jobs "$jobs")
    t_search=$(least "$t_search" "$t")
    read -r t kb < <(once "$CLI" --corpus "$CORPUS" "$@" --jobs "$jobs")
    t_ours=$(least "$t_ours" "$t")
    if ((kb > kb_ours)); then kb_ours=$kb; fi
  done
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
