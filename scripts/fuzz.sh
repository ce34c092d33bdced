#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in the sanitizer build of the lower layers
# (build-asan-core/, cmake/SanitizeCore.cmake: the tree scripts/test.sh --sanitize --core tests) and
# runs each for a bounded time, the targets side by side on a core each.
#   scripts/fuzz.sh                              every target, 5 seconds each
#   scripts/fuzz.sh --time 600 openai_stream     one target (fuzz_ prefix optional) for ten minutes
#   scripts/fuzz.sh --runs 1000000               every target until it has run a million inputs
#   scripts/fuzz.sh --list                       the targets' names
#   scripts/fuzz.sh --jobs 2 --runs 1000000      at most two cores: two targets at a time, and a
#                                                build two wide (default: every core)
#   scripts/fuzz.sh -- -jobs=4 -workers=4        arguments after -- go to libFuzzer
# Each target's corpus grows in build-asan-core/corpus/<target>/ from run to run. It starts from
# fuzz/seeds/<target>/ and, for the readers of provider replies, from the recorded streams in the
# wire fixtures folder (QUORSPAN_WIRE_FIXTURES, else ../shared/fixtures/wire beside the checkout),
# which are read where they are and never copied into the repository. A crashing input is kept in
# fuzz-out/<target>-crash-<hash>; replay it with build-asan-core/fuzz/fuzz_<target> fuzz-out/<file>.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

targets_all=(sse_line_reader openai_stream anthropic_stream gemini_stream provider_replies saved_conversation
             preferences theme_import url_policy conversation_title secret_redactor markdown)
limit=(-max_total_time=5)
cores=$(nproc)
targets=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --jobs) cores="$2"; shift 2 ;;
    --list) printf '%s\n' "${targets_all[@]}"; exit 0 ;;
    --) shift; extra=("$@"); break ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("${1#fuzz_}"); shift ;;
  esac
done
[[ "$cores" =~ ^[1-9][0-9]*$ ]] || { echo "--jobs takes a number of cores, 1 or more" >&2; exit 2; }
[ ${#targets[@]} -gt 0 ] || targets=("${targets_all[@]}")

"./scripts/install-deps.sh"
build=build-asan-core
cmake -S . -B "$build" -G Ninja -C cmake/SanitizeCore.cmake >/dev/null
cmake --build "$build" --target fuzzers --parallel "$cores"

wire="${QUORSPAN_WIRE_FIXTURES:-$root/../shared/fixtures/wire}"
wire_seeds="$build/wire-seeds"

# One event's JSON per line -> "data: <line>" blocks; $2 is written after the last one.
wrap_events() {
  sed -e 's/^/data: /' -e 's/$/\n/' "$1"
  printf '%b' "$2"
}

# Seeds made afresh on every run from the fixtures as they are now.
make_wire_seeds() {
  rm -rf "$wire_seeds"
  local t
  for t in openai_stream anthropic_stream gemini_stream sse_line_reader provider_replies; do
    mkdir -p "$wire_seeds/$t"
  done
  [ -d "$wire" ] || { echo "no wire fixtures at $wire: fuzzing from our own seeds only" >&2; return 0; }
  local f name
  for f in "$wire"/openai-python-recorded/*.bin "$wire"/ai-sdk-recorded/openai-chat/*.sse; do
    [ -e "$f" ] && cp "$f" "$wire_seeds/openai_stream/"
  done
  for f in "$wire"/ai-sdk-recorded/openai-chat/*.chunks.txt; do
    [ -e "$f" ] && wrap_events "$f" 'data: [DONE]\n\n' >"$wire_seeds/openai_stream/$(basename "$f")"
  done
  for f in "$wire"/anthropic-sdk-recorded/streaming/*.txt "$wire"/anthropic-sdk-recorded/fable-fallback-synthetic/*.sse; do
    [ -e "$f" ] && cp "$f" "$wire_seeds/anthropic_stream/"
  done
  for f in "$wire"/ai-sdk-recorded/anthropic/*.chunks.txt; do
    [ -e "$f" ] && wrap_events "$f" '' >"$wire_seeds/anthropic_stream/$(basename "$f")"
  done
  for f in "$wire"/ai-sdk-recorded/google/*.chunks.txt; do
    [ -e "$f" ] && wrap_events "$f" '' >"$wire_seeds/gemini_stream/$(basename "$f")"
  done
  for t in openai_stream anthropic_stream gemini_stream; do
    cp "$wire_seeds/$t"/* "$wire_seeds/sse_line_reader/" 2>/dev/null || true
  done
  # Every recorded event is a JSON object a reply reader may meet; a Gemini event is a whole reply.
  for f in "$wire"/ai-sdk-recorded/*/*.chunks.txt; do
    [ -e "$f" ] || continue
    name=$(basename "$f" .chunks.txt)
    split -l 1 -d -a 3 "$f" "$wire_seeds/provider_replies/$name-"
  done
  for f in "$wire"/ai-sdk-recorded/*/*.json; do
    [ -e "$f" ] && cp "$f" "$wire_seeds/provider_replies/"
  done
}
make_wire_seeds

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
mkdir -p fuzz-out
for t in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$t" ] || { echo "no such fuzz target: $t (see --list)" >&2; exit 2; }
done

# One target's run; its outcome goes to $build/fuzz-$t.result (the targets run side by side, one
# core each, and are reported in order once all are done).
fuzz_one() {
  local t=$1 binary="$build/fuzz/fuzz_$t" corpus="$build/corpus/$t" start runs
  mkdir -p "$corpus"
  local dirs=("$corpus")
  [ -d "fuzz/seeds/$t" ] && dirs+=("fuzz/seeds/$t")
  [ -d "$wire_seeds/$t" ] && dirs+=("$wire_seeds/$t")
  start=$(date +%s)
  # Long inputs are cut to 16 KiB: past that, more bytes only slow each run down.
  if ! "$binary" "${limit[@]}" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -dict=fuzz/json.dict \
      -print_final_stats=1 -artifact_prefix="fuzz-out/$t-" "${extra[@]}" "${dirs[@]}" 2>"$build/fuzz-$t.log"; then
    echo failed >"$build/fuzz-$t.result"
    return 0
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log" | tail -1)
  echo "fuzz_$t: ${runs:-?} inputs in $(( $(date +%s) - start )) s, no failure" >"$build/fuzz-$t.result"
}

for t in "${targets[@]}"; do
  rm -f "$build/fuzz-$t.result"
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
    wait -n || true
  done
  fuzz_one "$t" &
done
wait || true

status=0
for t in "${targets[@]}"; do
  echo "== fuzz_$t"
  result=$(cat "$build/fuzz-$t.result" 2>/dev/null || echo failed)
  if [ "$result" = failed ]; then
    status=1
    tail -n 60 "$build/fuzz-$t.log" >&2
    echo "fuzz_$t FAILED (log: $build/fuzz-$t.log)" >&2
  else
    echo "$result"
  fi
done
exit $status
