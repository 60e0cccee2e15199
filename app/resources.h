#pragma once

#include <span>

// The picture and the icon, compiled into the program.
namespace window {

std::span<const unsigned char> backgroundJpeg();
// The 32x32 icon in XPM form.
const char* const* iconXpm();

} // namespace window
