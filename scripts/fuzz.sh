#!/usr/bin/env bash
# Fuzzes the package reader and the extraction for a bounded time (default 60 s): builds the
# fuzz tree (build/fuzz: clang, libFuzzer, AddressSanitizer, UBSan), writes the seed corpus,
# and runs package_fuzzer on it. Fails when the fuzzer finds a crash, a leak, undefined
# behaviour or a hang; the input that did it is left in build/fuzz/crashes/.
# Usage: scripts/fuzz.sh [SECONDS]
# Reproduce a finding: build/fuzz/fuzz/package_fuzzer build/fuzz/crashes/<file>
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
# extraction folders go to tmp/ (a crash leaves them behind).
rm -rf "$tree/tmp"
mkdir -p "$tree/corpus" "$tree/crashes" "$tree/tmp"

# Inputs are capped at 16 KiB: zlib inflates at most about 1032:1, so one run writes at most
# about 17 MB into its folder, which is emptied after every run (the fuzzer itself also skips
# inputs above 64 KiB). A run slower than 20 s counts as a hang.
echo "== package fuzzer, $seconds s"
TMPDIR="$tree/tmp" "$tree/fuzz/package_fuzzer" -dict="$root/fuzz/package.dict" -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$tree/crashes/" -print_final_stats=1 "$tree/corpus" "$tree/seeds" 2>"$tree/fuzz.log" || {
  tail -n 60 "$tree/fuzz.log" >&2
  echo "package fuzzer: a finding; its input is in $tree/crashes/" >&2
  exit 1
}
grep -E '^(Done|stat::)' "$tree/fuzz.log" || true
