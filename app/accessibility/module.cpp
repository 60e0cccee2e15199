// The screen-reader module: the form's parts as ATK objects, served on the
// accessibility bus by at-spi2's ATK bridge (as GTK does it). FLTK tells
// nobody what changed, so once per turn of its loop the module reads the
// form's state, asks the form's policy what changed since it last looked,
// and emits that as ATK signals. Actions asked for on the bus run later,
// from FLTK's loop.
#include "app/accessibility/module.h"

#include "app/accessibility/form_policy.h"

#include "app/accessibility/bus_guard.h"
#include "app/accessibility/contained.h"

#include <FL/Fl_Window.H>
#include <atk-bridge.h>
#include <atspi/atspi.h>

namespace accessibility::atspi {

using accessibility::ControlState;
using accessibility::FormSnapshot;
using accessibility::Kind;
using accessibility::Part;

Module* Module::running = nullptr;

namespace {

// In Kind's order: form, text, group, answer, button. The group is a
// filler, which screen readers take as layout and never read as an
// ancestor; its name reaches them once, as the answers' label (below).
// Orca 48 reads a named panel as an ancestor and again as the radio
// buttons' group, so a panel would be heard twice.
constexpr accessibility::RolesByKind<AtkRole> Roles{ATK_ROLE_FRAME, ATK_ROLE_LABEL, ATK_ROLE_FILLER,
                                                    ATK_ROLE_RADIO_BUTTON, ATK_ROLE_PUSH_BUTTON};

} // namespace

Module::Module(accessibility::AccessibleForm& form) : form_(form) {
    application_.role = ATK_ROLE_APPLICATION;
    application_.state.showing = true;
    application_.state.enabled = true;
    application_.children = {&node(Part::form)};
    for (const Part part : accessibility::AllParts) {
        Node& n = node(part);
        const accessibility::PartTraits& traits = accessibility::traitsOf(part);
        n.part = part;
        n.role = accessibility::roleOf(Roles, traits.kind);
        n.parent = part == Part::form ? &application_ : &node(traits.parent);
        for (const Part child : accessibility::childrenOf(part)) {
            n.children.push_back(&node(child));
        }
        if (traits.acts) {
            n.click = [this, part] { actions_.push([this, part] { act(form_, part); }); };
        }
        if (traits.kind == accessibility::Kind::text) {
            n.boxes = [this, part] {
                // One box a character: no more than the text has bytes.
                std::vector<accessibility::CharacterBox> boxes(accessibility::TextCapacity);
                boxes.resize(
                    std::min(form_.characterBoxes(part, boxes.data(), boxes.size()), boxes.size()));
                return boxes;
            };
        }
    }
    application_.object = makeAccessible(application_);
    atk_object_set_name(application_.object, "lorventa");
    for (Node& n : parts_) {
        n.object = makeAccessible(n);
    }
    for (Node& n : parts_) {
        atk_object_set_parent(n.object, n.parent->object);
    }
    // Each answer is a member of the group of four, as a toolkit's radio
    // buttons are: a screen reader says its place ("2 of 4") from this. The
    // members are listed last first, as GTK lists them, which Orca 43 counts
    // on (Orca 48 sorts them). Each answer is labelled by the group, whose
    // name a screen reader says as it enters the group (Orca 43 and 48 read
    // a radio button's group so) and not again on moving within it.
    const auto answers = accessibility::childrenOf(Part::group);
    for (const Part answer : answers) {
        for (auto member = answers.rbegin(); member != answers.rend(); ++member) {
            atk_object_add_relationship(node(answer).object, ATK_RELATION_MEMBER_OF,
                                        node(*member).object);
        }
        atk_object_add_relationship(node(answer).object, ATK_RELATION_LABELLED_BY,
                                    node(Part::group).object);
    }
}

Module::~Module() {
    Fl::remove_check(everyTurn, this);
    Fl::remove_timeout(announceLater, this);
    Fl::remove_timeout(holdPassed, this);
    Fl::remove_timeout(wake, this);
    if (dispatching_) {
        Fl::event_dispatch(previousDispatch_);
    }
    // The bridge is not torn down: the module stops as the program ends, and
    // the bridge's connection, like GTK's, goes with the process. Its tear-down
    // is not safe either: at-spi2-core 2.56's cache passes NULL for each
    // object it drops, keeps its weak references, and they fire into freed
    // memory when the objects go (an abort at every exit). The objects the
    // bridge still holds (the root, at least) are cut loose from the nodes,
    // and the others leave its tables as they are freed.
    forget(application_.object);
    g_object_unref(application_.object);
    for (Node& n : parts_) {
        forget(n.object);
        g_object_unref(n.object);
    }
}

void Module::start(const std::string& busAddress) {
    update(); // the tree reads right before anyone asks
    previousDispatch_ = Fl::event_dispatch();
    Fl::event_dispatch(dispatchEvent);
    dispatching_ = true;
    Fl::add_check(everyTurn, this);
    probe_.start(busAddress, BusPatience);
    pump_.turn();
}

void Module::bridge() {
    bridged_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    if (bridged_) {
        DBusConnection* bus = atspi_get_a11y_bus(); // the bridge's own connection
        guardTheBridge(bus);
        echo_.watch(bus);
    }
}

// The bridge registers the application with the registry, then asks who
// listens, and listens to ATK's events itself once someone does (at once, or
// when the first listener registers later): only then is what the window
// says heard. The whole of its listening is set up inside one answer of the
// registry's, so the loop's next turn finds it done.
void Module::bridgeListens() {
    if (!windowAnnounced_ && !announcing_) {
        announcing_ = true;
        Fl::add_timeout(0.0, announceLater, this);
    }
}

// The window was shown, active and focused before the bridge was there to
// say so: it is said now, as for a window just opened: its activation, its
// focused control, and what it announces.
void Module::announceWindow() {
    windowAnnounced_ = true;
    Node& frame = node(Part::form);
    if (!frame.active || !last_) {
        return;
    }
    g_signal_emit_by_name(frame.object, "activate");
    for (Node& n : parts_) {
        if (n.state.focused) {
            atk_object_notify_state_change(n.object, ATK_STATE_FOCUSED, TRUE);
            break;
        }
    }
    if (const auto text = accessibility::announcementOf(*last_)) {
        announce(*text);
    }
}

void Module::everyTurn(void* self) noexcept {
    auto* module = static_cast<Module*>(self);
    contained("a look at the form", [module] { module->update(); });
    contained("GLib's loop", [module] { module->pump_.turn(); });
}

void Module::announceLater(void* self) noexcept {
    contained("the window's announcement",
              [self] { static_cast<Module*>(self)->announceWindow(); });
}

// Every key goes to the bridge's listeners first, as a toolkit must hand
// them on: a screen reader hears the keys this way, and may take one.
// The program's own handling of the event is outside: what it throws is
// the program's.
int Module::dispatchEvent(int event, Fl_Window* window) {
    if (running != nullptr && event == FL_KEYDOWN) {
        running->keyPressed_ = true;
        // Screen readers leave arrows, Home, End and modifiers unechoed by default.
        const int key = Fl::event_key();
        const bool unechoed = (key >= FL_Home && key <= FL_Down) || key == FL_End ||
                              (key >= FL_Shift_L && key <= FL_Meta_R);
        running->keyEchoed_ = running->keyEchoed_ || !unechoed;
    }
    if (running != nullptr && (event == FL_KEYDOWN || event == FL_KEYUP) &&
        contained("a key handed to the screen reader", false,
                  [event] { return running->keys_.forward(event); })) {
        return 1;
    }
    return Fl::handle_(event, window);
}

// When a key takes the focus from the form to a control, a screen reader
// that echoes the key with its focus on the window looks for the window's
// focused object, takes what it finds silently, and says nothing of it when
// its focus event comes. The move is told once the screen reader has had
// the last key: keys typed on while it is held (Tab, Space, Tab to Далее)
// each put it off, or a screen reader echoing a later one late, on a busy
// machine, would find the focus there.
void Module::holdFocusOnTheForm(FormSnapshot& now) {
    const bool leaves = last_ && last_->window.focused && !now.window.focused;
    if (keyPressed_ && (echo_.held() || leaves)) {
        echo_.keyHandled(keyEchoed_);
        Fl::remove_timeout(holdPassed, this);
        if (echo_.held()) {
            Fl::add_timeout(echo_.bound(), holdPassed, this);
        }
    }
    keyPressed_ = false;
    keyEchoed_ = false;
    if (echo_.held()) {
        now.window.focused = true;
        for (const Part part : accessibility::AllParts) {
            if (part != Part::form) {
                accessibility::stateOf(now, part).focused = false;
            }
        }
    }
}

} // namespace accessibility::atspi
