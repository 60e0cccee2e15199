#include "app/picture_box.h"

#include "app/platform/memory.h"
#include "app/platform/picture_to_screen.h"
#include "app/stretch.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

namespace window {

struct PictureBox::Offscreen {
    Fl_Offscreen id;
};

PictureBox::PictureBox(int x, int y, int w, int h, std::span<const unsigned char> jpeg,
                       PictureColours colours)
    : Fl_Widget(x, y, w, h), header_(readPictureHeader(jpeg)), jpeg_(jpeg), colours_(colours) {
    box(FL_NO_BOX);
    clear_visible_focus();
}

PictureBox::~PictureBox() {
    if (pixmap_) {
        fl_delete_offscreen(pixmap_->id);
    }
}

void PictureBox::prepare() {
    if (tried_) {
        return;
    }
    tried_ = true;
    if (!header_) {
        return;
    }
    send();
    // The pixels now live in the windowing system, and the decoder's and
    // the conversion's buffers are freed: hand them back to the system
    // rather than keep them.
    platform::returnFreedMemory();
}

void PictureBox::send() {
    // Decoded for the screen: in full colour, or on a screen of 256 colours
    // or fewer in colours of the system's palette.
    const bool fullColour = colours_ == PictureColours::Full;
    const std::optional<RgbImage> image = decodePicture(jpeg_, colours_);
    if (!image) {
        return;
    }
    // Plain pixel repetition keeps the picture's own colours. On the usual
    // screen (true colour, 32-bit pixels) the picture is laid out once at
    // the window's size in the screen's own format and sent whole; on a
    // colour-mapped one it is uploaded in colours of the window's colour
    // map; elsewhere (16-bit true colour, say) FLTK draws it, a stretched
    // row at a time.
    pixmap_ = std::make_unique<Offscreen>(Offscreen{fl_create_offscreen(w(), h())});
    const std::vector<std::uint32_t> screenPixels =
        fullColour ? platform::ScreenLayout().convert(*image, w(), h())
                   : std::vector<std::uint32_t>();
    if (!platform::sendPicture(pixmap_->id, screenPixels, w(), h()) &&
        !platform::uploadPicture(pixmap_->id, *image, w(), h())) {
        fl_begin_offscreen(pixmap_->id);
        const RepeatStretcher stretcher(*image, w(), h());
        fl_draw_image(
            [](void* data, int x, int y, int count, uchar* out) {
                static_cast<const RepeatStretcher*>(data)->row(y, x, count, out);
            },
            const_cast<RepeatStretcher*>(&stretcher), 0, 0, w(), h(), 3);
        fl_end_offscreen();
    }
}

void PictureBox::draw() {
    prepare();
    if (pixmap_) {
        fl_copy_offscreen(x(), y(), w(), h(), pixmap_->id, 0, 0);
    }
}

} // namespace window
