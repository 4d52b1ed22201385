#!/usr/bin/env bash
# The display of the journeys typed through the X server: an Xvfb of our own with openbox on it.
#   display.sh start STATE_DIR   starts both; STATE_DIR/display then names the display. A tool that
#                                is not installed: STATE_DIR/missing names it, and the journeys
#                                skip. A tool installed that does not start: the start fails.
#   display.sh stop STATE_DIR    ends what start started, and waits until it has ended
# Every wait is for a condition (the server's socket, the window manager's mark on the root
# window), bounded generously since a loaded machine only makes them longer; a tool that ends
# meanwhile ends the wait at once.
#
# Other jobs run X servers on the same machine, some in network or mount namespaces of their own.
# Our clients (xprop, openbox, Qt: all through libxcb) connect to the abstract socket
# @/tmp/.X11-unix/Xn first, which is per network namespace, while /tmp/.Xn-lock and the socket
# file /tmp/.X11-unix/Xn may be shared with servers of other namespaces. So the display is a
# number none of the three marks, our server listens only on the abstract socket (never replacing
# another server's socket file), and it counts as started once that socket is its own.
set -uo pipefail

readonly kAttempts=5     # displays tried before the start fails
readonly kLastNumber=99  # numbers looked at for a free one

# True while the process runs (a zombie has ended).
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Polls the command until it succeeds while the process `pid` runs; false once it has ended, or
# after about two minutes.
waitWhileRunning() {
  local pid=$1
  shift
  for _ in $(seq 1200); do
    "$@" >/dev/null 2>&1 && return 0
    running "$pid" || return 1
    sleep 0.1
  done
  return 1
}

missing() {
  echo "$1" >"$state/missing"
  echo "display.sh: $1: the journeys through the X server are skipped" >&2
  exit 0
}

# The inodes of the sockets named @/tmp/.X11-unix/Xn in this network namespace.
abstractSockets() {
  local inode path
  while read -r _ _ _ _ _ _ inode path; do
    [ "$path" = "@/tmp/.X11-unix/X$1" ] && echo "$inode"
  done </proc/net/unix
}

# What holds the display number: a server's lock or socket file (of any namespace sharing /tmp),
# or a server of this network namespace. Empty when the number is free.
holderOf() {
  local n=$1
  [ -e "/tmp/.X$n-lock" ] && echo "lock /tmp/.X$n-lock of process $(tr -dc 0-9 <"/tmp/.X$n-lock")" && return
  [ -e "/tmp/.X11-unix/X$n" ] && echo "socket file /tmp/.X11-unix/X$n" && return
  [ -n "$(abstractSockets "$n")" ] && echo "abstract socket @/tmp/.X11-unix/X$n"
}

# True when the process `pid` holds the abstract socket of display n: our clients reach it there.
listensOn() {
  local pid=$1 n=$2 inode fd
  for inode in $(abstractSockets "$n"); do
    for fd in /proc/"$pid"/fd/*; do
      [ "$(readlink "$fd")" = "socket:[$inode]" ] && return 0
    done
  done
  return 1
}

# Starts a tool in a session of its own, its output in STATE_DIR/LOG.log; `launched` is its pid.
launch() {
  local log=$1
  shift
  setsid "$@" >"$state/$log.log" 2>&1 </dev/null &
  launched=$!
  echo "$launched $1" >>"$state/pids"
}

start() {
  # A display this folder's last start left running (a repeated run of the fixture) ends first.
  stop
  rm -f "$state/missing"
  for tool in Xvfb openbox xprop; do
    command -v "$tool" >/dev/null || missing "no $tool (scripts/install-deps.sh installs xvfb, openbox and x11-utils)"
  done
  local n attempts=0 holder
  for n in $(seq 0 $kLastNumber); do
    holder=$(holderOf "$n")
    [ -n "$holder" ] && { echo "display.sh: :$n skipped: its $holder" >&2; continue; }
    startOn "$n" && { echo "display.sh: the journeys' display is :$n" >&2; return 0; }
    echo "display.sh: :$n given up: $reason" >&2
    attempts=$((attempts + 1))
    [ $attempts = $kAttempts ] && break
  done
  echo "display.sh: no display the journeys can use after $attempts attempts" >&2
  exit 1
}

# Starts Xvfb and openbox on display n; on failure, ends them and leaves the cause in `reason`.
startOn() {
  local n=$1
  # -noreset: a server resets once its last client has left (each check below is such a client)
  # and drops a client that connects meanwhile: openbox then fails to open the display.
  launch xvfb Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -nolisten unix -noreset
  local xvfb=$launched
  if ! waitWhileRunning $xvfb listensOn $xvfb "$n"; then
    local holder
    holder=$(holderOf "$n")
    failed "Xvfb did not start${holder:+ (the number has its $holder)}: $(tail -n 3 "$state/xvfb.log")"
    return 1
  fi
  waitWhileRunning $xvfb xprop -display ":$n" -root \
    || { failed "Xvfb did not answer: $(tail -n 3 "$state/xvfb.log")"; return 1; }
  DISPLAY=":$n" launch openbox openbox
  local openbox=$launched
  waitWhileRunning $openbox sh -c "xprop -display :$n -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
    || { failed "openbox did not start: $(tail -n 3 "$state/openbox.log")$(running $xvfb || echo "; Xvfb ended: $(tail -n 3 "$state/xvfb.log")")"; return 1; }
  echo ":$n" >"$state/display"
}

# Ends what this attempt started, keeping the reason for the log.
failed() {
  reason="$1"
  stop
}

# Ends the processes this folder's start launched (those still running under the name they
# started with: a pid that another process has taken since is left alone), and waits until they
# have ended.
stop() {
  local pid name
  if [ -f "$state/pids" ]; then
    while read -r pid name; do
      [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] || continue
      kill "$pid" 2>/dev/null
      for _ in $(seq 600); do running "$pid" || break; sleep 0.1; done
      running "$pid" && kill -KILL "$pid" 2>/dev/null
    done <"$state/pids"
  fi
  rm -f "$state/pids" "$state/display"
}

# Sourced (by its test), it only defines its functions.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0
usage() {
  echo "usage: display.sh start|stop STATE_DIR" >&2
  exit 2
}
[ $# = 2 ] || usage
state=$2
mkdir -p "$state"
case "$1" in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac
