# Sourced by the benchmarks that download under Wine: builds both trees, starts nginx (and the
# fault server) in build/$1 and Wine on a private display, stops them when the script ends, and
# sets $root, $state (the servers' folder, files served from $state/www) and $port.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
state="$root/build/$1"
"$root/tests/http/servers.sh" start "$state" >/dev/null
source "$root/scripts/wine-env.sh"
wine_up 1
trap '"$root/tests/http/servers.sh" stop "$state"; wine_down' EXIT
port="$(sed -n 's/^web=//p' "$state/servers.txt")"
