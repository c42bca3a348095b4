# Sourced by the packing and extraction benchmarks, after they set root, work and runs and built
# make_bench_files: `calc`, a fresh work folder removed at the end, the 256 MB mixed set in
# $work/files with its $bytes and $count, and `best_seconds`.
calc() { awk "BEGIN { print $* }"; }

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
"$root/build/native/bench/make_bench_files" tree "$work/files"
bytes=$(find "$work/files" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
count=$(find "$work/files" -type f | wc -l)

# best_seconds OUTPUT COMMAND...: the best wall-clock seconds of $runs runs of the command, each
# after OUTPUT (the file or folder the command writes) was removed and the disk synced.
best_seconds() {
  local output="$1" best="" start end took
  shift
  for _ in $(seq "$runs"); do
    rm -rf "$output"
    sync
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    took=$(calc "($end - $start) / 1e9")
    if [ -z "$best" ] || [ "$(calc "($took < $best) ? 1 : 0")" = 1 ]; then best=$took; fi
  done
  echo "$best"
}
