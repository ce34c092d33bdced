#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a fresh, unlocked gnome-keyring, its home
# and XDG folders in a temporary directory so nothing touches the real keyring.
set -euo pipefail
if [ -z "${QUORSPAN_IN_KEYRING_SESSION:-}" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  export HOME="$tmp" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
  export XDG_RUNTIME_DIR="$tmp/run"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export QUORSPAN_IN_KEYRING_SESSION=1 QUORSPAN_TEST_KEEP_HOME=1
  exec dbus-run-session -- "$0" "$@"
fi
# One newline on stdin: the empty password that creates and unlocks the login keyring.
eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK 2>/dev/null || true
status=0
"$@" || status=$?
# The daemon leaves with the session bus; stop it early when it told us its pid.
if [ -n "${GNOME_KEYRING_PID:-}" ] && [ "$GNOME_KEYRING_PID" -gt 0 ]; then
  kill "$GNOME_KEYRING_PID" 2>/dev/null || true
fi
exit $status
