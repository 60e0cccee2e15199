// The screen-reader module: the form's six controls as ATK objects, served
// on the accessibility bus by at-spi2's ATK bridge (as GTK does it). FLTK
// tells nobody what changed, so once per turn of its loop the module reads
// the form's state, compares it with what it last reported, and emits the
// differences. Actions asked for on the bus run later, from FLTK's loop.
#include "app/accessibility/accessible_node.h"
#include "app/accessibility/glib_pump.h"
#include "app/accessible_form.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <atk-bridge.h>
#include <atk/atk.h>
#include <gio/gio.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using accessibility::ControlState;
using accessibility::FormState;

using accessibility::arrivalText;

class Module;

// ATK asks its utility class, through plain functions with no user data, for
// the root of the tree and for key listeners: they reach the one module
// through this pointer, set while it runs.
Module* running = nullptr;

class Module {
  public:
    explicit Module(accessibility::AccessibleForm& form);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    AtkObject* root() const { return application_.object; }
    bool start();

    // Key listeners of the bridge, which a toolkit must feed.
    guint addKeyListener(AtkKeySnoopFunc listener, gpointer data);
    void removeKeyListener(guint id);

  private:
    struct KeyListener {
        guint id;
        AtkKeySnoopFunc listener;
        gpointer data;
    };

    static void everyTurn(void* self);
    static int dispatchEvent(int event, Fl_Window* window);
    static void runPending(void* self);
    void askBus(const char* address);
    void announceWindow();
    static void announceLater(void* self) { static_cast<Module*>(self)->announceWindow(); }
    static void sessionBusReady(GObject* source, GAsyncResult* result, gpointer self);
    static void addressGiven(GObject* source, GAsyncResult* result, gpointer self);
    static void busAnswered(GObject* source, GAsyncResult* result, gpointer self);
    static void busSilent(void* self);
    static void releaseFocus(void* self) { static_cast<Module*>(self)->focusHeld_ = false; }
    static constexpr double BusPatience = 5.0;   // seconds
    static constexpr double FocusLag = 0.25;     // seconds
    static constexpr double AnnounceDelay = 0.5; // seconds

    void queue(std::function<void()> action);
    void update();
    void report(a11y::Node& node, const ControlState& now, const ControlState* before);
    bool forwardKey(int event);

    accessibility::AccessibleForm& form_;
    a11y::Node application_;
    a11y::Node frame_;
    a11y::Node label1_;
    a11y::Node label2_;
    a11y::Node group_;
    std::array<a11y::Node, 4> answers_;
    a11y::Node button1_;
    a11y::Node button2_;
    std::unique_ptr<FormState> last_;
    a11y::GlibPump pump_;
    std::deque<std::function<void()>> pending_;
    std::vector<KeyListener> keyListeners_;
    guint nextKeyListener_ = 1;
    // The text each held key gave when pressed, by key code: FLTK leaves a
    // release with the text of the last key pressed.
    std::map<unsigned, std::string> pressedText_;
    Fl_Event_Dispatch previousDispatch_ = nullptr;
    bool dispatching_ = false;
    GCancellable* probe_ = nullptr; // while the bus is asked
    bool bridged_ = false;
    bool keyPressed_ = false; // since the last update
    bool focusHeld_ = false;  // on the form, for FocusLag after a key moved it
};

Module::Module(accessibility::AccessibleForm& form) : form_(form) {
    application_.role = ATK_ROLE_APPLICATION;
    application_.showing = true;
    frame_.role = ATK_ROLE_FRAME;
    label1_.role = ATK_ROLE_LABEL;
    label2_.role = ATK_ROLE_LABEL;
    group_.role = ATK_ROLE_PANEL;
    button1_.role = ATK_ROLE_PUSH_BUTTON;
    button2_.role = ATK_ROLE_PUSH_BUTTON;
    application_.children = {&frame_};
    // The picture is decoration and the scroll container no control of its
    // own: neither is in the tree.
    frame_.children = {&label1_, &label2_, &group_, &button1_, &button2_};
    for (int i = 0; i < 4; ++i) {
        a11y::Node& answer = answers_[static_cast<std::size_t>(i)];
        answer.role = ATK_ROLE_RADIO_BUTTON;
        answer.parent = &group_;
        answer.click = [this, i] { queue([this, i] { form_.chooseAnswer(i); }); };
        group_.children.push_back(&answer);
    }
    button1_.click = [this] { queue([this] { form_.clickButton(1); }); };
    button2_.click = [this] { queue([this] { form_.clickButton(2); }); };
    frame_.parent = &application_;
    for (a11y::Node* child : frame_.children) {
        child->parent = &frame_;
    }
    for (a11y::Node* node : {&application_, &frame_, &label1_, &label2_, &group_, &button1_,
                             &button2_, &answers_[0], &answers_[1], &answers_[2], &answers_[3]}) {
        node->object = a11y::makeAccessible(*node);
    }
    atk_object_set_name(application_.object, "lorventa");
    // Each answer is a member of the group of four, as a toolkit's radio
    // buttons are: a screen reader says its place ("2 of 4") from this.
    for (a11y::Node& answer : answers_) {
        for (a11y::Node& member : answers_) {
            atk_object_add_relationship(answer.object, ATK_RELATION_MEMBER_OF, member.object);
        }
    }
    for (a11y::Node* node : {&frame_, &label1_, &label2_, &group_, &button1_, &button2_,
                             &answers_[0], &answers_[1], &answers_[2], &answers_[3]}) {
        atk_object_set_parent(node->object, node->parent->object);
    }
}

Module::~Module() {
    Fl::remove_check(everyTurn, this);
    Fl::remove_timeout(runPending, this);
    Fl::remove_timeout(busSilent, this);
    Fl::remove_timeout(announceLater, this);
    Fl::remove_timeout(releaseFocus, this);
    if (dispatching_) {
        Fl::event_dispatch(previousDispatch_);
    }
    if (probe_ != nullptr) {
        g_cancellable_cancel(probe_);
        g_object_unref(probe_);
    }
    // The bridge is not torn down: the module stops as the program ends, and
    // the bridge's connection, like GTK's, goes with the process. Its tear-down
    // is not safe either: at-spi2-core 2.56's cache passes NULL for each
    // object it drops, keeps its weak references, and they fire into freed
    // memory when the objects go (an abort at every exit). The objects the
    // bridge still holds (the root, at least) are cut loose from the nodes,
    // and the others leave its tables as they are freed.
    for (a11y::Node* node : {&application_, &frame_, &label1_, &label2_, &group_, &button1_,
                             &button2_, &answers_[0], &answers_[1], &answers_[2], &answers_[3]}) {
        a11y::forget(node->object);
        g_object_unref(node->object);
    }
}

bool Module::start() {
    update(); // the tree reads right before anyone asks
    previousDispatch_ = Fl::event_dispatch();
    Fl::event_dispatch(dispatchEvent);
    dispatching_ = true;
    Fl::add_check(everyTurn, this);
    // The bridge finds the bus, connects and waits for its answers, for as
    // long as 25 seconds each. Here each step is taken without waiting: the
    // bridge starts once the bus has answered, so a bus that never answers
    // costs the window nothing.
    probe_ = g_cancellable_new();
    Fl::add_timeout(BusPatience, busSilent, this);
    const char* address = g_getenv("AT_SPI_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        askBus(address);
    } else {
        // Switched on by the desktop, with the address left to the session
        // bus's org.a11y.Bus to give.
        g_bus_get(G_BUS_TYPE_SESSION, probe_, sessionBusReady, this);
    }
    pump_.turn();
    return true;
}

void Module::askBus(const char* address) {
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, probe_, busAnswered, this);
}

void Module::sessionBusReady(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* session = g_bus_get_finish(result, &error);
    if (error != nullptr) {
        g_error_free(error);
        return;
    }
    auto* module = static_cast<Module*>(self);
    g_dbus_connection_call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                           nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           module->probe_, addressGiven, module);
    g_object_unref(session);
}

void Module::addressGiven(GObject* source, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (error != nullptr) {
        g_error_free(error); // no accessibility bus on this session
        return;
    }
    const gchar* address = nullptr;
    g_variant_get(reply, "(&s)", &address);
    if (address != nullptr && *address != '\0') {
        // Where the bridge looks first, so that it asks nobody again.
        g_setenv("AT_SPI_BUS_ADDRESS", address, TRUE);
        static_cast<Module*>(self)->askBus(address);
    }
    g_variant_unref(reply);
}

void Module::busAnswered(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* probe = g_dbus_connection_new_for_address_finish(result, &error);
    if (error != nullptr) {
        // Cancelled with the module gone, or the bus refused: no bridge.
        g_error_free(error);
        return;
    }
    g_dbus_connection_close_sync(probe, nullptr, nullptr);
    g_object_unref(probe);
    auto* module = static_cast<Module*>(self);
    Fl::remove_timeout(busSilent, module);
    g_clear_object(&module->probe_);
    module->bridged_ = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
    if (module->bridged_) {
        // The bridge asks the registry which events have listeners, and
        // drops every event until the answer is in: the window is announced
        // once that has had time to come.
        Fl::add_timeout(AnnounceDelay, announceLater, module);
    }
}

// The window was shown, active and focused before the bridge was there to
// say so: it is said now, so that a screen reader reads out the window and
// its focused control as it would for a window just opened.
void Module::announceWindow() {
    if (!frame_.active) {
        return;
    }
    g_signal_emit_by_name(frame_.object, "activate");
    for (a11y::Node* node :
         {&answers_[0], &answers_[1], &answers_[2], &answers_[3], &button1_, &button2_, &frame_}) {
        if (node->focused) {
            atk_object_notify_state_change(node->object, ATK_STATE_FOCUSED, TRUE);
            break;
        }
    }
}

void Module::busSilent(void* self) {
    auto* module = static_cast<Module*>(self);
    if (module->probe_ != nullptr) {
        g_cancellable_cancel(module->probe_);
    }
}

void Module::everyTurn(void* self) {
    auto* module = static_cast<Module*>(self);
    module->update();
    module->pump_.turn();
}

void Module::queue(std::function<void()> action) {
    pending_.push_back(std::move(action));
    Fl::add_timeout(0.0, runPending, this);
}

void Module::runPending(void* self) {
    auto* module = static_cast<Module*>(self);
    while (!module->pending_.empty()) {
        const auto action = std::move(module->pending_.front());
        module->pending_.pop_front();
        action();
    }
}

void Module::report(a11y::Node& node, const ControlState& now, const ControlState* before) {
    AtkObject* object = node.object;
    node.x = now.x;
    node.y = now.y;
    node.width = now.width;
    node.height = now.height;
    const bool first = before == nullptr;
    if (node.role == ATK_ROLE_LABEL) {
        if (first || before->text != now.text) {
            const auto oldLength = static_cast<gint>(g_utf8_strlen(node.text.c_str(), -1));
            node.text = now.text;
            const auto newLength = static_cast<gint>(g_utf8_strlen(node.text.c_str(), -1));
            if (!first) {
                g_signal_emit_by_name(object, "text-changed::delete", 0, oldLength);
                g_signal_emit_by_name(object, "text-changed::insert", 0, newLength);
            }
            atk_object_set_name(object, now.text.c_str());
        }
    } else if (first || before->text != now.text) {
        atk_object_set_name(object, now.text.c_str());
    }
    auto change = [&](bool& field, bool value, std::initializer_list<AtkStateType> states) {
        if (field == value && !first) {
            return;
        }
        field = value;
        if (!first) {
            for (const AtkStateType state : states) {
                atk_object_notify_state_change(object, state, value);
            }
        }
    };
    change(node.showing, now.showing, {ATK_STATE_VISIBLE, ATK_STATE_SHOWING});
    change(node.enabled, now.enabled, {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE});
    change(node.checked, now.checked, {ATK_STATE_CHECKED});
    change(node.focused, now.focused, {ATK_STATE_FOCUSED});
}

void Module::update() {
    FormState now = form_.state();
    // When a key takes the focus from the form to a control, Orca 48 (which
    // reads keys from the X server itself, beside the program) looks for the
    // focused control as it echoes the key; finding it already there, it
    // takes it silently and says nothing of it when its focus event comes.
    // The move is told a moment later, once the key has been echoed.
    if (!focusHeld_ && keyPressed_ && frame_.focused && !now.window.focused) {
        focusHeld_ = true;
        Fl::add_timeout(FocusLag, releaseFocus, this);
    }
    keyPressed_ = false;
    if (focusHeld_) {
        now.window.focused = true;
        for (ControlState* control : {&now.answers[0], &now.answers[1], &now.answers[2],
                                      &now.answers[3], &now.button1, &now.button2}) {
            control->focused = false;
        }
    }
    const FormState* before = last_.get();
    const bool wasActive = before != nullptr && before->active;

    // The frame's description is what a user needs on arrival: the intro,
    // then the statement with its number, then the verdict; a screen reader
    // reads it with the window when the window gets the focus. It is set
    // before the focus moves, so that it is there when that is said.
    const std::string news = arrivalText(now);
    const bool newsChanged = before == nullptr || news != arrivalText(*before);
    const bool frameHeldFocus = before != nullptr && frame_.focused;
    if (newsChanged) {
        atk_object_set_description(frame_.object, news.c_str());
    }
    report(frame_, now.window, before != nullptr ? &before->window : nullptr);
    if (before != nullptr && newsChanged && frameHeldFocus && frame_.focused) {
        // The form kept the focus: its focus is said again, for the news.
        atk_object_notify_state_change(frame_.object, ATK_STATE_FOCUSED, FALSE);
        atk_object_notify_state_change(frame_.object, ATK_STATE_FOCUSED, TRUE);
    }
    report(label1_, now.label1, before != nullptr ? &before->label1 : nullptr);
    report(label2_, now.label2, before != nullptr ? &before->label2 : nullptr);
    report(group_, now.group, before != nullptr ? &before->group : nullptr);
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        report(answers_[i], now.answers[i], before != nullptr ? &before->answers[i] : nullptr);
    }
    report(button1_, now.button1, before != nullptr ? &before->button1 : nullptr);
    report(button2_, now.button2, before != nullptr ? &before->button2 : nullptr);

    // The statement on screen goes with each answer, so that a screen reader
    // speaks it with the focused answer.
    const std::string statement = now.group.showing ? now.label1.text : std::string();
    if (before == nullptr || statement != (before->group.showing ? before->label1.text : "")) {
        for (a11y::Node& answer : answers_) {
            atk_object_set_description(answer.object, statement.c_str());
        }
    }

    // Where no statement shows (the intro, the verdict), the text on screen
    // is the message the buttons answer, as in a dialog: it goes with them,
    // so that a screen reader that reads the focused button but not the
    // window's description on arrival (Orca 48) says it.
    auto message = [](const FormState& state) {
        return !state.group.showing && state.label1.showing ? state.label1.text : std::string();
    };
    if (before == nullptr || message(now) != message(*before)) {
        for (a11y::Node* button : {&button1_, &button2_}) {
            atk_object_set_description(button->object, message(now).c_str());
        }
    }

    frame_.active = now.active;
    if (before != nullptr && now.active != wasActive) {
        atk_object_notify_state_change(frame_.object, ATK_STATE_ACTIVE, now.active);
        if (now.active) {
            // A screen reader ignores focus in an inactive window, and the
            // window took its focus before it was shown: say it again.
            announceWindow();
        } else {
            g_signal_emit_by_name(frame_.object, "deactivate");
        }
    }
    last_ = std::make_unique<FormState>(now);
}

guint Module::addKeyListener(AtkKeySnoopFunc listener, gpointer data) {
    keyListeners_.push_back({nextKeyListener_, listener, data});
    return nextKeyListener_++;
}

void Module::removeKeyListener(guint id) {
    std::erase_if(keyListeners_, [id](const KeyListener& l) { return l.id == id; });
}

// Every key goes to the bridge's listeners first, as a toolkit must hand
// them on: a screen reader hears the keys this way, and may take one.
int Module::dispatchEvent(int event, Fl_Window* window) {
    if (running != nullptr && event == FL_KEYDOWN) {
        running->keyPressed_ = true;
    }
    if (running != nullptr && (event == FL_KEYDOWN || event == FL_KEYUP) &&
        running->forwardKey(event)) {
        return 1;
    }
    return Fl::handle_(event, window);
}

bool Module::forwardKey(int event) {
    if (keyListeners_.empty() || fl_xevent == nullptr) {
        return false;
    }
    const XKeyEvent& key = fl_xevent->xkey;
    const bool press = event == FL_KEYDOWN;
    // This key's own symbol and text, on its release as on its press.
    KeySym symbol = NoSymbol;
    char latin1[8];
    XLookupString(const_cast<XKeyEvent*>(&key), latin1, sizeof latin1, &symbol, nullptr);
    std::string text;
    if (press) {
        const char* typed = Fl::event_text();
        text.assign(typed != nullptr ? typed : "", static_cast<std::size_t>(Fl::event_length()));
        pressedText_[key.keycode] = text;
    } else if (const auto held = pressedText_.find(key.keycode); held != pressedText_.end()) {
        text = held->second;
        pressedText_.erase(held);
    }
    // As GTK names keys to the bridge: the text where it is a visible
    // character or Control is held, else the key's name ("Insert", "Return").
    const bool visible = !text.empty() && g_utf8_validate(text.c_str(), -1, nullptr) &&
                         g_unichar_isgraph(g_utf8_get_char(text.c_str()));
    if (!visible && (key.state & ControlMask) == 0) {
        const char* name = symbol != NoSymbol ? XKeysymToString(symbol) : nullptr;
        text = name != nullptr ? name : "";
    }
    AtkKeyEventStruct atkEvent{};
    atkEvent.type = press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    atkEvent.state = key.state;
    atkEvent.keyval = static_cast<guint>(symbol);
    atkEvent.string = text.data();
    atkEvent.length = static_cast<gint>(text.size());
    atkEvent.keycode = static_cast<guint16>(key.keycode);
    atkEvent.timestamp = static_cast<guint32>(key.time);
    bool taken = false;
    const auto listeners = keyListeners_; // a listener may remove itself
    for (const KeyListener& l : listeners) {
        taken = l.listener(&atkEvent, l.data) != 0 || taken;
    }
    return taken;
}

void installUtility() {
    auto* utility = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    utility->get_root = []() -> AtkObject* {
        return running != nullptr ? running->root() : nullptr;
    };
    utility->get_toolkit_name = []() -> const gchar* { return "FLTK"; };
    utility->get_toolkit_version = []() -> const gchar* { return "1.3"; };
    utility->add_key_event_listener = [](AtkKeySnoopFunc listener, gpointer data) -> guint {
        return running != nullptr ? running->addKeyListener(listener, data) : 0;
    };
    utility->remove_key_event_listener = [](guint id) {
        if (running != nullptr) {
            running->removeKeyListener(id);
        }
    };
}

} // namespace

extern "C" __attribute__((visibility("default"))) void*
lorventa_accessibility_start(accessibility::AccessibleForm* form) {
    if (form == nullptr || running != nullptr) {
        return nullptr;
    }
    installUtility();
    auto module = std::make_unique<Module>(*form);
    running = module.get();
    if (!module->start()) {
        running = nullptr;
        return nullptr;
    }
    return module.release(); // owned by the caller's handle until stop
}

extern "C" __attribute__((visibility("default"))) void lorventa_accessibility_stop(void* handle) {
    std::unique_ptr<Module> module(static_cast<Module*>(handle));
    module.reset();
    running = nullptr;
}
