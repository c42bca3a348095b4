#!/usr/bin/env bash
# Extraction benchmark; prints figures, asserts nothing.
#  1. Throughput: about 256 MB of mixed files packed with `vpack build --level=6` and
#     unpacked by `vpack extract`, by the plain zlib loop (build/native/bench/zlib_limit) that
#     is the limit for the same records, and, from a zip of the same files at the same deflate
#     level, by `unzip` and `7z x`. Best of 3 wall-clock runs, each into a fresh folder.
#  2. Peak memory: `vpack extract` of a package holding one 1 GiB file.
# Usage: scripts/bench-extract.sh [WORK_FOLDER]   (default build/bench-extract, removed at the end)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$root/build/bench-extract}"
runs=3

"$root/scripts/install-deps.sh" cmake g++ ninja-build zlib1g-dev zip unzip 7zip time
cmake -S "$root" -B "$root/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/native" --target vpack zlib_limit make_bench_files >/dev/null
vpack="$root/build/native/vpack"
zlib_limit="$root/build/native/bench/zlib_limit"
make_files="$root/build/native/bench/make_bench_files"
sevenzip="$(command -v 7z || command -v 7zz)"
echo "== preparing data in $work"
source "$root/scripts/bench-mixed-set.sh"
"$vpack" build --level=6 -o "$work/files.pkg" "$work/files" >/dev/null
(cd "$work/files" && zip -q -6 -r "$work/files.zip" .)
printf 'data: %d files, %.1f MB; package %.1f MB; zip %.1f MB\n' "$count" "$(calc "$bytes / 1e6")" \
       "$(calc "$(stat -c %s "$work/files.pkg") / 1e6")" "$(calc "$(stat -c %s "$work/files.zip") / 1e6")"

# timed NAME COMMAND... : best seconds of the command, which writes its output folder $out; the
# last run's output must hold every file in full.
timed() {
  local name="$1" seconds
  shift
  seconds=$(out="$work/out" best_seconds "$work/out" "$@")
  diff -r "$work/files" "$work/out" >/dev/null || { echo "$name: output differs from the input files" >&2; exit 1; }
  rm -rf "$work/out"
  echo "$seconds"
}
run_vpack() { "$vpack" extract "$work/files.pkg" "$out"; }
run_zlib_limit() { "$zlib_limit" "$work/files.pkg" "$out"; }
run_unzip() { unzip -q "$work/files.zip" -d "$out"; }
run_7z() { "$sevenzip" x -y -o"$out" "$work/files.zip"; }

echo "== throughput (best of $runs, wall clock)"
t_vpack=$(timed vpack run_vpack)
t_limit=$(timed "zlib limit" run_zlib_limit)
t_unzip=$(timed unzip run_unzip)
t_7z=$(timed 7z run_7z)
report() { printf '%-22s %7.3f s  %7.1f MB/s\n' "$1" "$2" "$(calc "$bytes / 1e6 / $2")"; }
report "vpack extract" "$t_vpack"
report "zlib limit" "$t_limit"
report "unzip -q" "$t_unzip"
report "$(basename "$sevenzip") x" "$t_7z"
printf 'vpack extract / zlib limit: %.2f (target at least 0.90)\n' "$(calc "$t_limit / $t_vpack")"
printf 'vpack extract / unzip:      %.2f (above 1: ahead)\n' "$(calc "$t_unzip / $t_vpack")"
printf 'vpack extract / %s x:      %.2f (above 1: ahead)\n' "$(basename "$sevenzip")" "$(calc "$t_7z / $t_vpack")"
rm -rf "$work/files" "$work/files.pkg" "$work/files.zip"

echo "== peak memory: one 1 GiB file"
mkdir -p "$work/big"
"$make_files" big "$work/big/one_gib.bin" 1073741824
"$vpack" build --level=6 -o "$work/big.pkg" "$work/big" >/dev/null
rm -rf "$work/big"
/usr/bin/time -v "$vpack" extract "$work/big.pkg" "$work/out" >/dev/null 2>"$work/time.txt"
kib=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
printf 'package %.1f MiB; vpack extract peak resident set: %.1f MiB (target at most 64 MiB)\n' \
       "$(calc "$(stat -c %s "$work/big.pkg") / 1048576")" "$(calc "$kib / 1024")"
[ "$(stat -c %s "$work/out/one_gib.bin")" = 1073741824 ] || { echo "the 1 GiB file was not extracted in full" >&2; exit 1; }
