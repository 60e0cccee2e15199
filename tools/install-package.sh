#!/usr/bin/env bash
# Builds the Debian package and installs it with apt (with sudo when not root).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DBUILD_TESTING=OFF -DLORVENTA_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target lorventa packaging_docs >/dev/null
rm -f build/lorventa_*.deb
(cd build && cpack -G DEB >/dev/null)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "./$(ls build/lorventa_*.deb)"
