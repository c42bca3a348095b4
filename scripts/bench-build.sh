#!/usr/bin/env bash
# Packing benchmark; prints figures, asserts nothing. The 256 MB mixed set of the extraction
# benchmark packed by `vpack build --level=6`, by `zip -6 -r` and by `7zz a -tzip -mx=5` (7-Zip's
# deflate at its normal level), best of 3 wall-clock runs each, with the sizes they wrote.
# Usage: scripts/bench-build.sh [WORK_FOLDER]   (default build/bench-build, removed at the end)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-build}"
runs=3

"$root/scripts/install-deps.sh" cmake g++ ninja-build zlib1g-dev zip 7zip
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/native" --target vpack make_bench_files >/dev/null
vpack="$root/build/native/vpack"
sevenzip="$(command -v 7zz || command -v 7z)"
source "$root/scripts/bench-mixed-set.sh"
echo "data: $count files, $(calc "$bytes / 1e6") MB; $(nproc) cores"

# best NAME OUTPUT COMMAND...: best wall-clock seconds of the command and the size it wrote.
best() {
  local name="$1" output="$2" seconds
  shift 2
  seconds=$(best_seconds "$output" "$@")
  printf '%-28s %6.2f s  %7.1f MB/s  %7.1f MB written\n' "$name" "$seconds" "$(calc "$bytes / 1e6 / $seconds")" \
         "$(calc "$(stat -c %s "$output") / 1e6")"
}
best "vpack build --level=6" "$work/files.pkg" "$vpack" build --level=6 -o "$work/files.pkg" "$work/files"
best "zip -6 -r" "$work/files.zip" sh -c "cd '$work/files' && zip -q -6 -r '$work/files.zip' ."
best "7zz a -tzip -mx=5" "$work/files.7z.zip" "$sevenzip" a -tzip -mx=5 "$work/files.7z.zip" "$work/files/."
