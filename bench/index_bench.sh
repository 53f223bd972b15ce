#!/usr/bin/env bash
# Word index build speed: kelidon-cli build-index over the synthetic corpus (1 GB, 1024
# authors, by default), warm in the page cache, with --jobs 1, --jobs 8 and one job per
# core. Prints the time and MB/s of text of each (best of three), their peak memory, the
# ratio 8 jobs / 1 job (the goal: 4 or more) and whether the files are the same.
#
#   bench/index_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 1G
#
# The corpus is built once into WORK_DIR (default /tmp/kelidon-search-bench, shared with
# search_bench.sh) with build-corpus --synthetic; the program is built in Release mode into
# build-search-bench. The indexes are written to WORK_DIR/index-jobs-N.
set -euo pipefail

SIZE=${1:-1G}
WORK=${2:-/tmp/kelidon-search-bench}
. "$(dirname "$0")/bench_corpus.sh"
CORES=$(nproc)
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"

# best JOBS: the best wall time in seconds of three builds, and the peak memory in KB.
best() {
  local jobs=$1 best="" kb=0 t k
  for _ in 1 2 3; do
    /usr/bin/time -f '%e %M' -o /tmp/kelidon-bench-time \
      "$CLI" build-index "$CORPUS" "$WORK/index-jobs-$jobs" --order greek --jobs "$jobs" >/dev/null
    read -r t k </tmp/kelidon-bench-time
    if [[ -z $best ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
    if ((k > kb)); then kb=$k; fi
  done
  echo "$best $kb"
}
mbs() { echo "$BYTES / 1048576 / ($1 + 0.001)" | bc -l; }

declare -A seconds
for jobs in 1 8 "$CORES"; do
  [[ -n ${seconds[$jobs]-} ]] && continue
  read -r t kb < <(best "$jobs")
  seconds[$jobs]=$t
  printf 'build-index --jobs %-3s %7.2f s  %6.0f MB/s  peak %s MB\n' "$jobs" "$t" "$(mbs "$t")" \
    "$((kb / 1024))"
done
printf 'ratio --jobs 8 / --jobs 1: %.2f (goal: 4 or more)\n' \
  "$(echo "${seconds[1]} / ${seconds[8]}" | bc -l)"
same=yes
for file in "$WORK/index-jobs-1"/*; do
  for jobs in 8 "$CORES"; do
    cmp -s "$file" "$WORK/index-jobs-$jobs/$(basename "$file")" || same=no
  done
done
echo "files the same whatever the jobs: $same"
