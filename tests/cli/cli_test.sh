#!/usr/bin/env bash
# kelidon-cli end to end: exit codes and output of real runs on a scratch settings folder.
set -u
cli=${KELIDON_CLI:?set KELIDON_CLI to the kelidon-cli binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

s="$work/settings"
expect 0 "help" -- "$cli" --help
contains "help lists commands" "$out" "profile"
expect 0 "version" -- "$cli" --version
contains "version" "$out" "kelidon-cli "
expect 2 "no command" -- "$cli"
expect 2 "unknown command" -- "$cli" --settings-dir "$s" frobnicate
contains "unknown command message" "$err" "unknown command 'frobnicate'"
expect 2 "option without value" -- "$cli" --settings-dir
expect 0 "command help" -- "$cli" locate --help
contains "locate usage" "$out" "usage: kelidon-cli locate KIND NAME"

# profile: the settings folder is created; keys come in the order they are saved.
expect 0 "profile on a new folder" -- "$cli" --settings-dir "$s" profile
[ -d "$s" ] || fail "settings folder not created"
contains "profile names its file" "$out" "file	$s/KELIDON.INI"
contains "unconfigured note" "$err" "no configured profile"
[ "$(echo "$out" | sed -n 2p)" = "Configuration/UserID	sys" ] || fail "first key"
[ "$(echo "$out" | tail -1)" = "Settings/TextSize	100" ] || fail "last key"

printf '[Configuration]\r\nUserID=abc\r\n[HardDisk]\r\nTLGC=%s\r\n[Settings]\r\nSearchString=a\tb\r\n' "$work/tlg" > "$s/KELabc.INI"
expect 0 "profile of another user" -- env KELIDON_SETTINGS_DIR="$s" "$cli" --user abc profile
contains "user file" "$out" "file	$s/KELabc.INI"
contains "stored location" "$out" "HardDisk/TLGC	$work/tlg"
contains "tabs in values become blanks" "$out" "Settings/SearchString	a b"
expect 2 "profile takes no arguments" -- "$cli" --settings-dir "$s" profile extra
# A settings file of binary junk: the values in effect are the defaults, and the file is
# never written over.
j="$work/junk"; mkdir -p "$j"
{ printf '\377\000\r\n[Sett\001ings\r\n='; head -c 5000 /dev/zero | tr '\0' '\351'; } > "$j/KELIDON.INI"
cp "$j/KELIDON.INI" "$work/junk.orig"
expect 0 "profile of a junk settings file" -- "$cli" --settings-dir "$j" profile
contains "junk profile shows defaults" "$out" "Configuration/UserID	sys"
expect 3 "a command on a junk settings file" -- "$cli" --settings-dir "$j" --corpus "$work/none" authors
cmp -s "$j/KELIDON.INI" "$work/junk.orig" || fail "a junk settings file was written over"

# locate: a leading * takes the prefix; case on disk does not matter.
mkdir -p "$work/tlg"
printf 'x' > "$work/tlg/tlg0012.txt"
expect 0 "locate by kind name" -- "$cli" --settings-dir "$s" --user abc locate tlg '*0012.TXT'
[ "$out" = "$work/tlg/tlg0012.txt" ] || fail "locate path '$out'"
expect 0 "locate by kind number" -- "$cli" --settings-dir "$s" --user abc locate 8 TLG0012.TXT
expect 3 "locate a missing file" -- "$cli" --settings-dir "$s" --user abc locate tlg '*9999.TXT'
contains "missing file message" "$err" "TLG9999.TXT: not found in $work/tlg"
contains "status in message" "$err" "(status 3)"
expect 0 "locate in --corpus" -- "$cli" --settings-dir "$s" --corpus "$work/tlg" locate phi5 TLG0012.TXT
expect 2 "bad kind" -- "$cli" --settings-dir "$s" locate bogus X
expect 2 "locate needs two arguments" -- "$cli" --settings-dir "$s" locate tlg

# The sample library: authors, works, lines with citations across a block boundary.
sample=${KELIDON_SAMPLE:-}
if [ -n "$sample" ] && [ -d "$sample/tlg" ]; then
  t=(--settings-dir "$s" --corpus "$sample/tlg")
  expect 0 "authors" -- "$cli" "${t[@]}" authors
  contains "Homer listed" "$out" "TLG0012	0	g	Homerus"
  expect 0 "works" -- "$cli" "${t[@]}" works TLG0012
  [ "$(echo "$out" | head -1)" = "author	Homerus" ] || fail "works head '$out'"
  contains "Iliad with its levels" "$out" "///book/line	Ilias"
  expect 0 "show across a block end" -- "$cli" "${t[@]}" show TLG0012 1 --at 8150 --lines 2
  contains "last line of block 0" "$out" "book 1 line 148"
  contains "first line of block 1" "$out" "8192	 book 1 line 149	"
  expect 0 "show by citation" -- "$cli" "${t[@]}" show TLG0012 1 --cite 1/5 --lines 1
  contains "Iliad 1.5 in Greek" "$out" "book 1 line 5	οἰωνοῖσί τε πᾶσι, Διὸς δ’ ἐτελείετο βουλή,"
  expect 0 "raw Beta Code" -- "$cli" "${t[@]}" --raw show TLG0012 1 --cite 1/5 --lines 1
  contains "Iliad 1.5 raw" "$out" "book 1 line 5	OI)WNOI=SI/"
  expect 0 "Stephanus page with its letter" -- "$cli" "${t[@]}" show TLG0059 30 --cite 327b/2 --lines 1
  contains "Republic 327b2" "$out" "Stephanus page 327b line 2"
  expect 0 "cite" -- "$cli" "${t[@]}" cite TLG0012 8192
  [ "$out" = "Homerus (0012), Ilias (001) book 1 line 149" ] || fail "cite '$out'"
  expect 1 "no such work" -- "$cli" "${t[@]}" show TLG0012 7
  expect 1 "no such author" -- "$cli" "${t[@]}" works TLG9999
  expect 1 "no such citation" -- "$cli" "${t[@]}" show TLG0012 1 --cite 99/1
  expect 2 "two positions" -- "$cli" "${t[@]}" show TLG0012 1 --at 5 --cite-n 3
  expect 3 "no corpus" -- "$cli" --settings-dir "$s" --corpus "$work/none" authors
  contains "author table message" "$err" "AUTHTAB.DIR in $work/none: not found (status 3)"
  expect 0 "Latin text" -- "$cli" --settings-dir "$s" --corpus "$sample/phi5" show LAT0690 3 --lines 1
  contains "Aeneid 1.1" "$out" "book 1 line 1	Arma virumque cano"
  expect 0 "convert" -- "$cli" --settings-dir "$s" convert --greek '*)AXILH=OS'
  [ "$out" = "Ἀχιλῆος" ] || fail "convert '$out'"
  # Standard input is read line by line: a CRLF line, a tab, a letter the composition
  # tables lack, Greek elision, a last line without its newline; RTF is one document.
  out=$(printf '*)IHSOU=\r\nE(=KE\tD\x27\nPRAU+\\S' | "$cli" --settings-dir "$s" convert)
  [ "$out" = "$(printf 'Ἰησοῦ\nἑ͂κε δ’\nπραῢς')" ] || {
    fail "convert of standard input '$out'"; }
  out=$(printf 'A\nB\nG\n' | "$cli" --settings-dir "$s" convert --output rtf)
  [ "$(printf '%s' "$out" | grep -c 'rtf1')" = 1 ] && [ "${out: -2}" = "}}" ] || {
    fail "convert --output rtf of three lines '$out'"; }
  out=$(printf '' | "$cli" --settings-dir "$s" convert)
  [ -z "$out" ] || fail "convert of no input '$out'"
  # A numbered code the tables lack is shown as U+FFFD in every output, and standard error
  # says which and how many in one line; the exit status stays 0. No breathing on a sigma.
  expect 0 "convert of unknown codes" -- "$cli" --settings-dir "$s" convert 'A#6B' '#10 #22 %24 #1000'
  [ "$out" = "$(printf 'α\uFFFDβ\n\uFFFD \uFFFD \uFFFD \uFFFD')" ] || fail "unknown codes '$out'"
  [ "$err" = "$(printf 'unknown\t#6 #10 #22 %%24 #1000\t5')" ] || fail "unknown codes report '$err'"
  for output in display single rtf; do
    expect 0 "convert --output $output of an unknown code" -- \
      "$cli" --settings-dir "$s" convert --output "$output" 'A#6B'
    [ "$err" = "$(printf 'unknown\t#6\t1')" ] || fail "unknown code report of $output '$err'"
  done
  contains "the mark in RTF" "$out" '\u945?\u-3?\u946?'
  expect 0 "convert without unknown codes" -- "$cli" --settings-dir "$s" convert 'LO/GOS) A#5B'
  [ "$out" = "λόγος αϠβ" ] && [ -z "$err" ] || fail "sigma with a breathing '$out' '$err'"
  expect 0 "decode-id" -- "$cli" decode-id EF81B1B2FF
  [ "$out" = "$(printf 'b\t12\nflags\t')" ] || fail "decode-id '$out'"
  # word: the Latin index built for the sample agrees with a count of the sample's sources
  # (whole words, any case, in the text lines without their citations).
  sources="$(cd "$(dirname "$0")/../.." && pwd)/sample/phi5"
  for form in arma gallia; do
    want=$(grep -hv '^[#@]' "$sources"/*.txt | cut -s -d' ' -f2- | grep -oiw "$form" | wc -l)
    expect 0 "word $form" -- "$cli" --settings-dir "$s" --corpus "$sample/phi5" word --index latin "$form"
    got=$(echo "$out" | head -1 | cut -f3)
    [ "$got" = "$want" ] || fail "word $form: frequency '$got', the sources hold $want"
  done
  # word -: the forms of standard input, each answered as word FORM answers it, in order.
  out=$(printf 'arma\r\nnullaforma\ngallia\n' | "$cli" --settings-dir "$s" --corpus "$sample/phi5" \
    word --index latin - 2>"$work/stderr"); got=$?
  want="$("$cli" --settings-dir "$s" --corpus "$sample/phi5" word --index latin arma)
$("$cli" --settings-dir "$s" --corpus "$sample/phi5" word --index latin gallia)"
  [ "$got" -eq 1 ] || fail "word - with a missing form: exit $got, wanted 1"
  [ "$out" = "$want" ] || fail "word - differs from word FORM run on each form"
  [ "$(cat "$work/stderr")" = "kelidon-cli word: no form 'nullaforma' in the index" ] ||
    fail "word - of a missing form: '$(cat "$work/stderr")'"
  # search: the sample's corpora give the same hits, in the same order, on one worker and
  # on several.
  for c in tlg:KAI phi5:ET phi6:KAI; do
    expect_file 0 "search the sample's ${c%%:*} on one worker" -- "$cli" --settings-dir "$s" \
      --corpus "$sample/${c%%:*}" search "${c#*:}" --mode exact --jobs 1
    mv "$work/out" "$work/one"
    [ -s "$work/one" ] || fail "no ${c#*:} in the sample's ${c%%:*}"
    expect_file 0 "search the sample's ${c%%:*} on four workers" -- "$cli" --settings-dir "$s" \
      --corpus "$sample/${c%%:*}" search "${c#*:}" --mode exact --jobs 4
    cmp -s "$work/one" "$work/out" || {
      fail "the sample's ${c%%:*}: --jobs 4 differs from --jobs 1"; }
  done
  # kwic: one record per hit of search, in the same order, its word between its context.
  expect_file 0 "search for kwic" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" search "STRATO" --jobs 1
  cut -f1,2,4 "$work/out" > "$work/searched"
  expect_file 0 "kwic" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" kwic "STRATO" --words 3 --jobs 4
  cut -f1-3 "$work/out" | cmp -s - "$work/searched" || {
    fail "kwic's hits differ from search's"; }
  # Its words are the search's: punctuation separates them and is not shown.
  grep -qx 'TLG0012	1	 book 1 line 10	χολωθεὶς νοῦσον ἀνὰ	στρατὸν	ὦρσε κακήν ὀλέκοντο' "$work/out" || {
    fail "kwic across a line end: $(head -1 "$work/out")"; }
  expect 0 "kwic --format csv" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" --raw kwic "QEA" --words 4 --format csv --authors TLG0012
  contains "csv of words without their punctuation" "$out" 'TLG0012,2, book 1 line 10,H)=MAR TW=N A(MO/QEN GE,QEA/,QU/GATER *DIO/S EI)PE\ KAI\'
  expect 2 "kwic --format xml" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" kwic QEA --format xml
  expect 2 "kwic --words x" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" kwic QEA --words x
  expect 1 "kwic of an unknown author" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" kwic QEA --authors TLG9999
  # Damaged copies of the sample's files: each is said, naming the file, and exits 3.
  fill() { head -c "$(stat -c %s "$1")" /dev/zero | tr '\0' "$2" > "$1.new" && mv "$1.new" "$1"; }
  damaged() { rm -rf "$work/dmg"; cp -r "$sample/tlg" "$work/dmg"; }
  d=(--settings-dir "$s" --corpus "$work/dmg")
  damaged; fill "$work/dmg/AUTHTAB.DIR" '\377'
  expect 3 "authors of an author table of FF bytes" -- "$cli" "${d[@]}" authors
  contains "author table damage" "$err" "AUTHTAB.DIR: damaged: "
  contains "what broke first" "$err" "(first: the file does not begin with a group header)"
  [ -z "$out" ] || fail "garbage listed as authors: $(echo "$out" | head -2)"
  # An entry whose key is no key: the authors after it are indexed, the one passed over said.
  damaged; printf '\001' | dd of="$work/dmg/AUTHTAB.DIR" bs=1 seek="$(grep -abo 'TLG0016' "$work/dmg/AUTHTAB.DIR" | head -1 | cut -d: -f1)" conv=notrunc status=none
  expect 3 "build-index past a damaged author table" -- "$cli" --settings-dir "$s" build-index "$work/dmg" "$work/dmg-index" --order greek
  contains "build-index names the damaged table" "$err" "AUTHTAB.DIR: damaged: 1 passed over (first: an entry's key is not a corpus key"
  for byte in '\0' '\377'; do
    damaged; fill "$work/dmg/TLG0012.IDT" "$byte"
    expect 3 "works of an ID table of $byte bytes" -- "$cli" "${d[@]}" works TLG0012
    contains "ID table damage ($byte)" "$err" "TLG0012.IDT: damaged: "
    contains "no author entry ($byte)" "$err" "does not begin with a new-author entry"
    expect 3 "show from an ID table of $byte bytes" -- "$cli" "${d[@]}" show TLG0012 1
  done
  damaged; fill "$work/dmg/TLG0012.TXT" '\377'
  expect 3 "show a text of FF bytes" -- "$cli" "${d[@]}" show TLG0012 1
  contains "show names the block" "$err" "TLG0012.TXT: work 1 cannot be read: block 1 holds no line: it is not a text block"
  case "$err" in *"status 0"*) fail "a status 0 told as the fault: $err";; esac
  expect 3 "cite in a text of FF bytes" -- "$cli" "${d[@]}" cite TLG0012 100
  contains "cite says the block is no text" "$err" "TLG0012.TXT: block 0 holds no line at or before offset 100"
  [ -z "$out" ] || fail "an empty citation printed: '$out'"
  damaged; truncate -s 8192 "$work/dmg/TLG0012.TXT"
  expect 3 "show a text cut short" -- "$cli" "${d[@]}" show TLG0012 2
  contains "shorter than the ID table says" "$err" "the text is shorter than the ID table says (status 7)"
  damaged; fill "$work/dmg/TLG0016.IDT" '\0'
  expect_file 3 "search past a damaged ID table" -- "$cli" "${d[@]}" search KAI --mode exact --jobs 1
  contains "search names the damaged table" "$err" "TLG0016.IDT: damaged: "
  grep -q '^TLG0012	' "$work/out" || fail "the other authors not searched"
  expect 3 "search --count past a damaged ID table" -- "$cli" "${d[@]}" search KAI --mode exact --count
  contains "count names the damaged table" "$err" "TLG0016.IDT: damaged: "
  damaged; fill "$work/dmg/TLG0016.TXT" '\377'; truncate -s 8192 "$work/dmg/TLG0012.TXT"
  expect_file 3 "search past damaged texts" -- "$cli" "${d[@]}" search KAI --mode exact --jobs 1
  contains "search names the text of no lines" "$err" "TLG0016.TXT: damaged: block 0 holds no line"
  contains "search names the short text" "$err" "TLG0012.TXT: damaged: the text is shorter than the ID table says"
  grep -q '^TLG0059	' "$work/out" || fail "the sound authors not searched"
  expect_file 3 "kwic past damaged texts" -- "$cli" "${d[@]}" kwic KAI --mode exact --jobs 1
  contains "kwic names the short text" "$err" "TLG0012.TXT: damaged: the text is shorter than the ID table says"
  grep -q '^TLG0059	' "$work/out" || fail "kwic left out the sound authors"
  [ -z "$(tail -c 1 "$work/out")" ] || fail "kwic's last record is not whole"
  # A broken citation run (an error byte) inside a line of Iliad 1.163, in block 1: the hits
  # and lines after it in that block lie on no known line. They are left out and said, never
  # given the citation of the line before the run; the other blocks are read in full.
  expect 0 "the line to break" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" show TLG0012 1 --cite 1/163 --lines 1
  broken=$(( $(cut -f1 <<<"$out") + 8 ))
  # KEY WORK CITATION of each hit, as search and kwic print them.
  cited() { if [ "$1" = search ]; then cut -f1,2,4 "$work/out"; else cut -f1-3 "$work/out"; fi | sort; }
  for c in search kwic; do
    expect_file 0 "$c of the sound text" -- "$cli" --settings-dir "$s" --corpus "$sample/tlg" $c KAI --mode exact --jobs 1
    cited $c > "$work/sound-$c"
  done
  damaged; printf '\365' | dd of="$work/dmg/TLG0012.TXT" bs=1 seek="$broken" conv=notrunc status=none
  for c in search kwic; do
    expect_file 3 "$c past a broken citation run" -- "$cli" "${d[@]}" $c KAI --mode exact --jobs 1
    contains "$c names the broken block" "$err" "TLG0012.TXT: damaged: block 1 holds a broken citation run"
    cited $c > "$work/broken-$c"
    wrong=$(comm -13 "$work/sound-$c" "$work/broken-$c")
    [ -z "$wrong" ] || fail "$c cites hits past the broken run wrongly: $(head -2 <<<"$wrong")"
    [ "$(wc -l < "$work/broken-$c")" -lt "$(wc -l < "$work/sound-$c")" ] || fail "$c kept hits of no known line"
    grep -q '^TLG0012	1	 book 1 line 161$' "$work/broken-$c" || fail "$c lost the hits before the run"
    [ "$(grep -vc '^TLG0012' "$work/broken-$c")" = "$(grep -vc '^TLG0012' "$work/sound-$c")" ] ||
      fail "$c lost hits of the sound authors"
    [ -z "$(tail -c 1 "$work/out")" ] || fail "$c's last record is not whole"
  done
  # Nor does a search document keep them: a hit of no work would stand for the author's all.
  expect_file 3 "search --save past a broken citation run" -- "$cli" "${d[@]}" search KAI --mode exact --jobs 1 --save "$work/broken.SCH"
  expect_file 0 "results of the run past a broken citation run" -- "$cli" "${d[@]}" results "$work/broken.SCH"
  [ -z "$(awk -F'\t' 'NR > 1 && $2 == ""' "$work/out")" ] || fail "the document keeps hits of no work: $(awk -F'\t' 'NR > 1 && $2 == ""' "$work/out" | head -2)"
  [ "$(( $(wc -l < "$work/out") - 1 ))" = "$(wc -l < "$work/broken-search")" ] || fail "the document lost hits of known lines"
  expect_file 3 "show past a broken citation run" -- "$cli" "${d[@]}" show TLG0012 1 --cite 1/160 --lines 20
  contains "show names the broken block" "$err" "TLG0012.TXT: block 1 holds a broken citation run; the lines after it cannot be shown"
  grep -q '	 book 1 line 163	' "$work/out" || fail "show left out the lines before the run: $(cat "$work/out")"
  expect 3 "cite past a broken citation run" -- "$cli" "${d[@]}" cite TLG0012 $((broken + 20))
  contains "cite names the broken block" "$err" "lies past a broken citation run in block 1: its line is unknown"
  [ -z "$out" ] || fail "a citation given past the broken run: '$out'"
  expect 0 "cite before a broken citation run" -- "$cli" "${d[@]}" cite TLG0012 $((broken - 1)) --form 0
  [ "$out" = " book 1 line 163" ] || fail "the line before the run: '$out'"
  expect_file 3 "freq past a broken citation run" -- "$cli" "${d[@]}" freq --authors TLG0012
  contains "freq names the broken block" "$err" "TLG0012.TXT: damaged: 1 passed over (first: block 1 holds a broken citation run; its lines after it are not counted)"
  [ -s "$work/out" ] || fail "freq printed nothing past a broken run"
  expect 3 "build-index past a broken citation run" -- "$cli" --settings-dir "$s" build-index "$work/dmg" "$work/dmg-index" --order greek
  contains "build-index names the broken block" "$err" "TLG0012.TXT: damaged: 1 passed over (first: block 1 holds a broken citation run"
  [ -s "$work/dmg-index/TLGWLIST.INX" ] || fail "build-index wrote no index of what it could read"
else
  echo "note: no sample library at '$sample'; its checks were skipped"
fi

# search: every hit of an author, far beyond the 4095 a window's result list keeps, up to
# --limit over the whole run; --count counts them all. TLG0098 holds KAI 52000 times in
# work 1 and 300 times (with a grave) in work 2, TLG0099 10 times.
{
  echo "@group *TLG g Thesaurus Linguae Graecae"
  echo "@author TLG0098 g &1Multus"
  printf '@work 1 Prima\n@levels line\n'
  kai20=$(printf 'KAI %.0s' {1..20})
  for ((n = 1; n <= 2600; n++)); do echo "$n $kai20"; done
  printf '@work 2 Secunda\n@levels line\n'
  for ((n = 1; n <= 300; n++)); do echo "$n LO/GOS KAI\\ A)NHR"; done
  echo "@author TLG0099 g &1Paucus"
  printf '@work 1 Una\n@levels line\n'
  for ((n = 1; n <= 10; n++)); do echo "$n KAI"; done
} > "$work/many.txt"
expect 0 "build a corpus of many hits" -- "$cli" --settings-dir "$s" build-corpus "$work/many.txt" "$work/many"
m=(--settings-dir "$s" --corpus "$work/many")
# KEY WORK COUNT of the words KAI in the source, work by work.
want_by_work=$(awk '/^@author/ {key = $2} /^@work/ {w = $2} /^[0-9]/ {
    for (i = 2; i <= NF; i++) if ($i == "KAI" || $i == "KAI\\") c[key " " w]++ }
  END {for (k in c) print k, c[k]}' "$work/many.txt" | sort)
want_total=$(echo "$want_by_work" | awk '{t += $3} END {print t}')
by_work() { awk -F'\t' '{c[$1 " " $2]++} END {for (k in c) print k, c[k]}' "$work/out" | sort; }
hit_count() { wc -l <"$work/out"; }

expect 0 "search --count" -- "$cli" "${m[@]}" search KAI --mode exact --count
[ "$out" = "hits	$want_total" ] || fail "search --count '$out', the source holds $want_total"
expect 0 "search --count with --limit" -- "$cli" "${m[@]}" search KAI --mode exact --count --limit 5
[ "$out" = "hits	$want_total" ] || fail "--limit bounded --count: '$out'"

expect_file 0 "search one author, every hit" -- "$cli" "${m[@]}" search KAI --mode exact --authors TLG0098 --limit 52300
[ "$(by_work)" = "$(echo "$want_by_work" | grep TLG0098)" ] || {
  fail "hits by work:"$'\n'"$(by_work)"$'\n'"wanted:"$'\n'"$want_by_work"; }
cut -f3 "$work/out" >"$work/offsets"
sort -n -u "$work/offsets" | cmp -s - "$work/offsets" || {
  fail "hit offsets not one each, in text order"; }
case "$err" in *limit*) fail "every hit shown, yet: $err";; esac

expect_file 0 "search to the default limit" -- "$cli" "${m[@]}" search KAI --mode exact
[ "$(hit_count)" -eq 50000 ] || fail "default limit: $(hit_count) hits"
contains "default limit message" "$err" "kelidon-cli search: limit of 50000 hits reached; later hits not shown"

expect_file 0 "the limit counts over the run" -- "$cli" "${m[@]}" search KAI --mode exact --limit 52305
[ "$(tail -5 "$work/out" | cut -f1 | sort -u)" = "TLG0099" ] || fail "the second author's hits"
[ "$(hit_count)" -eq 52305 ] || fail "--limit 52305: $(hit_count) hits"
contains "limit message" "$err" "limit of 52305 hits reached; later hits not shown"

# --jobs: the same output whatever the number of workers.
expect_file 0 "search on one worker" -- "$cli" "${m[@]}" search "LO/GOS||A)NHR" --jobs 1 --limit 60000
mv "$work/out" "$work/one"
expect_file 0 "search on three workers" -- "$cli" "${m[@]}" search "LO/GOS||A)NHR" --jobs 3 --limit 60000
cmp -s "$work/one" "$work/out" || fail "--jobs 3 differs from --jobs 1"
expect 2 "--jobs 0" -- "$cli" "${m[@]}" search KAI --jobs 0

# --save and results: the run as a search document, printed back hit by hit.
expect_file 0 "search --save" -- "$cli" "${m[@]}" search "A)NHR" --mode exact --save "$work/run.SCH"
mv "$work/out" "$work/searched"
expect_file 0 "results of the saved run" -- "$cli" "${m[@]}" results "$work/run.SCH"
[ "$(head -1 "$work/out")" = "spec	A)NHR	3	1	300" ] || fail "results spec line: $(head -1 "$work/out")"
tail -n +2 "$work/out" | cmp -s - "$work/searched" || fail "results differ from the search's hits"
expect_file 0 "search --save past the document's 4000" -- "$cli" "${m[@]}" search KAI --mode exact --count --save "$work/kai.SCH"
expect_file 0 "results of a cut run" -- "$cli" "${m[@]}" results "$work/kai.SCH"
[ "$(head -1 "$work/out")" = "spec	KAI	3	0	4000" ] || fail "cut run spec line: $(head -1 "$work/out")"
head -c 100 "$work/run.SCH" > "$work/short.SCH"
expect 3 "results of a damaged document" -- "$cli" "${m[@]}" results "$work/short.SCH"
contains "damaged document message" "$err" "not a search document, or a damaged one"
expect 3 "results of a missing document" -- "$cli" "${m[@]}" results "$work/none.SCH"
cp -r "$work/many" "$work/many-dmg"
head -c "$(stat -c %s "$work/many/TLG0098.TXT")" /dev/zero | tr '\0' '\377' > "$work/many-dmg/TLG0098.TXT"
expect_file 3 "results whose text was damaged" -- "$cli" --settings-dir "$s" --corpus "$work/many-dmg" results "$work/run.SCH"
contains "results names the document and the text" "$err" "run.SCH: damaged: 300 passed over (first: a hit at offset "
contains "results names the text" "$err" "lies on no line of TLG0098.TXT"

# import-tei: a TEI edition into a library; a damaged one and a missing path are reported.
mkdir -p "$work/tei"
cat > "$work/tei/tlg0012.tlg001.perseus-grc2.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<TEI xmlns="http://www.tei-c.org/ns/1.0"><teiHeader><fileDesc><titleStmt><title>Iliad</title>
<author>Homer</author></titleStmt></fileDesc></teiHeader><text><body>
<div type="edition" n="urn:cts:greekLit:tlg0012.tlg001.perseus-grc2" xml:lang="grc">
<div type="textpart" subtype="book" n="1"><l n="1">μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος</l>
<l n="2">οὐλομένην, ἣ μυρί᾽ Ἀχαιοῖς ἄλγε᾽ ἔθηκε,</l></div></div></body></text></TEI>
XML
printf '<TEI><text><body>' > "$work/tei/broken.xml"
expect 0 "import-tei" -- "$cli" import-tei "$work/library" "$work/tei" "$work/nowhere"
contains "import-tei counts" "$out" "greek editions	1"
contains "import-tei replaced" "$out" "replaced	U+1FBD	1"
contains "import-tei damaged file" "$err" "broken.xml: malformed XML"
contains "import-tei missing path" "$err" "nowhere: not found"
expect 0 "the imported text" -- "$cli" --corpus "$work/library/tlg" show TLG0012 1 --lines 1
contains "imported text and citation" "$out" "book 1 line 1	μῆνιν ἄειδε θεὰ Πηληϊάδεω Ἀχιλῆος"
expect 3 "import-tei of nothing" -- "$cli" import-tei "$work/library2" "$work/tei/broken.xml"
contains "import-tei of nothing message" "$err" "no edition could be imported"
[ ! -e "$work/library2/tlg" ] || fail "a failed import left a corpus"
expect 2 "import-tei without paths" -- "$cli" import-tei "$work/library"

# The word index and canon files of the sample, one damaged at a time: the message names
# the file at fault and says what is wrong, and the command exits 3, never 0 or 1.
# Each row: FILE MUTATION EXIT WHAT-STDERR-HOLDS -- ARGS (ff: every byte 0xFF; zero: every
# byte 0; half: the first half kept; empty; rm).
if [ -n "$sample" ] && [ -d "$sample/tlg" ]; then
  damaged() {
    local file=$1 how=$2 want=$3 needle=$4; shift 5
    local d="$work/damaged"; rm -rf "$d"; cp -r "$sample/tlg" "$d"
    local f="$d/$file" n; n=$(stat -c %s "$d/$file")
    case $how in
      ff) head -c "$n" /dev/zero | tr '\0' '\377' >"$f" ;;
      zero) head -c "$n" /dev/zero >"$f" ;;
      half) truncate -s $((n / 2)) "$f" ;;
      empty) : >"$f" ;;
      rm) rm "$f" ;;
    esac
    expect "$want" "$file $how: $*" -- "$cli" --settings-dir "$s" --corpus "$d" "$@"
    contains "$file $how: $* message" "$err" "$needle"
  }
  while IFS='|' read -r file how want needle args; do
    [ -z "$file" ] && continue
    read -ra a <<<"$args"
    damaged "$file" "$how" "$want" "$needle" -- "${a[@]}"
  done <<'ROWS'
TLGWLINX.INX|half|3|TLGWLINX.INX: damaged: 364 passed over (first: holds 365 of its 729 buckets)|word --index tlg MHNIN
TLGWLINX.INX|empty|3|TLGWLINX.INX: too short|word --index tlg MHNIN
TLGWLINX.INX|ff|3|TLGWLINX.INX: damaged|word --index tlg MHNIN
TLGWLINX.INX|zero|3|TLGWLINX.INX: damaged: 1 passed over (first: no bucket holds a block|word --index tlg MHNIN
TLGWLINX.INX|rm|3|TLGWLINX.INX: not found (status 3)|word --index tlg MHNIN
TLGWLIST.INX|empty|3|TLGWLIST.INX: damaged|word --index tlg MHNIN
TLGWLIST.INX|half|3|TLGWLIST.INX: damaged: 111 passed over (first: shorter than its bucket table says: 111 of 222 blocks)|words --index tlg
TLGWLIST.INX|zero|3|TLGWLIST.INX: damaged|word --index tlg MHNIN
TLGWLIST.INX|ff|3|TLGWLIST.INX: damaged|words --index tlg
TLGWLIST.INX|rm|3|TLGWLIST.INX: not found (status 3)|word --index tlg MHNIN
TLGWCINX.INX|ff|3|TLGWCINX.INX: damaged: 1 passed over (first: block 0's records begin at 4294967295|word --index tlg MHNIN
TLGWCINX.INX|zero|3|TLGWCINX.INX: damaged|word --index tlg MHNIN
TLGWCINX.INX|half|3|TLGWCINX.INX: damaged: 111 passed over (first: holds 111 entries for the word list's 222 blocks)|word --index tlg MHNIN
TLGWCINX.INX|rm|3|TLGWCINX.INX: not found (status 3)|word --index tlg MHNIN
TLGWCNTS.INX|zero|3|TLGWCNTS.INX: damaged|word --index tlg MHNIN
TLGWCNTS.INX|ff|3|TLGWCNTS.INX: damaged|word --index tlg MHNIN
TLGWCNTS.INX|rm|3|TLGWCNTS.INX: not found (status 3)|word --index tlg MHNIN
TLGAWLST.INX|ff|3|names author 16383, not a TLG author number of four digits|word --index tlg MHNIN
TLGAWLST.INX|empty|3|TLGAWLST.INX: too short|word --index tlg MHNIN
TLGAWLST.INX|half|3|TLGAWLST.INX: too short|word --index tlg MHNIN
TLGAWLST.INX|rm|3|TLGAWLST.INX: not found (status 3)|word --index tlg MHNIN
LSTSCDCN.DIR|ff|3|LSTSCDCN.DIR: damaged: 1 passed over (first: no group header at its start)|canon
LSTSCDCN.DIR|zero|3|LSTSCDCN.DIR: damaged|canon
LSTSCDCN.DIR|rm|3|LSTSCDCN.DIR: not found (status 3)|canon
LSTSCDCN.DIR|half|3|LSTSCDCN.DIR: too short|canon
CENT05.BIN|rm|3|CENT05.BIN: not found (status 3)|canon CENT05
CENT05.BIN|ff|3|CENT05.BIN: damaged: 1 passed over (first: its directory's length 4294967295 runs past the file's end|canon CENT05
CENT05.BIN|zero|3|CENT05.BIN: damaged: 1 passed over (first: its directory's length 0 leaves no room|canon CENT05
CENT05.BIN|half|3|CENT05.BIN: too short|canon CENT05
ROWS
  # What an intact sample holds reads without a warning; a key no list names is no file.
  expect 0 "word of the intact index" -- "$cli" "${t[@]}" word --index tlg MHNIN
  [ -z "$err" ] || fail "intact index warns: $err"
  expect 0 "canon of the intact lists" -- "$cli" "${t[@]}" canon
  [ -z "$err" ] || fail "intact canon lists warn: $err"
  expect 1 "canon of a key no list names" -- "$cli" "${t[@]}" canon NOSUCH
  contains "no such list" "$err" "no list 'NOSUCH' in LSTSCDCN.DIR"
fi

# kwic's CSV quotes a field that holds a comma or a quotation mark: here the citation, by a
# level's name.
{
  echo "@group *TLG g Thesaurus Linguae Graecae"
  echo "@author TLG0012 g &1Homerus"
  printf '@work 1 Ilias\n@levels book, "so called"/line\n1.1 MH=NIN A)/EIDE\n'
} > "$work/quoted.txt"
expect 0 "build a corpus of a quoted level" -- "$cli" --settings-dir "$s" build-corpus "$work/quoted.txt" "$work/quoted"
expect 0 "kwic --format csv of a quoted level" -- "$cli" --settings-dir "$s" --corpus "$work/quoted" --raw kwic MH=NIN --format csv
[ "$out" = "$(printf 'TLG0012,1," book, ""so called"" 1 line 1",,MH=NIN,A)/EIDE\r')" ] ||
  fail "csv quoting: '$out'"

# A name that is no regular file is refused at once and told for what it is, never waited
# on: a named pipe in place of a text, a search document or the settings file, a directory
# in place of the author table. `timeout` turns a wait into a failure.
{
  echo "@group *TLG g Thesaurus Linguae Graecae"
  echo "@author TLG0012 g &1Homerus"
  printf '@work 1 Ilias\n@levels line\n1 MH=NIN A)/EIDE\n'
} > "$work/piped.txt"
expect 0 "build a corpus to pipe" -- "$cli" --settings-dir "$s" build-corpus "$work/piped.txt" "$work/piped"
p=(--settings-dir "$s" --corpus "$work/piped")
rm -f "$work/piped/TLG0012.TXT" && mkfifo "$work/piped/TLG0012.TXT"
expect 3 "show a text that is a named pipe" -- timeout 10 "$cli" "${p[@]}" show TLG0012 1
contains "named pipe text message" "$err" "TLG0012.TXT: not a regular file (a named pipe) (status 16)"
expect 0 "works without the text" -- timeout 10 "$cli" "${p[@]}" works TLG0012
expect 3 "search a text that is a named pipe" -- timeout 10 "$cli" "${p[@]}" search MH=NIN
contains "named pipe search message" "$err" "TLG0012.TXT: not a regular file (a named pipe)"
expect 3 "locate a named pipe" -- timeout 10 "$cli" "${p[@]}" locate tlg TLG0012.TXT
contains "named pipe located" "$err" "$work/piped/TLG0012.TXT: not a regular file (a named pipe) (status 16)"
mv "$work/piped/AUTHTAB.DIR" "$work/authtab" && mkdir "$work/piped/AUTHTAB.DIR"
expect 3 "authors of a directory" -- timeout 10 "$cli" "${p[@]}" authors
contains "directory table message" "$err" "AUTHTAB.DIR in $work/piped: not a regular file (a directory) (status 16)"
mkfifo "$work/pipe.SCH"
expect 3 "results of a named pipe" -- timeout 10 "$cli" --settings-dir "$s" results "$work/pipe.SCH"
contains "named pipe document message" "$err" "pipe.SCH: not a regular file (a named pipe)"
mkdir -p "$work/piped-settings" && mkfifo "$work/piped-settings/KELIDON.INI"
expect 0 "profile of a named pipe" -- timeout 10 "$cli" --settings-dir "$work/piped-settings" profile
contains "named pipe settings message" "$err" "KELIDON.INI: not a regular file (a named pipe); showing the values in effect"
[ -p "$work/piped-settings/KELIDON.INI" ] || fail "the settings pipe was written over"

checks_done kelidon-cli
