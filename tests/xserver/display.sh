#!/usr/bin/env bash
# The display of the journeys typed through the X server: an Xvfb of our own with openbox on it.
#   display.sh start STATE_DIR   starts both; STATE_DIR/display then names the display. A tool that
#                                is not installed: STATE_DIR/missing names it, and the journeys
#                                skip. A tool installed that does not start: the start fails.
#   display.sh stop STATE_DIR    ends what start started
# Every wait is for a condition (the server's socket, the window manager's mark on the root
# window), bounded generously since a loaded machine only makes them longer; a tool that ends
# meanwhile ends the wait at once.
set -uo pipefail
action=$1
state=$2
mkdir -p "$state"

# Polls the command until it succeeds while the process `pid` runs; false once it has ended, or
# after about two minutes.
waitWhileRunning() {
  local pid=$1
  shift
  for _ in $(seq 1200); do
    "$@" >/dev/null 2>&1 && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

missing() {
  echo "$1" >"$state/missing"
  echo "display.sh: $1: the journeys through the X server are skipped" >&2
  exit 0
}

# Ends what this attempt started, keeping the reason for the last word.
failed() {
  reason="$1"
  stop
  return 1
}

start() {
  # A display this folder's last start left running (a repeated run of the fixture) ends first.
  stop
  rm -f "$state/missing"
  for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || missing "no $tool (scripts/install-deps.sh installs xvfb, openbox and x11-utils)"
  done
  # A second attempt rides out a display of another run that went away as ours started.
  local reason=""
  startOnce && return 0
  echo "display.sh: $reason; trying once more" >&2
  startOnce && return 0
  echo "display.sh: $reason" >&2
  exit 1
}

startOnce() {
  # The server picks a free display number itself and writes it: no race with another run.
  : >"$state/number"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/number" >"$state/xvfb.log" 2>&1 </dev/null &
  local xvfb=$!
  echo $xvfb >>"$state/pids"
  waitWhileRunning $xvfb grep -q '[0-9]' "$state/number" \
    || { failed "Xvfb did not start: $(tail -3 "$state/xvfb.log")"; return 1; }
  local n
  n=$(tr -dc 0-9 <"$state/number")
  waitWhileRunning $xvfb xprop -display ":$n" -root \
    || { failed "Xvfb did not answer on :$n: $(tail -3 "$state/xvfb.log")"; return 1; }
  DISPLAY=":$n" setsid openbox >"$state/openbox.log" 2>&1 </dev/null &
  local openbox=$!
  echo $openbox >>"$state/pids"
  waitWhileRunning $openbox sh -c "xprop -display :$n -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
    || { failed "openbox did not start on :$n: $(tail -3 "$state/openbox.log")"; return 1; }
  echo ":$n" >"$state/display"
}

stop() {
  if [ -f "$state/pids" ]; then
    while read -r pid; do
      kill "$pid" 2>/dev/null
    done <"$state/pids"
  fi
  rm -f "$state/pids" "$state/display"
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: display.sh start|stop STATE_DIR" >&2; exit 2 ;;
esac
