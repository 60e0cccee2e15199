#include "app/picture_box.h"

#include "app/stretch.h"

PictureBox::PictureBox(int x, int y, int w, int h, std::span<const unsigned char> jpeg,
                       picture::Colours colours)
    : Fl_Widget(x, y, w, h), jpeg_(jpeg), colours_(colours), header_(picture::readHeader(jpeg)) {
    box(FL_NO_BOX);
    clear_visible_focus();
}

void PictureBox::decodeOnce() {
    tried_ = true;
    if (!header_) {
        return;
    }
    const auto decoded = picture::decode(jpeg_, colours_);
    if (!decoded) {
        return;
    }
    // Plain pixel repetition keeps the picture's own colours; with few colours
    // a smooth stretch hides the dither pattern instead.
    stretched_ = colours_ == picture::Colours::Full ? picture::stretchRepeat(*decoded, w(), h())
                                                    : picture::stretchSmooth(*decoded, w(), h());
    image_ = std::make_unique<Fl_RGB_Image>(stretched_.pixels.data(), stretched_.width,
                                            stretched_.height, 3);
}

void PictureBox::draw() {
    if (!tried_) {
        decodeOnce();
    }
    if (image_) {
        image_->draw(x(), y());
    }
}
