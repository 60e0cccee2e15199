#!/usr/bin/env bash
# Builds the Windows program's dependencies from the sources kept in
# third_party/ (checked against third_party/SHA256SUMS first): libjpeg-turbo
# and FLTK as static libraries for 64-bit Windows, with Debian's mingw-w64.
# They are installed under build-windows/deps/ (include/, lib/); a second run
# reuses them.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=$top/build-windows/deps
toolchain=$top/cmake/toolchains/mingw-w64-x86_64.cmake

bash tools/install-packages.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 nasm cmake

(cd third_party && sha256sum --quiet -c SHA256SUMS) || {
  echo "build-windows-deps: the sources in third_party/ do not match their checksums" >&2
  exit 1
}
if [ -f "$out/lib/libfltk.a" ] && [ -f "$out/lib/libjpeg.a" ]; then
  echo "build-windows-deps: already built in $out"
  exit 0
fi

work=$top/build-windows/deps-work
rm -rf "$work" "$out"
mkdir -p "$work" "$out/include" "$out/lib"
tar -xzf third_party/libjpeg-turbo-3.1.4.1.tar.gz -C "$work"
tar -xzf third_party/fltk-1.3.11-source.tar.gz -C "$work"
jobs=$(nproc)
# Where the sources were built leaves no trace in the libraries.
prefix_map="-ffile-prefix-map=$work=."

cmake -S "$work/libjpeg-turbo-3.1.4.1" -B "$work/jpeg" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DCMAKE_C_FLAGS="$prefix_map" \
  -DWITH_TURBOJPEG=OFF >"$work/jpeg.log"
cmake --build "$work/jpeg" -j "$jobs" >>"$work/jpeg.log"
cmake --install "$work/jpeg" >>"$work/jpeg.log"

# FLTK's own copies of zlib, libpng and libjpeg are left out: only the
# library itself is built, and the program brings libjpeg-turbo.
cmake -S "$work/fltk-1.3.11" -B "$work/fltk" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DOPTION_BUILD_SHARED_LIBS=OFF -DOPTION_USE_GL=OFF \
  -DCMAKE_C_FLAGS="$prefix_map" -DCMAKE_CXX_FLAGS="$prefix_map" \
  -DFLTK_BUILD_TEST=OFF -DFLTK_BUILD_EXAMPLES=OFF >"$work/fltk.log"
cmake --build "$work/fltk" -j "$jobs" --target fltk >>"$work/fltk.log"
cp "$work/fltk/lib/libfltk.a" "$out/lib/"
cp -r "$work/fltk-1.3.11/FL" "$out/include/"
cp "$work/fltk/FL/"*.h "$out/include/FL/" 2>/dev/null || true
cp "$work/fltk-1.3.11/COPYING" "$out/FLTK-COPYING"
cp "$work/libjpeg-turbo-3.1.4.1/LICENSE.md" "$out/libjpeg-turbo-LICENSE.md"
cp "$work/libjpeg-turbo-3.1.4.1/README.ijg" "$out/libjpeg-turbo-README.ijg"
rm -rf "$work"
echo "build-windows-deps: built in $out"
