# The checks of kelidon-cli's end-to-end scripts, sourced by each. The script sets $work (a
# scratch folder) first; every failed check prints FAIL and adds to $failures, and
# checks_done ends the script with the verdict.
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect CODE DESCRIPTION -- COMMAND...: runs it, keeps stdout in $out and stderr in $err.
expect() {
  local want=$1 what=$2; shift 3
  out=$("$@" 2>"$work/stderr"); local got=$?
  err=$(cat "$work/stderr")
  [ "$got" -eq "$want" ] || fail "$what: exit $got, wanted $want"$'\n'"  stderr: $err"
}

# expect_file CODE DESCRIPTION -- COMMAND...: as expect, for a long output, kept in $work/out.
expect_file() {
  local want=$1 what=$2; shift 3
  "$@" >"$work/out" 2>"$work/stderr"; local got=$?
  err=$(cat "$work/stderr")
  [ "$got" -eq "$want" ] || fail "$what: exit $got, wanted $want"$'\n'"  stderr: $err"
}

contains() {  # contains DESCRIPTION HAYSTACK NEEDLE
  case "$2" in *"$3"*) ;; *) fail "$1: '$3' not in:"$'\n'"$(echo "$2" | head -5)";; esac
}

checks_done() {  # checks_done WHAT
  if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
  echo "all $1 checks passed"
}
