#!/usr/bin/env bash
# Start-up, memory and response of lorventa against two floors (a bare FLTK
# window with the same controls and texts but no picture, and a bare Xlib
# window), run alternately on a private Xvfb; then the picture's decode
# against libjpeg's own djpeg. Prints medians and ratios.
#   bash bench/run.sh            (ROUNDS=N to change the 10 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target lorventa paint_timer bare_fltk bare_xlib decode_bench >/dev/null
rounds=${ROUNDS:-10}
out=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$out"' EXIT

exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb <&5
read -r number <&5
export DISPLAY=":$number"

# Statement screens: Старт, then five times an answer and Далее.
lorventa_clicks=(--click 277,164)
for _ in 1 2 3 4 5; do lorventa_clicks+=(--click 36,137 --click 277,164); done

for ((round = 1; round <= rounds; round++)); do
  build/bench/paint_timer "${lorventa_clicks[@]}" -- build/app/lorventa >>"$out/lorventa"
  build/bench/paint_timer --click 277,164 -- build/bench/bare_fltk >>"$out/bare_fltk"
  build/bench/paint_timer -- build/bench/bare_xlib >>"$out/bare_xlib"
done

# median FILE KEY [every Nth value of KEY, from the first]
median() {
  tr ' ' '\n' <"$1" | awk -F= -v key="$2" -v step="${3:-1}" \
    '$1 == key && (n++ % step) == 0 {print $2}' | sort -g |
    awk '{v[NR] = $1} END {if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), Xvfb, $rounds rounds"
printf '%-10s %10s %12s %12s %10s %10s\n' program mapped_ms first_draw_ms painted_ms rss_kib click_ms
for p in lorventa bare_fltk bare_xlib; do
  # lorventa's clicks alternate: Button1, then an answer; only Button1 counts.
  step=1
  [ "$p" = lorventa ] && step=2
  printf '%-10s %10s %12s %12s %10s %10s\n' "$p" "$(median "$out/$p" mapped_ms)" \
    "$(median "$out/$p" first_draw_ms)" "$(median "$out/$p" painted_ms)" \
    "$(median "$out/$p" rss_kib)" "$(median "$out/$p" click_ms "$step")"
done
lp=$(median "$out/lorventa" painted_ms); fp=$(median "$out/bare_fltk" painted_ms); xp=$(median "$out/bare_xlib" painted_ms)
lr=$(median "$out/lorventa" rss_kib); fr=$(median "$out/bare_fltk" rss_kib); xr=$(median "$out/bare_xlib" rss_kib)
echo "painted:  lorventa/bare_fltk $(ratio "$lp" "$fp") (target <= 1.10), lorventa/bare_xlib $(ratio "$lp" "$xp")"
echo "resident: lorventa/bare_fltk $(ratio "$lr" "$fr") (target <= 1.15), lorventa/bare_xlib $(ratio "$lr" "$xr")"
echo "click to repainted: $(median "$out/lorventa" click_ms 2) ms median (target < 5)"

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
