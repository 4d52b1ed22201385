#!/usr/bin/env bash
# The display of the journeys typed through the X server: an Xvfb of our own with openbox on it.
#   display.sh start STATE_DIR   starts both; STATE_DIR/display then names the display, or
#                                STATE_DIR/missing says what is missing (the journeys skip, naming it)
#   display.sh stop STATE_DIR    ends what start started
# Every wait is for a condition (the server's socket, the window manager's mark on the root
# window), bounded generously: a loaded machine only makes them longer.
set -uo pipefail
action=$1
state=$2
mkdir -p "$state"

# Polls the command until it succeeds; false after about two minutes.
waitFor() {
  for _ in $(seq 1200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

missing() {
  echo "$1" >"$state/missing"
  echo "display.sh: $1: the journeys through the X server are skipped" >&2
  exit 0
}

start() {
  rm -f "$state/display" "$state/missing" "$state/pids"
  for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || missing "no $tool (scripts/install-deps.sh installs xvfb, openbox and x11-utils)"
  done
  # The server picks a free display number itself and writes it: no race with another run.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/number" >"$state/xvfb.log" 2>&1 </dev/null &
  echo $! >>"$state/pids"
  waitFor grep -q '[0-9]' "$state/number" || missing "Xvfb did not start ($(tail -1 "$state/xvfb.log"))"
  local n
  n=$(tr -dc 0-9 <"$state/number")
  waitFor xprop -display ":$n" -root || missing "Xvfb did not answer on :$n ($(tail -1 "$state/xvfb.log"))"
  DISPLAY=":$n" setsid openbox >"$state/openbox.log" 2>&1 </dev/null &
  echo $! >>"$state/pids"
  waitFor sh -c "xprop -display :$n -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
    || missing "openbox did not start on :$n ($(tail -1 "$state/openbox.log"))"
  echo ":$n" >"$state/display"
}

stop() {
  [ -f "$state/pids" ] || exit 0
  while read -r pid; do
    kill "$pid" 2>/dev/null
  done <"$state/pids"
  rm -f "$state/pids" "$state/display"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: display.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
