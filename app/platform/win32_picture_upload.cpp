#include "app/platform/picture_upload.h"

namespace picture {

// FLTK's own image drawing sends the picture through GDI; on a 256-colour
// screen Windows maps it to the system palette.
bool upload(Fl_Offscreen, const RgbImage&, int, int) {
    return false;
}

ScreenLayout::ScreenLayout() = default;

std::vector<std::uint32_t> ScreenLayout::convert(const RgbImage&, int, int) const {
    return {};
}

bool send(Fl_Offscreen, const std::vector<std::uint32_t>&, int, int) {
    return false;
}

} // namespace picture
