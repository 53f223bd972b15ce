#!/usr/bin/env bash
# kelidon-cli end to end: exit codes and output of real runs on a scratch settings folder.
set -u
cli=${KELIDON_CLI:?set KELIDON_CLI to the kelidon-cli binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect CODE DESCRIPTION -- COMMAND...: runs it, keeps stdout in $out and stderr in $err.
expect() {
  local want=$1 what=$2; shift 3
  out=$("$@" 2>"$work/stderr"); local got=$?
  err=$(cat "$work/stderr")
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"; echo "  stderr: $err"; failures=$((failures + 1))
  fi
}
contains() {  # contains DESCRIPTION HAYSTACK NEEDLE
  case "$2" in *"$3"*) ;; *) echo "FAIL: $1: '$3' not in:"; echo "$2" | head -5; failures=$((failures + 1));; esac
}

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
[ -d "$s" ] || { echo "FAIL: settings folder not created"; failures=$((failures + 1)); }
contains "profile names its file" "$out" "file	$s/KELIDON.INI"
contains "unconfigured note" "$err" "no configured profile"
[ "$(echo "$out" | sed -n 2p)" = "Configuration/UserID	sys" ] || { echo "FAIL: first key"; failures=$((failures + 1)); }
[ "$(echo "$out" | tail -1)" = "Settings/ConcordanceLanguage	" ] || { echo "FAIL: last key"; failures=$((failures + 1)); }

printf '[Configuration]\r\nUserID=abc\r\n[HardDisk]\r\nTLGC=%s\r\n[Settings]\r\nSearchString=a\tb\r\n' "$work/tlg" > "$s/KELabc.INI"
expect 0 "profile of another user" -- env KELIDON_SETTINGS_DIR="$s" "$cli" --user abc profile
contains "user file" "$out" "file	$s/KELabc.INI"
contains "stored location" "$out" "HardDisk/TLGC	$work/tlg"
contains "tabs in values become blanks" "$out" "Settings/SearchString	a b"
expect 2 "profile takes no arguments" -- "$cli" --settings-dir "$s" profile extra

# locate: a leading * takes the prefix; case on disk does not matter.
mkdir -p "$work/tlg"
printf 'x' > "$work/tlg/tlg0012.txt"
expect 0 "locate by kind name" -- "$cli" --settings-dir "$s" --user abc locate tlg '*0012.TXT'
[ "$out" = "$work/tlg/tlg0012.txt" ] || { echo "FAIL: locate path '$out'"; failures=$((failures + 1)); }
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
  [ "$(echo "$out" | head -1)" = "author	Homerus" ] || { echo "FAIL: works head '$out'"; failures=$((failures + 1)); }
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
  [ "$out" = "Homerus (0012), Ilias (001) book 1 line 149" ] || { echo "FAIL: cite '$out'"; failures=$((failures + 1)); }
  expect 1 "no such work" -- "$cli" "${t[@]}" show TLG0012 7
  expect 1 "no such author" -- "$cli" "${t[@]}" works TLG9999
  expect 1 "no such citation" -- "$cli" "${t[@]}" show TLG0012 1 --cite 99/1
  expect 2 "two positions" -- "$cli" "${t[@]}" show TLG0012 1 --at 5 --cite-n 3
  expect 3 "no corpus" -- "$cli" --settings-dir "$s" --corpus "$work/none" authors
  contains "author table message" "$err" "AUTHTAB.DIR in $work/none: not found (status 3)"
  expect 0 "Latin text" -- "$cli" --settings-dir "$s" --corpus "$sample/phi5" show LAT0690 3 --lines 1
  contains "Aeneid 1.1" "$out" "book 1 line 1	Arma virumque cano"
  expect 0 "convert" -- "$cli" --settings-dir "$s" convert --greek '*)AXILH=OS'
  [ "$out" = "Ἀχιλῆος" ] || { echo "FAIL: convert '$out'"; failures=$((failures + 1)); }
  expect 0 "decode-id" -- "$cli" decode-id EF81B1B2FF
  [ "$out" = "$(printf 'b\t12\nflags\t')" ] || { echo "FAIL: decode-id '$out'"; failures=$((failures + 1)); }
  # word: the Latin index built for the sample agrees with a count of the sample's sources
  # (whole words, any case, in the text lines without their citations).
  sources="$(cd "$(dirname "$0")/../.." && pwd)/sample/phi5"
  for form in arma gallia; do
    want=$(grep -hv '^[#@]' "$sources"/*.txt | cut -s -d' ' -f2- | grep -oiw "$form" | wc -l)
    expect 0 "word $form" -- "$cli" --settings-dir "$s" --corpus "$sample/phi5" word --index latin "$form"
    got=$(echo "$out" | head -1 | cut -f3)
    [ "$got" = "$want" ] || { echo "FAIL: word $form: frequency '$got', the sources hold $want"; failures=$((failures + 1)); }
  done
else
  echo "note: no sample library at '$sample'; its checks were skipped"
fi

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all kelidon-cli checks passed"
