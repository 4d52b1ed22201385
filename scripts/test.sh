#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (no display needed).
# CORV_BUILD_TYPE=RelWithDebInfo builds with debug information, for a debugger.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/memory_tmpdir.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
