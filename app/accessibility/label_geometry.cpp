#include "app/accessibility/label_geometry.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace accessibility::atspi {

namespace {

int count(std::span<const Box> boxes) {
    return static_cast<int>(boxes.size());
}

// Sums and differences of two ints are taken in 64 bits, then held to the
// plane of int coordinates.
int onThePlane(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

std::optional<Box> characterBox(std::span<const Box> boxes, int offset) {
    if (offset < 0 || offset >= count(boxes)) {
        return std::nullopt;
    }
    return boxes[static_cast<std::size_t>(offset)];
}

std::optional<Box> rangeBox(std::span<const Box> boxes, int start, int end) {
    end = std::min(end, count(boxes));
    if (start < 0 || start >= end) {
        return std::nullopt;
    }
    long long left = boxes[static_cast<std::size_t>(start)].x;
    long long top = boxes[static_cast<std::size_t>(start)].y;
    long long right = left;
    long long bottom = top;
    for (const Box& box :
         boxes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))) {
        left = std::min<long long>(left, box.x);
        top = std::min<long long>(top, box.y);
        right = std::max(right, static_cast<long long>(box.x) + box.width);
        bottom = std::max(bottom, static_cast<long long>(box.y) + box.height);
    }
    right = onThePlane(right);
    bottom = onThePlane(bottom);
    return Box{static_cast<int>(left), static_cast<int>(top), onThePlane(right - left),
               onThePlane(bottom - top)};
}

Box relativeTo(const Box& box, int originX, int originY) {
    return Box{onThePlane(static_cast<long long>(box.x) - originX),
               onThePlane(static_cast<long long>(box.y) - originY), box.width, box.height};
}

int offsetAt(std::span<const Box> boxes, int x, int y) {
    for (int i = 0; i < count(boxes); ++i) {
        const Box& box = boxes[static_cast<std::size_t>(i)];
        // Compared as differences, which cannot overflow as sums of a
        // caller's extreme point and a box's size could.
        const long long dx = static_cast<long long>(x) - box.x;
        const long long dy = static_cast<long long>(y) - box.y;
        if (dx >= 0 && dx < box.width && dy >= 0 && dy < box.height) {
            return i;
        }
    }
    return -1;
}

} // namespace accessibility::atspi
