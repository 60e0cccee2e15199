#!/usr/bin/env bash
# Installs the Debian packages that are missing; does nothing when they are
# all present; uses sudo when not run as root. The names exist on Debian 12
# and 13 alike.
#   bash tools/install-deps.sh          building and running the program
#   bash tools/install-deps.sh --tests  that, and everything the tests use
set -euo pipefail
here="$(dirname "$0")"

# What building the program, its screen-reader modules and its Debian
# package needs, and a face with Cyrillic letters (the layout is made for
# Liberation Sans) to show it.
program=(
  build-essential cmake pkg-config file dpkg-dev
  libfltk1.3-dev libjpeg-dev libx11-dev libxft-dev libxinerama-dev
  libxcursor-dev libxfixes-dev libxext-dev libxrender-dev libfontconfig-dev
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev
  fonts-liberation
)

# The test kit: X servers and window managers, the screen-reader stack and
# Orca, the checkers of the package and its metadata, the sanitizers'
# compiler and valgrind.
tests=(
  libgtest-dev libxtst-dev libxdamage-dev zlib1g-dev
  fonts-dejavu-core libjpeg-turbo-progs
  xvfb xauth openbox icewm x11-xkb-utils xkb-data locales x11-utils xdotool
  xfwm4 mutter kwin-x11 kwin-style-breeze dbus dbus-bin
  lintian desktop-file-utils appstream man-db
  clang valgrind
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi gir1.2-gtk-3.0
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)

case "${1:-}" in
  "") bash "$here/install-packages.sh" "${program[@]}" ;;
  --tests)
    bash "$here/install-packages.sh" "${program[@]}" "${tests[@]}"
    # The fuzzers' runtime goes with the installed clang's version.
    clang_major=$(clang -dumpversion | cut -d. -f1)
    bash "$here/install-packages.sh" "libclang-rt-${clang_major}-dev"
    ;;
  *)
    echo "usage: $0 [--tests]" >&2
    exit 2
    ;;
esac
