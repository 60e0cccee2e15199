#!/usr/bin/env bash
# Packs the Windows program that tools/build-windows.sh built, without its
# debug sections, with its read-me in Russian and English and the licences
# of the libraries linked into it, as build-windows/lorventa-<version>-win64.zip
# for portable use and as the installer
# build-windows/lorventa-<version>-win64-setup.exe. Texts get Windows
# line ends and a byte-order mark, so that Notepad shows them right; every
# file carries the date of the last commit (SOURCE_DATE_EPOCH where that is
# set), so the same sources give the same archive and installer. Their
# checksums, and the program's, go to build-windows/SHA256SUMS.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-windows
version=$(sed -n 's/^project(lorventa VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -f "$out/app/lorventa.exe" ] || {
  echo "package-windows: no $out/app/lorventa.exe; run tools/build-windows.sh" >&2
  exit 1
}
stamp=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
# strip writes a time into the program's header: this one, not the clock's.
export SOURCE_DATE_EPOCH=$stamp
name=lorventa-$version-win64
stage=$out/package/$name
rm -rf "$out/package"
mkdir -p "$stage"

as_windows_text() { # source, target
  { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$1"; } >"$2"
}
# The program as users get it: without the debug sections and the symbol
# table, which serve only a debugger here (2.6 MB down to 1.5 MB).
x86_64-w64-mingw32-strip --strip-all -o "$stage/lorventa.exe" "$out/app/lorventa.exe"
if x86_64-w64-mingw32-objdump -h "$stage/lorventa.exe" | grep -q '\.debug'; then
  echo "package-windows: lorventa.exe still carries debug sections" >&2
  exit 1
fi
as_windows_text resources/windows/readme-ru.txt "$stage/README-ru.txt"
as_windows_text resources/windows/readme-en.txt "$stage/README-en.txt"
as_windows_text "$out/deps/FLTK-COPYING" "$stage/FLTK-COPYING.txt"
as_windows_text "$out/deps/libjpeg-turbo-LICENSE.md" "$stage/libjpeg-turbo-LICENSE.txt"
as_windows_text "$out/deps/libjpeg-turbo-README.ijg" "$stage/libjpeg-turbo-README-ijg.txt"
find "$stage" -exec touch -h -d "@$stamp" {} +

rm -f "$out/$name.zip"
(cd "$out/package" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D "$out/$name.zip" -@)
echo "package-windows: $out/$name.zip"
bash tools/make-installer.sh "$stage" "$version" "$out/$name-setup.exe"
(cd "$out" && sha256sum "package/$name/lorventa.exe" "$name.zip" "$name-setup.exe" >SHA256SUMS)
echo "package-windows: $out/SHA256SUMS"
