#!/usr/bin/env bash
# Runs every test: native tests of the core and vpack, then the Windows tests under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

echo "== native tests"
ctest --test-dir "$root/build/native" --output-on-failure -j2

echo "== Windows tests under Wine"
source "$root/scripts/wine-env.sh"
wine_up 1
# ctest starts the download tests' web servers and stops them after the last test; a run that
# is cut short stops them here.
trap '"$root/tests/http/servers.sh" stop "$root/build/win32/http-servers"; wine_down' EXIT
ctest --test-dir "$root/build/win32" --output-on-failure

echo "== package fuzzer"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"
