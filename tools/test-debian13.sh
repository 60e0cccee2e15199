#!/usr/bin/env bash
# Runs the whole test suite on Debian 13 (trixie), in a root of its own made
# from Debian's registry, then installs there the Debian package built here
# (build/lorventa_*.deb, from tools/check-package.sh) and starts it.
#   bash tools/test-debian13.sh [ROOT]     (root by default: build-debian13/root)
# Only /proc, /sys and /dev/pts are mounted into the root, and they are
# unmounted however the run ends. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "$0: must run as root (it makes and enters a chroot)" >&2; exit 1; }
bash tools/install-packages.sh debootstrap git

root=$(realpath -m "${1:-build-debian13/root}")
mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  mounted=()
}
trap unmount_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
mount_in() { # TYPE-OR-bind SOURCE TARGET-IN-ROOT
  mountpoint -q "$root$3" && return
  if [ "$1" = bind ]; then mount --bind "$2" "$root$3"; else mount -t "$1" "$2" "$root$3"; fi
  mounted+=("$root$3")
}

if ! grep -q '^13' "$root/etc/debian_version" 2>/dev/null; then
  if [ -e "$root" ]; then
    if grep -q " $root/" /proc/mounts; then
      echo "$0: something is still mounted under $root; not removing it" >&2
      exit 1
    fi
    rm -rf --one-file-system "$root"
  fi
  mkdir -p "$(dirname "$root")"
  debootstrap --variant=minbase trixie "$root"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# D-Bus wants a machine id; a fresh root has an empty one.
[ -s "$root/etc/machine-id" ] || tr -d - </proc/sys/kernel/random/uuid >"$root/etc/machine-id"

mount_in proc proc /proc
mount_in bind /sys /sys
mount_in bind /dev/pts /dev/pts

# This commit, cloned afresh, as a new user would have it.
rm -rf --one-file-system "$root/src/lorventa"
mkdir -p "$root/src"
git clone -q --no-hardlinks . "$root/src/lorventa"
git -C "$root/src/lorventa" checkout -q "$(git rev-parse HEAD)"

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "$1"
}
echo "== Debian $(cat "$root/etc/debian_version"): the test suite"
in_root 'cd /src/lorventa && bash tools/test.sh'

deb=$(ls build/lorventa_*.deb 2>/dev/null || true)
if [ -z "$deb" ]; then
  echo "$0: no package in build/ to try (tools/check-package.sh makes it)" >&2
  exit 1
fi
cp "$deb" "$root/src/"
echo "== Debian $(cat "$root/etc/debian_version"): the package built on Debian $(cat /etc/debian_version)"
in_root "cd /src/lorventa && set -e
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /src/$(basename "$deb") >/dev/null
  trap 'apt-get remove -y -qq lorventa >/dev/null 2>&1 || true' EXIT
  LORVENTA_PROGRAM=/usr/bin/lorventa build/tests/program_tests \
    --gtest_filter='Program.OpensAtItsPlace*:Program.ExitButton*:ProgramWithScreenReaderModule.*'
  LORVENTA_TEST_FACTS=build/tests/test_facts.json \
    bash tests/accessibility/run_with_bus.sh /usr/bin/lorventa \
    tests/accessibility/whole_run_client.py >/dev/null"
echo "Debian 13: passed"
