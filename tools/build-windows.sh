#!/usr/bin/env bash
# Builds the Windows program with mingw-w64 and tests it under Wine: the
# dependencies from third_party/, the program and its test suites, a Wine
# prefix of the project's own (build-windows/wine-prefix, with fonts in its
# C:\windows\Fonts), the suites run under Wine by CTest, then the program
# itself under Wine on a private X server, and a short soak of whole runs
# through its screen-reader server. Leaves the program at
# build-windows/app/lorventa.exe and the delivery at
# build-windows/lorventa-<version>-win64.zip (portable) and
# build-windows/lorventa-<version>-win64-setup.exe (the installer), with
# their checksums in build-windows/SHA256SUMS.
#   bash tools/build-windows.sh              all of it
#   bash tools/build-windows.sh --no-tests   the program and its delivery only
set -euo pipefail
# Debian's Wine comes without its preloader, which keeps free the addresses
# every Windows process needs; with the kernel's address randomisation about
# one Wine start in some hundreds failed ("failed to map the shared user
# data"), a test at random. All of this runs with randomisation off.
if (((0x$(cat /proc/self/personality) & 0x0040000) == 0)); then
  exec setarch "$(uname -m)" -R bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
top=$PWD
out=$top/build-windows
jobs=$(nproc)
tests=true
case "${1:-}" in
  "") ;;
  --no-tests) tests=false ;;
  *)
    echo "usage: $0 [--no-tests]" >&2
    exit 2
    ;;
esac

# The Linux side drives the Windows program's window (Xvfb, XTest, GoogleTest).
if $tests; then
  bash tools/install-deps.sh --tests
  bash tools/install-packages.sh wine wine64 fonts-wine googletest zip nsis
else
  bash tools/install-packages.sh cmake zip nsis
fi
bash tools/build-windows-deps.sh

# Wine of the project's own: no Mono or Gecko prompts, no debug chatter, and
# never the user's ~/.wine.
export WINEPREFIX=$out/wine-prefix WINEDEBUG=-all WINEARCH=win64
# Nor do its menu entries and icons reach the user's desktop (winemenubuilder
# writes them in the real home for every shortcut an installer makes).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
# Wine's servers keep their sockets in a fresh folder under $TMPDIR each;
# here they, and the tests' own prefixes, stay inside the build.
export TMPDIR=$out/tmp
mkdir -p "$TMPDIR"
if $tests && [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "build-windows: preparing the Wine prefix"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
fi
if $tests; then
  fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp -u /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf "$fonts/"
fi

# The program and the suites that run on Windows.
wine_run="env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=-all;wine"
cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DLORVENTA_WINDOWS_DEPS="$out/deps" -DCMAKE_CROSSCOMPILING_EMULATOR="$wine_run" \
  -DLORVENTA_BENCH=ON >/dev/null
if $tests; then
  cmake --build "$out/build" -j "$jobs"
else
  cmake --build "$out/build" -j "$jobs" --target lorventa
fi
mkdir -p "$out/app"
cp "$out/build/app/lorventa.exe" "$out/app/lorventa.exe"
imports=$(x86_64-w64-mingw32-objdump -p "$out/app/lorventa.exe" | sed -n 's/^\tDLL Name: //p')
for dll in $imports; do
  case "${dll,,}" in
    advapi32.dll | comctl32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | ole32.dll | \
      shell32.dll | user32.dll | comdlg32.dll | ws2_32.dll | winspool.drv) ;;
    *)
      echo "build-windows: lorventa.exe needs $dll, which Windows does not bring" >&2
      exit 1
      ;;
  esac
done
if ! $tests; then
  bash tools/package-windows.sh
  exit 0
fi

# The suites' windows, message-only ones among them, need Wine's desktop,
# and the desktop a display driver: without a display each process falls
# back to Wine's no-driver path, where of several started at once some got
# no window at all. So they run on a private X server, as the program tests
# do. Wine's services start with the first program and keep its output
# open; started here, with their output nowhere, they stay up for the tests.
exec {xvfb_out}< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
  echo "pid $!")
read -r _ xvfb_pid <&"$xvfb_out"
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r xvfb_display <&"$xvfb_out" || {
  echo "build-windows: Xvfb did not start" >&2
  exit 1
}
export DISPLAY=:$xvfb_display
wineserver -p || true # one may be up already
wine cmd.exe /c exit >/dev/null 2>&1 </dev/null
ctest --test-dir "$out/build" --output-on-failure -j "$jobs"
wineserver -k || true
wineserver -w
kill "$xvfb_pid"
unset DISPLAY

# The zip and the installer; and for the installer's tests, one of a later
# version whose read-me says so.
bash tools/package-windows.sh
version=$(sed -n 's/^project(lorventa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
later_version=$(awk -F. '{ print $1 "." $2 "." $3 + 1 }' <<<"$version")
later=$out/installer-tests/lorventa-$later_version
rm -rf "$out/installer-tests"
mkdir -p "$out/installer-tests"
cp -r "$out/package/lorventa-$version-win64" "$later"
printf 'A later build for the installer tests.\r\n' >>"$later/README-en.txt"
bash tools/make-installer.sh "$later" "$later_version" "$later-setup.exe" >/dev/null

# The program itself, from the Linux side of the screen.
cmake -S . -B "$out/linux-tests" -DLORVENTA_BENCH=OFF \
  -DLORVENTA_INSTALLER="$out/lorventa-$version-win64-setup.exe" \
  -DLORVENTA_LATER_INSTALLER="$later-setup.exe" -DLORVENTA_LATER_VERSION="$later_version" \
  -DLORVENTA_INSTALL_PROBE="$out/build/tests/install_probe.exe" \
  -DLORVENTA_WINDOWS_PROGRAM="$out/app/lorventa.exe" \
  -DLORVENTA_WINDOW_PROBE="$out/build/tests/window_probe.exe" \
  -DLORVENTA_MSAA_CLIENT="$out/build/tests/msaa_client.exe" \
  -DLORVENTA_STAND_INS="$out/build/tests/stand-ins" \
  -DLORVENTA_WINE_PREFIX="$WINEPREFIX" >/dev/null
cmake --build "$out/linux-tests" -j "$jobs" --target windows_program_tests
# The colours and the density a user who tries the program by hand in this
# prefix meets: the tests must leave them as they found them.
# Through a file: Wine's services, started on the way, keep its output open.
user_settings() {
  local file=$out/wine-user-settings.txt
  wine reg query 'HKCU\Control Panel\Colors' >"$file" 2>/dev/null </dev/null || true
  wine reg query 'HKCU\Control Panel\Desktop' /v LogPixels >>"$file" 2>/dev/null </dev/null || true
  wineserver -k || true
  wineserver -w
  tr -d '\r' <"$file" | sort
}
settings_before=$(user_settings)
ctest --test-dir "$out/linux-tests" -L windows --output-on-failure
settings_after=$(user_settings)
if [ "$settings_before" != "$settings_after" ]; then
  echo "build-windows: the program tests left the Wine prefix's colours or density changed:" >&2
  diff <(printf '%s\n' "$settings_before") <(printf '%s\n' "$settings_after") >&2 || true
  exit 1
fi
echo "build-windows: the Wine prefix's colours and density are as they were"

# Whole runs through the screen-reader server in one program, the short form
# of bench/soak-windows.sh: every run is served to its verdict, the program's
# objects do not grow, and neither does the server's heap in its own process
# (the long form prints the figures).
GATE=1 bash bench/soak-windows.sh 20 5
