#!/usr/bin/env bash
# The cost of a publisher signature under Wine: a 100 MB setup signed with an RSA 3072 key,
# downloaded from nginx on 127.0.0.1 by the launcher's HTTP client, then checked the way the
# update agent and the web launcher check it (the .sig fetched from beside it, CryptoAPI).
set -euo pipefail
source "$(dirname "$0")/bench-servers.sh" bench-signature
rm -f "$state/publisher.key" "$state/publisher.pub"
"$root/build/native/vpack" key --new "$state/publisher" >/dev/null
head -c 100000000 /dev/urandom >"$state/www/setup.exe"
start=$(date +%s.%N)
"$root/build/native/vpack" sign --key "$state/publisher.key" "$state/www/setup.exe" >/dev/null
echo "native vpack sign, 100 MB: $(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }') s"
mkdir -p "$state/out"
wine "$root/build/win32/bench/signature_bench.exe" "http://127.0.0.1:$port/setup.exe" "$(winepath -w "$state/out")" \
  "$(winepath -w "$state/publisher.pub")" "${ROUNDS:-3}" </dev/null | tr -d '\r'
rm -f "$state/www/setup.exe" "$state/www/setup.exe.sig"
