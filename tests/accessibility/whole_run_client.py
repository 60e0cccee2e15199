"""A separate AT-SPI client takes the quiz: it reads the program's tree and
drives a whole run of answers, a restart and the exit by actions alone,
checking names, roles and states at each step. Exits 1 on the first thing
that reads wrong, 0 when all did."""
import json
import os
import sys
import time

import gi
gi.require_version("Gdk", "3.0")
import pyatspi
from gi.repository import Atspi, Gdk, GLib

# What the tests hold the program to (tests/support/test_facts.h), and the
# quiz's own texts, as the build printed them.
with open(os.environ["LORVENTA_TEST_FACTS"], encoding="utf-8") as facts_file:
    FACTS = json.load(facts_file)
STATEMENT_COUNT = FACTS["statementCount"]
CAPTIONS = FACTS["captions"]
# A screen reader reads the labels' texts with new lines where the quiz has
# carriage returns.
VERDICTS = [v.replace("\r", "\n") for v in FACTS["verdicts"]]
INTRO = FACTS["intro"].replace("\r", "\n")


def number(n):
    return FACTS["questionPrefix"] + str(n)


def arrival(number_text, statement_text):
    """What the form says on arriving at a statement."""
    return (FACTS["arrival"].replace("{number}", number_text)
            .replace("{statement}", statement_text))


def verdict_for(total):
    return sum(total > highest for highest in FACTS["verdictHighest"])


# Whole runs by the answers chosen, and the verdict each must end in: either
# side of each edge between verdicts, then every answer the least and the
# most worth.
VERDICT_CASES = [(run["items"], VERDICTS[run["verdict"]]) for run in FACTS["edgeRuns"]]
for points in (min(FACTS["answerPoints"]), max(FACTS["answerPoints"])):
    VERDICT_CASES.append(([FACTS["answerPoints"].index(points)] * STATEMENT_COUNT,
                          VERDICTS[verdict_for(points * STATEMENT_COUNT)]))


def fail(message):
    print("accessibility client: " + message, file=sys.stderr)
    sys.exit(1)


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def wait_for(what, check, seconds=10.0):
    """Polls until check() is true; the program reports changes once per
    turn of its event loop."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        # Calls to this client's key listener come in through its loop.
        while context.iteration(False):
            pass
        try:
            if check():
                return
        except Exception:  # an object that is being updated
            pass
        time.sleep(0.02)
    fail("timed out waiting for " + what)


def find_application():
    found = []

    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "lorventa":
                found.append(app)
                return True
        return False

    wait_for("the program on the bus", look)
    return found[0]


def click(obj):
    action = obj.queryAction()
    if action.nActions != 1 or action.getName(0) != "click":
        fail("%s has no click action" % obj.name)
    action.doAction(0)


def expect(condition, message):
    if not condition:
        fail(message)


def dump(obj, depth=0):
    print("  " * depth + "[%s] %r %s" % (obj.getRoleName(), obj.name, sorted(states(obj))))
    for child in obj:
        dump(child, depth + 1)


app = find_application()
expect(app.childCount == 1, "one frame")
frame = app[0]
wait_for("the frame active", lambda: "active" in states(frame))
expect(frame.getRoleName() == "frame" and frame.name == FACTS["title"], "the frame")
# Roles by value: AT-SPI 2.56 names the push button's role "button".
roles = [child.getRole() for child in frame]
expect(roles == [pyatspi.ROLE_LABEL, pyatspi.ROLE_LABEL, pyatspi.ROLE_FILLER,
                 pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_PUSH_BUTTON],
       "the frame's children: %s" % [child.getRoleName() for child in frame])
statement, question_number, group, main_button, exit_button = list(frame)
answers = list(group)
answers_of = answers
expect(group.name == FACTS["groupName"], "the group's name: %r" % group.name)
expect([a.getRole() for a in answers] == [pyatspi.ROLE_RADIO_BUTTON] * 4, "four radio buttons")
expect([a.name for a in answers] == [a.strip(" ") for a in FACTS["answers"]],
       "the answers' names: %r" % [a.name for a in answers])
print("The tree on the intro:")
dump(app)

# The intro: the text and two buttons; the counter and the answers hidden.
expect(statement.name == INTRO, "intro text: %r" % statement.name)
# Through the Text interface itself: pyatspi's queryText hands back the
# accessible on AT-SPI 2.56, where it has no getText of its own.
expect(Atspi.Text.get_text(statement, 0, -1) == statement.name, "the label's text")
expect("showing" not in states(question_number) and "showing" not in states(group), "hidden on the intro")
expect(main_button.name == CAPTIONS["start"] and exit_button.name == CAPTIONS["exit"], "the intro's buttons")
expect(frame.description == INTRO,
       "the window's description on opening is the intro: %r" % frame.description)
expect("focused" in states(main_button), "Старт has the focus")
expect(main_button.description == "" and exit_button.description == "",
       "a button is read by its name alone, not with the intro")
extents = main_button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
expect(extents.width > 0 and extents.height > 0, "the button's extents")


def check_character_boxes(label):
    """Each character's box, read through the Text interface, holds ink
    on the screen where it is a letter (the text is dark on a pale
    picture), and the character at each box's centre is that character;
    the lines' boxes stand one under another."""
    text = label.name
    count = Atspi.Text.get_character_count(label)
    expect(count == len(text), "one box per character: %d for %d" % (count, len(text)))
    boxes = [Atspi.Text.get_character_extents(label, i, Atspi.CoordType.SCREEN)
             for i in range(count)]
    left = min(b.x for b in boxes)
    top = min(b.y for b in boxes)
    right = max(b.x + b.width for b in boxes)
    bottom = max(b.y + b.height for b in boxes)
    margin = 3  # rows above and below the text, on the pale picture
    shot = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), left, top - margin,
                                      right - left, bottom - top + 2 * margin)
    pixels, stride, channels = shot.get_pixels(), shot.get_rowstride(), shot.get_n_channels()

    def inked(box):
        for y in range(box.y - top + margin, box.y - top + margin + box.height):
            for x in range(box.x - left, box.x - left + box.width):
                at = y * stride + x * channels
                if sum(pixels[at:at + 3]) < 3 * 128:
                    return True
        return False

    # Every dark pixel lies in a box of its line (a glyph may reach a pixel
    # past its advance): boxes a few rows off leave ink outside them.
    for y in range(shot.get_height()):
        row = top - margin + y
        spans = [(b.x - 1, b.x + b.width + 1) for b in boxes if b.y <= row < b.y + b.height]
        for x in range(shot.get_width()):
            at = y * stride + x * channels
            if sum(pixels[at:at + 3]) < 3 * 128 and \
                    not any(a <= left + x < b for a, b in spans):
                fail("ink at %d,%d lies in no character's box" % (left + x, row))

    lines = text.split("\n")
    line_tops = sorted({b.y for b in boxes})
    expect(len(line_tops) == len(lines), "%d lines drawn for %d" % (len(line_tops), len(lines)))
    for i, (char, box) in enumerate(zip(text, boxes)):
        if char.isspace():
            continue
        expect(box.width > 0 and box.height > 0 and inked(box),
               "character %d %r: no ink in its box %s" % (i, char, (box.x, box.y, box.width, box.height)))
        centre = Atspi.Text.get_offset_at_point(label, box.x + box.width // 2,
                                                box.y + box.height // 2, Atspi.CoordType.SCREEN)
        expect(centre == i, "character %d %r: the point at its centre gives %d" % (i, char, centre))
    whole = Atspi.Text.get_range_extents(label, 0, count, Atspi.CoordType.SCREEN)
    expect((whole.x, whole.y, whole.x + whole.width, whole.y + whole.height) ==
           (left, top, right, bottom), "the whole text's box is its characters'")


check_character_boxes(statement)
print("The intro's characters: each where it is drawn")

# Keys reach the screen reader's listeners first, and then the window: Tab
# goes to Выход and back. The server sends keys to the window under the
# pointer, as no window manager hands out the focus here.
heard = []


def on_key(event):
    heard.append((event.type, event.id, event.event_string))
    return False


KEY_KINDS = (pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT)
pyatspi.Registry.registerKeystrokeListener(on_key, kind=KEY_KINDS, mask=pyatspi.allModifiers())
frame_box = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
pyatspi.Registry.generateMouseEvent(frame_box.x + 20, frame_box.y + 5, "abs")
TAB = 0xFF09
for expected in (exit_button, main_button):
    pyatspi.Registry.generateKeyboardEvent(TAB, None, pyatspi.KEY_SYM)
    wait_for("Tab to %s" % expected.name, lambda: "focused" in states(expected))
# Each key by its own symbol and name, released as pressed: a screen reader
# tracks its own modifier (Insert) by its release.
for kind in KEY_KINDS:
    wait_for("the listener to hear Tab %s by name" % kind,
             lambda: (kind, TAB, "Tab") in heard)
expect(all(e[1] == TAB and e[2] == "Tab" for e in heard), "every key heard is Tab: %r" % heard)
pyatspi.Registry.deregisterKeystrokeListener(on_key, kind=KEY_KINDS, mask=pyatspi.allModifiers())

click(main_button)
wait_for("statement 1", lambda: question_number.name == number(1) and "showing" in states(question_number))
wait_for("Далее, disabled", lambda: main_button.name == CAPTIONS["next"] and
         "enabled" not in states(main_button) and "sensitive" not in states(main_button))
expect(all("showing" in states(a) and "checked" not in states(a) for a in answers),
       "four unchecked answers show")
wait_for("the window's description: the statement with its number",
         lambda: frame.description == arrival(number(1), statement.name))
# An answer is read by its name, state and place alone; the group's name
# comes from its label, once on entering the group.
expect(all(a.description == "" for a in answers),
       "the answers carry no statement: %r" % [a.description for a in answers])
for answer in answers:
    def targets(kind):
        found = [r for r in answer.getRelationSet() if r.getRelationType() == kind]
        return [found[0].getTarget(i) for i in range(found[0].getNTargets())] if found else []
    expect([m.name for m in targets(pyatspi.RELATION_MEMBER_OF)] == [a.name for a in answers][::-1],
           "%s is one of the four answers, listed last first as GTK lists them" % answer.name)
    expect([m.name for m in targets(pyatspi.RELATION_LABELLED_BY)] == [group.name],
           "%s is labelled by the group" % answer.name)

# A click on the disabled button does nothing: the program takes requests in
# order, so once an answer clicked after it is checked, the click was handled.
before = statement.name
click(main_button)
click(answers[0])
wait_for("the answer clicked after the disabled Далее", lambda: "checked" in states(answers[0]))
expect(question_number.name == number(1) and statement.name == before, "the disabled Далее did nothing")

for n in range(1, STATEMENT_COUNT + 1):
    item = n % 4
    click(answers[item])
    wait_for("answer %d checked on statement %d" % (item, n), lambda: "checked" in states(answers[item]))
    expect(sum("checked" in states(a) for a in answers) == 1, "one answer checked")
    wait_for("the button enabled", lambda: "enabled" in states(main_button))
    expect(main_button.name == CAPTIONS["result" if n == STATEMENT_COUNT else "next"],
           "the button reads %r on statement %d" % (main_button.name, n))
    click(main_button)
    if n < STATEMENT_COUNT:
        wait_for("statement %d" % (n + 1), lambda: question_number.name == number(n + 1))
        wait_for("no answer checked", lambda: not any("checked" in states(a) for a in answers))

wait_for("the verdict", lambda: main_button.name == CAPTIONS["restart"])
expect("showing" not in states(question_number) and "showing" not in states(group),
       "the verdict hides the counter and the answers")
# Answers chosen in turn (item n mod 4 for statement n).
in_turn = sum(FACTS["answerPoints"][n % 4] for n in range(1, STATEMENT_COUNT + 1))
expect(statement.name == VERDICTS[verdict_for(in_turn)],
       "%d points: %r" % (in_turn, statement.name))
print("The verdict:", statement.name.replace("\n", " "))
wait_for("the window's description: the verdict", lambda: frame.description == statement.name)

click(main_button)
wait_for("a new run", lambda: question_number.name == number(1) and "showing" in states(group))
wait_for("the window's description: statement 1 again",
         lambda: frame.description == arrival(number(1), statement.name))

# Answers in, verdict out, at the edges between the verdicts: each run from
# its first statement to its verdict, then Сначала.
for answers, verdict in VERDICT_CASES:
    wait_for("a run's first statement", lambda: question_number.name == number(1))
    for n, item in enumerate(answers, start=1):
        click(answers_of[item])
        wait_for("answer %d on statement %d" % (item, n),
                 lambda: "checked" in states(answers_of[item]) and "enabled" in states(main_button))
        click(main_button)
        if n < STATEMENT_COUNT:
            wait_for("statement %d" % (n + 1), lambda: question_number.name == number(n + 1))
    wait_for("the verdict", lambda: main_button.name == CAPTIONS["restart"])
    expect(statement.name == verdict,
           "answers %s: expected %r, shown %r" % (answers, verdict, statement.name))
    click(main_button)
print("Verdicts at their edges: as expected")

# Every client is served on the bus, where the guard stands: the program
# makes no private socket for one (the bridge's: at-spi2-socket-PID for
# root, at-spi2-XXXXXX/socket for anyone else).
runtime = os.environ["XDG_RUNTIME_DIR"]
sockets = [name for name in os.listdir(runtime) if name.startswith("at-spi2-")]
expect(not sockets, "a private socket in the runtime folder: %s" % sockets)

click(exit_button)
print("Выход pressed")
