#pragma once

// The screen-reader module's core (module.cpp): the form's parts as nodes
// whose ATK objects are in accessible_node.cpp, what changed told as ATK
// signals (module_changes.cpp), and the entry points the program calls
// (module_entry.cpp).
#include "app/accessibility/accessible_node.h"
#include "app/accessibility/action_queue.h"
#include "app/accessibility/bus_probe.h"
#include "app/accessibility/glib_pump.h"
#include "app/accessibility/key_echo_watch.h"
#include "app/accessibility/key_forwarding.h"
#include "app/accessible_form.h"

#include <FL/Fl.H>

#include <array>
#include <optional>
#include <string>

namespace accessibility::atspi {

class Module {
  public:
    // The one module while it runs: ATK's utility class and FLTK's event
    // dispatch hook reach it through plain functions with no user data.
    static Module* running;

    explicit Module(accessibility::AccessibleForm& form);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    AtkObject* root() const { return application_.object; }
    // busAddress: the accessibility bus the program found announced, or
    // empty for the session bus to give.
    void start(const std::string& busAddress);
    KeyForwarding& keys() { return keys_; }
    // The bridge has added a listener to ATK's events: it now hears what is
    // emitted, and the window is announced on the loop's next turn.
    void bridgeListens();

  private:
    static void everyTurn(void* self) noexcept;
    static int dispatchEvent(int event, Fl_Window* window);
    static void announceLater(void* self) noexcept;
    // The hold's bound ran out (focus_hold.h).
    static void holdPassed(void* self) noexcept { static_cast<Module*>(self)->echo_.boundPassed(); }
    // Wakes the loop, whose next turn tells the focus the hold kept.
    static void wake(void*) noexcept {}
    static constexpr double BusPatience = 5.0; // seconds

    Node& node(accessibility::Part part) { return parts_[static_cast<std::size_t>(part)]; }
    void bridge();
    void announceWindow();
    void update();
    void holdFocusOnTheForm(accessibility::FormSnapshot& now);
    void tell(const accessibility::FormSnapshot& now);
    void reportText(Node& node, const accessibility::Text& text);
    void announce(const std::string& text);

    accessibility::AccessibleForm& form_;
    Node application_;
    std::array<Node, accessibility::PartCount> parts_;
    std::optional<accessibility::FormSnapshot> last_;
    GlibPump pump_;
    accessibility::ActionQueue actions_;
    KeyForwarding keys_;
    BusProbe probe_{[this] { bridge(); }};
    // A focus moved from the form by keys is held there until the screen
    // reader has had the last key (key_echo_watch.h): told before, it is
    // taken silently. Released from the bus's dispatch, on a screen reader's
    // sign: the focus is told on the loop's next turn.
    KeyEchoWatch echo_{[this] {
        Fl::remove_timeout(holdPassed, this);
        Fl::add_timeout(0.0, wake, this);
    }};
    Fl_Event_Dispatch previousDispatch_ = nullptr;
    bool dispatching_ = false;
    bool bridged_ = false;
    bool windowAnnounced_ = false; // announceWindow has run: announcements are told
    bool announcing_ = false;      // announceWindow is due on the next turn
    bool keyPressed_ = false;      // since the last update
    bool keyEchoed_ = false;       // ... one a screen reader echoes by default
};

} // namespace accessibility::atspi
