#pragma once

#include "app/accessibility/focus_hold.h"

#include <dbus/dbus.h>

#include <functional>

namespace accessibility::atspi {

// Tells when the screen reader has had a key the program has just handled,
// so that a focus the key moved is told after it, not before: a screen
// reader that echoes a key with its focus on a window looks for the window's
// focused object and takes what it finds without a word, and then says
// nothing of the focus event that comes after (Orca 43 and 48 alike). The
// signs are read off the bridge's connection into a FocusHold
// (focus_hold.h): the registry's listeners of focus events and of keys,
// asked at every key, and each client's look for the focused object (a
// Collection match on the focused state, which comes to this program).
class KeyEchoWatch {
  public:
    // onReleased: told from the bus's dispatch when a sign ends the hold.
    explicit KeyEchoWatch(std::function<void()> onReleased);
    ~KeyEchoWatch();
    KeyEchoWatch(const KeyEchoWatch&) = delete;
    KeyEchoWatch& operator=(const KeyEchoWatch&) = delete;

    // Watches the bridge's connection.
    void watch(DBusConnection* bus);
    // A key was handled that moves the focus from the form, or while it is
    // held; echoed as in FocusHold::keyHandled. Without a bus to watch,
    // nothing is held.
    void keyHandled(bool echoed);
    void boundPassed() { hold_.boundPassed(); }
    bool held() const { return hold_.held(); }
    double bound() const { return hold_.bound(); }

    // Whether a call is a look for the focused object.
    static bool isLookForTheFocus(DBusMessage* call);

  private:
    static DBusHandlerResult filter(DBusConnection* bus, DBusMessage* message, void* self) noexcept;
    static void eventsGiven(DBusPendingCall* pending, void* self) noexcept;
    static void keystrokeListenersGiven(DBusPendingCall* pending, void* self) noexcept;
    void ask(const char* path, const char* interface, const char* method,
             DBusPendingCallNotifyFunction given, DBusPendingCall*& asking);
    void answered(DBusPendingCall*& asking, DBusMessage* answer);
    void forgetTheQuestions();

    std::function<void()> onReleased_;
    DBusConnection* bus_ = nullptr;
    FocusHold hold_;
    // The registry's two answers, as they come; passed on once both have.
    DBusPendingCall* askingEvents_ = nullptr;
    DBusPendingCall* askingKeys_ = nullptr;
    std::vector<std::pair<std::string, std::string>> events_;
    std::vector<std::string> keystrokeListeners_;
};

} // namespace accessibility::atspi
