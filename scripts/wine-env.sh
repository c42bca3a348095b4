# Sourced by the scripts that run Windows programs: a private X server and Wine prefix.
# wine_up starts them, wine_down (installed as an EXIT trap) stops everything it started.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The prefix (VELLUM_WINEPREFIX or build/wineprefix) and the settings, whatever the caller's
# environment holds.
source "$root/scripts/wine-vars.sh"
wine_vars
xvfb_pid=""

start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "could not start Xvfb" >&2
  return 1
}

# own_display=1 starts a virtual X server even when DISPLAY is set (tests never use the
# user's screen); otherwise the user's display is used when there is one.
wine_up() {
  local own_display="${1:-1}"
  if [ "$own_display" = 1 ] || [ -z "${DISPLAY:-}" ]; then start_xvfb; fi
  # Start Wine only now that the display is up: a wineserver without one hangs later windows.
  wineserver -k >/dev/null 2>&1 || true
  if [ ! -f "$WINEPREFIX/.vellum-ready" ]; then
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.vellum-ready"
  fi
  mount_small_drive
  make_cd_drive
  wineserver -p
  # Start Wine's background services now, detached from any pipe: started later by a test,
  # they would inherit its output pipe and keep the reader waiting after the test ends.
  wine cmd.exe /c exit </dev/null >/dev/null 2>&1
  # Keep one idle Windows process for the whole run: Wine's desktop process ends a few seconds
  # after the last one and every later program would pay for starting it again.
  (sleep 100000 | wine cmd.exe >/dev/null 2>&1) &
  keepalive_pid=$!
  trap wine_down EXIT
}

# D: is a small fixed drive (an 8 MiB tmpfs) for tests of a temporary drive without room. Where
# mounting is not allowed there is no D:, and those tests say that they were skipped.
small_drive_mounted=""
mount_small_drive() {
  local dir="$WINEPREFIX/small-drive"
  mkdir -p "$dir"
  if ! mountpoint -q "$dir"; then
    mount -t tmpfs -o size=8m vellum-small "$dir" 2>/dev/null || return 0
    small_drive_mounted="$dir"
  fi
  ln -sfn "$dir" "$WINEPREFIX/dosdevices/d:"
}

# E: is a drive that Wine reports as a CD drive, backed by a plain folder, for tests of volume
# sets on removable disks: the launcher asks Wine to eject its medium, which Wine refuses
# (ERROR_NOT_SUPPORTED) and the folder stays readable. Wine's mount manager reads the drive
# types only when it starts, so the first time Wine is restarted after the type is set.
make_cd_drive() {
  mkdir -p "$WINEPREFIX/cd-drive"
  ln -sfn "$WINEPREFIX/cd-drive" "$WINEPREFIX/dosdevices/e:"
  if ! grep -q '^"e:"="cdrom"' "$WINEPREFIX/system.reg"; then
    wine reg add 'HKLM\Software\Wine\Drives' /v e: /d cdrom /f </dev/null >/dev/null 2>&1 || true
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
  fi
}

wine_down() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$small_drive_mounted" ]; then
    umount "$small_drive_mounted" 2>/dev/null || true
    small_drive_mounted=""
  fi
  if [ -n "${keepalive_pid:-}" ]; then
    pkill -P "$keepalive_pid" 2>/dev/null || true
    wait "$keepalive_pid" 2>/dev/null || true
    keepalive_pid=""
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}
