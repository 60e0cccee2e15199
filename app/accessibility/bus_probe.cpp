/*
 * Connects once to the accessibility bus, in a chain of asynchronous GIO calls, and runs the given
 * callback if the bus answers. With an address the chain is start, askBus, busAnswered; without
 * one, sessionBusReady and addressGiven come first to fetch it. The steps share one cancellable,
 * and a step that fails or is cancelled ends the chain without running the callback. Each step
 * checks its error before it touches the probe, which may be gone by then.
 */
#include "app/accessibility/bus_probe.h"

#include "app/accessibility/contained.h"

#include <FL/Fl.H>

#include <utility>

namespace accessibility::atspi {

BusProbe::BusProbe(std::function<void()> onAnswer) : onAnswer_(std::move(onAnswer)) {}

BusProbe::~BusProbe() {
    Fl::remove_timeout(giveUp, this);
    if (cancellable_ != nullptr) {
        // The callbacks still to come see the cancellation and touch nothing.
        g_cancellable_cancel(cancellable_);
        g_object_unref(cancellable_);
    }
}

// The patience covers the whole chain, not each step: of 5 seconds, a session bus that takes 3
// leaves 2 for the rest.
void BusProbe::start(const std::string& address, double patience) {
    cancellable_ = g_cancellable_new();
    Fl::add_timeout(patience, giveUp, this);
    if (!address.empty()) {
        askBus(address.c_str());
    } else {
        // Switched on by the desktop, with the address left to the session
        // bus's org.a11y.Bus to give.
        g_bus_get(G_BUS_TYPE_SESSION, cancellable_, sessionBusReady, this);
    }
}

void BusProbe::askBus(const char* address) {
    // As a message bus connection it finishes only once the bus has replied to Hello, so a socket
    // that merely accepts does not count as an answer.
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_, busAnswered, this);
}

void BusProbe::sessionBusReady(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* session = g_bus_get_finish(result, &error);
    if (error != nullptr) {
        g_error_free(error);
        return;
    }
    auto* probe = static_cast<BusProbe*>(self);
    g_dbus_connection_call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                           nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           probe->cancellable_, addressGiven, probe);
    // The call under way keeps its own reference to the connection.
    g_object_unref(session);
}

void BusProbe::addressGiven(GObject* source, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (error != nullptr) {
        g_error_free(error); // no accessibility bus on this session
        return;
    }
    const gchar* address = nullptr;
    // The string is borrowed from the reply, so the reply is released only after askBus has used
    // it.
    g_variant_get(reply, "(&s)", &address);
    if (address != nullptr && *address != '\0') {
        contained("the accessibility bus's probe",
                  [self, address] { static_cast<BusProbe*>(self)->askBus(address); });
    }
    g_variant_unref(reply);
}

void BusProbe::busAnswered(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, &error);
    if (error != nullptr) {
        // Cancelled with the probe gone, or the bus refused: no bridge.
        g_error_free(error);
        return;
    }
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    auto* probe = static_cast<BusProbe*>(self);
    // Timer and cancellable go before the callback runs, so the destructor finds nothing left to
    // cancel.
    Fl::remove_timeout(giveUp, probe);
    g_clear_object(&probe->cancellable_);
    contained("the bridge's start", [probe] { probe->onAnswer_(); });
}

void BusProbe::giveUp(void* self) {
    auto* probe = static_cast<BusProbe*>(self);
    if (probe->cancellable_ != nullptr) {
        g_cancellable_cancel(probe->cancellable_);
    }
}

} // namespace accessibility::atspi
