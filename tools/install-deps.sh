#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libfltk1.3-dev libjpeg62-turbo-dev libx11-dev libxtst-dev libxdamage-dev
  libxrender-dev libxcursor-dev libxfixes-dev libxext-dev libxft-dev libxinerama-dev
  libfontconfig-dev zlib1g-dev
  libgtest-dev
  fonts-liberation fonts-dejavu-core
  xvfb xauth openbox icewm x11-xkb-utils xkb-data locales
  xfwm4 mutter kwin-x11 kwin-style-breeze dbus-bin
  dpkg-dev lintian desktop-file-utils appstream man-db
  clang libclang-rt-14-dev valgrind libjpeg-turbo-progs
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev at-spi2-core dbus x11-utils
  python3-pyatspi gir1.2-atspi-2.0 python3-gi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng xdotool
)

bash "$(dirname "$0")/install-packages.sh" "${packages[@]}"
