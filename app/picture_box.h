#pragma once

#include "app/jpeg_picture.h"

#include <FL/Fl_Widget.H>

#include <memory>
#include <optional>
#include <span>

namespace window {

// The background picture. The JPEG's header is read when the box is made;
// just before the window first shows (or at the first paint) the box
// decodes it, stretches it to its size and keeps it as a server-side
// pixmap, so paints are one copy. A picture that cannot be decoded leaves
// the form colour showing.
class PictureBox : public Fl_Widget {
  public:
    PictureBox(int x, int y, int w, int h, std::span<const unsigned char> jpeg,
               PictureColours colours);
    ~PictureBox() override;
    PictureBox(const PictureBox&) = delete;
    PictureBox& operator=(const PictureBox&) = delete;

    // Decodes the picture and sends it to the windowing system now, if
    // that is not done yet: the form calls it just before it first shows,
    // so that the pixels travel while the window is being mapped.
    void prepare();

    // The header's size, or nothing if the data is not a JPEG.
    const std::optional<PictureSize>& header() const { return header_; }
    // True once the decoded picture has been asked for, whether or not it
    // decoded.
    bool decodeTried() const { return tried_; }
    bool hasPicture() const { return pixmap_ != nullptr; }

  protected:
    void draw() override;

  private:
    // Decodes, stretches and sends the picture.
    void send();

    std::optional<PictureSize> header_;
    std::span<const unsigned char> jpeg_;
    PictureColours colours_;
    bool tried_ = false;
    // The stretched picture in the windowing system (an X pixmap, a Windows
    // bitmap): an Fl_Offscreen, whose header's platform macros (X's Button1
    // among them) must stay out of the form's code.
    struct Offscreen;
    std::unique_ptr<Offscreen> pixmap_;
};

} // namespace window
