// The screen-reader module on X11 desktops, where AT-SPI is the bus screen
// readers listen on. at-spi's bus launcher announces the bus's address on
// the root window (AT_SPI_BUS); a session may also give it in the
// environment, or switch assistive technologies on for every toolkit: the
// module is then loaded at once, and handed the address found here. The
// environment is only read: threads run by now. Wayland desktops (GNOME,
// Plasma, sway) say it only on the session bus, where it may also change
// while the program runs: where there is a session bus, a small watch of
// that is loaded once the window has been painted, and the module when the
// session says assistive technologies are on. Nothing here waits on a bus:
// the module asks without waiting.
#include "app/platform/screen_reader.h"

#include "app/window_stage_action.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace platform {

namespace {

std::string rootWindowBus() {
    // Only if the atom exists: a server where no launcher ever ran has none.
    const Atom name = XInternAtom(fl_display, "AT_SPI_BUS", True);
    if (name == None) {
        return {};
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::string address;
    if (XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), name, 0, 4096, False,
                           XA_STRING, &type, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 8) {
        address.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return address;
}

// The switches desktops set for their own toolkits when assistive
// technologies are on; the module then asks the session bus for the address.
bool switchedOn() {
    for (const char* name :
         {"GNOME_ACCESSIBILITY", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && std::string(value) == "1") {
            return true;
        }
    }
    return false;
}

// Found from the program's own folder, never from the environment: in the
// build tree next to it, else where the package puts it.
std::filesystem::path modulePath(const char* name) {
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        return {};
    }
    auto beside = folder / "accessibility" / name;
    if (std::filesystem::exists(beside, error)) {
        return beside;
    }
    return (folder / LORVENTA_ACCESSIBILITY_DIR / name).lexically_normal();
}

// Says why where the module was wanted; a watch that cannot be loaded
// (a build without screen-reader support) is not worth a word.
void* openModule(const char* name, bool wanted = true) {
    const auto path = modulePath(name);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr && wanted) {
        std::fprintf(stderr, "lorventa: warning: screen-reader support is not available: %s\n",
                     dlerror());
    }
    return library;
}

// A session bus to ask: named in the environment, or at its usual place.
bool sessionBusThere() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime != nullptr && *runtime != '\0' &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

class LoadedModule : public ScreenReaderSupport {
  public:
    // The library itself stays loaded: GLib's types cannot be unloaded.
    LoadedModule(void* handle, accessibility::StopFunction stop) : handle_(handle), stop_(stop) {}
    ~LoadedModule() override { stop_(handle_); }

  private:
    void* handle_;
    accessibility::StopFunction stop_;
};

// Loads the module and starts it.
std::unique_ptr<ScreenReaderSupport> loadModule(accessibility::AccessibleForm& form,
                                                const std::string& busAddress = {}) {
    void* library = openModule(LORVENTA_ACCESSIBILITY_MODULE);
    if (library == nullptr) {
        return nullptr;
    }
    auto stamp =
        reinterpret_cast<accessibility::StampFunction>(dlsym(library, accessibility::StampName));
    if (stamp == nullptr || stamp() != accessibility::InterfaceStamp) {
        // Its data would be read with another layout: not to be called at all.
        std::fprintf(stderr,
                     "lorventa: warning: screen-reader support is not available: its module "
                     "was built for another version of the program\n");
        return nullptr;
    }
    auto start =
        reinterpret_cast<accessibility::StartFunction>(dlsym(library, accessibility::StartName));
    auto stop =
        reinterpret_cast<accessibility::StopFunction>(dlsym(library, accessibility::StopName));
    void* handle = start != nullptr && stop != nullptr ? start(&form, busAddress.c_str()) : nullptr;
    if (handle == nullptr) {
        std::fprintf(stderr, "lorventa: warning: screen-reader support did not start\n");
        return nullptr;
    }
    return std::make_unique<LoadedModule>(handle, stop);
}

// Once the window has been painted, watches the session bus's accessibility
// status, and loads the module when it is on: the first paint waits for
// nothing of it, and a desktop without a screen reader gets only the small
// watch.
class WhenTheSessionSaysSo : public ScreenReaderSupport {
  public:
    explicit WhenTheSessionSaysSo(accessibility::AccessibleForm& form) : form_(form) {}
    ~WhenTheSessionSaysSo() override { stopWatching(); }

  private:
    void startWatching() {
        void* library = openModule(LORVENTA_STATUS_MODULE, false);
        if (library == nullptr) {
            return;
        }
        auto watch = reinterpret_cast<accessibility::WatchFunction>(
            dlsym(library, accessibility::WatchName));
        unwatch_ = reinterpret_cast<accessibility::UnwatchFunction>(
            dlsym(library, accessibility::UnwatchName));
        if (watch == nullptr || unwatch_ == nullptr || (handle_ = watch(&readable_)) == nullptr) {
            return;
        }
        Fl::add_fd(readable_, FL_READ, switchedOn, this);
    }

    void stopWatching() {
        if (handle_ != nullptr) {
            Fl::remove_fd(readable_);
            unwatch_(handle_);
            handle_ = nullptr;
        }
    }

    static void switchedOn(int, void* self) {
        auto* waiting = static_cast<WhenTheSessionSaysSo*>(self);
        waiting->stopWatching();
        waiting->module_ = loadModule(waiting->form_);
    }

    accessibility::AccessibleForm& form_;
    void* handle_ = nullptr;
    int readable_ = -1;
    accessibility::UnwatchFunction unwatch_ = nullptr;
    std::unique_ptr<ScreenReaderSupport> module_;
    window::WindowStageAction painted_{window::WindowStageAction::Stage::Painted,
                                       [this](Fl_Window&) { startWatching(); }};
};

} // namespace

std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form) {
    const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
    std::string address = given != nullptr ? given : "";
    if (address.empty()) {
        address = rootWindowBus();
        if (address.empty() && !switchedOn()) {
            // Nothing says so yet: the session bus may, now or later.
            return sessionBusThere() ? std::make_unique<WhenTheSessionSaysSo>(form) : nullptr;
        }
    }
    return loadModule(form, address);
}

} // namespace platform
