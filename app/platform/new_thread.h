#pragma once

#include <functional>

namespace platform {

// Runs the work on a new thread of its own, which ends by itself, and
// returns at once. (The C++ library's threads on Windows wait until the new
// one runs: under Wine some 3 ms of the caller's time.) Where no thread can
// be made, the work runs here and now, so that it is done either way.
void runOnNewThread(std::function<void()> work);

} // namespace platform
