#include "app/accessibility/label_geometry.h"

#include <algorithm>
#include <cstddef>

namespace accessibility::atspi {

namespace {

int count(std::span<const Box> boxes) {
    return static_cast<int>(boxes.size());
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
    int left = boxes[static_cast<std::size_t>(start)].x;
    int top = boxes[static_cast<std::size_t>(start)].y;
    int right = left;
    int bottom = top;
    for (const Box& box :
         boxes.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))) {
        left = std::min(left, box.x);
        top = std::min(top, box.y);
        right = std::max(right, box.x + box.width);
        bottom = std::max(bottom, box.y + box.height);
    }
    return Box{left, top, right - left, bottom - top};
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
