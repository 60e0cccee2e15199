#!/usr/bin/env bash
# Start-up and memory of the Windows program under Wine, against two floors
# built the same way: a plain Win32 window with the same six controls
# (bench/windows/bare_win32.cpp) and the bare FLTK window (bench/bare_fltk.cpp,
# FLTK linked in as lorventa.exe has it). bench/windows/start_timer.exe starts
# each, from inside Wine, and watches its window on the screen; the three
# alternate, round after round, in a Wine prefix of the bench's own (a
# virtual desktop, as the program tests use) on a private Xvfb. Prints
# medians and ratios. Under Wine the absolute times are Wine's; the ratios
# are what compare.
#   bash bench/run-windows.sh        (after tools/build-windows.sh; ROUNDS=N, 12)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/stats.sh
source bench/windows/wine_screen.sh
windows_targets run-windows lorventa start_timer bare_win32 bare_fltk
rounds=${ROUNDS:-12}

wine_screen bench-prefix
out=$scratch

if [ ! -f "$WINEPREFIX/ready" ]; then
  echo "run-windows: preparing the bench's Wine prefix"
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  cp /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="Default"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' '"Default"="1280x1024"' >"$out/desktop.reg"
  wine regedit /S "Z:$out/desktop.reg" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/ready"
fi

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
for ((round = 1; round <= rounds; round++)); do
  for p in lorventa bare_fltk bare_win32; do
    run "$p" >>"$out/$p" || echo "run-windows: $p round $round: no window" >&2
  done
done

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version), Xvfb, $rounds rounds"
printf '%-11s %10s %14s %11s %9s\n' program shown_ms first_drawn_ms painted_ms ws_kib
for p in lorventa bare_fltk bare_win32; do
  printf '%-11s %10s %14s %11s %9s\n' "$p" "$(median "$out/$p" mapped_ms)" \
    "$(median "$out/$p" first_draw_ms)" "$(median "$out/$p" painted_ms)" "$(median "$out/$p" rss_kib)"
done
lp=$(median "$out/lorventa" painted_ms)
echo "painted:     lorventa/bare_fltk $(ratio "$lp" "$(median "$out/bare_fltk" painted_ms)")," \
  "lorventa/bare_win32 $(ratio "$lp" "$(median "$out/bare_win32" painted_ms)")"
lr=$(median "$out/lorventa" rss_kib)
echo "working set: lorventa/bare_fltk $(ratio "$lr" "$(median "$out/bare_fltk" rss_kib)")," \
  "lorventa/bare_win32 $(ratio "$lr" "$(median "$out/bare_win32" rss_kib)")"
