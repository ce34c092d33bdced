#!/usr/bin/env bash
# Fails when a source folder the build declares (a folder under src/ with a CMakeLists.txt) is not
# named as `src/<folder>/` in docs/architecture.md and in the README's layout, so neither page can
# fall behind the build unseen.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r list; do
  folder=$(dirname "$list")
  [ "$folder" = src ] && continue
  for page in docs/architecture.md README.md; do
    if ! grep -qF "\`$folder/\`" "$page"; then
      echo "$page does not name \`$folder/\`, a folder the build declares" >&2
      status=1
    fi
  done
done < <(find src -name CMakeLists.txt | sort)
[ "$status" -eq 0 ] && echo "docs name every source folder the build declares"
exit "$status"
