"""What Orca put on the braille display, read from its debug log: each line it
shows is logged as a "BRAILLE LINE:" entry (with or without a display), and
the line stays shown until the next entry.
    orca_braille.py LOG FACTS arrivals     every arrival on the window's line
    orca_braille.py LOG FACTS count        how many were, as a figure only
    orca_braille.py LOG FACTS still N S    S seconds after statement N came,
                                           the window's line is still its own
An arrival reached the display when a line of the window's shows its text
(a line with the window's role in it, not one of Orca's flashed messages,
which fade). Prints what it found; fails with what is missing."""
import datetime
import json
import re
import sys
import time

ENTRY = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - BRAILLE LINE:  '(.*)'$", re.S)


def entries(log):
    """(time, line) for each BRAILLE LINE entry, a line's breaks kept."""
    found, current = [], None
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            starts = re.match(r"^\d\d:\d\d:\d\d\.\d+ - ", line) or line.startswith("     VISIBLE:")
            if starts and current is not None:
                found.append(current)
                current = None
            if re.match(r"^\d\d:\d\d:\d\d\.\d+ - BRAILLE LINE:", line):
                current = line
            elif current is not None:
                current += line
    if current is not None:
        found.append(current)
    result = []
    for entry in found:
        match = ENTRY.match(entry.rstrip("\n"))
        if match:
            when = datetime.datetime.strptime(match.group(1), "%H:%M:%S.%f")
            result.append((when, match.group(2)))
    return result


def is_windows_line(line):
    """A line of the window's: one with the window's role in it, which none
    of Orca's flashed messages has."""
    return re.search(r"(^| )frame( |$)", line) is not None


def on_the_windows_line(line, text):
    return text in line and is_windows_line(line)


def first_line(text):
    return text.replace("\r", "\n").split("\n")[0].strip()


def main():
    log, facts_file, what = sys.argv[1:4]
    facts = json.load(open(facts_file, encoding="utf-8"))
    shown = entries(log)
    number = facts["questionPrefix"]
    if what in ("arrivals", "count"):
        points = facts["answerPoints"]
        total = points[1] + points[0] * (facts["statementCount"] - 1)
        verdict = facts["verdicts"][sum(total > top for top in facts["verdictHighest"])]
        arrivals = [("the intro", first_line(facts["intro"]))]
        arrivals += [("statement %d" % n, "%s%d." % (number, n))
                     for n in range(1, facts["statementCount"] + 1)]
        arrivals.append(("the verdict", first_line(verdict)))
        missing = [name for name, text in arrivals
                   if not any(on_the_windows_line(line, text) for _, line in shown)]
        print("braille: %d of %d arrivals shown on the window's line"
              % (len(arrivals) - len(missing), len(arrivals)))
        if missing and what == "arrivals":
            print("orca braille: not shown: %s" % ", ".join(missing), file=sys.stderr)
            sys.exit(1)
    elif what == "still":
        n, seconds = int(sys.argv[4]), float(sys.argv[5])
        text = "%s%d." % (number, n)
        came = next((when for when, line in shown if on_the_windows_line(line, text)), None)
        if came is None:
            print("orca braille: statement %d never shown" % n, file=sys.stderr)
            sys.exit(1)
        # The log's clock is the time of day: waited for here, then what
        # shows is the last line logged.
        now = datetime.datetime.strptime(datetime.datetime.now().strftime("%H:%M:%S.%f"),
                                         "%H:%M:%S.%f")
        wait = (came + datetime.timedelta(seconds=seconds) - now).total_seconds()
        if 0 < wait < seconds:
            time.sleep(wait)
        # Every line of the window's shown since is the statement's; Orca's
        # flashed messages (its title command) come and fade between them.
        since = [line for when, line in entries(log) if when >= came and is_windows_line(line)]
        if not since or not all(on_the_windows_line(line, text) for line in since):
            print("orca braille: %.0f s after statement %d came, the window's line reads %r"
                  % (seconds, n, since[-1] if since else None), file=sys.stderr)
            sys.exit(1)
        print("braille: statement %d still shown %.0f s after it came" % (n, seconds))
    else:
        sys.exit("orca_braille.py: unknown check %r" % what)


main()
