#include "app/caption_label.h"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>

namespace window {

CaptionLabel::CaptionLabel(int x, int y, Fl_Font font, Fl_Fontsize size, Fl_Color colour)
    : Fl_Widget(x, y, 0, 0), font_(font), size_(size) {
    color(colour);
    box(FL_NO_BOX);
    clear_visible_focus();
}

void CaptionLabel::setCaption(std::string_view caption) {
    std::string text(caption);
    std::replace(text.begin(), text.end(), '\r', '\n');
    if (text == text_) {
        return;
    }
    damageArea();
    text_ = std::move(text);
    fitted_ = false;
    if (visible()) {
        fitToText();
        damageArea();
    }
}

void CaptionLabel::fitToText() {
    int w = 0;
    int h = 0;
    fl_font(font_, size_);
    fl_measure(text_.c_str(), w, h, 0);
    size(w, h);
    fitted_ = true;
}

int CaptionLabel::handle(int event) {
    if (event == FL_SHOW && !fitted_) {
        fitToText();
        damageArea();
    }
    return Fl_Widget::handle(event);
}

void CaptionLabel::damageArea() {
    Fl_Window* top = window();
    if (top != nullptr && visible_r() && w() > 0 && h() > 0) {
        // With a margin of half a letter: a font may draw a few pixels
        // beyond the width it measures (Wine's stand-in faces do).
        const int margin = size_ / 2;
        top->damage(FL_DAMAGE_ALL, x() - margin, y(), w() + 2 * margin, h() + margin);
    }
}

// fl_draw's layout for text aligned to the top left: lines fl_height()
// apart from the top, each from the left edge, a character where the width
// of the line before it ends.
std::vector<accessibility::CharacterBox> CaptionLabel::characterBoxes() {
    if (!fitted_) {
        fitToText();
    }
    fl_font(font_, size_);
    const int lineHeight = fl_height();
    std::vector<accessibility::CharacterBox> boxes;
    std::size_t lineStart = 0;
    int left = x(); // where the next character starts: the line's width so far
    int top = y();
    for (std::size_t at = 0; at < text_.size();) {
        const auto length = static_cast<std::size_t>(std::max(1, fl_utf8len1(text_[at])));
        if (text_[at] == '\n') {
            boxes.push_back({left, top, 0, lineHeight});
            lineStart = at + 1;
            left = x();
            top += lineHeight;
        } else {
            const std::size_t next = std::min(text_.size(), at + length);
            const int right = x() + static_cast<int>(fl_width(text_.c_str() + lineStart,
                                                              static_cast<int>(next - lineStart)) +
                                                     0.5);
            boxes.push_back({left, top, right - left, lineHeight});
            left = right;
        }
        at += length;
    }
    return boxes;
}

void CaptionLabel::draw() {
    if (!fitted_) {
        fitToText();
    }
    fl_font(font_, size_);
    fl_color(color());
    // No '@' symbols: the text is shown exactly as it stands.
    fl_draw(text_.c_str(), x(), y(), w(), h(), FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
}

} // namespace window
