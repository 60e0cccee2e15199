#pragma once

#include "app/jpeg_picture.h"

#include <future>
#include <optional>
#include <span>

// The background picture, decoded in full colour on a thread of its own
// from the moment this is made. The program makes it first thing, so that
// the decoding runs while the display opens and the window is set up.
class PictureDecoding {
  public:
    explicit PictureDecoding(std::span<const unsigned char> jpeg);

    std::span<const unsigned char> jpeg() const { return jpeg_; }
    // The decoded picture, once, waiting for it if need be; nothing if the
    // data is not a picture that decodes.
    std::optional<picture::RgbImage> take();

  private:
    std::span<const unsigned char> jpeg_;
    std::future<std::optional<picture::RgbImage>> decoded_;
};
