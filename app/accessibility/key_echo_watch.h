#pragma once

#include <dbus/dbus.h>

#include <functional>

namespace accessibility::atspi {

// Tells when the screen reader has had a key the program has just handled,
// so that a focus the key moved is told after it, not before: a screen
// reader that echoes a key with its focus on a window looks for the window's
// focused object and takes what it finds without a word, and then says
// nothing of the focus event that comes after (Orca 43 and 48 alike).
// - A screen reader that reads keys through the program (the bridge's key
//   listeners, as Orca 43 does) had the key, and echoed it, before the
//   program did: the registry names such readers (keystroke listeners).
// - One that reads keys from the X server beside the program (Orca 48)
//   looks for the focused object as it echoes the key: a Collection match,
//   which comes to this program's connection.
class KeyEchoWatch {
  public:
    explicit KeyEchoWatch(std::function<void()> onEchoed);
    ~KeyEchoWatch();
    KeyEchoWatch(const KeyEchoWatch&) = delete;
    KeyEchoWatch& operator=(const KeyEchoWatch&) = delete;

    // Watches the bridge's connection.
    void watch(DBusConnection* bus);
    // A key was handled: onEchoed is told once, when a screen reader has had
    // it. Asked again, the watch waits for the newest key.
    void await();

    // Whether a call is a screen reader's look for matching objects.
    static bool isLook(DBusMessage* call);

  private:
    static DBusHandlerResult filter(DBusConnection* bus, DBusMessage* message, void* self);
    static void listenersGiven(DBusPendingCall* pending, void* self);
    void echoed();
    void forgetTheQuestion();

    std::function<void()> onEchoed_;
    DBusConnection* bus_ = nullptr;
    DBusPendingCall* asking_ = nullptr; // the registry, for its keystroke listeners
    bool waiting_ = false;
};

} // namespace accessibility::atspi
