#!/usr/bin/env bash
# The update agent's private memory and GDI/USER object counts over 10,000 ticks (100 of them
# probes), under Wine: the goal is no growth.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
source "$root/scripts/wine-env.sh"
wine_up 1
wine "$root/build/win32/bench/agent_ticks_bench.exe" "$(winepath -w "$root/build/win32/launcher.exe")" </dev/null | tr -d '\r'
