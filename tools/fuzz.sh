#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (one for each reader of outside input) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-fuzz, and runs each in turn on
# a scratch copy of its seed corpus.
#
#   tools/fuzz.sh [--seconds N] [--runs N] [--seed N] [--jobs N] [NAME...]
#   tools/fuzz.sh --make-seeds          rewrites fuzz/seeds from Kelidon's own writers
#
#   tools/fuzz.sh --seed 1 --runs 1500 --seconds 30
#                                       what CI runs: the same smoke test of every harness on
#                                       every machine, so that what it finds is found again
#   tools/fuzz.sh --seconds 3600        the long run, an hour a harness
#   tools/fuzz.sh --runs 10000000 text_file word_index
#   tools/fuzz.sh --runs 10000000 --seconds 3600    whichever bound comes first
#
# NAME is a harness without "_fuzz" (author_table, text_file, ...); all of them by default.
# --jobs is the build's parallelism (default: the number of cores). The corpus a run grows
# is kept in build-fuzz/corpus/NAME, so that a long run builds on the ones before it; the
# committed seeds in fuzz/seeds/NAME are only ever copied. A crash, hang, leak, sanitizer
# report or exhausted memory leaves its input in build-fuzz/findings/NAME/ and the log in
# build-fuzz/logs/NAME.log. A run given --seed starts from the seeds alone (in
# build-fuzz/smoke/NAME), so that it tries the same inputs wherever it runs. One summary
# line is printed per harness, with the report of any finding; the exit status is 1 when
# any harness found something.
#
# Needs clang with libFuzzer (Debian: clang, libclang-rt-14-dev), CMake, Ninja, ICU and
# libxml2; ccache is used when present.

set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=5
runs=
seed=
jobs=$(nproc 2>/dev/null || echo 2)
make_seeds=0
names=()

usage() {
  sed -n '2,25p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

while (($#)); do
  case "$1" in
    --seconds) [[ ${2-} =~ ^[0-9]+$ ]] || usage; seconds=$2; bounded_by_time=1; shift 2 ;;
    --runs) [[ ${2-} =~ ^[0-9]+$ ]] || usage; runs=$2; shift 2 ;;
    --seed) [[ ${2-} =~ ^[1-9][0-9]*$ ]] || usage; seed=$2; shift 2 ;;
    --jobs) [[ ${2-} =~ ^[1-9][0-9]*$ ]] || usage; jobs=$2; shift 2 ;;
    --make-seeds) make_seeds=1; shift ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) names+=("$1"); shift ;;
  esac
done

# --runs alone runs to its count; given with --seconds, the first bound reached ends the run.
bound=()
[[ -n $runs ]] && bound+=(-runs="$runs")
[[ -z $runs || -n ${bounded_by_time-} ]] && bound+=(-max_total_time="$seconds")
# Without a seed libFuzzer picks one from the clock.
[[ -n $seed ]] && bound+=(-seed="$seed")

all=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  all+=("$name")
done
((${#names[@]})) || names=("${all[@]}")
for name in "${names[@]}"; do
  [[ -f "$root/fuzz/${name}_fuzz.cpp" ]] || { echo "fuzz.sh: no harness $name (${all[*]})" >&2; exit 2; }
done

# The largest input worth trying, by the format: a little over what each reader takes.
max_len() {
  case "$1" in
    author_table | id_table) echo 66000 ;;
    canon_index) echo 33000 ;;
    text_file | text_forms | word_index | concordance | bibliography) echo 40000 ;;
    text_matcher) echo 17000 ;;
    tei_edition) echo 16384 ;;
    font_files) echo 6000 ;;
    canon_lists | beta_code) echo 5000 ;;
    *) echo 8192 ;;
  esac
}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# -O1 keeps the sanitized build quick to compile; line tables give the reports' file:line.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" -DKELIDON_FUZZ=ON -DKELIDON_WERROR=ON \
  -DKELIDON_GUI=OFF -DKELIDON_TESTS=OFF -DKELIDON_SANITIZE=OFF "${launcher[@]}" >/dev/null
targets=(make_seeds)
for name in "${names[@]}"; do targets+=("${name}_fuzz"); done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

if ((make_seeds)); then
  rm -rf "$root/fuzz/seeds"
  "$build/fuzz/make_seeds" "$root/fuzz/seeds"
  echo "fuzz.sh: seeds written to fuzz/seeds"
  exit 0
fi

# libFuzzer's last "cov: N ft: M" and final statistics, from a log.
stat() { sed -n "s/^stat::$1: *\([0-9]*\).*/\1/p" "$2" | tail -n 1; }

findings=0
printf '%-14s %12s %9s %7s %8s  %s\n' harness executions exec/s cov ft result
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  if [[ -n $seed ]]; then
    corpus="$build/smoke/$name"
    rm -rf "$corpus"
  fi
  artifacts="$build/findings/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$artifacts" "$build/logs"
  # Seeds join the grown corpus without replacing anything in it.
  cp -n "$root/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  status=0
  "$build/fuzz/${name}_fuzz" "${bound[@]}" -max_len="$(max_len "$name")" -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1 || status=$?
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1 || true)
  cov=$(echo "$coverage" | awk '{print $2}')
  ft=$(echo "$coverage" | awk '{print $4}')
  result=ok
  if ((status != 0)); then
    findings=1
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    result="FINDING ${artifact:-(no input written; see $log)}"
  fi
  printf '%-14s %12s %9s %7s %8s  %s\n' "$name" "$(stat number_of_executed_units "$log")" \
    "$(stat average_exec_per_sec "$log")" "${cov:--}" "${ft:--}" "$result"
  # The report itself, so that a finding on a machine whose files are gone can still be read.
  if ((status != 0)); then
    grep -m 1 -A 40 -E '^==[0-9]+==(ERROR|WARNING)|runtime error|deadly signal|ALARM|out-of-memory' \
      "$log" | sed 's/^/    /' || true
  fi
done
exit "$findings"
