// Watches the session bus for the desktop's accessibility status: Wayland
// desktops (GNOME, Plasma, sway) say only there whether assistive
// technologies are on, and Orca or the desktop's switch turns it on while
// programs run. The watching runs on a thread of its own, with libdbus's
// blocking calls, so that a session bus that is slow or hung holds up
// nothing; the program hears of it through a pipe its event loop watches.
#include "app/accessible_form.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr const char* StatusOwner = "org.a11y.Bus";
constexpr const char* StatusPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr int AskTimeoutMs = 5000;
constexpr int ListenTurnMs = 500; // how soon a stop is noticed

// Shared by the program's side and the thread, which may outlive the
// handle while a hung bus holds it in a call.
struct Watch {
    std::atomic<bool> stopping{false};
    int pipe[2] = {-1, -1};

    ~Watch() {
        for (int fd : pipe) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
};

// Whether a dictionary of properties (a{sv}) turns one of the two on.
bool switchesOn(DBusMessageIter* dictionary) {
    bool on = false;
    DBusMessageIter entries;
    dbus_message_iter_recurse(dictionary, &entries);
    while (dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&entries, &entry);
        const char* name = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&entry, &name);
        }
        if (name != nullptr && dbus_message_iter_next(&entry) &&
            dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT &&
            (std::strcmp(name, "IsEnabled") == 0 ||
             std::strcmp(name, "ScreenReaderEnabled") == 0)) {
            DBusMessageIter value;
            dbus_message_iter_recurse(&entry, &value);
            if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
                dbus_bool_t flag = FALSE;
                dbus_message_iter_get_basic(&value, &flag);
                on = on || flag != FALSE;
            }
        }
        dbus_message_iter_next(&entries);
    }
    return on;
}

// The status as it stands now; false where nobody owns it yet.
bool askStatus(DBusConnection* connection) {
    DBusMessage* call =
        dbus_message_new_method_call(StatusOwner, StatusPath, PropertiesInterface, "GetAll");
    if (call == nullptr) {
        return false;
    }
    // Asking must not start an accessibility bus on a desktop that has none.
    dbus_message_set_auto_start(call, FALSE);
    const char* interface = StatusInterface;
    dbus_message_append_args(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection, call, AskTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    if (reply == nullptr) {
        return false;
    }
    DBusMessageIter arguments;
    const bool on = dbus_message_iter_init(reply, &arguments) &&
                    dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_ARRAY &&
                    switchesOn(&arguments);
    dbus_message_unref(reply);
    return on;
}

// A PropertiesChanged signal of the status that turns it on.
bool turnsOn(DBusMessage* message) {
    if (!dbus_message_is_signal(message, PropertiesInterface, "PropertiesChanged")) {
        return false;
    }
    DBusMessageIter arguments;
    const char* interface = nullptr;
    if (!dbus_message_iter_init(message, &arguments) ||
        dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_STRING) {
        return false;
    }
    dbus_message_iter_get_basic(&arguments, &interface);
    return std::strcmp(interface, StatusInterface) == 0 && dbus_message_iter_next(&arguments) &&
           dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_ARRAY && switchesOn(&arguments);
}

void watchStatus(const std::shared_ptr<Watch>& watch) {
    DBusError error;
    dbus_error_init(&error);
    // A connection of its own: the program's other users of the session bus
    // (the screen-reader module, through GLib) keep theirs.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (connection == nullptr) {
        dbus_error_free(&error);
        return;
    }
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    dbus_bus_add_match(connection,
                       "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                       "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                       "arg0='org.a11y.Status'",
                       &error);
    dbus_error_free(&error);
    bool on = askStatus(connection);
    while (!on && !watch->stopping && dbus_connection_read_write(connection, ListenTurnMs)) {
        while (DBusMessage* message = dbus_connection_pop_message(connection)) {
            on = on || turnsOn(message);
            dbus_message_unref(message);
        }
    }
    if (on && !watch->stopping) {
        const char signal = 1;
        [[maybe_unused]] const auto written = write(watch->pipe[1], &signal, 1);
    }
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void* lorventa_status_watch(int* readable) {
    auto watch = std::make_shared<Watch>();
    if (readable == nullptr || pipe2(watch->pipe, O_CLOEXEC) != 0) {
        return nullptr;
    }
    try {
        std::thread([watch] { watchStatus(watch); }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    *readable = watch->pipe[0];
    return new std::shared_ptr<Watch>(std::move(watch)); // owned by the handle until unwatch
}

extern "C" __attribute__((visibility("default"))) void lorventa_status_unwatch(void* handle) {
    const std::unique_ptr<std::shared_ptr<Watch>> watch(
        static_cast<std::shared_ptr<Watch>*>(handle));
    if (watch) {
        (*watch)->stopping = true;
    }
}
