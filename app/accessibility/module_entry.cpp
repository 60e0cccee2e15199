// The module's entry points, looked up by name by the program, and ATK's
// utility class, which asks for the tree's root, feeds key listeners and
// tells the module when the bridge begins to listen to ATK's events.
#include "app/accessibility/module.h"

#include "app/accessibility/contained.h"

#include <cstdint>
#include <memory>

namespace accessibility::atspi {
namespace {

void installUtility() {
    auto* utility = ATK_UTIL_CLASS(g_type_class_ref(ATK_TYPE_UTIL));
    utility->get_root = []() -> AtkObject* {
        return Module::running != nullptr ? Module::running->root() : nullptr;
    };
    // The bridge listens to ATK's events only once it has heard from the
    // registry that someone listens on the bus, and drops what is emitted
    // before: the window is announced once it listens. ATK's own way of
    // adding a listener is taken at the first start; later starts find
    // this one in its place.
    static const auto atkAddListener = utility->add_global_event_listener;
    utility->add_global_event_listener = [](GSignalEmissionHook listener,
                                            const gchar* event) -> guint {
        const guint id = atkAddListener != nullptr ? atkAddListener(listener, event) : 0;
        if (Module::running != nullptr) {
            Module::running->bridgeListens();
        }
        return id;
    };
    utility->get_toolkit_name = []() -> const gchar* { return "FLTK"; };
    utility->get_toolkit_version = []() -> const gchar* { return "1.3"; };
    utility->add_key_event_listener = [](AtkKeySnoopFunc listener, gpointer data) -> guint {
        return contained("a key listener's start", guint{0}, [=] {
            return Module::running != nullptr ? Module::running->keys().add(listener, data) : 0;
        });
    };
    utility->remove_key_event_listener = [](guint id) {
        if (Module::running != nullptr) {
            Module::running->keys().remove(id);
        }
    };
}

} // namespace
} // namespace accessibility::atspi

using accessibility::atspi::Module;

// The contract this module was built with; the program refuses another.
extern "C" __attribute__((visibility("default"))) std::uint64_t lorventa_accessibility_stamp() {
    return accessibility::InterfaceStamp;
}

// No exception of this module's runtime reaches the program's: a module
// that cannot start says so by giving no handle.
extern "C" __attribute__((visibility("default"))) void*
lorventa_accessibility_start(accessibility::AccessibleForm* form, const char* busAddress) {
    if (form == nullptr || Module::running != nullptr) {
        return nullptr;
    }
    try {
        accessibility::atspi::installUtility();
        auto module = std::make_unique<Module>(*form);
        Module::running = module.get();
        module->start(busAddress != nullptr ? busAddress : "");
        return module.release(); // owned by the caller's handle until stop
    } catch (...) {
        Module::running = nullptr;
        return nullptr;
    }
}

extern "C" __attribute__((visibility("default"))) void lorventa_accessibility_stop(void* handle) {
    std::unique_ptr<Module> module(static_cast<Module*>(handle));
    // Unreachable first: what the module's destruction sets off (an object
    // let go, a key on its way) finds no module rather than half of one.
    if (Module::running == module.get()) {
        Module::running = nullptr;
    }
    module.reset();
}
