#!/bin/sh
# The program is built as Debian hardens its packages: a position-independent
# executable, relocations read-only and bound at start-up, the stack
# protector and the checked (fortified) C library calls.
set -eu
binary=$1
fail() {
  echo "$binary: $1"
  exit 1
}
readelf -h "$binary" | grep -qE 'Type: +DYN' || fail "not a position-independent executable"
readelf -lW "$binary" | grep -q GNU_RELRO || fail "no read-only relocations (-z relro)"
readelf -dW "$binary" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "symbols not bound at start-up (-z now)"
symbols=$(readelf --dyn-syms -W "$binary")
printf '%s\n' "$symbols" | grep -q __stack_chk_fail || fail "no stack protector"
printf '%s\n' "$symbols" | grep -qE '__[a-z]+_chk' || fail "no fortified library calls"
echo "$binary: hardened"
