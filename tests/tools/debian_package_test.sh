#!/usr/bin/env bash
# The Debian package of the publisher's tools: cpack builds it from the native tree, it is
# unpacked into a scratch root (dpkg -x), and the vpack in it builds a setup without --stub
# from the launcher installed beside it; the setup runs under Wine to its engine. The package's
# fields, files and man page are checked on the way.
# Usage: debian_package_test.sh NATIVE_BUILD_DIR
set -euo pipefail
native="$1"
wine_run="$(dirname "$0")/../../scripts/wine-run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

(cd "$work" && cpack --config "$native/CPackConfig.cmake" >cpack.txt 2>&1) || fail "cpack: $(cat "$work/cpack.txt")"
deb="$(ls "$work"/*.deb)"
info="$(dpkg-deb -I "$deb")"
for field in "Package: vellum" "Depends: .*libssl3" "Recommends: osslsigncode"; do
  grep -q "$field" <<<"$info" || fail "the package lacks \"$field\""
done
dpkg-deb -x "$deb" "$work/root"
usr="$work/root/usr"
for file in bin/vpack share/vellum/launcher.exe share/vellum/Engine.exe share/man/man1/vpack.1 \
            share/doc/vellum/README.md; do
  [ -f "$usr/$file" ] || fail "the package has no /usr/$file"
done
warnings="$(groff -man -Tutf8 -ww -z "$usr/share/man/man1/vpack.1" 2>&1)"
[ -z "$warnings" ] || fail "the man page has faults: $warnings"

mkdir "$work/product" "$work/target"
cp "$usr/share/vellum/Engine.exe" "$work/product/"
printf '[Engine]\r\nTargetFolder=%s\r\nExitCode=4\r\nDialogMilliseconds=0\r\n[Files]\r\n1=data.txt\r\n' \
  "$(winepath -w "$work/target" 2>/dev/null)" >"$work/product/Engine.ini"
printf 'packed by the installed vpack\n' >"$work/product/data.txt"
cd "$work"
"$usr/bin/vpack" build -o setup.exe --run=Engine.exe product >/dev/null || fail "the installed vpack cannot build"
"$usr/bin/vpack" list setup.exe | grep -q "Executable image: yes" || fail "the setup has no launcher: the stub was not found"
# The setup is the installed launcher (its end marker, bytes 248..255, set) and the package.
stub_size="$(stat -c %s "$usr/share/vellum/launcher.exe")"
cmp -s <(head -c "$stub_size" setup.exe | tail -c +257) <(tail -c +257 "$usr/share/vellum/launcher.exe") ||
  fail "the setup does not begin with the installed launcher"
"$usr/bin/vpack" build --bare -o bare.pkg product >/dev/null
"$usr/bin/vpack" list bare.pkg | grep -q "Executable image: no" || fail "--bare still took the stub"
code=0
"$wine_run" setup.exe </dev/null >/dev/null 2>&1 || code=$?
[ "$code" -eq 4 ] || fail "the setup ended with $code, not the engine's 4"
cmp -s target/data.txt product/data.txt || fail "the setup did not install data.txt"
echo "debian package: ok ($(stat -c %s "$deb") bytes)"
