// The focus held on the form until a screen reader has had the keys: which
// signs end it, whose, and its bound.
#include "app/accessibility/focus_hold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using accessibility::atspi::FocusHold;

// The registry's answer: who listens for what, and who reads keys.
struct Registry {
    // Pairs of a listener's bus name and the event it asked for; one client may appear several
    // times.
    std::vector<std::pair<std::string, std::string>> events;
    // Bus names alone: a name here counts as a screen reader's when events also has it listening
    // for the focus.
    std::vector<std::string> keystrokeListeners;
};
// :1.5 is in both lists, hearing the focus and reading keys, so the registry's answer is enough to
// end the hold.
const Registry Orca43{{{":1.5", "object:state-changed:focused"}, {":1.5", "window:activate"}},
                      {":1.5"}};
// With no keystroke listener, the answer only tells whom to wait for; the sign must be that
// client's look.
const Registry Orca48{{{":1.5", "object:state-changed:focused"}}, {}};
// A reader beside a keystroke listener of no screen reader's.
const Registry ReaderAndAnother{{{":1.5", "object:state-changed:focused"}, {":1.9", "window:"}},
                                {":1.9"}};
// :1.9 reads keys, yet window:activate is no focus event, so there is no reader to wait for and
// the hold ends.
const Registry Nobody{{{":1.9", "window:activate"}}, {":1.9"}};

// registry matters to an answer and client to a look; the other steps leave both empty.
struct Step {
    enum { key, quietKey, answer, look, bound } what;
    Registry registry = {};
    std::string client = {};
};

TEST(FocusHold, OnlyAScreenReadersOwnSignEndsIt) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool held;
    } cases[] = {
        {"a key alone", {{Step::key}}, true},
        {"Orca 43: a reader that reads keys had it", {{Step::key}, {Step::answer, Orca43}}, false},
        {"a keystroke listener of no screen reader's",
         {{Step::key}, {Step::answer, ReaderAndAnother}},
         true},
        {"nobody is told the focus", {{Step::key}, {Step::answer, Nobody}}, false},
        {"Orca 48: the reader's look",
         {{Step::key}, {Step::answer, Orca48}, {Step::look, {}, ":1.5"}},
         false},
        {"its look before the registry's answer",
         {{Step::key}, {Step::look, {}, ":1.5"}, {Step::answer, Orca48}},
         false},
        {"another client's look",
         {{Step::key}, {Step::answer, Orca48}, {Step::look, {}, ":1.9"}},
         true},
        {"a look for the older of two keys",
         {{Step::key}, {Step::key}, {Step::answer, Orca48}, {Step::look, {}, ":1.5"}},
         true},
        {"a look for each of two keys",
         {{Step::key},
          {Step::key},
          {Step::answer, Orca48},
          {Step::look, {}, ":1.5"},
          {Step::look, {}, ":1.5"}},
         false},
        {"an arrow, which is not echoed, waits for no look",
         {{Step::key}, {Step::quietKey}, {Step::answer, Orca48}, {Step::look, {}, ":1.5"}},
         false},
        {"a look before any key",
         {{Step::look, {}, ":1.5"}, {Step::key}, {Step::answer, Orca48}},
         true},
        {"the bound", {{Step::key}, {Step::answer, Orca48}, {Step::bound}}, false},
    };
    for (const auto& c : cases) {
        FocusHold hold;
        for (const Step& step : c.steps) {
            switch (step.what) {
            case Step::key:
            case Step::quietKey:
                // True for a key that must be matched by a look of its own: after two such keys
                // one look leaves the hold on, while after a key and a quietKey one look ends it.
                hold.keyHandled(step.what == Step::key);
                break;
            case Step::answer:
                hold.registryAnswered(step.registry.events, step.registry.keystrokeListeners);
                break;
            case Step::look:
                hold.lookedForTheFocus(step.client);
                // May come before the registry has told who this client is: the look then counts
                // once the answer names it as a focus listener. A look made before the first key
                // does not count.
                break;
            case Step::bound:
                hold.boundPassed();
                break;
            }
        }
        EXPECT_EQ(hold.held(), c.held) << c.name;
    }
}

// A quarter of a second for a reader that has never shown a sign; once one
// has, the hold waits for its sign, however busy the machine.
TEST(FocusHold, TheShortBoundOnlyUntilASignWasShown) {
    FocusHold hold;
    hold.keyHandled(true);
    EXPECT_EQ(hold.bound(), FocusHold::FocusLag);
    hold.registryAnswered(Orca48.events, {});
    // The answer named a reader but was no sign from it, so the hold is still on for the bound to
    // end.
    hold.boundPassed();
    EXPECT_FALSE(hold.held());
    hold.keyHandled(true);
    EXPECT_EQ(hold.bound(), FocusHold::FocusLag) << "a bound that passed is no sign";
    // No new answer is needed: :1.5 is still known as a focus listener from the one given after
    // the first key.
    hold.lookedForTheFocus(":1.5");
    EXPECT_FALSE(hold.held());
    hold.keyHandled(true);
    EXPECT_TRUE(hold.held()) << "each hold waits for its own key";
    EXPECT_EQ(hold.bound(), FocusHold::SignPatience);
    EXPECT_GT(FocusHold::SignPatience, 1.0) << "past any busy machine's echo";
}

TEST(FocusHold, FocusEventsByName) {
    // A shorter name or an empty last part takes in everything below it, so object and the empty
    // name include the focus, while window: covers another class. Case and hyphens make no
    // difference: StateChanged matches state-changed.
    const struct {
        const char* event;
        bool focus;
    } events[] = {
        {"object:state-changed:focused", true},
        {"Object:StateChanged:Focused", true},
        {"object:state-changed:", true},
        {"object::", true},
        {"object", true},
        {"focus:", true},
        {"", true},
        {"object:state-changed:checked", false},
        {"object:text-changed:insert", false},
        {"window:activate", false},
        {"window:", false},
    };
    for (const auto& e : events) {
        EXPECT_EQ(FocusHold::isFocusEvent(e.event), e.focus) << e.event;
    }
}

} // namespace
