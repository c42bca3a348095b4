#!/usr/bin/env bash
# The size of launcher.exe and what it is made of (from the linker's map), and the size of a
# web launcher built from it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
"$root/scripts/size_report.py" "$root/build/win32/launcher.exe" "$root/build/win32/launcher.map" "${TOP:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/build/win32/Engine.exe" "$work/"
mkdir -p "$work/web"
"$root/build/native/vpack" build --stub "$root/build/win32/launcher.exe" -o "$work/web/setup.exe" --run=Engine.exe \
  --web=https://downloads.example.com/product --package-file=product.exe "$work/Engine.exe" >/dev/null
echo "a web launcher (its package on the server): $(stat -c %s "$work/web/setup.exe") bytes"
echo "ceiling the tests hold launcher.exe to: $(cat "$root/tests/tools/launcher-size-ceiling") bytes"
