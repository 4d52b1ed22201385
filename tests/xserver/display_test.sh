#!/usr/bin/env bash
# display.sh skips the journeys only when a tool is not installed; a tool installed that does not
# start fails the start at once (it used to be reported as skipped, two minutes later).
set -uo pipefail
display_sh=$(dirname "$0")/display.sh
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A folder of commands standing in for the real ones: `failing NAME` ends at once with an error.
failing() {
  mkdir -p "$work/fake"
  printf '#!/bin/sh\necho "%s: cannot start" >&2\nexit 1\n' "$1" >"$work/fake/$1"
  chmod +x "$work/fake/$1"
}

# A PATH with every command display.sh needs but `hidden`.
pathWithout() {
  local hidden=$1 dir="$work/path-$1"
  mkdir -p "$dir"
  for tool in bash sh mkdir rm seq sleep grep tr tail setsid kill cat Xvfb openbox xprop; do
    [ "$tool" = "$hidden" ] && continue
    local found
    found=$(command -v "$tool") || { echo "display_test.sh: $tool is not installed" >&2; exit 1; }
    ln -sf "$found" "$dir/$tool"
  done
  echo "$dir"
}

# expect CASE EXIT_CODE FILE_THAT_MUST_EXIST -- the PATH display.sh runs with
expect() {
  local name=$1 code=$2 file=$3 path=$4 state="$work/state-$1"
  PATH=$path bash "$display_sh" start "$state" 2>"$work/$name.err"
  local got=$?
  PATH=$path bash "$display_sh" stop "$state"
  if [ "$got" != "$code" ] || { [ -n "$file" ] && [ ! -f "$state/$file" ]; }; then
    echo "FAIL $name: exit $got (expected $code), $file ${file:+present: $([ -f "$state/$file" ] && echo yes || echo no)}"
    sed 's/^/  /' "$work/$name.err"
    failures=$((failures + 1))
  else
    echo "ok   $name: $(head -1 "$work/$name.err")"
  fi
  if [ "$code" != 0 ] && [ -f "$state/display" ]; then
    echo "FAIL $name: a display was named after a failed start"
    failures=$((failures + 1))
  fi
}

for tool in Xvfb openbox xprop; do
  expect "no-$tool" 0 missing "$(pathWithout "$tool")"
done
failing Xvfb
expect "Xvfb-does-not-start" 1 "" "$work/fake:$PATH"
rm -f "$work/fake/Xvfb"
failing openbox
expect "openbox-does-not-start" 1 "" "$work/fake:$PATH"

[ "$failures" = 0 ]
