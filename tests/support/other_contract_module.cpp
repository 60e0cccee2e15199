// A screen-reader module as one built for another contract with the program
// would be: its stamp differs. The program must refuse it before calling
// anything else of it; if it does not, the program ends at once.
#include "app/accessible_form.h"

#include <cstdint>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) std::uint64_t lorventa_accessibility_stamp() {
    return accessibility::InterfaceStamp ^ 1;
}

extern "C" __attribute__((visibility("default"))) void*
lorventa_accessibility_start(accessibility::AccessibleForm*, const char*) {
    std::abort();
}

extern "C" __attribute__((visibility("default"))) void lorventa_accessibility_stop(void*) {
    std::abort();
}
