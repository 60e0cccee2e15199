// The screen-reader module on X11 desktops, where AT-SPI is the bus screen
// readers listen on. at-spi's bus launcher announces the bus's address on
// the root window (AT_SPI_BUS); a session may also give it in the
// environment, or switch assistive technologies on for every toolkit. Only
// then is the module loaded; an address found here is handed to it in
// AT_SPI_BUS_ADDRESS. Nothing here waits on a bus: the module asks without
// waiting.
#include "app/platform/screen_reader.h"

#include <FL/Fl.H>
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
std::filesystem::path modulePath() {
    std::error_code error;
    const auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        return {};
    }
    auto beside = folder / "accessibility" / LORVENTA_ACCESSIBILITY_MODULE;
    if (std::filesystem::exists(beside, error)) {
        return beside;
    }
    return (folder / LORVENTA_ACCESSIBILITY_DIR / LORVENTA_ACCESSIBILITY_MODULE).lexically_normal();
}

class LoadedModule : public ScreenReaderSupport {
  public:
    // The library itself stays loaded: GLib's types cannot be unloaded.
    LoadedModule(void* handle, accessibility::StopFunction stop) : handle_(handle), stop_(stop) {}
    ~LoadedModule() override { stop_(handle_); }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

  private:
    void* handle_;
    accessibility::StopFunction stop_;
};

} // namespace

std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form) {
    const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
    if (given == nullptr || *given == '\0') {
        const std::string announced = rootWindowBus();
        if (!announced.empty()) {
            setenv("AT_SPI_BUS_ADDRESS", announced.c_str(), 1);
        } else if (!switchedOn()) {
            return nullptr; // no accessibility bus: nothing to serve
        }
    }
    const auto path = modulePath();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "lorventa: warning: screen-reader support is not available: %s\n",
                     dlerror());
        return nullptr;
    }
    auto start =
        reinterpret_cast<accessibility::StartFunction>(dlsym(library, accessibility::StartName));
    auto stop =
        reinterpret_cast<accessibility::StopFunction>(dlsym(library, accessibility::StopName));
    void* handle = start != nullptr && stop != nullptr ? start(&form) : nullptr;
    if (handle == nullptr) {
        std::fprintf(stderr, "lorventa: warning: screen-reader support did not start\n");
        return nullptr;
    }
    return std::make_unique<LoadedModule>(handle, stop);
}

} // namespace platform
