#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing: on a machine
# that has them all it needs neither root nor the network. `--check` names the missing ones,
# one a line, installs nothing and ends with 1 when any is missing. A user who is not root and
# has no sudo is told which packages are missing and the command to run as root.
# Real package names only: dpkg never reports a virtual one (a name another package provides)
# as installed.
set -euo pipefail
pkgs=(build-essential cmake ninja-build clang libclang-rt-dev pkg-config
      qt6-base-dev qt6-serialport-dev libgl-dev
      libsqlite3-dev libfreexl-dev zlib1g-dev
      libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
      libgtest-dev libgmock-dev googletest libbenchmark-dev
      fonts-nanum fonts-liberation qt6-translations-l10n
      poppler-utils gnumeric valgrind
      xvfb openbox x11-utils)

installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ "${1:-}" = --check ]; then
  [ ${#missing[@]} -eq 0 ] || printf '%s\n' "${missing[@]}"
  [ ${#missing[@]} -eq 0 ]
  exit
fi
[ ${#missing[@]} -eq 0 ] && exit 0

install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  "${install[@]}"
elif command -v sudo >/dev/null; then
  echo "install-deps.sh: installing with sudo: ${missing[*]}" >&2
  sudo apt-get update -qq
  sudo "${install[@]}"
else
  cat >&2 <<MESSAGE
install-deps.sh: these packages are missing: ${missing[*]}
Installing them needs root, and sudo is not installed. As root, run:
  apt-get update && apt-get install -y ${missing[*]}
MESSAGE
  exit 1
fi
