#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=OFF -DLORVENTA_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target lorventa >/dev/null
exec build/app/lorventa
