#!/usr/bin/env bash
# Installs what is missing, builds the program and plays a sample run of the quiz.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
build/tools/lorventa-trace < tests/traces/first_answer.trace
