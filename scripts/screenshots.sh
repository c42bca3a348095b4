#!/usr/bin/env bash
# Takes pictures of the launcher's windows and message boxes: each scene of showcase.exe is
# shown under Wine on a private virtual X server, in a Wine virtual desktop (see
# wine-desktop.sh), captured with ImageMagick and cut to the window.
# Output: build/screenshots/*.png.
#   ./scripts/screenshots.sh            build if needed, then take every picture
#   ./scripts/screenshots.sh --no-build take them with the programs already built
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" != "--no-build" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh" >/dev/null
fi
showcase="$root/build/win32/showcase.exe"
out="$root/build/screenshots"
[ -f "$showcase" ] || { echo "missing $showcase: build first" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"

source "$root/scripts/wine-desktop.sh"
desktop_up 1

# name, scene, Unix locale: the Hebrew box needs the Hebrew ANSI code page.
shots=(
  "progress-window progress en_US.UTF-8"
  "error-box error en_US.UTF-8"
  "question-english question-en en_US.UTF-8"
  "question-german question-de de_DE.UTF-8"
  "question-hebrew question-he he_IL.UTF-8"
  "information-english information-en en_US.UTF-8"
  "information-hebrew information-he he_IL.UTF-8"
)

# Runs one scene until it reports its window, captures the screen and cuts the window out;
# closing the scene's standard input then ends it.
take() {
  local name="$1" scene="$2" locale="$3" report="$out/$1.txt" input="$out/$1.in" pid geometry hold
  rm -f "$input" && mkfifo "$input"
  LC_ALL="$locale" wine explorer "/desktop=VellumShots,800x600" "$showcase" "$scene" \
    <"$input" >"$report" 2>/dev/null &
  pid=$!
  exec {hold}>"$input"
  for _ in $(seq 1 150); do
    grep -q '^window ' "$report" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q '^window ' "$report"; then
    echo "$name: the window did not appear" >&2
    exec {hold}>&-
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
  fi
  # The virtual desktop is the only top-level X window and lies at the screen's origin, so
  # desktop coordinates are screen coordinates.
  geometry="$(awk '/^window /{ printf "%dx%d+%d+%d", $4, $5, $2, $3; exit }' "$report")"
  capture_screen_area "$geometry" "$out/$name.png"
  exec {hold}>&-
  wait "$pid" 2>/dev/null || true
  rm -f "$report" "$input"
  echo "$out/$name.png"
}

status=0
for shot in "${shots[@]}"; do
  # shellcheck disable=SC2086
  take $shot || status=1
done
exit $status
