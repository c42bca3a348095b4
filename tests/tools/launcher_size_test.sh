#!/usr/bin/env bash
# launcher.exe may not grow past the ceiling recorded beside this script (the size reached plus
# a small margin). Lower the ceiling when the launcher gets smaller.
# Usage: launcher_size_test.sh LAUNCHER_EXE
set -euo pipefail
ceiling="$(cat "$(dirname "$0")/launcher-size-ceiling")"
size="$(stat -c %s "$1")"
if [ "$size" -gt "$ceiling" ]; then
  echo "launcher.exe is $size bytes, over its ceiling of $ceiling (scripts/bench-size.sh shows what grew)" >&2
  exit 1
fi
echo "launcher.exe: $size bytes, ceiling $ceiling"
