#include "app/accessibility/key_echo_watch.h"

#include <utility>

namespace accessibility::atspi {

namespace {

constexpr const char* Registry = "org.a11y.atspi.Registry";
constexpr const char* Controller = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr const char* ControllerInterface = "org.a11y.atspi.DeviceEventController";
constexpr int Patience = 1000; // ms: the registry answers at once, or not at all

// Whether an answer is a list with something in it.
bool namesAny(DBusMessage* answer) {
    DBusMessageIter at;
    DBusMessageIter list;
    if (answer == nullptr || dbus_message_get_type(answer) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_iter_init(answer, &at) ||
        dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_ARRAY) {
        return false;
    }
    dbus_message_iter_recurse(&at, &list);
    return dbus_message_iter_get_arg_type(&list) != DBUS_TYPE_INVALID;
}

} // namespace

KeyEchoWatch::KeyEchoWatch(std::function<void()> onEchoed) : onEchoed_(std::move(onEchoed)) {}

KeyEchoWatch::~KeyEchoWatch() {
    forgetTheQuestion();
    if (bus_ != nullptr) {
        dbus_connection_remove_filter(bus_, filter, this);
    }
}

void KeyEchoWatch::watch(DBusConnection* bus) {
    if (bus != nullptr && bus_ == nullptr &&
        dbus_connection_add_filter(bus, filter, this, nullptr) != 0) {
        bus_ = bus;
    }
}

void KeyEchoWatch::await() {
    if (bus_ == nullptr) {
        return;
    }
    waiting_ = true;
    if (asking_ != nullptr) {
        return; // the question already asked answers for this key too
    }
    DBusMessage* question = dbus_message_new_method_call(Registry, Controller, ControllerInterface,
                                                         "GetKeystrokeListeners");
    if (question == nullptr) {
        return;
    }
    if (dbus_connection_send_with_reply(bus_, question, &asking_, Patience) == 0 ||
        asking_ == nullptr ||
        dbus_pending_call_set_notify(asking_, listenersGiven, this, nullptr) == 0) {
        forgetTheQuestion();
    }
    dbus_message_unref(question);
}

bool KeyEchoWatch::isLook(DBusMessage* call) {
    constexpr const char* Collection = "org.a11y.atspi.Collection";
    return dbus_message_is_method_call(call, Collection, "GetMatches") ||
           dbus_message_is_method_call(call, Collection, "GetMatchesTo") ||
           dbus_message_is_method_call(call, Collection, "GetMatchesFrom");
}

// Only looks: the bridge answers the call, from the focus as it was told.
DBusHandlerResult KeyEchoWatch::filter(DBusConnection*, DBusMessage* message, void* self) {
    auto* watch = static_cast<KeyEchoWatch*>(self);
    if (watch->waiting_ && isLook(message)) {
        watch->echoed();
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void KeyEchoWatch::listenersGiven(DBusPendingCall* pending, void* self) {
    auto* watch = static_cast<KeyEchoWatch*>(self);
    DBusMessage* answer = dbus_pending_call_steal_reply(pending);
    const bool readerOfKeys = namesAny(answer);
    if (answer != nullptr) {
        dbus_message_unref(answer);
    }
    watch->forgetTheQuestion();
    if (readerOfKeys && watch->waiting_) {
        watch->echoed();
    }
}

void KeyEchoWatch::echoed() {
    waiting_ = false;
    onEchoed_();
}

void KeyEchoWatch::forgetTheQuestion() {
    if (asking_ != nullptr) {
        dbus_pending_call_cancel(asking_);
        dbus_pending_call_unref(asking_);
        asking_ = nullptr;
    }
}

} // namespace accessibility::atspi
