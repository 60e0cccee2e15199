#include "app/accessibility/bus_guard.h"

#include <atk/atk.h>
#include <dlfcn.h>

namespace accessibility::atspi {

namespace {

constexpr const char* Text = "org.a11y.atspi.Text";
constexpr const char* Collection = "org.a11y.atspi.Collection";
constexpr const char* Socket = "org.a11y.atspi.Socket";

// The argument at position index, where it is an unsigned 32-bit number.
bool unsignedAt(DBusMessage* call, int index, dbus_uint32_t& value) {
    DBusMessageIter at;
    if (!dbus_message_iter_init(call, &at)) {
        return false;
    }
    for (int i = 0; i < index; ++i) {
        if (!dbus_message_iter_next(&at)) {
            return false;
        }
    }
    // The type is checked first because get_basic writes as many bytes as the argument has: a
    // string or a 64-bit number would overrun value.
    if (dbus_message_iter_get_arg_type(&at) != DBUS_TYPE_UINT32) {
        return false;
    }
    dbus_message_iter_get_basic(&at, &value);
    return true;
}

// Units run from 0 to ATK_TEXT_GRANULARITY_PARAGRAPH, 4: a 4 goes on to the bridge, a 5 is refused
// whatever the offset, which is read only to reach the argument after it.
DBusMessage* unknownUnit(DBusMessage* call) {
    dbus_int32_t offset = 0;
    dbus_uint32_t granularity = 0;
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &offset, DBUS_TYPE_UINT32,
                               &granularity, DBUS_TYPE_INVALID) ||
        granularity <= ATK_TEXT_GRANULARITY_PARAGRAPH) {
        return nullptr; // wrong arguments the bridge refuses itself
    }
    return dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, "no such unit of text");
}

DBusMessage* emptyRange(DBusMessage* call) {
    dbus_int32_t start = 0;
    dbus_int32_t end = 0;
    dbus_uint32_t coordinates = 0;
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32, &end,
                               DBUS_TYPE_UINT32, &coordinates, DBUS_TYPE_INVALID) ||
        (start >= 0 && start < end)) {
        return nullptr;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    const dbus_int32_t nowhere = -1; // an empty box at -1,-1, as the labels give
    const dbus_int32_t empty = 0;
    if (reply != nullptr &&
        !dbus_message_append_args(reply, DBUS_TYPE_INT32, &nowhere, DBUS_TYPE_INT32, &nowhere,
                                  DBUS_TYPE_INT32, &empty, DBUS_TYPE_INT32, &empty,
                                  DBUS_TYPE_INVALID)) {
        dbus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

// The sort order's place among the arguments of each way of matching.
DBusMessage* unsortedMatches(DBusMessage* call, int sortAt) {
    constexpr dbus_uint32_t ReverseCanonical = 3; // canonical is 1
    dbus_uint32_t order = 0;
    // Orders 1 and 3 pass to the bridge, as does a call whose argument is missing or of another
    // type; 0, 2 or 4 gets the empty list.
    if (!unsignedAt(call, sortAt, order) || order == 1 || order == ReverseCanonical) {
        return nullptr;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (reply == nullptr) {
        return nullptr;
    }
    DBusMessageIter out;
    DBusMessageIter none;
    dbus_message_iter_init_append(reply, &out);
    // Opened and closed with nothing between, the container is an array of no elements that still
    // carries its type, which the caller needs to decode the reply.
    if (!dbus_message_iter_open_container(&out, DBUS_TYPE_ARRAY, "(so)", &none) ||
        !dbus_message_iter_close_container(&out, &none)) {
        dbus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

// No address of the program's own: a client then calls the program on the
// bus, where this guard stands, rather than on the bridge's private socket.
// The bridge's own answer takes the caller on first, and so does this one.
DBusMessage* noPrivateAddress(DBusMessage* call, TakeClientOn takeClientOn) {
    const char* caller = dbus_message_get_sender(call);
    if (takeClientOn != nullptr && caller != nullptr && caller[0] != '\0') {
        takeClientOn(caller);
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* none = "";
    if (reply != nullptr &&
        !dbus_message_append_args(reply, DBUS_TYPE_STRING, &none, DBUS_TYPE_INVALID)) {
        dbus_message_unref(reply);
        return nullptr;
    }
    return reply;
}

DBusHandlerResult filter(DBusConnection* bus, DBusMessage* call, void* takeClientOn) {
    DBusMessage* answer =
        answerInFrontOfTheBridge(call, reinterpret_cast<TakeClientOn>(takeClientOn));
    if (answer == nullptr) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    if (!dbus_message_get_no_reply(call)) {
        dbus_connection_send(bus, answer, nullptr);
    }
    dbus_message_unref(answer);
    return DBUS_HANDLER_RESULT_HANDLED;
}

} // namespace

DBusMessage* answerInFrontOfTheBridge(DBusMessage* call, TakeClientOn takeClientOn) {
    if (dbus_message_is_method_call(call, Text, "GetStringAtOffset")) {
        return unknownUnit(call);
    }
    if (dbus_message_is_method_call(call, Text, "GetRangeExtents")) {
        return emptyRange(call);
    }
    if (dbus_message_is_method_call(call, "org.a11y.atspi.Application",
                                    "GetApplicationBusAddress")) {
        return noPrivateAddress(call, takeClientOn);
    }
    if (dbus_message_is_method_call(call, Socket, "Embedded")) {
        return dbus_message_new_error(call, DBUS_ERROR_NOT_SUPPORTED,
                                      "nothing here is embedded in another program");
    }
    if (dbus_message_is_method_call(call, Collection, "GetMatches")) {
        return unsortedMatches(call, 1);
    }
    if (dbus_message_is_method_call(call, Collection, "GetMatchesTo") ||
        dbus_message_is_method_call(call, Collection, "GetMatchesFrom")) {
        return unsortedMatches(call, 2);
    }
    return nullptr;
}

void guardTheBridge(DBusConnection* bus) {
    if (bus == nullptr) {
        return;
    }
    // The bridge's own step, exported by every at-spi2-core from 2.46 on
    // though no header offers it. Should one release hide it, clients are
    // still answered; the first then finds the cache only once a screen
    // reader has listened.
    auto* takeClientOn = dlsym(RTLD_DEFAULT, "spi_atk_add_client");
    dbus_connection_add_filter(bus, filter, takeClientOn, nullptr);
}

} // namespace accessibility::atspi
