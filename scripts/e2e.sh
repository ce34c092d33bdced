#!/usr/bin/env bash
# Runs the desktop journeys: the real quorspan window under Xvfb, driven over AT-SPI with real X
# input, in a private D-Bus session with a throw-away keyring, fresh home folders and a local
# provider on 127.0.0.1. Screenshots of every step (and the app's log) go to <build>/e2e/
# (to <build>/e2e-<pid>/ for a run started while another one uses that folder).
#   scripts/e2e.sh [--build DIR] [--screenshots DIR] [--only JOURNEY] [--shard K/N]
#   --screenshots DIR   also keep the README's screenshots there (docs/screenshots)
#   --shard K/N         run only every N-th journey from the K-th, each shard with its own X
#                       server and bus, so N runs go side by side; screenshots go to <build>/e2e-K/
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build readme="" only="" shard=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --screenshots) readme=$(realpath -m "$2"); shift 2 ;;
    --only) only=$2; shift 2 ;;
    --shard) shard=$2; shift 2 ;;
    *) echo "e2e.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
build=$(realpath "$build")

if [ -z "${QUORSPAN_IN_KEYRING_SESSION:-}" ]; then
  exec "$root/scripts/with-keyring.sh" "$0" --build "$build" ${readme:+--screenshots "$readme"} ${only:+--only "$only"} \
    ${shard:+--shard "$shard"}
fi

shots="$build/e2e${shard:+-${shard%/*}}"
# Two runs on one build started side by side would share that folder: the later one would empty
# it under the earlier one, taking the app logs of a failed journey and the local provider's port
# file with it. The run holding the folder's lock owns it; another one keeps its files apart.
exec 9>>"$shots.lock"
if ! flock -n 9; then
  echo "e2e.sh: $shots is in use by another run; this run's files go to $shots-$$" >&2
  shots="$shots-$$"
fi
rm -rf "$shots" && mkdir -p "$shots"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

# Xvfb writes its display number to fd 3 once it is ready. Left to pick on its own it takes
# the lowest free number, which every other headless run on the machine takes too: a server
# that is still leaving keeps its abstract socket for a moment after giving the number up, and
# the app's first connection then reaches it and fails. So each run asks for a number of its
# own at random, high above the usual ones, and tries another while one is taken (the X lock
# file decides atomically).
displayfile=$(mktemp)
for _ in $(seq 1 20); do
  : >"$displayfile"
  Xvfb ":$((1000 + RANDOM % 20000))" -displayfd 3 -screen 0 1280x800x24 -nolisten tcp \
    3>"$displayfile" 2>"$shots/xvfb.log" &
  xvfb=$!
  for _ in $(seq 1 200); do
    { [ -s "$displayfile" ] || ! kill -0 "$xvfb" 2>/dev/null; } && break
    sleep 0.05
  done
  if [ -s "$displayfile" ]; then pids+=("$xvfb"); break; fi
  wait "$xvfb" 2>/dev/null || true
done
[ -s "$displayfile" ] || { echo "e2e.sh: Xvfb did not start (log: $shots/xvfb.log)" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
rm -f "$displayfile"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$shots/atspi.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.05
done

portfile="$shots/provider.out"
"$build/tests/e2e_provider_server" serve >"$portfile" 2>&1 &
pids+=($!)
for _ in $(seq 1 200); do grep -q '^PORT ' "$portfile" && break; sleep 0.05; done
port=$(sed -n 's/^PORT //p' "$portfile")
[ -n "$port" ] || { echo "e2e.sh: the local provider did not start" >&2; exit 1; }

# A key of the provider's form, new for each run, so a leak cannot hide behind an old file.
export QUORSPAN_E2E_KEY="sk-e2e-$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 40)"
/usr/bin/python3 "$root/tests/e2e/run_journeys.py" --build "$build" --shots "$shots" \
  --base-url "http://127.0.0.1:$port/v1" ${readme:+--readme-shots "$readme"} ${only:+--only "$only"} ${shard:+--shard "$shard"}
