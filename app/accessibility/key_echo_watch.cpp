/*
 * Feeds a FocusHold from the bus and calls onReleased_ when a sign or an answer seen here ends the
 * hold. Each handled key goes to the hold and asks the registry two questions, without waiting for
 * the replies. The replies fill events_ and keystrokeListeners_, which reach the hold together
 * once no question is pending. Meanwhile a filter on the same connection reports clients that look
 * for the focused object. The filter and the pending calls carry a pointer to this object, so the
 * destructor withdraws them all.
 */
#include "app/accessibility/key_echo_watch.h"

#include "app/accessibility/contained.h"

#include <utility>

namespace accessibility::atspi {

namespace {

constexpr const char* Registry = "org.a11y.atspi.Registry";
constexpr int Patience = 1000;            // ms: the registry answers at once, or not at all
constexpr dbus_int32_t FocusedState = 12; // AT-SPI's STATE_FOCUSED, a bit of the first word

// The first member of each struct in an array answer: its bus names.
template <typename Each> void eachStruct(DBusMessage* answer, Each each) {
    // A null answer, an error or one of another shape makes no calls, which leaves the caller's
    // list empty.
    DBusMessageIter at;
    DBusMessageIter list;
    if (answer == nullptr || dbus_message_get_type(answer) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_iter_init(answer, &at) ||
        dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY) {
        return;
    }
    dbus_message_iter_recurse(&at, &list);
    while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRUCT) {
        // A fresh iterator for each struct, so each may step through the members without moving
        // the list.
        DBusMessageIter member;
        dbus_message_iter_recurse(&list, &member);
        each(member);
        dbus_message_iter_next(&list);
    }
}

// Gives a copy, as the text belongs to the message; a member that is no string gives an empty one.
std::string stringAt(DBusMessageIter& member) {
    if (dbus_message_iter_get_arg_type(&member) != DBUS_TYPE_STRING) {
        return {};
    }
    const char* text = nullptr;
    dbus_message_iter_get_basic(&member, &text);
    return text != nullptr ? text : "";
}

} // namespace

KeyEchoWatch::KeyEchoWatch(std::function<void()> onReleased) : onReleased_(std::move(onReleased)) {}

KeyEchoWatch::~KeyEchoWatch() {
    forgetTheQuestions();
    if (bus_ != nullptr) {
        dbus_connection_remove_filter(bus_, filter, this);
    }
}

// Only the first connection is taken. If the filter cannot be added, bus_ stays null and
// keyHandled starts no hold. The connection is not referenced here, so it has to outlive the
// watch.
void KeyEchoWatch::watch(DBusConnection* bus) {
    if (bus != nullptr && bus_ == nullptr &&
        dbus_connection_add_filter(bus, filter, this, nullptr) != 0) {
        bus_ = bus;
    }
}

void KeyEchoWatch::keyHandled(bool echoed) {
    if (bus_ == nullptr) {
        return;
    }
    hold_.keyHandled(echoed);
    // Questions already asked answer for this key too.
    ask("/org/a11y/atspi/registry", Registry, "GetRegisteredEvents", eventsGiven, askingEvents_);
    ask("/org/a11y/atspi/registry/deviceeventcontroller", "org.a11y.atspi.DeviceEventController",
        "GetKeystrokeListeners", keystrokeListenersGiven, askingKeys_);
}

// asking is the caller's member: it is non-null from the sending until the answer is read, which
// keeps each question to one at a time. A question that could not be sent leaves it null, so the
// next key asks again.
void KeyEchoWatch::ask(const char* path, const char* interface, const char* method,
                       DBusPendingCallNotifyFunction given, DBusPendingCall*& asking) {
    if (asking != nullptr) {
        return;
    }
    DBusMessage* question = dbus_message_new_method_call(Registry, path, interface, method);
    if (question == nullptr) {
        return;
    }
    // libdbus can report success and still give no pending call, when the connection is closed. A
    // registry that stays silent brings an error reply after Patience, so given runs in that case
    // too.
    if (dbus_connection_send_with_reply(bus_, question, &asking, Patience) == 0 ||
        asking == nullptr || dbus_pending_call_set_notify(asking, given, this, nullptr) == 0) {
        if (asking != nullptr) {
            dbus_pending_call_cancel(asking);
            dbus_pending_call_unref(asking);
            asking = nullptr;
        }
    }
    dbus_message_unref(question);
}

// GetMatches(rule, ...): the rule's first member is the states asked for,
// two words of bits.
bool KeyEchoWatch::isLookForTheFocus(DBusMessage* call) {
    constexpr const char* Collection = "org.a11y.atspi.Collection";
    if (!dbus_message_is_method_call(call, Collection, "GetMatches") &&
        !dbus_message_is_method_call(call, Collection, "GetMatchesTo") &&
        !dbus_message_is_method_call(call, Collection, "GetMatchesFrom")) {
        return false;
    }
    DBusMessageIter at;
    DBusMessageIter rule;
    DBusMessageIter states;
    if (!dbus_message_iter_init(call, &at) ||
        dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_STRUCT) {
        return false;
    }
    dbus_message_iter_recurse(&at, &rule);
    if (dbus_message_iter_get_arg_type(&rule) != DBUS_TYPE_ARRAY ||
        dbus_message_iter_get_element_type(&rule) != DBUS_TYPE_INT32) {
        return false;
    }
    dbus_message_iter_recurse(&rule, &states);
    // An empty array of states has no first word to read.
    if (dbus_message_iter_get_arg_type(&states) != DBUS_TYPE_INT32) {
        return false;
    }
    dbus_int32_t first = 0;
    dbus_message_iter_get_basic(&states, &first);
    // A first word of 4096, bit 12 alone, gives 1; 4095 gives 0. The cast keeps the shift unsigned
    // when the top bit is set.
    return (static_cast<dbus_uint32_t>(first) >> FocusedState & 1u) != 0;
}

// Only looks: the bridge answers the call, from the focus as it was told.
DBusHandlerResult KeyEchoWatch::filter(DBusConnection*, DBusMessage* message, void* self) noexcept {
    auto* watch = static_cast<KeyEchoWatch*>(self);
    contained("the key echo's watch", [watch, message] {
        const char* client = dbus_message_get_sender(message);
        // held() comes first, so calls are not taken apart while there is no hold, and a release
        // noticed below is one this look caused.
        if (watch->hold_.held() && client != nullptr && isLookForTheFocus(message)) {
            watch->hold_.lookedForTheFocus(client);
            if (!watch->hold_.held()) {
                watch->onReleased_();
            }
        }
    });
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void KeyEchoWatch::eventsGiven(DBusPendingCall* pending, void* self) noexcept {
    auto* watch = static_cast<KeyEchoWatch*>(self);
    // The reply is now owned here, and answered() releases it. An error reply leaves events_
    // empty, which the hold takes as nobody listening for the focus, and so it ends.
    DBusMessage* answer = dbus_pending_call_steal_reply(pending);
    contained("the registry's answer", [watch, answer] {
        watch->events_.clear();
        eachStruct(answer, [watch](DBusMessageIter& member) {
            std::string client = stringAt(member);
            // The client's name is read before the iterator moves on to the event's.
            dbus_message_iter_next(&member);
            watch->events_.emplace_back(std::move(client), stringAt(member));
        });
    });
    watch->answered(watch->askingEvents_, answer);
}

void KeyEchoWatch::keystrokeListenersGiven(DBusPendingCall* pending, void* self) noexcept {
    auto* watch = static_cast<KeyEchoWatch*>(self);
    DBusMessage* answer = dbus_pending_call_steal_reply(pending);
    contained("the registry's answer", [watch, answer] {
        watch->keystrokeListeners_.clear();
        eachStruct(answer, [watch](DBusMessageIter& member) {
            watch->keystrokeListeners_.push_back(stringAt(member));
        });
    });
    watch->answered(watch->askingKeys_, answer);
}

// One of the registry's answers is read: the question is done with.
void KeyEchoWatch::answered(DBusPendingCall*& asking, DBusMessage* answer) {
    if (answer != nullptr) {
        dbus_message_unref(answer);
    }
    // Done outside contained, so the question is closed even if reading its answer threw. It has
    // to be null before the check below, or it would count as still pending.
    dbus_pending_call_unref(asking);
    asking = nullptr;
    if (askingEvents_ != nullptr || askingKeys_ != nullptr) {
        return; // the other answer is still to come
    }
    contained("the key echo's watch", [this] {
        // The answers may come after a look or the bound has ended the hold; the release is then
        // not reported again.
        const bool wasHeld = hold_.held();
        hold_.registryAnswered(events_, keystrokeListeners_);
        if (wasHeld && !hold_.held()) {
            onReleased_();
        }
    });
}

void KeyEchoWatch::forgetTheQuestions() {
    for (DBusPendingCall** asking : {&askingEvents_, &askingKeys_}) {
        if (*asking != nullptr) {
            // A cancelled call never runs its notify function, which would otherwise reach a
            // destroyed watch.
            dbus_pending_call_cancel(*asking);
            dbus_pending_call_unref(*asking);
            *asking = nullptr;
        }
    }
}

} // namespace accessibility::atspi
