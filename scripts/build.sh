#!/usr/bin/env bash
# Configures and builds into ./build: Release without debug information, unless
# CORV_BUILD_TYPE asks for another (RelWithDebInfo for a debugger). Uses ccache when present.
set -euo pipefail
cd "$(dirname "$0")/.."
build_type="${CORV_BUILD_TYPE:-Release}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" ${CORV_CMAKE_ARGS:-} >/dev/null
cmake --build build -j"$(nproc)"
