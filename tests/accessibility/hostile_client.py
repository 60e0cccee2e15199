"""A hostile client of the program on the accessibility bus, as any program
in the user's session may be: it calls every method every object of the
program answers, with the extremes of each argument's type, with arguments
of the wrong types and counts, and on objects that do not exist. Every call
must be answered (an error is an answer) within ANSWER_LIMIT; after each
object the program must still answer a plain request. Then a whole run by
actions (whole_run_client.py) must still work, and Выход end the program.
Prints the calls made and the slowest answer; exits 1 on the first fault."""
import os
import runpy
import sys
import time

from gi.repository import Gio, GLib

ANSWER_LIMIT = 0.1  # seconds
# A call over the limit is asked again: on a loaded machine one answer may
# wait for the processor; a call whose work grows with its argument is slow
# every time.
ATTEMPTS = 3
GIVE_UP_MS = 5000  # a call still unanswered by then has frozen the window
ROOT = "/org/a11y/atspi/accessible/root"
ACCESSIBLE = "org.a11y.atspi.Accessible"
INT32 = (0, -2**31, -1, 1, 2**31 - 1)  # a plain value first: the others vary around it
UINT32 = (0, 1, 2**32 - 1)
LONG_TEXT = "ё" * 65536


def fail(message):
    print("hostile client: " + message, file=sys.stderr)
    sys.exit(1)


def session_call(name, path, interface, method, args, reply):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return session.call_sync(name, path, interface, method, args, GLib.VariantType(reply),
                             Gio.DBusCallFlags.NONE, GIVE_UP_MS, None)


def connect():
    address = os.environ.get("AT_SPI_BUS_ADDRESS") or session_call(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


class Caller:
    def __init__(self, bus):
        self.bus = bus
        self.calls = 0
        self.slowest = (0.0, "")

    def raw(self, name, path, interface, method, args):
        """One call and how long its answer took; a reply or an error."""
        started = time.monotonic()
        try:
            reply = self.bus.call_sync(name, path, interface, method, args, None,
                                       Gio.DBusCallFlags.NO_AUTO_START, GIVE_UP_MS, None)
        except GLib.Error as error:
            reply = error
        return time.monotonic() - started, reply

    def call(self, name, path, interface, method, args):
        what = "%s %s.%s%s" % (path, interface, method, args.print_(False) if args else "()")
        for _ in range(ATTEMPTS):
            took, reply = self.raw(name, path, interface, method, args)
            if isinstance(reply, GLib.Error) and reply.matches(Gio.io_error_quark(),
                                                               Gio.IOErrorEnum.TIMED_OUT):
                fail("no answer within %d ms: %s" % (GIVE_UP_MS, what[:300]))
            if took <= ANSWER_LIMIT:
                break
        self.calls += 1
        if took > self.slowest[0]:
            self.slowest = (took, what[:300])
        if took > ANSWER_LIMIT:
            fail("answered in %.0f ms, every time: %s" % (took * 1000, what[:300]))
        return reply


def find_program(bus, caller):
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        reply = caller.raw("org.a11y.atspi.Registry", ROOT, ACCESSIBLE, "GetChildren", None)[1]
        if not isinstance(reply, GLib.Error):
            for name, path in reply[0]:
                named = caller.raw(name, path, "org.freedesktop.DBus.Properties", "Get",
                                   GLib.Variant("(ss)", (ACCESSIBLE, "Name")))[1]
                if not isinstance(named, GLib.Error) and named[0] == "lorventa":
                    return name
        time.sleep(0.05)
    fail("the program never came onto the bus")


def objects_of(caller, name):
    """Every object under the application's root, by its path."""
    found, queue = [], [ROOT]
    while queue:
        path = queue.pop(0)
        found.append(path)
        reply = caller.call(name, path, ACCESSIBLE, "GetChildren", None)
        if isinstance(reply, GLib.Error):
            fail("%s has no children to give: %s" % (path, reply.message))
        queue += [child for (_, child) in reply[0] if child not in found + queue]
    return found


def samples(signature):
    """Values of one complete type: the extremes first, then the rest."""
    kind = signature[0]
    simple = {
        "i": INT32, "u": UINT32, "n": (-2**15, 2**15 - 1), "q": (0, 2**16 - 1),
        "x": (-2**63, 2**63 - 1), "t": (0, 2**64 - 1), "y": (0, 255), "b": (False, True),
        "d": (0.0, -1e308, float("inf"), float("-inf"), float("nan")),
        "s": ("", LONG_TEXT, "org.a11y.atspi.Nothing"),
        "o": ("/", "/org/a11y/atspi/accessible/2147483647"),
        "g": ("", "a{sv}"),
    }
    if kind in simple:
        return [GLib.Variant(signature, value) for value in simple[kind]]
    if kind == "v":
        return [GLib.Variant("v", GLib.Variant("i", 2**31 - 1)),
                GLib.Variant("v", GLib.Variant("s", LONG_TEXT))]
    element = GLib.VariantType(signature)
    if element.is_array():
        inner = element.element().dup_string()
        one = samples(inner)[0]
        return [GLib.Variant.new_array(element.element(), []),
                GLib.Variant.new_array(element.element(), [one] * 4096)]
    if element.is_dict_entry() or element.is_tuple():
        parts = split(signature[1:-1])
        each = [samples(part) for part in parts]
        made = [GLib.Variant.new_tuple(*[s[0] for s in each])]
        made.append(GLib.Variant.new_tuple(*[s[-1] for s in each]))
        if element.is_dict_entry():
            made = [GLib.Variant.new_dict_entry(m.get_child_value(0), m.get_child_value(1))
                    for m in made]
        return made
    fail("no samples for type %s" % signature)


def split(signature):
    """The complete types a signature is made of."""
    types, at = [], 0
    while at < len(signature):
        end = at
        while signature[end] == "a":
            end += 1
        if signature[end] in "({":
            depth = 0
            while True:
                depth += {"(": 1, "{": 1, ")": -1, "}": -1}.get(signature[end], 0)
                end += 1
                if depth == 0:
                    break
        else:
            end += 1
        types.append(signature[at:end])
        at = end
    return types


def argument_sets(method, in_types):
    """Each argument through its samples with the others at their first,
    every argument at its last together, then wrong counts and types."""
    lists = [samples(t) for t in in_types]
    firsts = [s[0] for s in lists]
    sets = [firsts]
    for i, values in enumerate(lists):
        sets += [firsts[:i] + [v] + firsts[i + 1:] for v in values[1:]]
    sets.append([s[-1] for s in lists])
    tuples = [GLib.Variant.new_tuple(*s) if s else None for s in sets]
    wrong = [GLib.Variant("(s)", ("x",)), GLib.Variant("(ii)", (2**31 - 1, -2**31)),
             GLib.Variant("(iiiiiiii)", (2**31 - 1,) * 8)]
    if in_types:
        wrong.append(None)
    if method == "DoAction":
        # Action 0 is each object's click, which the whole run makes.
        tuples = [t for t in tuples if t is None or t.get_child_value(0).get_int32() != 0]
    return tuples + [w for w in wrong if w is None or w.get_type_string() !=
                     "(" + "".join(in_types) + ")"]


def methods_of(caller, name, path):
    xml = caller.call(name, path, "org.freedesktop.DBus.Introspectable", "Introspect", None)
    if isinstance(xml, GLib.Error):
        fail("%s cannot be introspected: %s" % (path, xml.message))
    node = Gio.DBusNodeInfo.new_for_xml(xml[0])
    for interface in node.interfaces:
        for method in interface.methods:
            yield interface.name, method.name, [a.signature for a in method.in_args]
    # The standard interfaces the bridge answers without listing them all.
    yield "org.freedesktop.DBus.Properties", "Get", ["s", "s"]
    yield "org.freedesktop.DBus.Properties", "GetAll", ["s"]
    yield "org.freedesktop.DBus.Properties", "Set", ["s", "s", "v"]


def still_answers(caller, name, what):
    reply = caller.call(name, ROOT, ACCESSIBLE, "GetChildren", None)
    if isinstance(reply, GLib.Error) or len(reply[0]) != 1:
        fail("after %s the program no longer gives its window" % what)


bus = connect()
caller = Caller(bus)
name = find_program(bus, caller)
paths = objects_of(caller, name)
if len(paths) != 11:
    fail("the program shows %d objects, not its application and ten parts" % len(paths))
for path in paths:
    for interface, method, in_types in methods_of(caller, name, path):
        for args in argument_sets(method, in_types):
            caller.call(name, path, interface, method, args)
    still_answers(caller, name, path)

# Objects that do not exist, and one that never could.
ghosts = ["/org/a11y/atspi/accessible/%d" % n for n in (0, 2**31 - 1, 2**32, 2**63)]
ghosts += ["/org/a11y/atspi/accessible/abc", "/",
           "/org/a11y/atspi/accessible/root/x"]
for path in ghosts:
    for method, args in (("GetChildren", None), ("GetRole", None),
                         ("GetChildAtIndex", GLib.Variant("(i)", (2**31 - 1,)))):
        caller.call(name, path, ACCESSIBLE, method, args)
    caller.call(name, path, "org.a11y.atspi.Text", "GetRangeExtents",
                GLib.Variant("(iiu)", (0, 2**31 - 1, 0)))
    still_answers(caller, name, path)

print("hostile client: %d calls on %d objects and %d that do not exist; slowest answer "
      "%.1f ms (%s)" % (caller.calls, len(paths), len(ghosts), caller.slowest[0] * 1000,
                        caller.slowest[1][:160]))
sys.stdout.flush()
# A whole run by actions, as a screen reader's user takes it, ending with Выход.
runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "whole_run_client.py"),
               run_name="__main__")
