#pragma once

#include "app/accessible_form.h"

#include <memory>

// Screen-reader support is a module of its own, loaded only when the
// desktop runs an accessibility bus: without one the program loads nothing
// and spends nothing on it.
namespace platform {

class ScreenReaderSupport {
  public:
    virtual ~ScreenReaderSupport() = default;
};

// Starts the module for the form where an accessibility bus is announced;
// null where none is, or the module cannot be loaded (said on standard
// error). Keep it for as long as the form lives; call once the display is
// open.
std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form);

} // namespace platform
