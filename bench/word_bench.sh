#!/usr/bin/env bash
# Word index lookups a second: `word --index tlg -` answering a batch of forms in one
# process, warm in the page cache, its output thrown away. Two indexes:
#   - the index of the synthetic corpus of search_bench.sh, whose every form stands in
#     thousands of works (each answer is thousands of lines);
#   - the index of a corpus of 200,000 forms that stand in one work each, as most forms
#     of a real corpus do (each answer is two lines): what a lookup itself costs.
# The goal: 50,000 lookups a second or more. With strace at hand, it also counts the files
# opened by a batch of one lookup and by the whole batch: a lookup opens none.
#
#   bench/word_bench.sh [SIZE] [LOOKUPS] [WORK_DIR]    SIZE 1G, LOOKUPS 100000 by default
#
# The corpus and its index are built once into WORK_DIR (default /tmp/kelidon-search-bench);
# the program is built in Release mode into build-search-bench.
set -euo pipefail

SIZE=${1:-1G}
LOOKUPS=${2:-100000}
WORK=${3:-/tmp/kelidon-search-bench}
. "$(dirname "$0")/bench_corpus.sh"

INDEX=$WORK/word-index-$SIZE
if [[ ! -f $INDEX/TLGWLIST.INX ]]; then
  echo "building the word index of $CORPUS in $INDEX" >&2
  "$CLI" build-index "$CORPUS" "$INDEX.new" --order greek >/dev/null || {
    rm -rf "$INDEX.new"
    echo "build-index failed on the $SIZE corpus; try a smaller SIZE (320M)" >&2
    exit 3
  }
  mv "$INDEX.new" "$INDEX"
fi

# 200,000 made-up forms of five to ten letters, ten a line, each once, in twenty works.
RARE=$WORK/word-rare
if [[ ! -f $RARE/index/TLGWLIST.INX ]]; then
  echo "building a corpus of rare forms in $RARE" >&2
  mkdir -p "$RARE"
  awk 'BEGIN {
    srand(1); split("A B G D E Z H Q I K L M N C O P R S T U F X Y W", l, " ")
    print "@group *TLG g Thesaurus Linguae Graecae"; print "@author TLG0001 g &1Rara"
    for (w = 1; w <= 20; w++) {
      print "@work " w " Opus " w; print "@levels line"
      for (n = 1; n <= 1000; n++) {
        line = n
        for (k = 0; k < 10; k++) {
          do { f = ""; len = 5 + int(rand() * 6); for (i = 0; i < len; i++) f = f l[1 + int(rand() * 24)] } while (f in seen)
          seen[f] = 1; line = line " " f
        }
        print line
      }
    }
  }' >"$RARE/source.txt"
  rm -rf "$RARE/corpus" "$RARE/index"
  "$CLI" build-corpus "$RARE/source.txt" "$RARE/corpus" >/dev/null
  "$CLI" build-index "$RARE/corpus" "$RARE/index" --order greek >/dev/null
fi

now() { date +%s.%N; }

# forms INDEX_DIR: LOOKUPS forms of the index, all of them over and over, in a shuffled
# order (the same each run), one a line.
forms() {
  "$CLI" --corpus "$1" --raw words --index tlg --count 999999999 | cut -f3 |
    awk -v n="$LOOKUPS" '{ f[NR] = $0 } END { for (i = 0; i < n; i++) print f[i % NR + 1] }' |
    shuf --random-source=<(yes)
}

# bench NAME INDEX_DIR: the best of three runs of the batch.
bench() {
  local name=$1 index=$2 best="" start end t lines
  forms "$index" >"$WORK/word-forms"
  lines=$("$CLI" --corpus "$index" --raw word --index tlg - <"$WORK/word-forms" | wc -l)
  for _ in 1 2 3; do
    start=$(now)
    "$CLI" --corpus "$index" --raw word --index tlg - <"$WORK/word-forms" >/dev/null
    end=$(now)
    t=$(echo "$end - $start" | bc -l)
    if [[ -z $best ]] || (($(echo "$t < $best" | bc -l))); then best=$t; fi
  done
  printf '%-44s %8.0f lookups/s   %6.0f lines a lookup   %5.2f s for %s\n' "$name" \
    "$(echo "$LOOKUPS / $best" | bc -l)" "$(echo "$lines / $LOOKUPS" | bc -l)" "$best" "$LOOKUPS"
  if command -v strace >/dev/null; then
    head -1 "$WORK/word-forms" >"$WORK/word-form"
    printf '%-44s files opened: %s by a batch of 1 lookup, %s by %s\n' "" \
      "$(opened "$index" "$WORK/word-form")" "$(opened "$index" "$WORK/word-forms")" "$LOOKUPS"
  fi
}

# opened INDEX_DIR FORMS: the files that word - opens, start to end, on the forms.
opened() {
  strace -f --seccomp-bpf -e trace=openat -o "$WORK/word-strace" "$CLI" --corpus "$1" --raw word --index tlg - \
    <"$2" >/dev/null
  grep -c openat "$WORK/word-strace" || true
}

echo "word index of the $SIZE corpus: $(stat -c %s "$INDEX/TLGWLIST.INX") bytes of word list," \
  "$("$CLI" --corpus "$INDEX" words --index tlg --count 999999999 | wc -l) forms"
bench "$SIZE corpus (forms in thousands of works)" "$INDEX"
bench "rare forms (each in one work)" "$RARE/index"
