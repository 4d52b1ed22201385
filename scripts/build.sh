#!/usr/bin/env bash
# Configures and builds into ./build: Release without debug information, unless
# CORV_BUILD_TYPE asks for another (RelWithDebInfo for a debugger). A new build folder takes
# clang and Ninja when they are installed (clang parses our Qt headers and reads precompiled
# headers about three times faster than g++); CXX picks another compiler. Uses ccache when
# present. CORV_BUILD_DIR names another build folder, CORV_CMAKE_ARGS adds options and
# CORV_JOBS limits the cores (default: all). Arguments name the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${CORV_BUILD_DIR:-build}"
build_type="${CORV_BUILD_TYPE:-Release}"
args=(-DCMAKE_BUILD_TYPE="$build_type")
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  command -v ninja >/dev/null && args+=(-G Ninja)
  [ -z "${CXX:-}" ] && command -v clang++ >/dev/null && args+=(-DCMAKE_CXX_COMPILER=clang++)
fi
# ccache takes a compile that reads a precompiled header only when told that the header's macros
# and time stamps may be trusted (CMakeLists.txt keeps clang's time stamp out of the header).
command -v ccache >/dev/null &&
  args+=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
cmake -S . -B "$build_dir" "${args[@]}" ${CORV_CMAKE_ARGS:-} >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build "$build_dir" -j"${CORV_JOBS:-$(nproc)}" "${targets[@]}"
