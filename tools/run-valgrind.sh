#!/usr/bin/env bash
# Runs the real program under valgrind through whole scripted runs (four
# runs of 25 answers to the verdicts at their edges, the last by keys, each
# restarted, then Выход) on a private X server. Any invalid access, use of
# uninitialised memory or definite leak fails the run; the suppressions
# cover only caches that FLTK and fontconfig keep on purpose, and the pad
# bytes Xlib leaves unset in its requests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target lorventa program_tests >/dev/null
log=build/valgrind.log
LORVENTA_LAUNCHER="valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=definite \
--errors-for-leak-kinds=definite --suppressions=$PWD/tests/sanitizer/valgrind.supp --log-file=$PWD/$log" \
  build/tests/program_tests --gtest_filter='Program.WholeRunsByClicks*' || {
  cat "$log" >&2
  exit 1
}
grep -E 'ERROR SUMMARY|definitely lost|in use at exit' "$log"
