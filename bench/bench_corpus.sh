# The synthetic corpus the search and research benchmarks share, sourced by each after it
# sets SIZE and WORK: builds kelidon-cli in Release mode into build-search-bench, the corpus
# once into WORK/corpus-SIZE with build-corpus --synthetic from the sample library's Greek
# vocabulary, and warms it in the page cache. Sets ROOT, CLI, CORPUS and BYTES (its text).
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/build-search-bench
CLI=$BUILD/kelidon-cli
CORPUS=$WORK/corpus-$SIZE
export KELIDON_SETTINGS_DIR=$WORK/settings
mkdir -p "$KELIDON_SETTINGS_DIR"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELIDON_GUI=OFF \
  -DKELIDON_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target kelidon-cli >/dev/null
if [[ ! -f $CORPUS/AUTHTAB.DIR ]]; then
  echo "building a $SIZE synthetic corpus in $CORPUS" >&2
  "$CLI" build-corpus --synthetic "$SIZE" "$ROOT/sample/tlg" "$CORPUS" >/dev/null
fi
BYTES=$(cat "$CORPUS"/*.TXT | wc -c)
cat "$CORPUS"/*.TXT >/dev/null  # warm the page cache
