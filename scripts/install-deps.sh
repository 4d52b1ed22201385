#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is there.
set -euo pipefail
pkgs=(build-essential cmake ninja-build clang pkg-config
      qt6-base-dev qt6-serialport-dev libqt6serialport6-dev libgl-dev
      libsqlite3-dev libfreexl-dev
      libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-nanum fonts-liberation qt6-translations-l10n
      poppler-utils gnumeric
      xvfb openbox x11-utils)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
