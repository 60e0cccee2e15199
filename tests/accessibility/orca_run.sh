#!/usr/bin/env bash
# Orca itself takes the quiz by the keyboard alone, on a private X server
# with an accessibility bus, as a blind user does; what it says is read from
# its debug log ("SPEECH OUTPUT" lines). Speech goes through speech-dispatcher
# and espeak-ng into ALSA's null device. The window has the X input focus,
# as a window manager gives it, so that Orca 48 grabs its own keys. Checks
# what is said on opening, on Tab between the intro's buttons, after Старт,
# on Tab into the answers (the group's name once, no statement), on Enter
# there (nothing), after Orca's own chord Insert+KP_Enter followed by
# Space, on an arrow among the answers (the answer alone), at Orca's
# "where am I" there, after Далее, after Результат, at "where am I" there
# and on Tab from the verdict to Сначала and Выход; Выход ends the program
# with status 0. Each arrival's text is counted: said once, and never on Tab.
# What Orca puts on the braille display is read from the same log
# ("BRAILLE LINE" entries, orca_braille.py): from Orca 48 on, every arrival
# is shown on the window's line and statement 2 is still the line shown 7 s
# after it came; Orca 43, whose line for a window shows no description,
# shows none of them, and the count is printed as a figure.
#   orca_run.sh PROGRAM [busy]   (ORCA_LOG=FILE keeps Orca's debug log)
# With "busy", two processes keep two processors busy beside the run, as on
# a loaded machine: each text must still be heard once.
# Orca is started without --replace, which would end every Orca of the user.
set -euo pipefail
program=$1
busy=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
# The quiz's texts as the build printed them (LORVENTA_TEST_FACTS, beside the
# tests' facts): text_* below, each a pattern as Orca's log has it.
eval "$(python3 - "${LORVENTA_TEST_FACTS:?is not set}" <<'FACTS'
import json, shlex, sys
facts = json.load(open(sys.argv[1], encoding="utf-8"))
captions = facts["captions"]
points = facts["answerPoints"]
# Statement 1 is answered with the second item, the rest with the first.
total = points[1] + points[0] * (facts["statementCount"] - 1)
verdict = facts["verdicts"][sum(total > highest for highest in facts["verdictHighest"])]
texts = {
    "title": facts["title"],
    "intro": facts["intro"].split("\r")[0].rstrip(","),
    "start": captions["start"], "next": captions["next"], "result": captions["result"],
    "restart": captions["restart"], "exit": captions["exit"],
    "group": facts["groupName"],
    "count": str(facts["statementCount"]),
    "number": facts["questionPrefix"],
    # What follows the number in an arrival's text, as a pattern: each
    # statement's number is heard with it.
    "after_number": "".join("\\" + c if c in ".[]*^$\\" else c
                            for c in facts["arrival"].split("{number}")[1].split("{")[0].strip()),
    "answer2": " ".join(facts["answers"][1].split()[:2]),
    "verdict": " ".join(verdict.split()[:2]),
}
for name, text in texts.items():
    print("export text_%s=%s" % (name, shlex.quote(text)))
FACTS
)"
# Orca's major version: braille of the window's description from 48 on.
orca_major=$(orca --version 2>/dev/null | grep -o '[0-9][0-9]*' | head -n 1 || true)
orca_major=${orca_major:-0}
work=$(mktemp -d)
keep=${ORCA_LOG:-} # where to keep Orca's log, if anywhere
cleanup() {
  [ -z "$keep" ] || cp "$work/orca.log" "$keep" 2>/dev/null || true
  for pid in ${burners:-}; do kill "$pid" 2>/dev/null || true; done
  kill "${xvfb_pid:-}" 2>/dev/null || true
  pkill -f "speech-dispatcher.*$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/speech_session.sh"
speech_home "$work"
burners=""
[ "$busy" != busy ] || keep_busy
start_x

inside() {
  log=$HOME/orca.log
  mark=0
  declare -A echoes=() # plain keys echoed in the step, by name
  # What Orca said since the step began, an utterance a line: a text with
  # line breaks goes on over the log's untimed lines that follow it.
  said() {
    awk '/^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9]+ - |^     VISIBLE:/ {
           if (said != "") print said
           said = /SPEECH OUTPUT/ ? $0 : ""
           next
         }
         said != "" { sub(/^ +/, " "); said = said $0 }
         END { if (said != "") print said }' "$log" 2>/dev/null | tail -n +"$((mark + 1))" || true
  }
  # Waits for Orca to say something matching the pattern, after the last step.
  hear() {
    local what=$1 pattern=$2 tenths=${3:-100}
    for _ in $(seq "$tenths"); do
      if said | grep -aq -- "$pattern"; then
        show "$what"
        return 0
      fi
      sleep 0.1
    done
    echo "orca run: $what: Orca did not say '$pattern'; it said:" >&2
    said >&2
    events >&2
    if ! kill -0 "$orca_pid" 2>/dev/null; then
      echo "orca run: Orca is no longer running; it printed:" >&2
      cat "$HOME/orca.out" >&2
    fi
    exit 1
  }
  # What Orca took from the program since the step began, and what it set
  # aside: the cause of a step that said too little.
  events() {
    echo "orca run: the program's events as Orca took them:"
    awk -v mark="$mark" '/SPEECH OUTPUT/ { said++ } said > mark && /EVENT MANAGER: (object:|Ignoring)|obsoleted/' \
      "$log" 2>/dev/null | cut -c1-220 | tail -n 40 || true
  }
  show() { echo "$1: $(said | sed "s/.*SPEECH OUTPUT: //; s/{'established.*//" | tr '\n' ' ')"; }
  never() { # Orca said nothing matching in the step
    if before_probe | grep -aq -- "$2"; then
      echo "orca run: $1: Orca said '$2':" >&2
      said >&2
      exit 1
    fi
  }
  # Ends a step once Orca has said all it caused: asked for the window's
  # title (Insert+KP_Enter, a command of Orca's that never reaches the
  # program), it says it after what it already had. What counts is what
  # came before.
  title="SPEECH OUTPUT: '$text_title' *{"
  settled() {
    xdotool key --delay 60 Insert+KP_Enter
    hear "$1" "$title" >/dev/null
  }
  before_probe() { said | sed "/$title/q"; }
  once() { # Orca said the pattern exactly once in the step
    local times
    times=$(before_probe | grep -ac -- "$2" || true)
    if [ "$times" != 1 ]; then
      echo "orca run: $1: Orca said '$2' $times times:" >&2
      said >&2
      exit 1
    fi
  }
  step() { # as a user does: once Orca has finished speaking
    sleep 1.5
    mark=$(grep -ac "SPEECH OUTPUT" "$log" 2>/dev/null || echo 0)
    echoes=()
    keys 60 "$@"
  }
  # Types the keys DELAY ms apart; on a busy machine, as a user who listens
  # does, each plain key once Orca has echoed the one before.
  keys() {
    local delay=$1 key
    shift
    if [ "$busy" != busy ]; then
      xdotool key --delay "$delay" "$@"
      return
    fi
    for key in "$@"; do
      xdotool key "$key"
      case $key in
        Tab | space | Return) echoed "$key" ;;
      esac
    done
  }
  echoed() { # the echo of a plain key, after the step's mark
    local name=${1,,} heard
    for _ in $(seq 100); do
      heard=$(said | grep -ac "SPEECH OUTPUT: '$name" || true)
      [ "$heard" -gt "${echoes[$name]:-0}" ] && break
      sleep 0.05
    done
    echoes[$name]=$heard
  }

  # Orca refuses to start while any process of the user's is named orca,
  # even one that has ended and is not yet reaped; this run's Orca is
  # waited for here, on every way out, so the next run finds none of it.
  if others=$(pgrep -u "$(id -u)" -x orca); then
    echo "orca run: another Orca of this user is running (pid $others); this run's would refuse to start" >&2
    exit 1
  fi
  trap 'finish' EXIT
  /usr/libexec/at-spi-bus-launcher --launch-immediately &
  for _ in $(seq 100); do xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix && break; sleep 0.05; done
  /usr/bin/python3 "$here/orca_flushed_log.py" --debug-file="$log" >"$HOME/orca.out" 2>&1 &
  orca_pid=$!
  hear "Orca" "Screen reader on" 300
  "$program" &
  program_pid=$!
  # The X input focus on the window, as a window manager gives it: keys go
  # there, and Orca 48 grabs its own keys on it.
  window=$(xdotool search --sync --name "^$text_title\$" | head -n 1)
  xdotool windowfocus --sync "$window"

  intro=$text_intro
  hear "On opening" "$intro"
  hear "On opening" "$text_start"
  settled "On opening"
  once "On opening" "$intro"
  step Tab
  hear "Tab to Выход on the intro" "$text_exit"
  settled "Tab to Выход on the intro"
  never "Tab to Выход on the intro" "$intro"
  step shift+Tab
  hear "Tab back to Старт" "$text_start"
  settled "Tab back to Старт"
  never "Tab back to Старт" "$intro"
  step Return
  hear "After Старт" "${text_number}1${text_after_number}"
  settled "After Старт"
  once "After Старт" "${text_number}1${text_after_number}"
  step Tab
  hear "In the answers" "not selected radio button"
  settled "In the answers"
  once "In the answers" "$text_group"
  never "In the answers" "$text_number"
  step Return
  # An Enter that does nothing gives nothing to wait for; the window's
  # title, which Orca says for Insert+KP_Enter asked right after it, comes
  # once Orca has had all the Enter caused.
  xdotool key --delay 60 Insert+KP_Enter
  hear "Insert+KP_Enter after Enter in the answers" "$title"
  never "Enter in the answers" "$text_answer2"
  step space
  hear "Space after Insert+KP_Enter" "SPEECH OUTPUT: 'selected'"
  never "Space after Insert+KP_Enter" "General page"
  # An arrow reads the answer it comes to and its state, nothing more.
  step Down
  hear "Down among the answers" "$text_answer2"
  settled "Down among the answers"
  never "Down among the answers" "$text_number"
  never "Down among the answers" "$text_group"
  step KP_Enter # "where am I": the group, the answer, its place
  hear "Where am I, on an answer" "2 of 4"
  once "Where am I, on an answer" "$text_answer2"
  step Tab
  hear "Tab to Далее" "$text_next"
  step Return
  hear "After Далее" "${text_number}2${text_after_number}"
  settled "After Далее"
  once "After Далее" "${text_number}2${text_after_number}"
  # On braille it is a line to pan through, not a message that fades.
  [ "$orca_major" -lt 48 ] || python3 "$here/orca_braille.py" "$log" "$LORVENTA_TEST_FACTS" still 2 7
  # The statements after 2, each heard before the next is answered. Orca 48
  # keeps what it read of a description for up to 2 s (its generator's
  # cache), so a statement answered faster than that is heard with the
  # window's previous news: the pace here leaves it time.
  for n in $(seq 3 "$text_count"); do
    sleep 2.1
    mark=$(grep -ac "SPEECH OUTPUT" "$log")
    echoes=()
    keys 100 Tab space Tab Return
    hear "Statement $n" "$text_number$n$text_after_number" >/dev/null
    settled "Statement $n"
    once "Statement $n" "$text_number$n$text_after_number"
  done
  show "Statement $text_count"
  step Tab space Tab
  hear "Tab to Результат" "$text_result"
  step Return
  verdict="[' ]$text_verdict"
  hear "After Результат" "$verdict"
  settled "After Результат"
  once "After Результат" "$verdict"
  step KP_Enter # Orca's "where am I"
  hear "Where am I, at the verdict" "$text_verdict"
  step Tab
  hear "Tab to Сначала" "$text_restart"
  settled "Tab to Сначала"
  never "Tab to Сначала" "$text_verdict"
  step Tab
  hear "Tab to Выход" "$text_exit"
  settled "Tab to Выход"
  never "Tab to Выход" "$text_verdict"
  if [ "$orca_major" -lt 48 ]; then
    python3 "$here/orca_braille.py" "$log" "$LORVENTA_TEST_FACTS" count
  else
    python3 "$here/orca_braille.py" "$log" "$LORVENTA_TEST_FACTS" arrivals
  fi
  step Return
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "orca run: Выход did not end the program" >&2
    exit 1
  fi
  local status=0
  wait "$program_pid" || status=$?
  program_pid= # reaped: its number may soon be another process's
  if [ "$status" != 0 ]; then
    echo "orca run: the program ended with status $status" >&2
    exit 1
  fi
}
# Ends what the run started inside the bus and reaps it: Orca, asked to go
# and, should it not within ten seconds, killed; the program, where a step
# failed before Выход.
finish() {
  local pid
  for pid in ${program_pid:-} ${orca_pid:-}; do
    kill "$pid" 2>/dev/null || continue
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
export -f inside finish
export program here busy orca_major
dbus-run-session -- bash -c inside 2> >(grep -v "fd limit\|dbus-daemon\|SpiRegistry" >&2)
