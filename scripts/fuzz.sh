#!/usr/bin/env bash
# Fuzzes the package reader and the extraction for a bounded time (default 60 s): builds the
# fuzz tree (build/fuzz: clang, libFuzzer, AddressSanitizer, UBSan), writes the seed corpus,
# and runs package_fuzzer on it. Fails when the fuzzer finds a crash, a leak, undefined
# behaviour, a hang, or a run whose outcome its checks reject; the input that did it is left in
# build/fuzz/crashes/.
#
# What each run checks (see the top of fuzz/package_fuzzer.cpp): the input's one to four
# volumes are extracted into a target folder beside a canary tree, with links, a hard link, a
# FIFO and a folder planted in the target under names the seeds and the dictionary use; in
# memory (fuzz/memory_host.h) for most runs, on disk for one in 16. Nothing outside the target
# may change (canary contents and times, listings), no file may be opened outside it or under a
# name Windows reads as a device or anything but a plain file, and the files written, the
# damage reported and the result's counts must match an independent reading of the volumes
# (fuzz/extraction_oracle.h), with MaxBytes, a small disk and agent copy names taken from the
# input. One run in 64 also runs the package reader (description, listing, verification).
# The last lines printed give the rate (stat::average_exec_per_sec) and the share of
# real-folder runs.
#
# Usage: scripts/fuzz.sh [SECONDS]
# Reproduce a finding: build/fuzz/fuzz/package_fuzzer build/fuzz/crashes/<file>
#   (VELLUM_FUZZ_VERBOSE=1 prints the expected and the found outcome of each run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
tree="$root/build/fuzz"

"$root/scripts/install-deps.sh" cmake ninja-build zlib1g-dev clang libclang-rt-14-dev
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELLUM_FUZZ=ON >/dev/null
cmake --build "$tree"

rm -rf "$tree/seeds"
"$tree/fuzz/make_fuzz_seeds" "$tree/seeds"
# New inputs collect in corpus/ and are kept for the next run. The fuzzer's volumes and
# real-folder box go to tmp/ (a crash leaves them behind).
rm -rf "$tree/tmp"
mkdir -p "$tree/corpus" "$tree/crashes" "$tree/tmp"

# Inputs are capped at 16 KiB: zlib inflates at most about 1032:1, so one run writes at most
# about 17 MB (the fuzzer itself also skips inputs above 64 KiB). A run slower than 20 s counts
# as a hang. AddressSanitizer's quarantine is kept at 8 MB instead of 256: freed memory then
# comes back while it is still mapped, where the default makes every 64 KiB record buffer of
# the extraction land on fresh pages (ten times the cost); 8 MB still holds what several runs
# free, so a use after free within a run is caught. Allocations record no call stack and are not
# filled: that is a third of the rate, and a finding still stops the run; for the stacks of a
# use after free, reproduce it with ASAN_OPTIONS=malloc_context_size=30.
echo "== package fuzzer, $seconds s"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8:malloc_context_size=0:max_malloc_fill_size=0" TMPDIR="$tree/tmp" \
  "$tree/fuzz/package_fuzzer" -dict="$root/fuzz/package.dict" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
    -rss_limit_mb=2048 -artifact_prefix="$tree/crashes/" -print_final_stats=1 "$tree/corpus" "$tree/seeds" \
    2>"$tree/fuzz.log" || {
  tail -n 60 "$tree/fuzz.log" >&2
  echo "package fuzzer: a finding; its input is in $tree/crashes/" >&2
  exit 1
}
grep -E '^(Done|stat::|package_fuzzer: )' "$tree/fuzz.log" || true
