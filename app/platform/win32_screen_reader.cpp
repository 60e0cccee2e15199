#include "app/platform/screen_reader.h"

namespace platform {

// Windows screen readers read UI Automation or MSAA, which the program does
// not provide yet.
std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm&) {
    return nullptr;
}

} // namespace platform
