#!/bin/sh
# The manual page as a terminal without UTF-8 shows it: each button is named
# in English beside its Russian caption, and both exit statuses are listed.
# Where groff breaks the lines differs between releases: the names are
# looked for in the text with its line breaks and indents folded to spaces.
set -eu
text=$(LC_ALL=C MANWIDTH=80 man -l "$1" 2>&1)
flowing=$(printf '%s\n' "$text" | tr -s ' \n' '  ')
for want in "(Start)" "(Next)" "(Result)" "(Start again)" "(Exit)" "DISPLAY"; do
  if ! printf '%s\n' "$flowing" | grep -qF -- "$want"; then
    echo "the manual page does not show: $want"
    exit 1
  fi
done
for status in 0 1; do
  if ! printf '%s\n' "$text" | grep -qE "^ +$status +[A-Z]"; then
    echo "the manual page does not list exit status $status"
    exit 1
  fi
done
echo "manual page: readable in the C locale"
