#!/usr/bin/env bash
# Authenticode-signed setups: vpack build --sign-with signs a setup, the first file of a volume
# set and a web setup's two programs through osslsigncode with a test certificate made here;
# osslsigncode verifies them, vpack reads them (the package before the signature is found by
# its end marker), and a signed setup runs under Wine to its engine. One byte of the package
# changed after signing breaks the signature, since the signature covers the package. A wrong
# password leaves nothing behind.
# Usage: authenticode_test.sh NATIVE_VPACK LAUNCHER_EXE ENGINE_EXE
set -euo pipefail
vpack="$1"
launcher="$2"
engine="$3"
wine_run="$(dirname "$0")/../../scripts/wine-run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAILED: $*" >&2; exit 1; }
verified() { osslsigncode verify -CAfile cert.pem "$1" >/dev/null 2>&1; }

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Vellum Test Publisher" 2>/dev/null
printf 'test secret\n' >password.txt
openssl pkcs12 -export -out publisher.p12 -inkey key.pem -in cert.pem -passout file:password.txt

mkdir product target
cp "$engine" product/Engine.exe
printf '[Engine]\r\nTargetFolder=%s\r\nExitCode=7\r\nDialogMilliseconds=0\r\n[Files]\r\n1=data.txt\r\n' \
  "$(winepath -w "$work/target" 2>/dev/null)" >product/Engine.ini
head -c 1500000 /dev/urandom >product/data.txt

# A setup: signed, verified, read by vpack, and run under Wine to its engine.
"$vpack" build --stub "$launcher" -o setup.exe --run=Engine.exe --sign-with=publisher.p12 \
  --sign-password-file=password.txt product >build.txt || fail "vpack build --sign-with: $(cat build.txt)"
grep -q "setup.exe: signed with publisher.p12" build.txt || fail "no word of the signature: $(cat build.txt)"
verified setup.exe || fail "osslsigncode does not verify the signed setup"
"$vpack" verify setup.exe >/dev/null || fail "vpack verify refuses the signed setup"
"$vpack" list setup.exe | grep -q "Executable image: yes, end marker" || fail "vpack list does not find the end marker"
[ "$(stat -c %s setup.exe)" -gt "$("$vpack" list setup.exe | sed -n 's/.*end marker \([0-9]*\).*/\1/p')" ] ||
  fail "the signature does not lie after the package"
"$vpack" extract setup.exe extracted >/dev/null || fail "vpack extract refuses the signed setup"
cmp -s extracted/data.txt product/data.txt || fail "extracted data.txt differs"
code=0
"$wine_run" setup.exe </dev/null >/dev/null 2>&1 || code=$?
[ "$code" -eq 7 ] || fail "the signed setup ended with $code, not the engine's 7"
cmp -s target/data.txt product/data.txt || fail "the signed setup did not install data.txt"

# One byte of the package changed after signing: the signature no longer holds.
cp setup.exe changed.exe
start="$("$vpack" list setup.exe | sed -n 's/^  PackageStart=//p')"
printf 'X' | dd of=changed.exe bs=1 seek=$((start + 100)) conv=notrunc status=none
if verified changed.exe; then fail "osslsigncode verifies a setup whose package changed"; fi

# A volume set's first file, and a web setup's launcher and package file.
"$vpack" build --stub "$launcher" -o volumes.exe --run=Engine.exe --volume-size=1M \
  --sign-with=publisher.p12 --sign-password-file=password.txt product >/dev/null || fail "signed volume set"
verified volumes.exe || fail "osslsigncode does not verify the volume set's first file"
"$vpack" verify volumes.exe >/dev/null || fail "vpack verify refuses the signed volume set"
mkdir web
"$vpack" build --stub "$launcher" -o web/websetup.exe --run=Engine.exe --web=http://127.0.0.1:9/setups \
  --package-file=product.exe --sign-with=publisher.p12 --sign-password-file=password.txt product >/dev/null ||
  fail "signed web setup"
for program in web/websetup.exe web/product.exe; do
  verified "$program" || fail "osslsigncode does not verify $program"
  "$vpack" verify "$program" >/dev/null || fail "vpack verify refuses $program"
done

# A wrong password: no setup is left, signed or not.
printf 'wrong\n' >wrong.txt
if "$vpack" build --stub "$launcher" -o refused.exe --sign-with=publisher.p12 --sign-password-file=wrong.txt \
     product >/dev/null 2>err.txt; then fail "a wrong password signed"; fi
grep -q "nothing was kept" err.txt || fail "no clear error: $(cat err.txt)"
[ ! -e refused.exe ] || fail "an unsigned setup was left behind"
echo "authenticode: ok"
