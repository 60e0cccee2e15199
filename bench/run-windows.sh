#!/usr/bin/env bash
# Start-up and memory of the Windows program under Wine, against two floors
# built the same way: a plain Win32 window with the same six controls
# (bench/windows/bare_win32.cpp) and the bare FLTK window (bench/bare_fltk.cpp,
# a stock FLTK program, FLTK linked in). Timed twice, each time with the
# three alternating round after round (each round starting with the next
# one), on a private Xvfb:
#  - from inside Wine: bench/windows/start_timer.exe starts each and watches
#    its window on the screen, in a Wine prefix of the bench's own with a
#    virtual desktop, as the program tests use;
#  - from outside: bench/paint_timer (the Linux bench's) starts each with
#    `wine` and watches, through X's DAMAGE, the window Wine maps, in a
#    second prefix of the bench's own, without a virtual desktop.
# Prints medians and ratios. Under Wine the absolute times are Wine's; the
# ratios are what compare.
#   bash bench/run-windows.sh        (after tools/build-windows.sh; ROUNDS=N, 12)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/stats.sh
source bench/windows/wine_screen.sh
windows_targets run-windows lorventa start_timer bare_win32 bare_fltk
rounds=${ROUNDS:-12}

# The Linux build's X timer, for the timing from outside.
cmake -S . -B build -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target paint_timer >/dev/null

wine_screen bench-prefix
out=$scratch

inside_prefix=$WINEPREFIX
outside_prefix=$top/build-windows/bench-outside-prefix
prepare_prefix "$outside_prefix"
prepare_prefix "$inside_prefix" desktop

# Wine's server and services kept running, so that each start is the
# program's own; one start first to bring the desktop up.
wineserver -p || true # one may be up already
timer=$(winepath -w "$build/bench/start_timer.exe" 2>/dev/null)
declare -A programs=(
  [lorventa]=$build/app/lorventa.exe
  [bare_fltk]=$build/bench/bare_fltk.exe
  [bare_win32]=$build/bench/bare_win32.exe
)
run() { wine "$timer" -- "$(winepath -w "${programs[$1]}" 2>/dev/null)" 2>/dev/null </dev/null; }
run bare_win32 >/dev/null || true
# order ROUND: the three programs, each round starting with the next one, so
# that none always follows the same other.
order() {
  local all=(lorventa bare_fltk bare_win32)
  local first=$(($1 % 3))
  echo "${all[@]:first}" "${all[@]:0:first}"
}
for ((round = 1; round <= rounds; round++)); do
  for p in $(order "$round"); do
    run "$p" >>"$out/$p" || echo "run-windows: $p round $round: no window" >&2
  done
done

# From outside, in the prefix without a virtual desktop.
wineserver -k 2>/dev/null || true
wineserver -w
export WINEPREFIX=$outside_prefix
wineserver -p || true
outside() { build/bench/paint_timer --quiet 300 -- wine "${programs[$1]}" 2>/dev/null </dev/null; }
outside bare_win32 >/dev/null || true # brings Wine's services up
for ((round = 1; round <= rounds; round++)); do
  for p in $(order "$round"); do
    outside "$p" >>"$out/outside-$p" || echo "run-windows: $p round $round (outside): no window" >&2
  done
done

# table PREFIX: medians and ratios of one timing.
table() {
  printf '%-11s %10s %14s %11s %9s\n' program shown_ms first_drawn_ms painted_ms "$2"
  for p in lorventa bare_fltk bare_win32; do
    printf '%-11s %10s %14s %11s %9s\n' "$p" "$(median "$out/$1$p" mapped_ms)" \
      "$(median "$out/$1$p" first_draw_ms)" "$(median "$out/$1$p" painted_ms)" \
      "$(median "$out/$1$p" "$3")"
  done
  local lp
  lp=$(median "$out/$1lorventa" painted_ms)
  echo "painted:     lorventa/bare_fltk $(ratio "$lp" "$(median "$out/$1bare_fltk" painted_ms)")," \
    "lorventa/bare_win32 $(ratio "$lp" "$(median "$out/$1bare_win32" painted_ms)")"
}

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version), Xvfb, $rounds rounds"
echo "From inside Wine (start_timer.exe, virtual desktop):"
table "" ws_kib rss_kib
lr=$(median "$out/lorventa" rss_kib)
echo "working set: lorventa/bare_fltk $(ratio "$lr" "$(median "$out/bare_fltk" rss_kib)")," \
  "lorventa/bare_win32 $(ratio "$lr" "$(median "$out/bare_win32" rss_kib)")"
echo "From outside (paint_timer, X DAMAGE on the window Wine maps, no virtual desktop):"
table outside- rss_kib rss_kib
