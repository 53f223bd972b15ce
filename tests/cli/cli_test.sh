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
[ "$(echo "$out" | tail -1)" = "Settings/LastKnownCD	" ] || { echo "FAIL: last key"; failures=$((failures + 1)); }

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

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all kelidon-cli checks passed"
