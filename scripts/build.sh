#!/usr/bin/env bash
# Configures and builds into ./build: Release without debug information, unless
# CORV_BUILD_TYPE asks for another (RelWithDebInfo for a debugger). Uses ccache when present.
# CORV_BUILD_DIR names another build folder, CORV_CMAKE_ARGS adds options and CORV_JOBS
# limits the cores (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${CORV_BUILD_DIR:-build}"
build_type="${CORV_BUILD_TYPE:-Release}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" ${CORV_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"${CORV_JOBS:-$(nproc)}"
