#pragma once

#include "app/accessible_form.h"

#include <memory>

// Screen-reader support is a module of its own, loaded only when a screen
// reader may use it: on Linux when the desktop announces an accessibility
// bus (with a session bus to ask, a small watch of its accessibility status
// is loaded after the first paint); on Windows when a screen reader first
// asks the window.
namespace platform {

// Held, never copied: what it started stops with it.
class ScreenReaderSupport {
  public:
    ScreenReaderSupport() = default;
    virtual ~ScreenReaderSupport() = default;
    ScreenReaderSupport(const ScreenReaderSupport&) = delete;
    ScreenReaderSupport& operator=(const ScreenReaderSupport&) = delete;
};

// Starts screen-reader support for the form: on Linux the module where an
// accessibility bus is announced, or the status watch where only a session
// bus is there; null where neither is, or the module cannot be loaded (said
// on standard error). On Windows, a hook that answers screen readers' first
// request. Keep it for as long as the form lives; call once the display is
// open.
std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form);

} // namespace platform
