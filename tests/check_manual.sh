#!/bin/sh
# A manual page as a terminal shows it:
#   check_manual.sh PAGE        the English page where no UTF-8 is: each
#                               button named in English beside its caption
#   check_manual.sh PAGE ru     the Russian page in UTF-8: its sections, the
#                               five captions and the keys after an advance
# Both list both exit statuses; the Russian page draws with no warning from
# groff (in the C locale its Cyrillic cannot be drawn). Where groff breaks
# the lines differs between releases: the names are looked for in the text
# with its line breaks and indents folded to spaces.
set -eu
warnings=
if [ "${2:-}" = ru ]; then
  locale=C.UTF-8
  warnings=--warnings
  set -- "$1" "ИМЯ" "ОПИСАНИЕ" "КЛАВИШИ" "РЕЗУЛЬТАТЫ" "СОСТОЯНИЕ ВЫХОДА" "Старт" "Далее" \
    "Результат" "Сначала" "Выход" "Tab ведёт к ответам" "DISPLAY"
else
  locale=C
  set -- "$1" "(Start)" "(Next)" "(Result)" "(Start again)" "(Exit)" "DISPLAY"
fi
page=$1
shift
text=$(LC_ALL=$locale MANWIDTH=80 man $warnings -l "$page" 2>&1)
flowing=$(printf '%s\n' "$text" | tr -s ' \n' '  ')
for want in "$@"; do
  if ! printf '%s\n' "$flowing" | grep -qF -- "$want"; then
    echo "the manual page $page does not show: $want"
    exit 1
  fi
done
for status in 0 1; do
  if ! printf '%s\n' "$text" | grep -qE "^ +$status +[[:alpha:]]"; then
    echo "the manual page $page does not list exit status $status"
    exit 1
  fi
done
if [ -n "$warnings" ] && printf '%s\n' "$text" | grep -q "warning"; then
  printf '%s\n' "$text" | grep "warning"
  exit 1
fi
echo "manual page $page: readable"
