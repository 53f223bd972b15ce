#!/usr/bin/env bash
# Search throughput: kelidon-cli search --count against ripgrep on the same synthetic
# corpus of many authors, warm in the page cache, on one core (--jobs 1, rg -j1) and on
# all cores, for five kinds of search: a frequent word, a rare word, a prefix, a string
# anywhere in words and two words near each other. ripgrep counts the same hits with a
# regex of each (below); both counts are printed, and "COUNTS DIFFER" marks a mismatch.
# Then the printing of every hit of the frequent word (search --limit) against kwic of the
# same hits, on one core, 8 cores and all cores, and the peak memory of a search.
#
# The goals: rg time / our time 1.5 or more for every kind, on one core and on all cores;
# printing every hit no slower than kwic, and 5 times faster on 8 cores than on one; a
# search under 64 MB of memory whatever the corpus's size.
#
#   bench/search_bench.sh [SIZE] [WORK_DIR]      SIZE defaults to 1G
#
# The corpus is built once into WORK_DIR (default /tmp/kelidon-search-bench) with
# build-corpus --synthetic from the sample library's Greek vocabulary; the programs are
# built in Release mode into build-search-bench. Each time is the best of 3 runs (of one
# run when it takes over 10 s), ours and the peer's taken in turns. Exits 1 when counts
# differ.
set -euo pipefail

SIZE=${1:-1G}
WORK=${2:-/tmp/kelidon-search-bench}
command -v rg >/dev/null || { echo "ripgrep (rg) is needed" >&2; exit 2; }
rg --pcre2-version >/dev/null 2>&1 || { echo "ripgrep with PCRE2 (rg -P) is needed" >&2; exit 2; }
. "$(dirname "$0")/bench_corpus.sh"

# ---- A hit as a regex --------------------------------------------------------------------
# What the matcher counts (text/text_matcher.h, text/word_bytes.h), for a term of letters
# and their marks, in Greek:
#   - a word is letters and the marks that belong to it: the diacritics ) ( / \ = + |, a
#     capital's *, an apostrophe, a dot below ?, the edition's brackets; any other byte
#     (a blank, punctuation, a digit, an ID byte, the block's filler) parts words;
#   - inside a word the marks the term does not name are passed over ("KAI" finds KAI\);
#     / and \ stand for each other; a letter of the term matches either case;
#   - a capital's marks stand between its * and its letter, and count as written after the
#     letter ("A)GA" finds *)AGAME/MNWN);
#   - the word-start anchor (prefix, exact) wants a byte that parts words before the word,
#     the word-end anchor (exact) wants none of the word's bytes after the term and its
#     marks; a hit ends a term, the next is looked for after it.
#   - near: a hit of the first term with a hit of the second less than the distance away,
#     measured in file bytes between the hits' first bytes (a capital's *).
# Not modelled, because the synthetic corpus holds none of them: a word hyphenated across
# a line's end (the matcher joins it to the next line's first word, within a work), the
# digits after an edition's bracket, and, in the exact and near regexes, marks other than
# a capital's before a word's first letter ("[KAI").
#
# The exact and near regexes need look-around, and so rg -P (PCRE2, bytes not UTF-8); the
# prefix regex runs in rg's own engine, faster there, taking the byte before the word into
# its match; the any regex runs in PCRE2, faster there.
#
# To find the hits on which the two disagree, on a few authors: search PATTERN --raw
# --limit N --authors KEYS prints each hit's file offset (the third column), and
# rg -o -b --with-filename -a RE FILES each match's (the prefix regex's one byte early).
MARKS=')(/\\=+|*'"'"'?\[\]<>{}'  # inside a class
M="[$MARKS]"                     # a mark the matcher passes over inside a word
WORD="[A-Za-z$MARKS]"            # a byte of a word
PARTS="[^A-Za-z$MARKS]"          # a byte that parts words
CAP='[)(/\\=+|]'                 # a capital's marks, between its * and its letter

# element CHAR: one character of a term.
element() {
  case $1 in
    [A-Z]) printf '[%s%s]' "$1" "${1,,}" ;;
    / | \\) printf '[/\\\\]' ;;
    [\)\(=+\|\'\*]) printf '[%s]' "$1" ;;
    *) echo "search_bench.sh: no regex for '$1' in a term" >&2; exit 2 ;;
  esac
}
# term_re TERM [capital]: the term from its first letter to its last element. When the
# first letter carries marks, a capital may hold some of them before its letter; with
# "capital", a capital's * and marks before a first letter without marks are matched too.
term_re() {
  local term=$1 first=${1:0:1} marks="" rest="" plain alternatives capital i k
  [[ $first == [A-Z] ]] || { echo "search_bench.sh: a term begins with a letter" >&2; exit 2; }
  for ((i = 1; i < ${#term}; i++)); do
    [[ ${term:i:1} == [A-Z] ]] && break
    marks+=${term:i:1}
  done
  for (( ; i < ${#term}; i++)); do rest+="$M*$(element "${term:i:1}")"; done
  plain=$(element "$first")
  for ((k = 0; k < ${#marks}; k++)); do plain+="$M*$(element "${marks:k:1}")"; done
  alternatives=$plain
  if [[ -n $marks || ${2:-} == capital ]]; then
    # *, then the first k of the term's marks among the capital's, then the letter and the rest.
    for ((k = 0; k <= ${#marks}; k++)); do
      capital='[*]'
      for ((i = 0; i < k; i++)); do capital+="$CAP*$(element "${marks:i:1}")"; done
      capital+="$CAP*$(element "$first")"
      for ((i = k; i < ${#marks}; i++)); do capital+="$M*$(element "${marks:i:1}")"; done
      alternatives+="|$capital"
    done
  fi
  printf '(?:%s)%s' "$alternatives" "$rest"
}
# A whole word that is the term, matched from its first byte (PCRE2).
exact_re() { printf '(?<!%s)%s%s*(?!%s)' "$WORD" "$(term_re "$1" capital)" "$M" "$WORD"; }
# A word that begins with the term, matched from the byte before it (rg's engine).
prefix_re() { printf '(?-u)%s%s*%s' "$PARTS" "$M" "$(term_re "$1")"; }
# The term anywhere (PCRE2).
any_re() { term_re "$1"; }
# near_re ONE TWO DISTANCE: an exact word ONE with an exact word TWO beginning less than
# DISTANCE bytes before or after it (PCRE2): TWO found ahead, or a fixed look back of j
# bytes for each j, which lands where TWO begins.
near_re() {
  local one two behind="" j
  one=$(exact_re "$1")
  two=$(exact_re "$2")
  for ((j = 1; j < $3; j++)); do behind+="${behind:+|}(?=$two).{$j}"; done
  printf '(?s)(?=%s)(?:(?<=%s)|(?=.{0,%d}%s)).' "$one" "$behind" $(($3 - 1)) "$two"
}

# ---- Timing ------------------------------------------------------------------------------
now() { date +%s.%N; }
lower() { if [[ -z $1 ]] || (($(echo "$2 < $1" | bc -l))); then echo "$2"; else echo "$1"; fi; }
# timed OUT COMMAND...: runs the command, its output to OUT, and prints its wall time.
timed() {
  local out=$1 start end
  shift
  start=$(now)
  "$@" >"$out"
  end=$(now)
  echo "$end - $start" | bc -l
}
# in_turns A_OUT B_OUT: the best times of the commands in A and B (arrays), run in turns
# (so that a slow spell of a shared machine falls on both alike), 3 times, or once when a
# run takes over 10 s. Sets T_A and T_B.
in_turns() {
  local t run long
  T_A="" T_B=""
  for ((run = 0; run < 3; run++)); do
    t=$(timed "$1" "${A[@]}"); T_A=$(lower "$T_A" "$t"); long=$t
    t=$(timed "$2" "${B[@]}"); T_B=$(lower "$T_B" "$t")
    if (($(echo "$long > 10 || $t > 10" | bc -l))); then break; fi
  done
}

# rg_count [RG OPTIONS...] RE: the matches of RE in every text file, summed.
rg_count() {
  rg -a --no-filename --count-matches "$@" "$CORPUS" -g '*.TXT' | awk '{s += $1} END {print s + 0}'
}
PCRE=(-P --no-pcre2-unicode)
CORES=$(nproc)
OUT=$WORK/out
echo "corpus: $((BYTES / 1048576)) MB of text in $(ls "$CORPUS"/*.TXT | wc -l) authors; $CORES cores"
mbs() { echo "$BYTES / 1048576 / $1" | bc -l; }
ratio() { echo "$1 / $2" | bc -l; }

# ---- Search --count against rg --count-matches -------------------------------------------
SUMMARY=()
DIFFER=0
# bench NAME PATTERN MODE [RG OPTIONS...] RE
bench() {
  local name=$1 pattern=$2 mode=$3 jobs label line ours theirs equal="yes"
  local ratios=()
  shift 3
  for jobs in 1 "$CORES"; do
    A=("$CLI" --corpus "$CORPUS" search "$pattern" --mode "$mode" --count --jobs "$jobs")
    B=(rg_count -j"$jobs" "$@")
    in_turns "$OUT.ours" "$OUT.rg"
    ours=$(cut -f2 "$OUT.ours")
    theirs=$(cat "$OUT.rg")
    label="$name, $jobs core$([[ $jobs == 1 ]] || echo s)"
    line=$(printf '%-36s kelidon %6.0f MB/s  rg %6.0f MB/s  ratio %5.2f   hits: kelidon %s, rg %s' \
      "$label" "$(mbs "$T_A")" "$(mbs "$T_B")" "$(ratio "$T_B" "$T_A")" "$ours" "$theirs")
    if [[ $ours != "$theirs" ]]; then
      line+="   COUNTS DIFFER"
      equal="NO (COUNTS DIFFER)"
      DIFFER=1
    fi
    echo "$line"
    ratios+=("$(printf '%.2f' "$(ratio "$T_B" "$T_A")")")
  done
  SUMMARY+=("$(printf '%-36s | %12s | %15s | %s' "$name" "${ratios[0]}" "${ratios[1]}" "$equal")")
}

FREQUENT=KAI
RARE=XRONON
PREFIX='A)GA'
ANY=LOG
NEAR="#100QEOS&&PROS"
FREQUENT_RE=$(exact_re $FREQUENT)
RARE_RE=$(exact_re $RARE)
PREFIX_RE=$(prefix_re "$PREFIX")
ANY_RE=$(any_re $ANY)
NEAR_RE=$(near_re QEOS PROS 100)
bench "frequent word $FREQUENT, exact" "$FREQUENT" exact "${PCRE[@]}" "$FREQUENT_RE"
bench "rare word $RARE, exact" "$RARE" exact "${PCRE[@]}" "$RARE_RE"
bench "prefix $PREFIX" "$PREFIX" prefix "$PREFIX_RE"
bench "anywhere in words $ANY" "$ANY" any "${PCRE[@]}" "$ANY_RE"
bench "near $NEAR, exact" "$NEAR" exact "${PCRE[@]}" "$NEAR_RE"

# ---- Printing every hit: search --limit against kwic ------------------------------------
# Both write every hit of the frequent word, one line each, to a file (in memory where
# /dev/shm is, so that the disk is not timed).
PRINTED=$OUT
if [[ -d /dev/shm && -w /dev/shm ]]; then PRINTED=/dev/shm/kelidon-search-bench-$$; fi
trap 'rm -f "$PRINTED".search "$PRINTED".kwic' EXIT
ALL_HITS=999999999  # the largest --limit
PRINT_KB=0
declare -A T_PRINT T_KWIC
echo
echo "printing every hit of $FREQUENT (exact) to a file: search --limit $ALL_HITS against kwic"
for jobs in 1 8 "$CORES"; do
  A=(/usr/bin/time -f %M -o "$OUT.kb" "$CLI" --corpus "$CORPUS" search "$FREQUENT" --mode exact
    --limit "$ALL_HITS" --jobs "$jobs")
  B=("$CLI" --corpus "$CORPUS" kwic "$FREQUENT" --mode exact --jobs "$jobs")
  in_turns "$PRINTED.search" "$PRINTED.kwic"
  kb=$(cat "$OUT.kb")
  if ((kb > PRINT_KB)); then PRINT_KB=$kb; fi
  T_PRINT[$jobs]=$T_A T_KWIC[$jobs]=$T_B
  printed=$(wc -l <"$PRINTED.search")
  kwic=$(wc -l <"$PRINTED.kwic")
  line=$(printf '%-36s search %6.2f s  kwic %6.2f s  kwic / search %5.2f   lines: search %s, kwic %s' \
    "$jobs core$([[ $jobs == 1 ]] || echo s)" "$T_A" "$T_B" "$(ratio "$T_B" "$T_A")" "$printed" "$kwic")
  if [[ $printed != "$kwic" ]]; then line+="   COUNTS DIFFER"; DIFFER=1; fi
  echo "$line"
done

# ---- Peak memory ----------------------------------------------------------------------------
/usr/bin/time -f %M -o "$OUT.kb" "$CLI" --corpus "$CORPUS" search "$FREQUENT" --mode exact --count \
  >/dev/null
COUNT_KB=$(cat "$OUT.kb")
rm -f "$OUT".ours "$OUT".rg "$OUT".kb

# ---- Summary --------------------------------------------------------------------------------
echo
echo "rg time / kelidon time (goal: 1.5 or more)"
printf '%-36s | %12s | %15s | %s\n' "kind" "1 core ratio" "all cores ratio" "counts equal"
printf '%s\n' "${SUMMARY[@]}"
echo
echo "printing every hit of $FREQUENT"
printf '  kwic time / search time (goal: 1.0 or more):   1 core %.2f, 8 cores %.2f, %s cores %.2f\n' \
  "$(ratio "${T_KWIC[1]}" "${T_PRINT[1]}")" "$(ratio "${T_KWIC[8]}" "${T_PRINT[8]}")" "$CORES" \
  "$(ratio "${T_KWIC[$CORES]}" "${T_PRINT[$CORES]}")"
printf '  search 1-core time / 8-core time (goal: 5 or more): %.2f   (kwic: %.2f)\n' \
  "$(ratio "${T_PRINT[1]}" "${T_PRINT[8]}")" "$(ratio "${T_KWIC[1]}" "${T_KWIC[8]}")"
echo "peak memory: search --count $((COUNT_KB / 1024)) MB (goal: under 64 MB at any corpus size)," \
  "search printing every hit $((PRINT_KB / 1024)) MB (bounded by the workers' lookahead)"
exit "$DIFFER"
