#!/usr/bin/env bash
# Builds the Windows installer from a folder that holds what the portable zip
# holds (tools/package-windows.sh stages it), with Debian's NSIS.
#   bash tools/make-installer.sh STAGE VERSION OUTFILE
set -euo pipefail
[ $# -eq 3 ] || {
  echo "usage: make-installer.sh STAGE VERSION OUTFILE" >&2
  exit 2
}
stage=$(realpath "$1")
version=$2
outfile=$(realpath -m "$3")
cd "$(dirname "$0")/.."
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || {
  echo "make-installer: the version must read N.N.N, not '$version'" >&2
  exit 2
}
[ -f "$stage/lorventa.exe" ] || {
  echo "make-installer: $stage holds no lorventa.exe" >&2
  exit 1
}
bash tools/install-packages.sh nsis
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
  -DICON="$PWD/resources/lorventa.ico" -DOUTFILE="$outfile" resources/windows/lorventa.nsi
echo "make-installer: $outfile"
