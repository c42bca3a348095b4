# The Wine settings every Windows program of the project runs with, in one place: sourced by
# wine-env.sh (a run with its own X server and prefix) and by wine-run (ctest's emulator).
#   WINEPREFIX        the project's own prefix, never ~/.wine: VELLUM_WINEPREFIX (parallel
#                     work uses a prefix of its own), else build/wineprefix
#   WINEARCH          win32, always: the programs and the prefix are 32-bit
#   WINEDEBUG         -all: no Wine trace in the programs' output
#   WINEDLLOVERRIDES  no Mono or Gecko, so that making a prefix never waits on their install
#                     dialogs
# wine_vars sets them all; "wine_vars keep" keeps those the environment has already (wine-run
# inside a run of wine-env.sh, or of another worktree, gets that run's prefix).
wine_vars() {
  local vars_root
  vars_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  [ "${1:-}" = keep ] || unset WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  export WINEPREFIX="${WINEPREFIX:-${VELLUM_WINEPREFIX:-$vars_root/build/wineprefix}}"
  export WINEARCH=win32
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}
