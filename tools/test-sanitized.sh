#!/usr/bin/env bash
# The test suite under the sanitizers, errors fatal:
#   bash tools/test-sanitized.sh          AddressSanitizer and
#                                         UndefinedBehaviorSanitizer on
#                                         everything, window tests included,
#                                         but the Orca runs (they check what
#                                         Orca says; the screen-reader runs
#                                         by a client of our own stay)
#   bash tools/test-sanitized.sh threads  ThreadSanitizer on the program, its
#                                         screen-reader modules and the tests
#                                         that start its threads (a race ends
#                                         the program with status 66; what it
#                                         cannot see into is named in
#                                         tests/sanitizer/tsan.supp)
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  "") preset=sanitize ;;
  threads) preset=threads ;;
  *)
    echo "usage: $0 [threads]" >&2
    exit 2
    ;;
esac
bash tools/install-deps.sh --tests
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
