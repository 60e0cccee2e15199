/*
 * Scrolls the form's content and, after a resize, pulls the scroll position back to the furthest
 * the bars could reach.
 */
#include "app/form_scroll.h"

#include <FL/Fl.H>

#include <algorithm>

namespace window {

FormScroll::FormScroll(int x, int y, int w, int h) : Fl_Scroll(x, y, w, h) {
    box(FL_NO_BOX);
    color(FL_BACKGROUND_COLOR);
    scrollbar.clear_visible_focus();
    hscrollbar.clear_visible_focus();
}

void FormScroll::resize(int x, int y, int w, int h) {
    Fl_Scroll::resize(x, y, w, h);
    keepContentInView();
}

void FormScroll::keepContentInView() {
    // The content's extent, measured from its unscrolled top-left corner.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < children(); ++i) {
        const Fl_Widget* c = child(i);
        if (c == &scrollbar || c == &hscrollbar) {
            continue;
        }
        // Children's positions already include the scrolling, so it is added back: at x 210,
        // scrolled by 30 and 75 wide, the right edge is 315.
        right = std::max(right, c->x() - this->x() + xposition() + c->w());
        bottom = std::max(bottom, c->y() - this->y() + yposition() + c->h());
    }
    const int bar = Fl::scrollbar_size();
    int viewW = w();
    int viewH = h();
    const bool vertical = bottom > viewH;
    if (vertical) {
        viewW -= bar;
    }
    if (right > viewW) {
        viewH -= bar;
        // The horizontal bar can itself call for a vertical one: with 16-pixel bars, content 320
        // by 230 in a 300 by 233 area leaves 217 rows, so the width drops to 284.
        if (!vertical && bottom > viewH) {
            viewW -= bar;
        }
    }
    const int x = std::clamp(xposition(), 0, std::max(0, right - viewW));
    const int y = std::clamp(yposition(), 0, std::max(0, bottom - viewH));
    if (x != xposition() || y != yposition()) {
        scroll_to(x, y);
    }
}

} // namespace window
