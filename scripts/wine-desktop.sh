# Sourced by the scripts that show Windows programs to take pictures of them: their Wine prefix
# (apart from the tests' one, as it holds desktop settings), with Wine's Marlett font for the
# title-bar buttons; Wine virtual desktops, in which Wine draws the title bars itself (a private
# X server has no window manager); finding a shown window and capturing part of the screen.

desktop_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export VELLUM_WINEPREFIX="${VELLUM_WINEPREFIX:-$desktop_root/build/wineprefix}-screenshots"
source "$desktop_root/scripts/wine-env.sh"

# wine_up (argument: 1 for a private X server even when DISPLAY is set), then the fonts. Debian's
# Wine does not look for its fonts where fonts-wine puts them, but a prefix takes the fonts in
# its Windows font folder. (Wine's Tahoma stays out: it has no Hebrew letters, and without it
# the texts get DejaVu Sans, which has them.)
desktop_up() {
  wine_up "$1"
  local marlett=/usr/share/wine/fonts/marlett.ttf fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f "$marlett" ] && [ ! -f "$fonts/marlett.ttf" ]; then cp "$marlett" "$fonts/"; fi
}

# Runs every program of this file name (and the programs it starts) in the Wine virtual desktop
# NAME of SIZE (800x600). Unlike "wine explorer /desktop=NAME,SIZE PROGRAM", "wine PROGRAM" then
# still ends with the program's exit code.
desktop_for_program() {
  local program="$1" name="$2" size="$3"
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$program\\Explorer" /v Desktop /d "$name" /f >/dev/null
  wine reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v "$name" /d "$size" /f >/dev/null
}

# Prints WIDTHxHEIGHT+X+Y (on the screen) of a shown X window with exactly this title; nothing
# when there is none. In a virtual desktop each top-level window is an X window of its own.
shown_window_geometry() {
  local title="$1" id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\": (" | awk '{ print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | awk '
      /Absolute upper-left X:/ { x = $NF }  /Absolute upper-left Y:/ { y = $NF }
      /^ *Width:/ { w = $NF }  /^ *Height:/ { h = $NF }  /Map State: IsViewable/ { shown = 1 }
      END { if (shown) printf "%dx%d+%d+%d\n", w, h, x, y }'
  done
}

# Saves the screen's rectangle WIDTHxHEIGHT+X+Y as a PNG file.
capture_screen_area() {
  import -window root -crop "$1" +repage "$2"
}
