#!/usr/bin/env bash
# Time from the launcher's start to the engine's start for a 1 MB and a 100 MB package, under
# Wine, next to the waits the setup flow itself prescribes; and the size of launcher.exe.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
source "$root/scripts/wine-env.sh"
wine_up 1
wine "$root/build/win32/bench/setup_start_bench.exe" "$(winepath -w "$root/build/win32/launcher.exe")" </dev/null | tr -d '\r'
echo "launcher.exe: $(stat -c %s "$root/build/win32/launcher.exe") bytes"
