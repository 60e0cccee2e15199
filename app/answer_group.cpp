#include "app/answer_group.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr int ItemInset = 8; // from the group's sides to its items
constexpr int MarkLeft = 1;  // from the item's left edge to its mark

int textGap(int markSize) {
    return std::max(3, markSize / 3); // from the mark to the text
}

// The classic round mark: a sunken ring (grey and white outside, black and
// light grey inside) around a white well, with a black dot when chosen.
// Drawn pixel by pixel, since small arcs come out ragged on X servers.
void drawMark(int left, int top, int size, bool chosen, bool active) {
    const double centre = (size - 1) / 2.0;
    const double radius = size / 2.0;
    const int ring = std::max(1, size / 12);
    const double dot = std::max(1.5, size / 5.0);
    const Fl_Color shadow = fl_rgb_color(128, 128, 128);
    const Fl_Color darkShadow = fl_rgb_color(0, 0, 0);
    const Fl_Color light = fl_rgb_color(212, 208, 200);
    const Fl_Color well = active ? FL_WHITE : light;
    const Fl_Color ink = active ? FL_BLACK : shadow;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const double distance = std::hypot(px - centre, py - centre);
            const bool upperLeft = px + py < size - 1;
            Fl_Color colour;
            if (distance > radius - 0.25) {
                continue;
            } else if (distance > radius - 0.25 - ring) {
                colour = upperLeft ? shadow : FL_WHITE;
            } else if (distance > radius - 0.25 - 2 * ring) {
                colour = upperLeft ? darkShadow : light;
            } else {
                colour = chosen && distance < dot ? ink : well;
            }
            fl_color(colour);
            fl_point(left + px, top + py);
        }
    }
}

// A radio item whose arrow keys move the choice to the neighbouring item,
// as users of desktop radio groups expect.
class AnswerItem : public Fl_Round_Button {
  public:
    AnswerItem(int x, int y, int w, int h, int index, AnswerGroup& group)
        : Fl_Round_Button(x, y, w, h), index_(index), group_(group) {}

    void draw() override {
        fl_color(group_.color());
        fl_rectf(x(), y(), w(), h());
        const int mark = group_.markSize();
        drawMark(x() + MarkLeft, y() + (h() - mark) / 2, mark, value() != 0, active_r());

        fl_font(labelfont(), labelsize());
        int tw = 0;
        int th = 0;
        fl_measure(label(), tw, th, 0);
        const int tx = x() + MarkLeft + mark + textGap(mark);
        const int ty = y() + (h() - th) / 2;
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(label(), tx, ty, tw, th, FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
        if (Fl::focus() == this && Fl::visible_focus() != 0) {
            // The focus is shown as a dotted frame around the text, in the
            // text's colour, which stands out against the face.
            fl_color(labelcolor());
            fl_line_style(FL_DOT);
            fl_rect(tx - 2, ty - 1, tw + 4, th + 2);
            fl_line_style(FL_SOLID);
        }
    }

    int handle(int event) override {
        if (event == FL_KEYBOARD && Fl::focus() == this) {
            int step = 0;
            switch (Fl::event_key()) {
            case FL_Up:
            case FL_Left:
                step = -1;
                break;
            case FL_Down:
            case FL_Right:
                step = 1;
                break;
            case FL_Enter:
            case FL_KP_Enter:
                // As on a classic form with no default button: nothing. FLTK
                // would take it for a move to the next answer.
                return 1;
            default:
                break;
            }
            if (step != 0) {
                const int next = (index_ + step + AnswerGroup::ItemCount) % AnswerGroup::ItemCount;
                group_.item(next)->take_focus();
                group_.userSelected(next);
                return 1;
            }
        }
        return Fl_Round_Button::handle(event);
    }

  private:
    int index_;
    AnswerGroup& group_;
};

} // namespace

AnswerGroup::AnswerGroup(int x, int y, int w, int h, std::string_view caption,
                         const std::array<std::string_view, ItemCount>& items, Fl_Font font,
                         Fl_Fontsize size, int markSize)
    : Fl_Group(x, y, w, h), caption_(caption), font_(font), size_(size), markSize_(markSize) {
    box(FL_NO_BOX);
    fl_font(font, size);
    const int top = fl_height() + 2;
    const int rowHeight = (h - top - 4) / ItemCount;
    for (int i = 0; i < ItemCount; ++i) {
        // Owned by this group, which deletes its children.
        auto* button = new AnswerItem(x + ItemInset, y + top + i * rowHeight, w - 2 * ItemInset,
                                      rowHeight, i, *this);
        button->type(FL_RADIO_BUTTON);
        button->copy_label(std::string(items[static_cast<std::size_t>(i)]).c_str());
        button->labelfont(font);
        button->labelsize(size);
        button->callback(
            [](Fl_Widget* widget, void* data) {
                auto* self = static_cast<AnswerGroup*>(data);
                for (int k = 0; k < ItemCount; ++k) {
                    if (self->item(k) == widget && self->item(k)->value() != 0) {
                        self->userSelected(k);
                    }
                }
            },
            this);
        items_[static_cast<std::size_t>(i)] = button;
    }
    end();
}

int AnswerGroup::textRoom(int groupWidth, int markSize) {
    // Less two pixels on each side for the focus frame.
    return groupWidth - 2 * ItemInset - MarkLeft - markSize - textGap(markSize) - 4;
}

void AnswerGroup::userSelected(int index) {
    if (onSelect_) {
        onSelect_(index);
    }
}

void AnswerGroup::setSelection(int index) {
    for (int i = 0; i < ItemCount; ++i) {
        const int wanted = i == index ? 1 : 0;
        if (items_[static_cast<std::size_t>(i)]->value() != wanted) {
            items_[static_cast<std::size_t>(i)]->value(wanted);
        }
    }
}

int AnswerGroup::selection() const {
    for (int i = 0; i < ItemCount; ++i) {
        if (items_[static_cast<std::size_t>(i)]->value() != 0) {
            return i;
        }
    }
    return -1;
}

int AnswerGroup::handle(int event) {
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab) {
        return 0; // the form moves the focus to the next control
    }
    if (event == FL_FOCUS) {
        const int selected = selection();
        return item(selected < 0 ? 0 : selected)->take_focus();
    }
    return Fl_Group::handle(event);
}

void AnswerGroup::draw() {
    if (damage() & ~FL_DAMAGE_CHILD) {
        // The form colour under the group, an etched frame, and the caption
        // set into the frame's top edge.
        fl_color(color());
        fl_rectf(x(), y(), w(), h());
        fl_font(font_, size_);
        const int lineY = y() + fl_height() / 2;
        fl_draw_box(FL_ENGRAVED_FRAME, x(), lineY, w(), h() - (lineY - y()), color());
        int tw = 0;
        int th = 0;
        fl_measure(caption_.c_str(), tw, th, 0);
        fl_color(color());
        fl_rectf(x() + 8, y(), tw, th);
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        fl_draw(caption_.c_str(), x() + 8, y(), tw, th, FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE,
                nullptr, 0);
    }
    draw_children();
}

} // namespace window
