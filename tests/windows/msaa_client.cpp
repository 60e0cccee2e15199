// A screen reader's view of the running program, from another process, as
// NVDA or JAWS get it: the window's client object through Active
// Accessibility, and WinEvents from a hook out of context. It prints the
// tree, drives a whole run by default actions alone, and prints what it saw
// and what a screen reader would say of it ("heard" lines, step by step);
// the test on the Linux side checks the print. "failed: ..." lines mark what
// went wrong on the way. Answers are chosen in turn: item (n - 1) mod 4 for
// statement n; then runs to the totals at the verdicts' edges print the
// verdict each ends in. With --hostile, every method of every object is first called
// with extreme and wrong arguments (msaa_hostile.cpp), and the run follows.
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>

#include "tests/support/test_facts.h"
#include "tests/windows/accessible_object.h"
#include "tests/windows/msaa_hostile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using accessible::childNumber;
using accessible::Object;
using accessible::self;
using accessible::utf8;

// Line breaks shown, so that each printed object stays on one line.
std::string shown(std::string text) {
    std::string out;
    for (const char c : text) {
        out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

int failures = 0;

void fail(const std::string& what) {
    std::printf("failed: %s\n", what.c_str());
    ++failures;
}

std::string roleName(long role) {
    switch (role) {
    case ROLE_SYSTEM_CLIENT:
        return "client";
    case ROLE_SYSTEM_STATICTEXT:
        return "text";
    case ROLE_SYSTEM_GROUPING:
        return "grouping";
    case ROLE_SYSTEM_RADIOBUTTON:
        return "radiobutton";
    case ROLE_SYSTEM_PUSHBUTTON:
        return "pushbutton";
    case ROLE_SYSTEM_ALERT:
        return "alert";
    default:
        return "role" + std::to_string(role);
    }
}

std::string stateNames(long state) {
    std::string out;
    const std::pair<long, const char*> names[] = {
        {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"}, {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_READONLY, "readonly"}};
    for (const auto& [bit, name] : names) {
        if ((state & bit) != 0) {
            out += out.empty() ? "" : ",";
            out += name;
        }
    }
    return out.empty() ? "-" : out;
}

// One line per object: role, name, states, place relative to the client
// area's origin, default action, description.
void print(const Object& object, POINT origin, int depth) {
    const RECT at = object.location();
    std::printf("%*s%s \"%s\" %s at %ld,%ld %ldx%ld action \"%s\" description \"%s\"\n", depth * 2,
                "", roleName(object.role()).c_str(), shown(object.name()).c_str(),
                stateNames(object.state()).c_str(), at.left - origin.x, at.top - origin.y,
                at.right - at.left, at.bottom - at.top, object.action().c_str(),
                shown(object.description()).c_str());
    for (long i = 1; i <= object.childCount(); ++i) {
        print(object.child(i), origin, depth + 1);
    }
}

// WinEvents, as a hook out of context delivers them; resolved afterwards
// through AccessibleObjectFromEvent, as a screen reader resolves them.
struct Event {
    DWORD type;
    HWND window;
    LONG object;
    LONG child;
};
std::vector<Event> events;
HWND watched = nullptr;

void CALLBACK onEvent(HWINEVENTHOOK, DWORD type, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (window == watched && object == OBJID_CLIENT) {
        events.push_back({type, window, object, child});
    }
}

std::string eventName(DWORD type) {
    switch (type) {
    case EVENT_OBJECT_FOCUS:
        return "focus";
    case EVENT_OBJECT_NAMECHANGE:
        return "name";
    case EVENT_OBJECT_STATECHANGE:
        return "state";
    case EVENT_OBJECT_SHOW:
        return "show";
    case EVENT_OBJECT_HIDE:
        return "hide";
    case EVENT_OBJECT_DESCRIPTIONCHANGE:
        return "description";
    case EVENT_SYSTEM_ALERT:
        return "alert";
    default:
        return "event" + std::to_string(type);
    }
}

// What a screen reader says for each event, as NVDA does: a focus event
// reads the object's name and description, unless the object has the focus
// already (a repeated focus is dropped); a change of name or description is
// read on the focused object alone; an alert reads the alert's name, and
// an alert event from another role is ignored.
struct Reader {
    LONG focus = 0x7fffffff; // the event id of the focused object; none yet
    std::string hear(const Event& event, const Object& object) {
        const std::string name = shown(object.name());
        const std::string description = shown(object.description());
        switch (event.type) {
        case EVENT_OBJECT_FOCUS:
            if (event.child == focus) {
                return {};
            }
            focus = event.child;
            return description.empty() ? name : name + " " + description;
        case EVENT_OBJECT_NAMECHANGE:
            return event.child == focus ? name : std::string();
        case EVENT_OBJECT_DESCRIPTIONCHANGE:
            return event.child == focus ? description : std::string();
        case EVENT_SYSTEM_ALERT:
            return object.role() == ROLE_SYSTEM_ALERT ? name : std::string();
        default:
            return {};
        }
    }
};
Reader reader;

// The events so far, each resolved as a screen reader resolves it, and
// heard; printed under the step's name, or only heard.
void printEvents(const char* step = nullptr) {
    if (step != nullptr) {
        std::printf("step %s\n", step);
    }
    for (const Event& event : events) {
        IAccessible* found = nullptr;
        VARIANT child;
        VariantInit(&child);
        const HRESULT result =
            AccessibleObjectFromEvent(event.window, static_cast<DWORD>(event.object),
                                      static_cast<DWORD>(event.child), &found, &child);
        if (result != S_OK || found == nullptr) {
            fail("event " + eventName(event.type) + " " + std::to_string(event.child) +
                 " does not resolve");
            continue;
        }
        Object object(found);
        if (child.vt == VT_I4 && child.lVal != CHILDID_SELF) {
            fail("event resolves to a child id, not an object");
            continue;
        }
        const std::string heard = reader.hear(event, object);
        if (step == nullptr) {
            continue;
        }
        std::printf("event %s %s \"%s\" %s\n", eventName(event.type).c_str(),
                    roleName(object.role()).c_str(), shown(object.name()).c_str(),
                    stateNames(object.state()).c_str());
        if (!heard.empty()) {
            std::printf("heard %s\n", heard.c_str());
        }
    }
    events.clear();
}

// Lets messages (WinEvents, COM) through until the condition holds.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds patience = 10000ms) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (true) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void settle(std::chrono::milliseconds time) {
    waitUntil([] { return false; }, time);
}

} // namespace

int main(int argc, char** argv) {
    const bool hostile = argc > 1 && std::strcmp(argv[1], "--hostile") == 0;
    CoInitialize(nullptr);
    waitUntil([] { return (watched = FindWindowW(nullptr, L"Лорвента")) != nullptr; }, 30000ms);
    if (watched == nullptr) {
        std::puts("failed: no window");
        return 1;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(watched, &process);
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_END, nullptr,
                                               onEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    const HWINEVENTHOOK alerts = SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
                                                 onEvent, process, 0, WINEVENT_OUTOFCONTEXT);

    IAccessible* clientObject = nullptr;
    if (AccessibleObjectFromWindow(watched, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&clientObject)) != S_OK) {
        std::puts("failed: no client object");
        return 1;
    }
    const Object client(clientObject);
    if (hostile && !hostileCalls(watched, client)) {
        std::puts("done 1");
        return 1;
    }
    POINT origin{0, 0};
    ClientToScreen(watched, &origin);
    std::printf("origin %ld %ld\n", origin.x, origin.y);
    std::puts("tree intro");
    print(client, origin, 0);

    const Object statement = client.child(1);
    const Object questionNumber = client.child(2);
    const Object group = client.child(3);
    const Object mainButton = client.child(4);
    const Object exitButton = client.child(5);
    if (!statement || !questionNumber || !group || !mainButton || !exitButton || !group.child(4)) {
        std::puts("failed: the tree is not whole");
        return 1;
    }

    // Where a screen reader's mouse tracking goes: a point inside Старт's
    // top-left corner (the window may show only part of the button).
    const RECT startAt = mainButton.location();
    VARIANT hit;
    VariantInit(&hit);
    client.accessible->accHitTest(startAt.left + 4, startAt.top + 4, &hit);
    const Object hitObject = client.from(hit);
    std::printf("hit %s \"%s\"\n", hitObject ? roleName(hitObject.role()).c_str() : "none",
                hitObject ? hitObject.name().c_str() : "");
    VARIANT next;
    VariantInit(&next);
    client.accessible->accNavigate(NAVDIR_NEXT, childNumber(1), &next);
    const Object afterLabel1 = client.from(next);
    std::printf("next after label1 %s\n",
                afterLabel1 ? roleName(afterLabel1.role()).c_str() : "none");
    VARIANT focus;
    VariantInit(&focus);
    client.accessible->get_accFocus(&focus);
    const Object focused = client.from(focus);
    std::printf("focus %s \"%s\"\n", focused ? roleName(focused.role()).c_str() : "none",
                focused ? focused.name().c_str() : "");
    IDispatch* none = nullptr;
    std::printf("child 6 %s\n",
                client.accessible->get_accChild(childNumber(6), &none) == E_INVALIDARG ? "invalid"
                                                                                       : "given");
    // What the window announces to a screen reader that has just come.
    if (!waitUntil([] {
            return std::any_of(events.begin(), events.end(),
                               [](const Event& e) { return e.type == EVENT_SYSTEM_ALERT; });
        })) {
        fail("nothing announced on arrival");
    }
    settle(300ms);
    printEvents("arrival");

    // Старт, then the statements.
    mainButton.press();
    if (!waitUntil([&] { return (group.state() & STATE_SYSTEM_INVISIBLE) == 0; })) {
        fail("Старт did not show the first statement");
    }
    settle(300ms);
    std::puts("tree statement 1");
    print(client, origin, 0);
    printEvents("Старт");

    // The focus moved among the answers, as arrows move it, then back to
    // the window for the run by actions.
    for (const int item : {1, 2}) {
        const Object answer = group.child(item);
        answer.accessible->accSelect(SELFLAG_TAKEFOCUS, self());
        if (!waitUntil([&] { return (answer.state() & STATE_SYSTEM_FOCUSED) != 0; })) {
            fail("the focus did not move to answer " + std::to_string(item));
        }
    }
    settle(300ms);
    printEvents("arrow");
    client.accessible->accSelect(SELFLAG_TAKEFOCUS, self());
    if (!waitUntil([&] { return (client.state() & STATE_SYSTEM_FOCUSED) != 0; })) {
        fail("the focus did not come back to the window");
    }
    settle(300ms);
    printEvents("back to the window");

    for (int n = 1; n <= facts::StatementCount; ++n) {
        const std::string number = questionNumber.name();
        if (n == 1) {
            // Далее before an answer is chosen: nothing happens.
            mainButton.press();
            settle(500ms);
            if (questionNumber.name() != number ||
                (mainButton.state() & STATE_SYSTEM_UNAVAILABLE) == 0) {
                fail("the disabled Далее did something");
            }
        }
        const Object answer = group.child((n - 1) % 4 + 1);
        answer.press();
        if (!waitUntil([&] {
                return (answer.state() & STATE_SYSTEM_CHECKED) != 0 &&
                       (mainButton.state() & STATE_SYSTEM_UNAVAILABLE) == 0;
            })) {
            fail("answer to statement " + std::to_string(n) + " not taken");
        }
        settle(n == 1 || n == facts::StatementCount ? 300ms : 50ms);
        printEvents(n == 1 ? "answer" : nullptr);
        mainButton.press();
        if (!waitUntil([&] { return questionNumber.name() != number; })) {
            fail("statement " + std::to_string(n) + " stayed");
        }
        settle(n == 1 || n == facts::StatementCount ? 300ms : 50ms);
        printEvents(n == 1 ? "Далее" : n == facts::StatementCount ? "Результат" : nullptr);
    }
    std::puts("tree verdict");
    print(client, origin, 0);

    // The focus moved from the verdict to each button, as Tab moves it.
    for (const Object* button : {&mainButton, &exitButton}) {
        button->accessible->accSelect(SELFLAG_TAKEFOCUS, self());
        if (!waitUntil([&] { return (button->state() & STATE_SYSTEM_FOCUSED) != 0; })) {
            fail("the focus did not move to " + button->name());
        }
        settle(300ms);
        printEvents(button == &mainButton ? "focus to Сначала" : "focus to Выход");
    }

    // Сначала, pressed with the focus left on Выход (a new run at its first
    // statement), then Выход.
    mainButton.press();
    if (!waitUntil([&] { return (group.state() & STATE_SYSTEM_INVISIBLE) == 0; })) {
        fail("Сначала did not begin a new run");
    }
    std::printf("after restart \"%s\" \"%s\"\n", shown(client.description()).c_str(),
                mainButton.name().c_str());
    settle(300ms);
    printEvents("Сначала");

    // Whole runs to the totals either side of the verdicts' edges, each
    // printed with the verdict shown, then Сначала.
    for (const facts::Run& edge : facts::edgeRuns()) {
        for (int n = 1; n <= facts::StatementCount; ++n) {
            const Object answer = group.child(edge.itemFor(n) + 1);
            answer.press();
            if (!waitUntil([&] { return (mainButton.state() & STATE_SYSTEM_UNAVAILABLE) == 0; })) {
                fail("answer to statement " + std::to_string(n) + " not taken");
            }
            const std::string number = questionNumber.name();
            mainButton.press();
            if (!waitUntil([&] { return questionNumber.name() != number; })) {
                fail("statement " + std::to_string(n) + " stayed");
            }
        }
        std::printf("verdict at %d points \"%s\"\n", edge.total, shown(statement.name()).c_str());
        mainButton.press(); // Сначала
        if (!waitUntil([&] { return (group.state() & STATE_SYSTEM_INVISIBLE) == 0; })) {
            fail("Сначала did not begin a new run");
        }
        printEvents();
    }
    exitButton.press();
    if (!waitUntil([] { return !IsWindow(watched); })) {
        fail("Выход did not close the window");
    }
    settle(500ms);
    // A screen reader still holding objects of the closed window.
    BSTR name = nullptr;
    const HRESULT afterExit = client.accessible->get_accName(self(), &name);
    std::printf("after exit %s\n", afterExit == S_OK ? "answered" : "refused");
    SysFreeString(name);
    UnhookWinEvent(hook);
    UnhookWinEvent(alerts);
    std::printf("done %d\n", failures);
    return failures == 0 ? 0 : 1;
}
