#!/usr/bin/env bash
# display.sh skips the journeys only when a tool is not installed; a tool installed that does not
# start fails the start. The display it names is its own, with its window manager, also beside X
# servers of other jobs (in network or mount namespaces of their own) whose displays it leaves
# alone; stop leaves nothing of it running.
set -uo pipefail
display_sh=$(dirname "$0")/display.sh
for tool in Xvfb openbox xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
work=$(mktemp -d)
others=()   # servers of other jobs this test started
failures=0

# The fixture's functions (`running`).
source "$display_sh"

endOthers() {
  local pid
  for pid in "${others[@]}"; do
    kill "$pid" 2>/dev/null
    for _ in $(seq 600); do running "$pid" || break; sleep 0.1; done
  done
  rm -rf "$work"
}
trap endOthers EXIT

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
  for tool in bash sh mkdir rm seq sleep grep tr tail setsid kill cat readlink Xvfb openbox xprop; do
    [ "$tool" = "$hidden" ] && continue
    local found
    found=$(command -v "$tool") || { echo "display_test.sh: $tool is not installed" >&2; exit 1; }
    ln -sf "$found" "$dir/$tool"
  done
  echo "$dir"
}

# The width of the root window of a display, as a client run through the given prefix sees it.
widthOn() {
  local display=$1
  shift
  "$@" xwininfo -root -display "$display" 2>/dev/null | sed -n 's/^ *Width: //p'
}

# otherServer N PREPARATION UNSHARE_OPTION...: an X server of another job on :N, in namespaces of
# its own (PREPARATION runs in them first), with a screen that tells it from ours; returns once it
# answers there.
otherServer() {
  local n=$1 prepare=$2
  shift 2
  setsid unshare "$@" sh -c "$prepare exec Xvfb :$n -screen 0 640x480x24 -nolisten tcp" \
    >"$work/other$n.log" 2>&1 </dev/null &
  local pid=$!
  others+=("$pid")
  for _ in $(seq 1200); do
    [ "$(widthOn ":$n" nsenter -t "$pid" -n -m)" = 640 ] && return 0
    running "$pid" || break
    sleep 0.1
  done
  echo "display_test.sh: the other server on :$n did not start: $(tail -n 3 "$work/other$n.log")" >&2
  exit 1
}
sharedOthers=()   # the other servers whose lock and socket are in our /tmp
lastNumber=""     # the display number of the last start

# After a start: the display named is ours (our screen, our window manager), and no other
# server's display leads to it: a client of a namespace with none of ours, which connects through
# the socket files under /tmp, never finds the mark set on ours. (Other jobs on the machine may
# take those socket files too; only ours must not.)
oursBesideOthers() {
  local state=$1 display n mark="ours-$$-$RANDOM"
  display=$(cat "$state/display") || return 1
  [ "$(widthOn "$display")" = 1280 ] || { echo "$display does not reach our server"; return 1; }
  xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' \
    || { echo "$display has no window manager"; return 1; }
  xprop -display "$display" -root -f _MARK 8s -set _MARK "$mark"
  for n in "${sharedOthers[@]}"; do
    unshare -n xprop -display ":$n" -root _MARK 2>/dev/null | grep -q "$mark" \
      && { echo ":$n, the other job's display, now leads to our server"; return 1; }
  done
}

# expect CASE EXIT_CODE FILE_THAT_MUST_EXIST PATH [CHECK]: starts display.sh with PATH, runs CHECK
# on its state folder, stops it.
expect() {
  local name=$1 code=$2 file=$3 path=$4 check=${5:-} state="$work/state-$1"
  PATH=$path bash "$display_sh" start "$state" 2>"$work/$name.err"
  local got=$? present=no checked="" started=""
  [ -f "$state/$file" ] && present=yes
  [ -f "$state/pids" ] && started=$(cut -d' ' -f1 "$state/pids")
  [ -n "$check" ] && [ "$got" = 0 ] && checked=$($check "$state" 2>&1)
  local named=no
  [ -f "$state/display" ] && named=yes && lastNumber=$(tr -dc 0-9 <"$state/display")
  PATH=$path bash "$display_sh" stop "$state"
  if [ "$got" != "$code" ] || { [ -n "$file" ] && [ $present = no ]; } || [ -n "$checked" ]; then
    echo "FAIL $name: exit $got (expected $code), ${file:+$file present: $present} $checked"
    sed 's/^/  /' "$work/$name.err"
    failures=$((failures + 1))
  else
    echo "ok   $name: $(grep -m1 -v ' skipped: its ' "$work/$name.err")"
  fi
  if [ "$code" != 0 ] && [ $named = yes ]; then
    echo "FAIL $name: a display was named after a failed start"
    failures=$((failures + 1))
  fi
  local pid
  for pid in $started; do
    running "$pid" && { echo "FAIL $name: process $pid still runs after stop"; failures=$((failures + 1)); }
  done
}

for tool in Xvfb openbox xprop; do
  expect "no-$tool" 0 missing "$(pathWithout "$tool")"
done
failing Xvfb
expect "Xvfb-does-not-start" 1 "" "$work/fake:$PATH"
rm -f "$work/fake/Xvfb"
failing openbox
expect "openbox-does-not-start" 1 "" "$work/fake:$PATH"

# A client that leaves as openbox connects: a server that resets once its last client has left
# drops openbox's connection ("Failed to open the display").
mkdir -p "$work/leaving"
printf '#!/bin/sh\n%s\nexec %s "$@"\n' \
  "for round in 1 2 3; do xprop -root -f _MARK 8s -set _MARK \$round && xprop -root _MARK | grep -q \"\$round\" || { echo 'the display was reset as a client left' >&2; exit 1; }; done" \
  "$(command -v openbox)" >"$work/leaving/openbox"
chmod +x "$work/leaving/openbox"
expect "a-client-leaves-as-openbox-comes" 0 display "$work/leaving:$PATH"

# Servers of other jobs, added row by row, each on the number the fixture took in the row before
# (the one it would take next). One in another network namespace shares /tmp (its lock and socket
# file) but not the abstract socket our clients reach first; one with a /tmp of its own shares
# only that abstract socket.
expect "alone" 0 display "$PATH" oursBesideOthers
if unshare -n true 2>/dev/null && command -v nsenter >/dev/null; then
  otherServer "$lastNumber" "" -n
  sharedOthers+=("$lastNumber")
  expect "beside-a-server-in-another-network-namespace" 0 display "$PATH" oursBesideOthers
else
  echo "skipped beside-a-server-in-another-network-namespace: unshare -n is not permitted here"
fi
if unshare -m true 2>/dev/null && command -v nsenter >/dev/null; then
  otherServer "$lastNumber" "mount -t tmpfs tmpfs /tmp &&" -m
  expect "beside-a-server-with-a-tmp-of-its-own" 0 display "$PATH" oursBesideOthers
else
  echo "skipped beside-a-server-with-a-tmp-of-its-own: unshare -m is not permitted here"
fi

[ "$failures" = 0 ]
