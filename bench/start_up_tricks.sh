#!/usr/bin/env bash
# What each of the program's start-up measures buys. The program is built
# as it is and, once for each patch in bench/without/, without that one
# measure (the patch applied to a copy of the source; all built alike, with
# no tests and no screen-reader module). Each round runs the program as it
# is and then without the measure, alternately, under bench/paint_timer on a
# private Xvfb in C.UTF-8: with the machine's fonts and with each of two
# desktops' font sets (bench/desktop_fonts.sh). Prints the medians (painted ms from exec, resident KiB, click
# to repainted ms) of both and the time the measure saves.
#   bash bench/start_up_tricks.sh [NAME...]   (NAME: a patch's name; ROUNDS=N, 20 by default)
# A patch that no longer applies stops the bench: the measure was changed,
# and its patch must be made anew. The Windows program's own measures:
# bench/start_up_tricks_windows.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
rounds=${ROUNDS:-20}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for patch in bench/without/*.patch; do names+=("$(basename "$patch" .patch)"); done
fi
work=build/start-up-tricks
out=$(mktemp -d)
leftovers=() # FLTK's preference files, which a build without fixed options writes
for prefs in "$HOME/.fltk" /etc/fltk; do [ -e "$prefs" ] || leftovers+=("$prefs"); done
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$out" "${leftovers[@]}"' EXIT

# build NAME [PATCH]: the program from a copy of the sources.
source bench/patched_copy.sh
build() {
  local dir=$work/$1
  patched_copy "$dir" "${2:-}"
  cmake -S "$dir/src" -B "$dir/build" -DBUILD_TESTING=OFF -DLORVENTA_BENCH=OFF \
    -DLORVENTA_ACCESSIBILITY=OFF >/dev/null
  cmake --build "$dir/build" -j "$(nproc)" --target lorventa >/dev/null
}

cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target paint_timer >/dev/null
build as-is
for name in "${names[@]}"; do build "$name" "bench/without/$name.patch"; done

export LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR AT_SPI_BUS_ADDRESS
source bench/desktop_fonts.sh
exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
read -r _ xvfb <&5
read -r number <&5
export DISPLAY=":$number"
source bench/stats.sh

# Старт, then five times an answer and Далее: the clicks on the main button count.
clicks=(--click 277,164)
for _ in 1 2 3 4 5; do clicks+=(--click 36,137 --click 277,164); done
printf '%-36s %-8s %9s %9s %8s %9s %9s %8s\n' measure fonts "with_ms" "without" saves_ms \
  "with_kib" "without" click_ms
for name in "${names[@]}"; do
  for set in plain desktop rich; do
    read -ra fonts <<<"$(fonts_of "$set")"
    for ((round = 1; round <= rounds; round++)); do
      for variant in as-is "$name"; do
        env "${fonts[@]}" build/bench/paint_timer "${clicks[@]}" -- "$work/$variant/build/app/lorventa" \
          >>"$out/$name-$set-$variant"
      done
    done
    with=$(median "$out/$name-$set-as-is" painted_ms)
    without=$(median "$out/$name-$set-$name" painted_ms)
    printf '%-36s %-8s %9s %9s %8s %9s %9s %8s\n' "$name" "$set" "$with" "$without" \
      "$(awk -v a="$without" -v b="$with" 'BEGIN {printf "%.2f", a - b}')" \
      "$(median "$out/$name-$set-as-is" rss_kib)" "$(median "$out/$name-$set-$name" rss_kib)" \
      "$(median "$out/$name-$set-as-is" click_ms 2)/$(median "$out/$name-$set-$name" click_ms 2)"
  done
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), Xvfb, $rounds rounds, $LC_ALL"
