#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quorspan. With no display it starts under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/install-deps.sh"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target quorspan
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/src/app/quorspan "$@"
fi
exec build/src/app/quorspan "$@"
