#!/usr/bin/env bash
# Runs the program on a private X server with an accessibility bus, as a
# desktop with a screen reader has it, and drives it with a client:
#   run_with_bus.sh PROGRAM CLIENT [session]
# With "session", the bus is not announced on the root window: the desktop's
# switch is on (GNOME_ACCESSIBILITY=1) and the program asks the session bus.
# With "status", nothing is announced but the session bus's accessibility
# status (org.a11y.Status IsEnabled), as on a Wayland desktop; with
# "status-later", that is turned on only once the window is open, as when a
# user starts a screen reader then, and the program must not serve before.
# Xvfb runs with -noreset: a reset would wipe the root-window property the
# bus launcher announces the bus by. The client must succeed without a GLib
# warning of its own (libatspi's among them), the program end by itself with
# status 0 and without a GLib warning.
set -euo pipefail
program=$1
client=$2
mode=${3:-}
work=$(mktemp -d)
cleanup() {
  kill "${xvfb_pid:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
  echo "pid $!")
read -r _ xvfb_pid <&5
read -r number <&5
export DISPLAY=":$number"
# A home of the run's own: the bus launcher keeps the accessibility status
# it is told in the user's settings (dconf, under ~/.config).
export XDG_RUNTIME_DIR=$work HOME=$work XDG_CONFIG_HOME=$work/config

inside() {
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  for _ in $(seq 100); do xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix && break; sleep 0.05; done
  case "$mode" in
    session)
      xprop -root -remove AT_SPI_BUS
      export GNOME_ACCESSIBILITY=1
      ;;
    status | status-later)
      xprop -root -remove AT_SPI_BUS
      set_status "$([ "$mode" = status ] && echo true || echo false)"
      ;;
  esac
  if [ "$mode" = status-later ]; then
    dbus-monitor --session "type='method_call',member='GetAll',arg0='org.a11y.Status'" \
      "type='method_return'" >"$work/monitor.log" 2>/dev/null &
    monitor_pid=$!
  fi
  "$program" 2>"$work/program.err" &
  program_pid=$!
  if [ "$mode" = status-later ]; then
    # Once the program has asked for the status and been answered (off),
    # turning it on reaches the program only as news of a change.
    for _ in $(seq 300); do status_asked && break; sleep 0.1; done
    kill "$monitor_pid"
    status_asked || { echo "the program never asked for the status" >&2; kill "$program_pid"; exit 1; }
    if /usr/bin/python3 -c "$served" 2>/dev/null; then
      echo "the program serves before the status is on" >&2
      kill "$program_pid"
      exit 1
    fi
    set_status true
  fi
  status=0
  /usr/bin/python3 "$client" 2>"$work/client.err" || status=$?
  cat "$work/client.err" >&2
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "the program is still running" >&2
    kill "$program_pid"
    exit 1
  fi
  program_status=0
  wait "$program_pid" || program_status=$?
  cat "$work/program.err" >&2
  [ "$program_status" -eq 0 ] || { echo "the program ended with status $program_status" >&2; exit 1; }
  # GLib's warnings, criticals and errors are faults of the program's, even
  # where it ends well.
  local glib_fault="-(WARNING|CRITICAL|ERROR) \*\*|:ERROR:"
  if grep -qE -- "$glib_fault" "$work/program.err"; then
    echo "the program wrote GLib warnings" >&2
    exit 1
  fi
  if grep -qE -- "$glib_fault" "$work/client.err"; then
    echo "the client wrote GLib warnings" >&2
    exit 1
  fi
  exit "$status"
}
# The session's accessibility status, as Orca or the desktop's switch sets it.
set_status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$1" >/dev/null
}
# Whether the session bus has answered someone's question for the status,
# as dbus-monitor saw it.
status_asked() {
  local call sender serial
  call=$(grep -a -m1 "member=GetAll" "$work/monitor.log") || return 1
  sender=$(sed -n 's/.* sender=\([^ ]*\) .*/\1/p' <<<"$call")
  serial=$(sed -n 's/.* serial=\([0-9]*\) .*/\1/p' <<<"$call")
  grep -aq "destination=$sender serial=[0-9]* reply_serial=$serial\b" "$work/monitor.log"
}
# Exits 0 when the program is on the accessibility bus.
served='
import sys, pyatspi
sys.exit(0 if any(a is not None and a.name == "lorventa" for a in pyatspi.Registry.getDesktop(0)) else 1)'
export -f inside set_status status_asked
export program client mode work served
dbus-run-session -- bash -c inside 2> >(grep -v "Failed to set fd limit" >&2)
