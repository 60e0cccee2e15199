#include "app/picture_box.h"

#include "app/platform/memory.h"
#include "app/platform/picture_upload.h"
#include "app/stretch.h"
#include "app/work_beside.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

struct PictureBox::Offscreen {
    Fl_Offscreen id;
};

PictureBox::PictureBox(int x, int y, int w, int h, std::span<const unsigned char> jpeg,
                       picture::Colours colours)
    : Fl_Widget(x, y, w, h), header_(picture::readHeader(jpeg)) {
    box(FL_NO_BOX);
    clear_visible_focus();
    if (header_) {
        // The decoder and the conversion touch nothing but the bytes (built
        // into the program), the facts read of the screen here, and buffers
        // of their own.
        decoding_ = startBeside([jpeg, colours, w, h, layout = picture::ScreenLayout()] {
            Decoded out;
            out.image = picture::decode(jpeg, colours);
            if (out.image && colours == picture::Colours::Full) {
                out.screenPixels = layout.convert(*out.image, w, h);
            }
            return out;
        });
    }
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
    const Decoded decoded = decoding_.get();
    if (!decoded.image) {
        return;
    }
    // Plain pixel repetition keeps the picture's own colours and needs no
    // stretched copy: each row is stretched as it is sent.
    pixmap_ = std::make_unique<Offscreen>(Offscreen{fl_create_offscreen(w(), h())});
    if (!picture::send(pixmap_->id, decoded.screenPixels, w(), h()) &&
        !picture::upload(pixmap_->id, *decoded.image, w(), h())) {
        fl_begin_offscreen(pixmap_->id);
        const picture::RepeatStretcher stretcher(*decoded.image, w(), h());
        fl_draw_image(
            [](void* data, int x, int y, int count, uchar* out) {
                static_cast<const picture::RepeatStretcher*>(data)->row(y, x, count, out);
            },
            const_cast<picture::RepeatStretcher*>(&stretcher), 0, 0, w(), h(), 3);
        fl_end_offscreen();
    }
    // The pixels now live in the windowing system; hand the decoder's and
    // the conversion's buffers back to the system rather than keep them.
    platform::returnFreedMemory();
}

void PictureBox::draw() {
    prepare();
    if (pixmap_) {
        fl_copy_offscreen(x(), y(), w(), h(), pixmap_->id, 0, 0);
    }
}
