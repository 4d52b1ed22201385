#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs every test there. Any report fails its test. Leaks inside the system's
# libraries (Qt, fontconfig, the C library) are suppressed by scripts/lsan.supp; ours are not.
# A second full build: give it the cores with CORV_JOBS (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${CORV_JOBS:-$(nproc)}"
CORV_BUILD_DIR=build-asan CORV_BUILD_TYPE=RelWithDebInfo CORV_CMAKE_ARGS="-DCORV_SANITIZE=ON" CORV_JOBS="$jobs" \
  scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/memory_tmpdir.sh
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 1800 "$@"
