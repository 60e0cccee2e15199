# A desktop's fonts (Debian's fonts-noto-core), unpacked once into a data and
# cache folder of the bench's own under build/: fontconfig reads
# $XDG_DATA_HOME/fonts and keeps its caches in $XDG_CACHE_HOME, so the
# machine is not changed. Sourced by the bench scripts; sets $desktop.
desktop=build/bench-desktop-fonts
if [ ! -f "$desktop/ready" ]; then
  rm -rf "$desktop" && mkdir -p "$desktop/deb" "$desktop/data/fonts" "$desktop/cache"
  (cd "$desktop/deb" && { apt-get download fonts-noto-core >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get download fonts-noto-core >/dev/null; }; })
  dpkg-deb -x "$desktop"/deb/fonts-noto-core_*.deb "$desktop/deb/root"
  cp -r "$desktop/deb/root/usr/share/fonts/truetype/noto" "$desktop/data/fonts/"
  XDG_DATA_HOME=$PWD/$desktop/data XDG_CACHE_HOME=$PWD/$desktop/cache fc-cache >/dev/null
  touch "$desktop/ready"
fi
