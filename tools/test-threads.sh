#!/usr/bin/env bash
# Builds the program, its screen-reader modules and the tests that start its
# threads (the program's own start-up threads, the status watch, GLib's bus
# thread) with ThreadSanitizer, and runs those tests; a race the sanitizer
# sees ends the program with status 66, which fails its test. What it cannot
# see into (system libraries built without it) is named in
# tests/sanitizer/tsan.supp with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake --preset threads >/dev/null
cmake --build --preset threads -j "$(nproc)"
ctest --preset threads
