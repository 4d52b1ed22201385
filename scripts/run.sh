#!/usr/bin/env bash
# Installs what is missing, builds and starts the program (CORV_BUILD_TYPE as in scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
exec build/bin/corvanta "$@"
