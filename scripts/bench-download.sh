#!/usr/bin/env bash
# Download throughput under Wine from nginx on 127.0.0.1: HTTP_DownloadFile next to a bare
# WinINet loop on the same 100 MB file in the same run, the peak memory of that process, and
# curl on the same file for scale.
set -euo pipefail
source "$(dirname "$0")/bench-servers.sh" bench-download
head -c 100000000 /dev/urandom >"$state/www/100MB.bin"
url="http://127.0.0.1:$port/100MB.bin"
mkdir -p "$state/out"
wine "$root/build/win32/bench/download_bench.exe" "$url" "$(winepath -w "$state/out")" "${ROUNDS:-3}" </dev/null |
  tr -d '\r'
curl -s -o /dev/null -w 'curl: %{speed_download} bytes/s\n' "$url" |
  awk '{ printf "curl, for scale:                              %7.1f MB/s\n", $2 / 1e6 }'
rm -f "$state/www/100MB.bin"
