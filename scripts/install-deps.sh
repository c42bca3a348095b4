#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, or only the packages named as
# arguments; does nothing when all is there.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(cmake g++ ninja-build python3 zlib1g-dev libssl-dev openssl libgtest-dev googletest
          g++-mingw-w64-i686 libz-mingw-w64-dev osslsigncode
          wine wine32:i386 xvfb xauth x11-apps x11-utils imagemagick procps
          fonts-wine fonts-dejavu-core nginx-light)
if [ $# -gt 0 ]; then packages=("$@"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
# The tests start their own web server; a package must not start the system's on port 80.
# A policy file of our own keeps services down during the install and goes afterwards.
policy=/usr/sbin/policy-rc.d
own_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  own_policy=1
fi
status=0
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" || status=$?
if [ -n "$own_policy" ]; then $SUDO rm -f "$policy"; fi
exit $status
