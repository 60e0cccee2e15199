#!/usr/bin/env bash
# Start-up, memory and response of lorventa against two floors (a bare FLTK
# window with the same controls and texts but no picture, and a bare Xlib
# window), run alternately on a private Xvfb in the locale a new user has
# (C.UTF-8); once with the machine's fonts, once with each of two
# desktops' font sets (bench/desktop_fonts.sh: fonts-noto-core, and all that
# the fonts-noto metapackage brings, unpacked into fontconfig set-ups of the
# bench's own, so that the machine is not changed); and once with an
# accessibility bus running, where lorventa loads its screen-reader module;
# lorventa alone with a session bus whose accessibility status is off, then
# on; and lorventa alone under kwin, a manager that tells its frame late. Then the picture's decode against libjpeg's own djpeg. Prints medians and
# ratios.
#   bash bench/run.sh            (ROUNDS=N to change the 12 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target lorventa lorventa-accessibility paint_timer bare_fltk bare_xlib decode_bench >/dev/null
rounds=${ROUNDS:-12}
out=$(mktemp -d)
# The bare FLTK window is a stock FLTK program: it writes FLTK's preference
# files (~/.fltk, and /etc/fltk as root). What it makes is removed again.
leftovers=()
for prefs in "$HOME/.fltk" /etc/fltk; do [ -e "$prefs" ] || leftovers+=("$prefs"); done
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$out" "${leftovers[@]}"' EXIT
export LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR # the first sets run without any bus

source bench/desktop_fonts.sh

exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb <&5
read -r number <&5
export DISPLAY=":$number"

# Statement screens: Старт, then five times an answer and Далее.
lorventa_clicks=(--click 277,164)
for _ in 1 2 3 4 5; do lorventa_clicks+=(--click 36,137 --click 277,164); done

# rounds SET [ENV=VALUE...]: the three programs, alternating, in that environment.
rounds() {
  local set=$1
  shift
  for ((round = 1; round <= rounds; round++)); do
    env "$@" build/bench/paint_timer "${lorventa_clicks[@]}" -- build/app/lorventa >>"$out/$set-lorventa"
    env "$@" build/bench/paint_timer --click 277,164 -- build/bench/bare_fltk >>"$out/$set-bare_fltk"
    env "$@" build/bench/paint_timer -- build/bench/bare_xlib >>"$out/$set-bare_xlib"
  done
}

source bench/stats.sh

report() {
  local set=$1 p step
  echo "fonts: $set"
  printf '%-10s %10s %12s %12s %10s %10s\n' program mapped_ms first_draw_ms painted_ms rss_kib click_ms
  for p in lorventa bare_fltk bare_xlib; do
    # lorventa's clicks alternate: the main button, then an answer; only the main button's count.
    step=1
    [ "$p" = lorventa ] && step=2
    printf '%-10s %10s %12s %12s %10s %10s\n' "$p" "$(median "$out/$set-$p" mapped_ms)" \
      "$(median "$out/$set-$p" first_draw_ms)" "$(median "$out/$set-$p" painted_ms)" \
      "$(median "$out/$set-$p" rss_kib)" "$(median "$out/$set-$p" click_ms "$step")"
  done
  local lp fp xp lr fr
  lp=$(median "$out/$set-lorventa" painted_ms)
  fp=$(median "$out/$set-bare_fltk" painted_ms)
  xp=$(median "$out/$set-bare_xlib" painted_ms)
  lr=$(median "$out/$set-lorventa" rss_kib)
  fr=$(median "$out/$set-bare_fltk" rss_kib)
  # The targets hold without a bus; on one the screen-reader module comes too.
  local painted="(target <= 0.50)" resident="(target <= 1.10)"
  [ "$set" = bus ] && painted="(module loaded)" && resident="(module loaded)"
  echo "painted:  lorventa/bare_fltk $(ratio "$lp" "$fp") $painted, lorventa/bare_xlib $(ratio "$lp" "$xp")"
  echo "resident: lorventa/bare_fltk $(ratio "$lr" "$fr") $resident"
  echo "click to repainted: $(median "$out/$set-lorventa" click_ms 2) ms median (target < 2)"
  echo
}

rounds plain
# shellcheck disable=SC2046 # fonts_of prints words to pass on
rounds desktop $(fonts_of desktop)
# shellcheck disable=SC2046
rounds rich $(fonts_of rich)

# With an accessibility bus, as a screen reader's desktop has one: a D-Bus
# session and at-spi's bus launcher, which announces the bus on the root
# window, so lorventa loads its screen-reader module. Last, and the
# announcement taken back after, so that the other sets run without a bus.
bus=$(mktemp -d)
# A home of its own: the status the bench sets is kept in the settings
# (dconf, under ~/.config) by the services this session bus starts.
HOME=$bus XDG_CONFIG_HOME=$bus/config \
  dbus-daemon --session --fork --address="unix:path=$bus/session" --print-pid=1 >"$bus/pid"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus/session"
XDG_RUNTIME_DIR=$bus HOME=$bus XDG_CONFIG_HOME=$bus/config /usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
for _ in $(seq 100); do xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix && break; sleep 0.05; done
rounds bus
# A Wayland desktop's way: nothing on the root window, the session bus's
# accessibility status off (a desktop without a screen reader), then on.
xprop -root -remove AT_SPI_BUS
set_status() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    "variant:boolean:$1" >/dev/null
}
for answer in false true; do
  set_status "$answer"
  for ((round = 1; round <= rounds; round++)); do
    build/bench/paint_timer -- build/app/lorventa >>"$out/status-$answer-lorventa"
  done
done
kill "$launcher" "$(cat "$bus/pid")" 2>/dev/null || true
unset DBUS_SESSION_BUS_ADDRESS
rm -rf "$bus"
# Under kwin, which does not answer _NET_REQUEST_FRAME_EXTENTS: lorventa maps
# at once and moves its window when kwin has put the frame on it, so its
# painted time stays near the time without a manager (it waited 250 ms for an
# answer before). Its own home, so that kwin starts with its defaults and
# leaves nothing behind (Mesa's shader cache takes the home from the password
# file, so its folder is named too).
if command -v kwin_x11 >/dev/null; then
  home=$out/kwin-home
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
    setsid dbus-run-session -- kwin_x11 --replace >/dev/null 2>&1 &
  kwin=$!
  for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
  sleep 1
  for ((round = 1; round <= rounds; round++)); do
    build/bench/paint_timer -- build/app/lorventa >>"$out/kwin-lorventa"
  done
  kill -- -"$kwin" 2>/dev/null || kill "$kwin" 2>/dev/null || true
  sleep 0.5
fi

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), Xvfb, $rounds rounds, $LC_ALL"
# shellcheck disable=SC2046
echo "faces known to fontconfig: plain $(fc-list | wc -l), desktop $(env $(fonts_of desktop) fc-list | wc -l), rich $(env $(fonts_of rich) fc-list | wc -l)"
echo
report plain
report desktop
report rich
report bus
for answer in false true; do
  echo "lorventa with a session bus whose accessibility status is $answer:" \
    "painted $(median "$out/status-$answer-lorventa" painted_ms) ms," \
    "resident $(median "$out/status-$answer-lorventa" rss_kib) KiB median," \
    "against $(median "$out/plain-lorventa" painted_ms) ms, $(median "$out/plain-lorventa" rss_kib) KiB without a bus"
done
if [ -s "$out/kwin-lorventa" ]; then
  echo "lorventa under kwin_x11 (no frame-extents request): mapped $(median "$out/kwin-lorventa" mapped_ms) ms," \
    "painted $(median "$out/kwin-lorventa" painted_ms) ms median, against $(median "$out/plain-lorventa" painted_ms) ms without a manager"
fi
echo "lorventa with the screen-reader module (bus) against without (plain):" \
  "painted $(ratio "$(median "$out/bus-lorventa" painted_ms)" "$(median "$out/plain-lorventa" painted_ms)")," \
  "resident +$(($(median "$out/bus-lorventa" rss_kib | cut -d. -f1) - $(median "$out/plain-lorventa" rss_kib | cut -d. -f1))) KiB"
echo

# The decode: in the program's own code, against djpeg with the same settings
# (floating-point IDCT, smooth upsampling), less djpeg's start-up on a 1x1 JPEG.
build/bench/decode_bench
printf 'P6 1 1 255\n\xd0\xd0\xd0' | cjpeg >"$out/dot.jpg"
time_runs() {
  local start end
  start=$(date +%s%N)
  for _ in $(seq 200); do djpeg -dct float -outfile /dev/null "$1"; done
  end=$(date +%s%N)
  echo $(((end - start) / 200 / 1000))
}
whole=$(time_runs resources/background.jpg)
empty=$(time_runs "$out/dot.jpg")
echo "djpeg_us=$whole per run, $((whole - empty)) without its start-up"
