# The Windows build and Wine for the Windows benches (sourced, from the
# project's root).
top=$PWD
build=$top/build-windows/build

# windows_targets NAME TARGET...: brings the targets up to date in the
# Windows build, which tools/build-windows.sh makes.
windows_targets() {
  local name=$1
  shift
  [ -f "$build/CMakeCache.txt" ] || {
    echo "$name: no Windows build; run tools/build-windows.sh first" >&2
    exit 1
  }
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

# Wine in a prefix of the bench's own and a private X server: wine_screen
# NAME uses the prefix build-windows/NAME, sets DISPLAY and $scratch (a
# folder of its own), and ends Wine, the server and the folder as the
# calling script exits.
wine_screen() {
  export WINEPREFIX=$top/build-windows/$1 WINEDEBUG=-all WINEARCH=win64
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export TMPDIR=$top/build-windows/tmp # Wine's server sockets
  mkdir -p "$TMPDIR"
  scratch=$(mktemp -d)
  local number
  exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null & echo "pid $!")
  read -r _ wine_screen_xvfb <&5
  read -r number <&5
  trap 'wineserver -k 2>/dev/null || true; kill "$wine_screen_xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
  export DISPLAY=":$number"
}

# prepare_prefix DIR [desktop]: a Wine prefix with Wine's and Debian's
# fonts, and with a virtual desktop if asked, made once.
prepare_prefix() {
  export WINEPREFIX=$1
  [ -f "$WINEPREFIX/ready" ] && return
  echo "preparing the Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
  wineserver -w
  cp /usr/share/wine/fonts/*.ttf /usr/share/fonts/truetype/liberation/*.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
  if [ "${2:-}" = desktop ]; then
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="Default"' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' '"Default"="1280x1024"' >"$scratch/desktop.reg"
    wine regedit /S "Z:$scratch/desktop.reg" >/dev/null 2>&1
    wineserver -w
  fi
  touch "$WINEPREFIX/ready"
}
