#!/usr/bin/env bash
# kelidon-cli freq end to end: its counts against the word indexes built for the sample
# library, its order, options, and damaged texts.
set -u
cli=${KELIDON_CLI:?set KELIDON_CLI to the kelidon-cli binary}
sample=${KELIDON_SAMPLE:?set KELIDON_SAMPLE to the built sample library}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
s=(--settings-dir "$work/settings")

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# The counts of every form equal the frequencies of the word index built for the sample,
# Greek and Latin; and the list runs by descending count.
for c in tlg:tlg phi5:latin; do
  corpus=$sample/${c%%:*}
  expect_file 0 "freq of the sample's ${c%%:*}" -- "$cli" "${s[@]}" --corpus "$corpus" --raw freq
  sort "$work/out" >"$work/freq"
  sort -n -r -s -k1,1 "$work/out" | cmp -s - "$work/out" || fail "${c%%:*}: not by descending count"
  expect_file 0 "the ${c%%:*} index's forms" -- "$cli" "${s[@]}" --corpus "$corpus" --raw \
    words --index "${c#*:}" --count 10000000
  cut -f2,3 "$work/out" | sort >"$work/index"
  [ -s "$work/index" ] || fail "${c%%:*}: the index lists no forms"
  cmp -s "$work/freq" "$work/index" || {
    fail "${c%%:*}: freq and the word index differ"; diff "$work/freq" "$work/index" | head -5; }
done

t=(--corpus "$sample/tlg")
expect_file 0 "freq on one worker" -- "$cli" "${s[@]}" "${t[@]}" freq --jobs 1
mv "$work/out" "$work/one"
grep -q 'καὶ' "$work/one" || fail "freq prints no Unicode Greek: $(head -2 "$work/one")"
expect_file 0 "freq on four workers" -- "$cli" "${s[@]}" "${t[@]}" freq --jobs 4
cmp -s "$work/one" "$work/out" || fail "freq --jobs 4 differs from --jobs 1"
expect_file 0 "freq --top" -- "$cli" "${s[@]}" "${t[@]}" freq --top 7
[ "$(cat "$work/out")" = "$(head -7 "$work/one")" ] || fail "--top 7 is not the first 7"
expect_file 0 "freq --by letters" -- "$cli" "${s[@]}" "${t[@]}" --raw freq --by letters
total() { awk -F'\t' '{t += $1} END {print t}' "$1"; }
[ "$(total "$work/out")" = "$(total "$work/one")" ] || fail "--by letters counts other words"
grep -q '[a-z()/\\=|+]' <(cut -f2 "$work/out") && fail "--by letters kept a diacritic or lower case"

for bad in "--by stem" "--top 0" "--work x" "--jobs 0" "extra"; do
  # shellcheck disable=SC2086
  expect_file 2 "freq $bad" -- "$cli" "${s[@]}" "${t[@]}" freq $bad
done
expect_file 1 "freq of no such author" -- "$cli" "${s[@]}" "${t[@]}" freq --authors TLG9999
contains "no author" "$err" "no author TLG9999"

# A small corpus: ties, a work chosen, damaged texts.
cat >"$work/small.txt" <<'SRC'
@group *TLG g Thesaurus Linguae Graecae
@author TLG0001 g &1Auctor
@work 1 Prima
@levels line
1 A)/NDRA A)NDRA/ *)/ANDRA POLU/J
2 POLU/S A)/NDRA KAI\ KAI\ KAI E)N GAR
@work 2 Secunda
@levels line
1 KAI\ POLU/S A)/NDRA
@author TLG0002 g &1Alter
@work 1 Sola
@levels line
1 KAI\ GAR
SRC
expect_file 0 "build the small corpus" -- "$cli" "${s[@]}" build-corpus "$work/small.txt" "$work/small"
m=(--corpus "$work/small")
expect_file 0 "freq of one author" -- "$cli" "${s[@]}" "${m[@]}" --raw freq --authors tlg0001
[ "$(tr '\t\n' ' |' <"$work/out")" = "4 A)/NDRA|3 KAI\\|2 POLU/S|1 A)NDRA/|1 GAR|1 E)N|1 KAI|1 POLU/J|" ] ||
  fail "ties in the Greek order: $(tr '\t\n' ' |' <"$work/out")"
expect_file 0 "freq of one work" -- "$cli" "${s[@]}" "${m[@]}" --raw freq --work 2
[ "$(tr '\t\n' ' |' <"$work/out")" = "1 A)/NDRA|1 KAI\\|1 POLU/S|" ] ||
  fail "--work 2: $(tr '\t\n' ' |' <"$work/out")"
expect_file 0 "freq by letters" -- "$cli" "${s[@]}" "${m[@]}" freq --by letters
[ "$(tr '\t\n' ' |' <"$work/out")" = "5 ανδρα|5 και|3 πολυς|2 γαρ|1 εν|" ] ||
  fail "--by letters: $(tr '\t\n' ' |' <"$work/out")"

# A damaged text is said, by name, with exit 3; the rest is counted and printed whole.
rm -rf "$work/dmg"; cp -r "$work/small" "$work/dmg"
rm "$work/dmg/TLG0001.TXT"
expect_file 3 "freq with a text missing" -- "$cli" "${s[@]}" --corpus "$work/dmg" --raw freq
contains "missing text named" "$err" "TLG0001.TXT"
[ "$(tr '\t\n' ' |' <"$work/out")" = "1 GAR|1 KAI\\|" ] || fail "past a missing text: $(cat "$work/out")"
rm -rf "$work/dmg"; cp -r "$work/small" "$work/dmg"
truncate -s 5000 "$work/dmg/TLG0002.TXT"
expect_file 3 "freq with a text cut short" -- "$cli" "${s[@]}" --corpus "$work/dmg" --raw freq
contains "cut text named" "$err" "TLG0002.TXT: damaged: its last block is cut short (5000 of 8192"
[ "$(head -1 "$work/out")" = "$(printf '4\tA)/NDRA')" ] || fail "past a cut text: $(head -1 "$work/out")"

checks_done freq
