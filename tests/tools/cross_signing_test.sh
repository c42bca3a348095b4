#!/usr/bin/env bash
# Signatures made by one build of vpack are checked by the other: the native vpack (OpenSSL's
# libcrypto) and vpack.exe under Wine (CryptoAPI, the code the launcher checks with), with the
# openssl tool as a third party. Keys made by either are read by both.
# Usage: cross_signing_test.sh NATIVE_VPACK VPACK_EXE
set -euo pipefail
native="$1"
windows="$2"
wine_run="$(dirname "$0")/../../scripts/wine-run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
vpack_exe() { "$wine_run" "$windows" "$@" 2>/dev/null | tr -d '\r'; return "${PIPESTATUS[0]}"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

head -c 3000000 /dev/urandom > setup.exe
printf '[NewSetup]\r\nVersionNew=2\r\n' > upd.info

# Native key and signatures, checked by vpack.exe.
"$native" key --new native >/dev/null
"$native" sign --key native.key setup.exe upd.info >/dev/null
vpack_exe verify --key native.pub setup.exe | grep -q "signature ok" || fail "vpack.exe refuses a native signature"
vpack_exe verify --key native.pub upd.info | grep -q "signature ok" || fail "vpack.exe refuses a native signature"

# vpack.exe's key and signatures, checked natively and by openssl.
vpack_exe key --new windows >/dev/null || fail "vpack.exe key --new"
openssl rsa -check -noout -in windows.key >/dev/null || fail "openssl refuses vpack.exe's private key"
[ "$(openssl pkey -pubout -in windows.key)" = "$(cat windows.pub)" ] || fail "vpack.exe's public key is not its private key's"
vpack_exe sign --key windows.key setup.exe >/dev/null || fail "vpack.exe sign"
"$native" verify --key windows.pub setup.exe | grep -q "signature ok" || fail "native vpack refuses vpack.exe's signature"
openssl dgst -sha256 -verify windows.pub -signature setup.exe.sig setup.exe >/dev/null || fail "openssl refuses vpack.exe's signature"

# vpack.exe signs with the native key too, and the signatures are the same bytes (PKCS #1 v1.5
# is deterministic); each side refuses the other's key for it.
cp setup.exe.sig windows.sig
vpack_exe sign --key native.key setup.exe >/dev/null
cp setup.exe.sig from-windows.sig
"$native" sign --key native.key setup.exe >/dev/null
cmp -s setup.exe.sig from-windows.sig || fail "the two builds sign the same file differently"
cp windows.sig setup.exe.sig
if vpack_exe verify --key native.pub setup.exe >/dev/null; then fail "vpack.exe accepts another key's signature"; fi
if "$native" verify --key native.pub setup.exe >/dev/null 2>&1; then fail "native vpack accepts another key's signature"; fi
echo "cross signing: ok"
