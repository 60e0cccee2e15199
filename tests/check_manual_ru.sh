#!/bin/sh
# The Russian manual page as a UTF-8 terminal shows it: its sections, the
# five buttons by their captions, the keys after an advance and both exit
# statuses, with no warning from groff.
set -eu
text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1)
flowing=$(printf '%s\n' "$text" | tr -s ' \n' '  ')
for want in "ИМЯ" "ОПИСАНИЕ" "КЛАВИШИ" "РЕЗУЛЬТАТЫ" "СОСТОЯНИЕ ВЫХОДА" "Старт" "Далее" \
  "Результат" "Сначала" "Выход" "Tab ведёт к ответам" "DISPLAY"; do
  if ! printf '%s\n' "$flowing" | grep -qF -- "$want"; then
    echo "the Russian manual page does not show: $want"
    exit 1
  fi
done
for status in 0 1; do
  if ! printf '%s\n' "$text" | grep -qE "^ +$status +[[:alpha:]]"; then
    echo "the Russian manual page does not list exit status $status"
    exit 1
  fi
done
if printf '%s\n' "$text" | grep -q "warning"; then
  printf '%s\n' "$text" | grep "warning"
  exit 1
fi
echo "Russian manual page: readable"
