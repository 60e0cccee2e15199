#!/usr/bin/env bash
# What each of the Windows program's start-up measures buys, under Wine: the
# program built as it is and, for each patch in bench/without/windows/,
# without that measure (all from copies of the sources, built alike), timed
# alternately round after round from inside Wine by
# bench/windows/start_timer.exe, in a prefix of the bench's own with a
# virtual desktop, on a private Xvfb. Prints the medians (painted ms,
# working set KiB) of both and the time the measure saves.
#   bash bench/start_up_tricks_windows.sh   (after tools/build-windows.sh; ROUNDS=N, 20)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/stats.sh
source bench/patched_copy.sh
source bench/windows/wine_screen.sh
windows_targets start-up-tricks-windows start_timer
rounds=${ROUNDS:-20}
work=$top/build-windows/start-up-tricks
names=()
for patch in bench/without/windows/*.patch; do names+=("$(basename "$patch" .patch)"); done

build() {
  local dir=$work/$1
  patched_copy "$dir" "${2:-}"
  cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$dir/src/cmake/toolchains/mingw-w64-x86_64.cmake" \
    -DLORVENTA_WINDOWS_DEPS="$top/build-windows/deps" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$dir/build" -j "$(nproc)" --target lorventa >/dev/null
}
build as-is
for name in "${names[@]}"; do build "$name" "bench/without/windows/$name.patch"; done

wine_screen bench-prefix
prepare_prefix "$WINEPREFIX" desktop
wineserver -p || true
timer=$(winepath -w "$build/bench/start_timer.exe" 2>/dev/null)
run() { wine "$timer" -- "$(winepath -w "$work/$1/build/app/lorventa.exe" 2>/dev/null)" 2>/dev/null </dev/null; }
run as-is >/dev/null || true # brings Wine's desktop up
printf '%-16s %9s %9s %8s %9s %9s\n' measure with_ms without saves_ms with_kib without
for name in "${names[@]}"; do
  for ((round = 1; round <= rounds; round++)); do
    run as-is >>"$scratch/$name-as-is" || echo "$name round $round: no window" >&2
    run "$name" >>"$scratch/$name-$name" || echo "$name round $round: no window" >&2
  done
  with=$(median "$scratch/$name-as-is" painted_ms)
  without=$(median "$scratch/$name-$name" painted_ms)
  printf '%-16s %9s %9s %8s %9s %9s\n' "$name" "$with" "$without" \
    "$(awk -v a="$without" -v b="$with" 'BEGIN {printf "%.2f", a - b}')" \
    "$(median "$scratch/$name-as-is" rss_kib)" "$(median "$scratch/$name-$name" rss_kib)"
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version), $rounds rounds"
