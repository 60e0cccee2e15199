#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt,
# starts the installed program on a private X server and removes it again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh --tests
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

cmake -S . -B build -DBUILD_TESTING=ON -DLORVENTA_BENCH=ON >/dev/null
cmake --build build -j "$(nproc)"
rm -f build/lorventa_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/lorventa_*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb"

trap '"${sudo[@]}" apt-get remove -y -qq lorventa >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "./$deb"
test -x /usr/bin/lorventa
# The manual in English, and in Russian where man looks in a Russian locale.
man -w lorventa | grep -qx /usr/share/man/man1/lorventa.1.gz
man -L ru -w lorventa | grep -qx /usr/share/man/ru/man1/lorventa.1.gz
LORVENTA_PROGRAM=/usr/bin/lorventa build/tests/program_tests \
  --gtest_filter='Program.OpensAtItsPlace*:Program.ExitButton*:ProgramWithScreenReaderModule.*'
# The installed program finds its installed screen-reader module, and takes
# it (its contract's stamp the same) and no other.
LORVENTA_TEST_FACTS=build/tests/test_facts.json \
  bash tests/accessibility/run_with_bus.sh /usr/bin/lorventa \
  tests/accessibility/whole_run_client.py >/dev/null
"${sudo[@]}" apt-get remove -y -qq lorventa
trap - EXIT
test ! -e /usr/bin/lorventa
echo "package round trip: passed"
