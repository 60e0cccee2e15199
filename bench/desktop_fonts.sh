# Two desktops' font sets, each unpacked once from Debian's packages into a
# data and cache folder of the bench's own under build/: fontconfig reads
# $XDG_DATA_HOME/fonts and keeps its caches in $XDG_CACHE_HOME, so the
# machine is not changed.
# - desktop: fonts-noto-core (about 400 faces);
# - rich: what installing the fonts-noto metapackage brings, its dependency
#   and recommendations (core, extra, UI, mono, CJK, emoji, unhinted: about
#   2,600 faces), as on a desktop with many scripts' fonts.
# Sourced by the bench scripts; sets $desktop and $rich, and fonts_of SET,
# which prints the environment that points fontconfig at a set (nothing for
# plain, the machine's own fonts).
font_set() { # FOLDER PACKAGE...
  local folder=$1 deb
  shift
  [ -f "$folder/ready" ] && return
  rm -rf "$folder" && mkdir -p "$folder/deb" "$folder/data/fonts" "$folder/cache"
  (cd "$folder/deb" && { apt-get download "$@" >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get download "$@" >/dev/null; }; })
  for deb in "$folder"/deb/*.deb; do dpkg-deb -x "$deb" "$folder/deb/root"; done
  cp -r "$folder/deb/root/usr/share/fonts/." "$folder/data/fonts/"
  rm -rf "$folder/deb"
  XDG_DATA_HOME=$PWD/$folder/data XDG_CACHE_HOME=$PWD/$folder/cache fc-cache >/dev/null
  touch "$folder/ready"
}
desktop=build/bench-desktop-fonts
rich=build/bench-rich-fonts
font_set "$desktop" fonts-noto-core
rich_packages() { apt-cache depends fonts-noto 2>/dev/null | awk '/Depends:|Recommends:/ { print $2 }'; }
[ -f "$rich/ready" ] || [ -n "$(rich_packages)" ] || apt-get update -qq
# shellcheck disable=SC2046 # one word a package
font_set "$rich" $(rich_packages)
fonts_of() {
  local folder
  case $1 in
    plain) return ;;
    desktop) folder=$desktop ;;
    rich) folder=$rich ;;
  esac
  echo "XDG_DATA_HOME=$PWD/$folder/data XDG_CACHE_HOME=$PWD/$folder/cache"
}
