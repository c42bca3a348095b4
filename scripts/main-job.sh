#!/usr/bin/env bash
# The main job: builds everything, packs the sample product (samples/ with the Engine.exe and
# SampleApp.exe just built) into a setup with vpack, lists and verifies it, runs it under Wine
# in a Wine virtual desktop (on the user's display when DISPLAY is set, else on a private X
# server), takes a picture of its progress window and sums up what happened. Then the same as a
# web setup: vpack --web makes a small web launcher and the package file it fetches, nginx on
# 127.0.0.1 serves that file (at a quarter of a megabyte a second, so the download can be seen),
# and the web launcher downloads, checks and installs it. Then the update demo
# (scripts/update-demo.sh): the installed product's agent finds version 2 on nginx and updates
# the product. Everything lands in build/sample/.
# Ends non-zero when a step or a check failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" >/dev/null
vpack="$root/build/native/vpack"
programs="$root/build/win32"
samples="$root/samples"
out="$root/build/sample"
rm -rf "$out" && mkdir -p "$out/product"

# The values of an INI section (key=value lines) of the instruction file, one a line.
instruction_values() {
  tr -d '\r' <"$out/product/Engine.ini" |
    awk -v section="[$1]" '/^\[/ { inside = ($0 == section); next }
                           inside && /=/ && !/^[;#]/ { sub(/^[^=]*= */, ""); if ($0 != "") print }'
}
instruction_value() {
  tr -d '\r' <"$out/product/Engine.ini" |
    awk -v section="[$1]" -v key="$2" '/^\[/ { inside = ($0 == section); next }
                           inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }'
}

echo "== vpack build"
cp -p "$samples/product/"* "$programs/Engine.exe" "$programs/SampleApp.exe" "$out/product/"
mapfile -t options < <(grep -v -e '^#' -e '^ *$' "$samples/build-options.txt")
"$vpack" build --stub "$programs/launcher.exe" --output "$out/setup.exe" \
  --languages "$samples/languages.ini" "${options[@]}" "$out/product"
echo "== vpack list (all of it in build/sample/list.txt)"
"$vpack" list "$out/setup.exe" >"$out/list.txt"
sed -n '/^Records:/,$p' "$out/list.txt"
echo "== vpack verify"
"$vpack" verify "$out/setup.exe"

echo "== web setup: vpack build --web"
servers="$out/http"
"$root/tests/http/servers.sh" start "$servers" >/dev/null
web_port="$(sed -n 's/^web=//p' "$servers/servers.txt")"
mkdir -p "$out/web" "$servers/www/product"
"$vpack" build --stub "$programs/launcher.exe" --output "$out/web/setup.exe" \
  --languages "$samples/languages.ini" "${options[@]}" \
  --web="http://127.0.0.1:$web_port/slow/product" --package-file=sample-package.exe "$out/product"
# Uploaded: a package file beside the web launcher would be used without a download.
package_bytes="$(stat -c %s "$out/web/sample-package.exe")"
mv "$out/web/sample-package.exe" "$servers/www/product/"

source "$root/scripts/wine-desktop.sh"
stop_all() {
  "$root/tests/http/servers.sh" stop "$servers" || true
  wine_down
}
desktop_up 0
trap stop_all EXIT
desktop_for_program setup.exe VellumSample 800x600
# Where the engine installs: the instruction file's folder with the environment of Windows.
target="$(wine cmd.exe /c echo "$(instruction_value Engine TargetFolder)" | tr -d '\r' | sed 's/^"\(.*\)"$/\1/')"
target_unix="$(winepath -u "$target" 2>/dev/null)"
title="$(tr -d '\r' <"$samples/languages.ini" |
         awk '/^\[English\]/ { inside = 1; next } /^\[/ { inside = 0 } inside && /^s0=/ { print substr($0, 4); exit }')"

failed=0
fail() { echo "FAILED: $*"; failed=1; }

# Takes the picture of the progress window a little after it appears (delay in seconds).
capture_progress_window() {
  local picture="$1" delay="$2" geometry=""
  for _ in $(seq 1 300); do
    geometry="$(shown_window_geometry "$title")"
    [ -n "$geometry" ] && break
    sleep 0.1
  done
  [ -n "$geometry" ] || { echo "the progress window \"$title\" did not appear" >&2; return 1; }
  sleep "$delay"
  capture_screen_area "$geometry" "$picture"
  # Shown only once: still there now means it was there for the whole capture.
  [ -n "$(shown_window_geometry "$title")" ] ||
    { rm -f "$picture"; echo "the progress window went before its picture was taken" >&2; return 1; }
}

# Runs a setup under Wine with the picture taken meanwhile, then checks what it installed.
# Arguments: the setup, the picture, the picture's delay, the trace file.
install_and_check() {
  local setup="$1" picture="$2" delay="$3" trace="$4" code captured
  rm -rf "$target_unix"
  capture_progress_window "$picture" "$delay" &
  local capture_pid=$!
  set +e
  LC_ALL=en_US.UTF-8 wine "$setup" </dev/null | tr -d '\r' >"$trace"
  code=${PIPESTATUS[0]}
  wait "$capture_pid"
  captured=$?
  set -e

  local expected_code
  expected_code="$(instruction_value Engine ExitCode)"
  echo "launcher exit code: $code (the engine's instructions say ${expected_code:-0})"
  [ "$code" -eq "${expected_code:-0}" ] || fail "the launcher did not end with the exit code of the instructions"

  local report="$target_unix/engine-report.txt" command_line=""
  if [ -f "$report" ]; then
    report_value() { tr -d '\r' <"$report" | sed -n "s/^$1=//p"; }
    command_line="$(report_value CommandLine)"
    echo "engine's command line: $command_line"
    echo "engine installed: $(report_value Installed | sed 's/.*\\//' | paste -sd ' ')" \
         "$(report_value AgentSettings | sed 's/.*\\/and the settings /')"
    local error
    error="$(report_value Error)"
    [ -z "$error" ] || fail "the engine reports: $error"
    [ "$(report_value AtomRemoved)" = 1 ] || fail "the engine did not signal completion"
  else
    fail "no engine report at $target\\engine-report.txt"
  fi

  # Each file of the instructions, byte for byte as packed; the agent and its settings present.
  local checked=() name
  while read -r name; do
    if cmp -s "$out/product/$name" "$target_unix/$name"; then checked+=("$name"); else fail "$name not installed as packed"; fi
  done < <(instruction_values Files)
  for name in "$(instruction_value Agent File)" "$(instruction_value Agent SettingsFile)"; do
    if [ -s "$target_unix/$name" ]; then checked+=("$name"); else fail "$name not installed"; fi
  done
  echo "in $target: ${checked[*]} (checked)"

  # The work folder is the engine's folder on its command line.
  local work="${command_line#\"}"
  work="${work%%\"*}"
  work="${work%\\*}"
  if [ -z "$work" ]; then
    fail "the work folder is unknown"
  elif [ -e "$(winepath -u "$work" 2>/dev/null)" ]; then
    fail "the work folder $work is still there"
  else
    echo "work folder $work: gone"
  fi
  if [ "$captured" -eq 0 ]; then echo "progress window picture: ${picture#"$root/"}"; else fail "no picture of the progress window"; fi
  echo "(the launcher's trace: ${trace#"$root/"})"
}

# The progress window is shown for about two seconds: from a second before extraction until
# the engine starts. Taken a little more than a second after it appears, the picture shows
# the extraction done.
echo "== setup.exe under Wine"
install_and_check "$out/setup.exe" "$out/progress-window.png" 1.2 "$out/trace.txt"

# The web launcher shows the window while it downloads; the picture is taken about half-way
# through the download (at the server's rate).
echo "== web/setup.exe under Wine: download from nginx, token check, setup"
echo "package file: $package_bytes bytes at http://127.0.0.1:$web_port/slow/product/sample-package.exe"
install_and_check "$out/web/setup.exe" "$out/web-download-window.png" \
  "$(awk -v b="$package_bytes" 'BEGIN { printf "%.1f", b / 262144 / 2 }')" "$out/web-trace.txt"
# The whole file at least once (the launcher also touches the address once before it fetches).
fetched="$(awk -v size="$package_bytes" '$7 == "/slow/product/sample-package.exe" && $9 == 200 && $10 >= size' \
             "$servers/nginx-access.log" | wc -l)"
echo "nginx sent the whole package file $fetched time(s)"
[ "$fetched" -ge 1 ] || fail "nginx did not send the whole package file"
[ ! -e "$(winepath -u "$(wine cmd.exe /c echo %TEMP% | tr -d '\r')" 2>/dev/null)/sample-package.exe" ] ||
  fail "the downloaded package is still in the temporary folder"

source "$root/scripts/update-demo.sh"
run_update_demo
exit $failed
