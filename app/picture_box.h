#pragma once

#include "app/jpeg_picture.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>

#include <memory>
#include <optional>
#include <span>

// The background picture. The JPEG's header is read when the box is made;
// the picture is decoded on the first paint and kept, stretched to the box.
// A picture that cannot be decoded leaves the form colour showing.
class PictureBox : public Fl_Widget {
  public:
    PictureBox(int x, int y, int w, int h, std::span<const unsigned char> jpeg,
               picture::Colours colours);

    // The header's size, or nothing if the data is not a JPEG.
    const std::optional<picture::Size>& header() const { return header_; }
    // True once a paint has tried to decode, whether or not it worked.
    bool decodeTried() const { return tried_; }
    bool hasPicture() const { return image_ != nullptr; }

  protected:
    void draw() override;

  private:
    void decodeOnce();

    std::span<const unsigned char> jpeg_;
    picture::Colours colours_;
    std::optional<picture::Size> header_;
    bool tried_ = false;
    picture::RgbImage stretched_;
    std::unique_ptr<Fl_RGB_Image> image_;
};
