#pragma once

// Waiting for a window to be drawn, as a user sees it: first, after an input,
// for what is on the screen to change; then for it to stop changing.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace paint {

using Pixels = std::vector<unsigned char>;

struct Limits {
    std::chrono::milliseconds quiet;    // unchanged this long: drawn
    std::chrono::milliseconds changeBy; // waited for a change at most
    std::chrono::milliseconds settleBy; // waited for quiet at most
    std::chrono::milliseconds look{20}; // between two looks
};

// With `before`, waits until `changed` no longer returns it (a slow program is
// not taken for a quiet one); then until `look` has returned the same pixels
// for `quiet`. What is compared for the change may be a part of what is
// watched for quiet, such as the client area of a screen.
inline void waitForPaint(const std::function<Pixels()>& look, const Limits& limits,
                         const Pixels* before = nullptr,
                         const std::function<Pixels()>& changed = {}) {
    const auto& compared = changed ? changed : look;
    const auto changeBy = std::chrono::steady_clock::now() + limits.changeBy;
    while (before != nullptr && compared() == *before &&
           std::chrono::steady_clock::now() < changeBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto last = look();
    auto since = std::chrono::steady_clock::now();
    const auto giveUp = since + limits.settleBy;
    while (std::chrono::steady_clock::now() - since < limits.quiet &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(limits.look);
        auto now = look();
        if (now != last) {
            last = std::move(now);
            since = std::chrono::steady_clock::now();
        }
    }
}

} // namespace paint
