#!/usr/bin/env bash
# What a blind user waits for: the time from the program's start, and from
# each key, to Orca's first word of what it brings (Orca's echo of the key
# is not counted), for lorventa and for a GTK 3 window of the same controls
# (bench/gtk_quiz_window.c), with the Orca this system has, on an idle
# machine and with two CPU-bound processes beside it. Times come from the
# stamps of Orca's own debug log, against the clock read as each key is
# sent. Prints each step's median and worst, and whether it meets its
# target: heard at opening no later than the GTK 3 window, every key's news
# within 100 ms.
#   bash bench/screen_reader_wait.sh         (ROUNDS=N statements to time, 5)
# Run it on Debian 12 (Orca 43) and in a Debian 13 root (Orca 48).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
bash tools/install-packages.sh libgtk-3-dev # the GTK 3 window's, for this bench alone
cmake -S . -B build -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target lorventa lorventa-accessibility gtk_quiz_window \
  >/dev/null
rounds=${ROUNDS:-5}
export LORVENTA=$PWD/build/app/lorventa GTK_WINDOW=$PWD/build/bench/gtk_quiz_window
export ROUNDS=$rounds HERE=$PWD/tests/accessibility
results=$(mktemp)
trap 'rm -f "$results"' EXIT

# One Orca session: a private X server, a session bus with the
# accessibility bus, speech into ALSA's null device, Orca, then the program
# driven by keys. Prints "step milliseconds" lines.
session() { # PROGRAM KIND LOAD
  local work
  work=$(mktemp -d)
  (
    . "$HERE/speech_session.sh"
    speech_home "$work"
    burners=""
    [ "$3" != busy ] || keep_busy
    start_x
    export PROGRAM=$1 KIND=$2
    dbus-run-session -- bash "$0" --inside 2>/dev/null || true
    for pid in $burners $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
    pkill -f "speech-dispatcher.*$work" 2>/dev/null || true
  )
  rm -rf "$work"
}

# Inside the session's bus.
inside() {
  log=$HOME/orca.log
  # The clock as Orca's log stamps it (the time of day; a run across
  # midnight would read wrong).
  now() { date +%H:%M:%S.%N; }
  # Milliseconds from a moment to Orca's first word after it that is no
  # key's echo; waits up to ten seconds.
  first_word_after() {
    local since=$1 ms
    for _ in $(seq 500); do
      ms=$(grep -a "SPEECH OUTPUT" "$log" 2>/dev/null | awk -v since="$since" '
        function seconds(t, p) { split(t, p, ":"); return p[1] * 3600 + p[2] * 60 + p[3] }
        BEGIN { start = seconds(since) }
        /SPEECH OUTPUT: .(tab|return|space|down|up|left shift|shift|insert|Screen reader on\.) *.( |\{|$)/ { next }
        seconds($1) >= start { printf "%.0f\n", (seconds($1) - start) * 1000; exit }')
      if [ -n "$ms" ]; then
        echo "$ms"
        return 0
      fi
      sleep 0.02
    done
    echo "none"
  }
  timed() { # NAME KEY...: one step, timed from its last key
    local name=$1 since
    shift
    sleep 1.5 # as a user does: once Orca has finished speaking
    while [ $# -gt 1 ]; do
      xdotool key "$1"
      shift
      sleep 0.1
    done
    since=$(now)
    xdotool key "$1"
    echo "= $name $(first_word_after "$since")"
  }
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  for _ in $(seq 100); do xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix && break; sleep 0.05; done
  /usr/bin/python3 "$HERE/orca_flushed_log.py" --debug-file="$log" >/dev/null 2>&1 &
  orca=$!
  for _ in $(seq 300); do speech | grep -q "Screen reader on" && break; sleep 0.1; done
  sleep 1
  local since
  # Focused once it is mapped, as a window manager focuses a new window,
  # by xdotool (which looks for it twice a second). A GTK 3 window is
  # heard only once it has the focus, and not at all when it gets it at the
  # moment it maps (its bridge does not listen yet, and Orca 43 never learns
  # which window is active): its time from the focus is printed too.
  since=$(now)
  "$PROGRAM" &
  program=$!
  (
    xdotool search --sync --onlyvisible --name '^Лорвента$' windowfocus --sync
    now >"$HOME/focused"
  ) >/dev/null 2>&1 &
  echo "= opening $(first_word_after "$since")"
  wait $! 2>/dev/null || true
  if [ "$KIND" = gtk ] && [ -s "$HOME/focused" ]; then
    echo "= opening-from-the-focus $(first_word_after "$(cat "$HOME/focused")")"
  fi
  timed "Tab-between-buttons" Tab
  timed "Tab-between-buttons" shift+Tab
  if [ "$KIND" = gtk ]; then
    # Tab from Старт past Выход into the answers, an arrow there (down, then
    # back up, so that it always moves), Tab on to Старт.
    for round in $(seq "$ROUNDS"); do
      timed "Tab-into-the-answers" Tab Tab
      if [ $((round % 2)) = 1 ]; then
        timed "arrow-among-the-answers" Down
      else
        timed "arrow-among-the-answers" Up
      fi
      timed "Tab-between-buttons" Tab
    done
  else
    timed "statement-after-Start" Return
    for n in $(seq 2 25); do
      if [ "$n" -le $((ROUNDS + 1)) ]; then
        timed "Tab-into-the-answers" Tab
        timed "arrow-among-the-answers" Down
        timed "Tab-to-Next" Tab
        timed "statement-after-Next" Return
      else
        for key in Tab space Tab Return; do xdotool key "$key"; sleep 0.15; done
        sleep 2.1 # Orca 48 keeps a description it has read for two seconds
      fi
    done
    timed "Tab-to-Result" Tab space Tab
    timed "verdict-after-Result" Return
  fi
  # Asked to go, and killed where it has not within five seconds (Orca
  # does not always end on SIGTERM).
  local pid
  for pid in $program $orca; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}

if [ "${1:-}" = --inside ]; then
  inside
  exit 0
fi

orca_version=$(orca --version 2>/dev/null | head -n 1)
echo "screen reader: $orca_version; $rounds statements timed"
for load in idle busy; do
  for kind in lorventa gtk; do
    program=$LORVENTA
    [ "$kind" = gtk ] && program=$GTK_WINDOW
    session "$program" "$kind" "$load" | sed -n "s/^= /$load $kind /p" >>"$results"
  done
done

# Median and worst of each step; the targets.
printf '%-5s %-9s %-24s %8s %8s %s\n' load program step median worst times
sort "$results" | awk '
  { key = $1 " " $2 " " $3; if ($4 == "none") { missing[key]++; keys[key] = 1; next }
    n[key]++; v[key, n[key]] = $4; keys[key] = 1 }
  END {
    for (key in keys) {
      m = n[key]
      for (i = 1; i <= m; i++) a[i] = v[key, i]
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      median = m == 0 ? -1 : (m % 2 ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2)
      split(key, k, " ")
      printf "%-5s %-9s %-24s %6.0f ms %5.0f ms %d%s\n", k[1], k[2], k[3], median, m ? a[m] : -1, m, \
        missing[key] ? ", unheard " missing[key] : ""
      med[key] = median; worst[key] = m ? a[m] : 1e9
    }
    fails = 0
    for (key in keys) {
      split(key, k, " ")
      if (k[2] != "lorventa") continue
      if (k[3] == "opening") {
        g = k[1] " gtk opening"
        ok = (g in med) && med[key] <= med[g]
        printf "target: %s, heard at opening no later than the GTK 3 window (%.0f ms against %.0f ms): %s\n", \
          k[1], med[key], med[g], ok ? "met" : "MISSED"
      } else {
        ok = worst[key] <= 100 && !missing[key]
        if (!ok) printf "target: %s, %s within 100 ms: MISSED (worst %.0f ms)\n", k[1], k[3], worst[key]
      }
      fails += !ok
    }
    printf "targets: %s\n", fails ? fails " missed" : "all met"
  }' | sort -s -k1,1
