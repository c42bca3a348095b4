#!/usr/bin/env bash
# The main job: builds everything, packs the sample product into a setup with vpack, shows
# what the package holds, and runs the setup under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
vpack="$root/build/native/vpack"
out="$root/build/sample"
rm -rf "$out" && mkdir -p "$out"

echo "== vpack build"
"$vpack" build --stub "$root/build/win32/launcher.exe" --output "$out/setup.exe" \
  --languages "$root/samples/languages.ini" --show-activity-bar \
  --update-location "http://127.0.0.1/sample" --update-description "sample.ini" \
  --agent-file "SampleAgent.exe" --identity-token "SAMPLE-PRODUCT-1" \
  "$root/samples/product"
echo "== vpack list"
"$vpack" list "$out/setup.exe"
echo "== vpack verify"
"$vpack" verify "$out/setup.exe"

echo "== setup.exe under Wine"
source "$root/scripts/wine-env.sh"
wine_up 0
set +e
wine "$out/setup.exe" </dev/null | tr -d '\r' | tee "$out/trace.txt"
code=${PIPESTATUS[0]}
set -e
echo "launcher exit code: $code"
[ "$code" -eq 0 ]
