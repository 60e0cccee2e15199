#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Whether a focus that keys moved from the form is still held there: told
// before the screen reader has had the last key, it is taken silently
// (key_echo_watch.h). Only a screen reader's own signs end the hold, where
// a screen reader is a client that listens for focus events (the registry
// names them):
// - one that reads keys through the program (a keystroke listener, as
//   Orca 43 is) had each key before the program did;
// - one that reads keys beside the program (Orca 48) looks for the focused
//   object once for each key it echoes: the hold ends once it has looked
//   as many times as keys it echoes were handled, so a late look for an
//   older key ends nothing.
// A screen reader that has never shown a sign (one reading keys beside the
// program with its key echo off) is waited for a quarter of a second at
// most. Once one has, the hold waits for its sign, bounded only in case
// its echo of a key is off: long past what a busy machine takes.
// No D-Bus and no loop here: key_echo_watch.cpp feeds it, module.cpp asks.
namespace accessibility::atspi {

class FocusHold {
  public:
    static constexpr double FocusLag = 0.25;    // seconds, until a sign was shown
    static constexpr double SignPatience = 1.5; // seconds, once one was

    // A key was handled with the focus leaving the form, or while it is
    // held: the hold begins or goes on. echoed: a key a screen reader
    // echoes by default (not an arrow or a modifier alone).
    void keyHandled(bool echoed);
    // The registry's answer: every listener of events, with what it listens
    // for, and the keystroke listeners.
    void registryAnswered(const std::vector<std::pair<std::string, std::string>>& events,
                          const std::vector<std::string>& keystrokeListeners);
    // A client looked for the focused object.
    void lookedForTheFocus(const std::string& client);
    // The bound ran out.
    void boundPassed();

    bool held() const { return held_; }
    // How long, from its last key, the hold lasts at most.
    double bound() const { return signShown_ ? SignPatience : FocusLag; }

    // Whether a listener of the event is told where the focus goes.
    static bool isFocusEvent(const std::string& event);

  private:
    void release(bool bySign);
    void settle();

    bool held_ = false;
    bool signShown_ = false;           // a screen reader ended a hold by a sign, ever
    bool answered_ = false;            // the registry has answered, at least once
    int echoedKeys_ = 0;               // handled since the hold began
    std::map<std::string, int> looks_; // by client, since the hold began
    std::set<std::string> readers_;    // listeners of focus events
    bool readerReadsKeys_ = false;     // one of them is a keystroke listener
};

} // namespace accessibility::atspi
