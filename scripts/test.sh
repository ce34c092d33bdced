#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh              the normal build (build/)
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/)
#   scripts/test.sh --sanitize --core
#                                the same for the layers below the screens only (build-asan-core/):
#                                where outside input is parsed, stored and threaded, in a third of the
#                                time; built with clang (cmake/SanitizeCore.cmake), the tree that also
#                                holds the fuzz targets scripts/fuzz.sh runs
#   extra arguments after -- go to ctest (e.g. -- -L unit)
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"

build=build
skip=()
# Line tables are enough for the backtraces a failing test prints, and full debug information
# would make every build a quarter slower.
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build=build-asan
  flags=(-DCMAKE_BUILD_TYPE=Debug -DQUORSPAN_SANITIZE=ON -DQUORSPAN_BUILD_BENCH=OFF
         -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
  # The desktop journeys walk the same screens in the normal build; here they would only be slow.
  skip=(-LE e2e)
  if [ "${1:-}" = "--core" ]; then
    shift
    build=build-asan-core
    flags=(-C cmake/SanitizeCore.cmake)
  fi
  # Leak reports from the toolkit's own caches are noise; real errors still abort.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
[ "${1:-}" = "--" ] && shift

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
wire="${QUORSPAN_WIRE_FIXTURES:-$PWD/../shared/fixtures/wire}"
cd "$build"
# The replays of recorded provider streams skip in a clone without the shared fixtures beside it;
# say so, or a green run hides that they did not run.
report_skipped_replays() {
  if [ ! -d "$wire" ] && [ -f Testing/Temporary/LastTest.log ]; then
    skipped=$(grep -c 'recorded streams not present' Testing/Temporary/LastTest.log || true)
    [ "$skipped" -eq 0 ] || echo "$skipped tests skipped: they replay recorded provider streams from" \
      "${QUORSPAN_WIRE_FIXTURES:-../shared/fixtures/wire}, which is not there"
  fi
}
# A test that fails runs once more on its own, on a quiet machine. One that then passes still
# counts as passed, but is named loudly: it failed only while the machine was busy, which points
# at a test waiting on time rather than on the event it means.
run_tests() {
  local code=0
  ctest --output-on-failure --parallel "$(nproc)" "$@" || code=$?
  [ "$code" -eq 0 ] && return 0
  local failed
  failed=$(sed -n 's/^[0-9]*:\(.*\)$/\1/p' Testing/Temporary/LastTestsFailed.log 2>/dev/null | tr '\n' ' ')
  [ -n "$failed" ] || return "$code"
  echo "Running again on their own: $failed"
  if ctest --output-on-failure --rerun-failed; then
    echo "FAILED ONLY WHILE THE MACHINE WAS BUSY, passed alone: $failed"
    return 0
  fi
  return "$code"
}
status=0
if [ $# -eq 0 ] && [ ${#skip[@]} -eq 0 ]; then
  # The journeys' shards and the paced reply's memory check run side by side once the rest is
  # done, so none of them waits on a machine busy with the other tests.
  run_tests --timeout 300 -LE "e2e|memory" || status=$?
  report_skipped_replays
  run_tests --timeout 600 -L "e2e|memory" || status=$?
else
  run_tests --timeout 300 "${skip[@]}" "$@" || status=$?
  report_skipped_replays
fi
exit "$status"
