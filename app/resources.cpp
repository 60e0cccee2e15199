/*
 * Hands out the picture bytes, defined in another translation unit, and the included icon table,
 * without copying either.
 */
#include "app/resources.h"

#include <cstddef>

extern const unsigned char BackgroundJpeg[];
extern const std::size_t BackgroundJpegSize;

namespace {
#include "resources/icon.xpm"
}

namespace window {

std::span<const unsigned char> backgroundJpeg() {
    return {BackgroundJpeg, BackgroundJpegSize};
}

const char* const* iconXpm() {
    return lorventa_icon_xpm;
}

} // namespace window
