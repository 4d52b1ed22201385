#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (no display needed).
# CORV_BUILD_TYPE=RelWithDebInfo builds with debug information, for a debugger.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# The tests write many small databases: on a memory file system their syncs do not wait
# for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR="$(mktemp -d /dev/shm/corv-tests-XXXXXX)"
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
