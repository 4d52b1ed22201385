#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (CORV_BUILD_TYPE as in scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only what the program needs (with its databases and help), and the simulator and fixture maker
# that README's "Trying it" uses; the test command builds the tests and benchmarks.
scripts/build.sh corvanta corv_simulator_app mkfixture
exec build/bin/corvanta "$@"
