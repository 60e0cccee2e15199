#include "app/platform/screen_reader.h"

namespace platform {

// A build without screen-reader support.
std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm&) {
    return nullptr;
}

} // namespace platform
