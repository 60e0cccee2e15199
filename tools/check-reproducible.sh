#!/usr/bin/env bash
# Builds the program twice, from copies of the sources at two different paths
# into two differently named build folders, and checks the binaries match.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for copy in first second-copy; do
  mkdir -p "$work/$copy"
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -x -C "$work/$copy"
done
cmake -S "$work/first" -B "$work/first/build" -DBUILD_TESTING=OFF >/dev/null
cmake -S "$work/second-copy" -B "$work/second-copy/out/elsewhere" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/first/build" -j "$(nproc)" --target lorventa >/dev/null
cmake --build "$work/second-copy/out/elsewhere" -j "$(nproc)" --target lorventa >/dev/null
a=$(sha256sum < "$work/first/build/app/lorventa")
b=$(sha256sum < "$work/second-copy/out/elsewhere/app/lorventa")
if [ "$a" != "$b" ]; then
  echo "reproducible build: FAILED, the two binaries differ" >&2
  exit 1
fi
echo "reproducible build: passed (${a%% *})"
