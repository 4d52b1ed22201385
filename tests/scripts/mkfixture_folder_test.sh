#!/usr/bin/env bash
# The README's fixture step on a fresh build: mkfixture names a file in a folder nobody has made
# yet (DB_USER/ is made by the program's first start), and makes the folder with the file.
set -uo pipefail
mkfixture=$1
work=$(mktemp -d) && [ -d "$work" ] || { echo "FAIL no temporary folder (TMPDIR=${TMPDIR:-})"; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

cd "$work" || exit 1
for target in DB_USER/fixture.dpl site/old/fixture.dpl; do
  out=$("$mkfixture" "$target" Ab12 2>&1) || fail "mkfixture $target: $out"
  [ -s "$target" ] || fail "mkfixture $target made no file"
done
exit $((failures > 0))
