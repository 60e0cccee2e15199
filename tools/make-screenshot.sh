#!/usr/bin/env bash
# Remakes docs/screenshot.png: the window tests play a run on a private Xvfb
# server and keep screenshots; the one of statement 2 is the README's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
cmake -S . -B build -DBUILD_TESTING=ON -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)" --target window_tests >/dev/null
build/tests/window_tests --gtest_filter=Form.WholeRunByClickingReachesTheVerdict >/dev/null
mkdir -p docs
cp build/screenshots/statement.png docs/screenshot.png
echo "docs/screenshot.png"
