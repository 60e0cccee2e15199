#!/usr/bin/env bash
# Builds the Windows program and its delivery a second time, from a copy of
# the sources at another path, later and in another time zone, and checks
# that the program, the zip and the installer are the same bytes as those
# tools/build-windows.sh made (build-windows/SHA256SUMS).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-windows/SHA256SUMS ] || {
  echo "check-reproducible-windows: no build-windows/SHA256SUMS; run tools/build-windows.sh" >&2
  exit 1
}
# The copy has no history to take the date from.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/elsewhere/lorventa-copy"
tar --exclude='./build*' --exclude=./.git -cf - . | tar -x -C "$work/elsewhere/lorventa-copy"
(cd "$work/elsewhere/lorventa-copy" && TZ=Pacific/Kiritimati bash tools/build-windows.sh --no-tests) \
  >"$work/build.log" 2>&1 || {
  cat "$work/build.log" >&2
  exit 1
}
if ! diff build-windows/SHA256SUMS "$work/elsewhere/lorventa-copy/build-windows/SHA256SUMS"; then
  echo "reproducible Windows build: FAILED, the two builds differ" >&2
  exit 1
fi
echo "reproducible Windows build: passed"
cat build-windows/SHA256SUMS
