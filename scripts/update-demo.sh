# Sourced by scripts/main-job.sh, which has built the programs, started nginx on 127.0.0.1
# ($web_port, files in $servers/www) and the Wine desktop. The update demo: the sample product v1
# is installed by its setup (agent, settings file, SampleApp running); its agent's work copy
# starts; v2's setup and update description are published on nginx; the agent finds v2, offers
# it (the demo answers as the user), downloads it with its progress window, checks its token,
# closes SampleApp the way the description says, runs the v2 setup, records the new version,
# starts SampleApp again and starts itself anew. Prints each step from the agent's run log and
# its listener notices, and saves pictures of the offer and of the download. The publisher signs
# what it publishes: the agent carries the public key and uses only files whose signature
# verifies. A last step publishes v3 with its setup changed after signing: the agent refuses it.

# The agent's files and the Windows programs of the demo all show in the desktop of the setup.
update_demo_desktop() {
  local program
  for program in setup-v1.exe SampleAgent.exe X_SampleAgent.exe SampleApp.exe Engine.exe box_player.exe \
                 notice_listener.exe; do
    desktop_for_program "$program" VellumSample 800x600
  done
}

# Seconds since the epoch, with milliseconds.
now_seconds() { date +%s.%3N; }

# Waits (at most $2 seconds) until a shown window has the title $1.
wait_for_window() {
  local i
  for i in $(seq 1 $(( $2 * 10 ))); do
    [ -n "$(shown_window_geometry "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

# The user at the agent's next box: prints it, keeps it up for a picture ($2, optional) and
# presses the button $1.
answer_box() {
  local button="$1" picture="${2:-}" log="$demo/box-$RANDOM.txt" player geometry=""
  wine "$programs/box_player.exe" "$button" 1500 90000 >"$log" 2>/dev/null &
  player=$!
  for _ in $(seq 1 1000); do
    geometry="$(awk '/^window / { printf "%dx%d+%d+%d", $4, $5, $2, $3 }' "$log" | tr -d '\r')"
    [ -n "$geometry" ] && break
    kill -0 "$player" 2>/dev/null || break
    sleep 0.1
  done
  # The desktop sits at the screen's top left, so window and screen coordinates agree.
  if [ -n "$geometry" ] && [ -n "$picture" ]; then
    capture_screen_area "$geometry" "$picture" && echo "   picture: ${picture#"$root/"}"
  fi
  wait "$player" || { fail "no box with $button: $(tr -d '\r' <"$log")"; return 1; }
  echo "   the user sees: $(tr -d '\r' <"$log" | sed -n 's/^box //p')"
  echo "   the user presses: $button"
}

run_update_demo() {
  demo="$out/update"
  rm -rf "$demo" && mkdir -p "$demo/v1" "$demo/v2"
  local location="http://127.0.0.1:$web_port/sample" v2_location="http://127.0.0.1:$web_port/slow/sample"
  local options_v1=("${options[@]}" "--update-location=$location" --agent-run-log
                    "--publisher-key=$demo/publisher.pub")

  echo "== update demo: v1 installed, v2 published on nginx, the agent updates the product"
  cp -p "$samples/product/"* "$programs/Engine.exe" "$programs/SampleApp.exe" "$demo/v1/"
  echo "-- the publisher's key pair (the public key goes into the setups, the private key signs)"
  "$vpack" key --new "$demo/publisher" | sed "s|$root/||; s/^/   /"
  cp -p "$demo/v1/"* "$demo/v2/"
  printf '\r\nThis is version 2 of the sample product.\r\n' >>"$demo/v2/readme.txt"
  sed -i 's/^VersionOriginal=1/VersionOriginal=2/' "$demo/v2/Engine.ini"
  "$vpack" build --stub "$programs/launcher.exe" --output "$demo/setup-v1.exe" \
    --languages "$samples/languages.ini" "${options_v1[@]}" "$demo/v1" >/dev/null
  "$vpack" build --stub "$programs/launcher.exe" --output "$demo/sample-setup-2.exe" \
    --languages "$samples/languages.ini" "${options_v1[@]}" "$demo/v2" >/dev/null
  update_demo_desktop

  echo "-- v1: setup-v1.exe installs the product, its agent and the agent's settings file"
  rm -rf "$target_unix"
  local code=0
  LC_ALL=en_US.UTF-8 wine "$demo/setup-v1.exe" </dev/null >/dev/null 2>&1 || code=$?
  [ "$code" -eq 0 ] || fail "setup-v1.exe ended with $code"
  local settings="$target_unix/sample.original" run_log="$target_unix/X_SampleAgent.log"
  [ -f "$settings" ] || { fail "no settings file $settings"; return; }
  echo "   settings file: VersionOriginal=$(settings_value VersionOriginal)"
  wine "$target\\SampleApp.exe" </dev/null >/dev/null 2>&1 &
  wait_for_window "Vellum Sample" 30 || fail "SampleApp did not start"
  echo "   SampleApp runs"

  echo "-- v2 published: $location/sample.ini and $v2_location/sample-setup-2.exe"
  mkdir -p "$servers/www/sample"
  cp "$demo/sample-setup-2.exe" "$servers/www/sample/"
  local size
  size="$(stat -c %s "$demo/sample-setup-2.exe")"
  printf '%s\r\n' "[NewSetup]" "VersionNew=2" "Stamp=2" "ProgramName=Vellum Sample" \
    "DownloadURL_UPDATE=$v2_location" "NameOfUpdateFile=sample-setup-2.exe" "SizeOfUpdateFile=$size" \
    "RequestConfirmationBeforeDownload=1" "RequestConfirmationBeforeInstall=1" \
    "RunningProcess=<InstallDir>SampleApp.exe" "ShutDownMethod=Using WM_CLOSE" "RestartProcess=1" \
    "InformFinish=1" >"$servers/www/sample/sample.ini"
  "$vpack" sign --key "$demo/publisher.key" "$servers/www/sample/sample-setup-2.exe" "$servers/www/sample/sample.ini" |
    sed "s|$servers/www/|   |; s| of .* with key| with key|"
  local published
  published="$(now_seconds)"

  echo "-- the agent starts (its first decision at its first tick: /DELAY=0) with a listener"
  wine "$programs/notice_listener.exe" 300 >"$demo/notices.txt" 2>/dev/null &
  local listener=$! registration=""
  for _ in $(seq 1 100); do
    registration="$(sed -n 's/^listen //p' "$demo/notices.txt" | tr -d '\r')"
    [ -n "$registration" ] && break
    sleep 0.1
  done
  LC_ALL=en_US.UTF-8 wine "$target\\SampleAgent.exe" /DELAY=0 "/WM_MSG=$registration" </dev/null >/dev/null 2>&1 ||
    fail "SampleAgent.exe ended with $?"

  echo "-- the offer"
  answer_box "&Yes" "$out/update-offer.png" || return
  echo "-- the download (the agent's window, at nginx's 256 KB/s)"
  if wait_for_window "$title" 30; then
    sleep 1
    capture_screen_area "$(shown_window_geometry "$title")" "$out/update-download.png" &&
      echo "   picture: ${out#"$root/"}/update-download.png"
  else
    fail "the agent's download window did not show"
  fi
  echo "-- the install question"
  answer_box "&Yes" || return
  echo "-- SampleApp closed, the v2 setup runs, the version is recorded"
  echo "-- the finish question"
  answer_box "&Yes" || return
  local restarted=""
  for _ in $(seq 1 300); do
    if [ -n "$(shown_window_geometry "Vellum Sample")" ]; then restarted="$(now_seconds)"; break; fi
    sleep 0.1
  done
  [ -n "$restarted" ] || fail "SampleApp did not start again"
  wait "$listener" || true

  echo "-- the agent starts itself anew (its agent file waits 10 s for this copy to end)"
  local fresh=""
  for _ in $(seq 1 300); do
    [ "$(grep -c ' X WinMain' "$run_log" 2>/dev/null)" -ge 2 ] && { fresh=1; break; }
    sleep 0.1
  done
  [ -n "$fresh" ] || fail "no fresh agent copy"

  echo "-- the steps from the agent's run log (${run_log#"$root/"}):"
  tr -d '\r' <"$run_log" | grep -E 'GetOkToPerformAU|PerformAutoUpdate\(\)|Download (START|END)|Shut Down Process|ReStartAutoUpdateExe|WinExec - |X WinMain' |
    sed 's/^/   /'
  echo "-- the listener's notices (40 description, 41 setup download, 42 setup run; 1 begins, 2 ends):"
  tr -d '\r' <"$demo/notices.txt" | sed -n 's/^notice \([0-9]*\) \([0-9]*\) \([0-9-]*\)/   at \1 ms: \2,\3/p'
  local expected="40,1 40,2 41,1 41,2 42,1 42,2"
  local got
  got="$(tr -d '\r' <"$demo/notices.txt" | awk '$1 == "notice" && $3 >= 40 && $3 <= 42 { printf "%s%s,%s", sep, $3, $4; sep = " " }')"
  [ "$got" = "$expected" ] || fail "the notices were \"$got\", not \"$expected\""

  echo "-- checked:"
  local version
  version="$(settings_value VersionOriginal)"
  echo "   VersionOriginal=$version"
  [ "$version" = 2 ] || fail "VersionOriginal is $version, not 2"
  if cmp -s "$demo/v2/readme.txt" "$target_unix/readme.txt"; then echo "   readme.txt is version 2's"; else fail "readme.txt is not version 2's"; fi
  [ ! -e "$target_unix/sample-setup-2.exe" ] && echo "   the downloaded setup is deleted" || fail "the downloaded setup is still there"
  if [ -n "$restarted" ]; then
    echo "   from the publication to SampleApp running again: $(awk -v a="$published" -v b="$restarted" 'BEGIN { printf "%.1f", b - a }') s" \
         "(with the demo's 3 x 1.5 s at the boxes and the engine's 1.5 s dialog)"
  fi

  refuse_tampered_setup
  wine "$target\\SampleAgent.exe" /STOP=0 </dev/null >/dev/null 2>&1 || true
  wine taskkill /IM SampleApp.exe >/dev/null 2>&1 || true
}

# v3 is published signed, then one byte of its setup changes (a letter of the DOS stub's
# message: the setup would still run). The user asks the agent to check: it fetches the setup,
# finds that its signature does not verify, deletes it and says so; nothing runs.
refuse_tampered_setup() {
  echo "-- v3 published signed, then its setup changed by one byte on the server"
  local www="$servers/www/sample" run_log="$target_unix/X_SampleAgent.log"
  cp "$demo/sample-setup-2.exe" "$www/sample-setup-3.exe"
  printf '%s\r\n' "[NewSetup]" "VersionNew=3" "Stamp=3" "ProgramName=Vellum Sample" \
    "DownloadURL_UPDATE=http://127.0.0.1:$web_port/sample" "NameOfUpdateFile=sample-setup-3.exe" \
    "SizeOfUpdateFile=$(stat -c %s "$www/sample-setup-3.exe")" "RunningProcess=<InstallDir>SampleApp.exe" \
    "ShutDownMethod=Using WM_CLOSE" >"$www/sample.ini"
  "$vpack" sign --key "$demo/publisher.key" "$www/sample-setup-3.exe" "$www/sample.ini" >/dev/null
  printf 'X' | dd of="$www/sample-setup-3.exe" bs=1 seek=$((0x50)) conv=notrunc status=none
  echo "-- the user asks for a check (SampleAgent.exe /TEST=2)"
  LC_ALL=en_US.UTF-8 wine "$target\\SampleAgent.exe" /TEST=2 </dev/null >/dev/null 2>&1 || true
  answer_box "&Yes" || return
  answer_box "&OK" || return
  local refused=""
  for _ in $(seq 1 100); do
    grep -q "Signature check failed: sample-setup-3.exe" "$run_log" 2>/dev/null && { refused=1; break; }
    sleep 0.1
  done
  tr -d '\r' <"$run_log" | grep -E "Signature check failed|ERROR: " | tail -2 | sed 's/^/   /'
  [ -n "$refused" ] || fail "the tampered setup was not refused"
  local version
  version="$(settings_value VersionOriginal)"
  [ "$version" = 2 ] && echo "   VersionOriginal=2: nothing was installed" || fail "VersionOriginal is $version after the refusal"
  [ ! -e "$target_unix/sample-setup-3.exe" ] && echo "   the refused setup is deleted" || fail "the refused setup is still there"
}

settings_value() {
  tr -d '\r' <"$target_unix/sample.original" | sed -n "s/^$1=//p" | head -1
}
