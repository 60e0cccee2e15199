#include "app/answer_group.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

namespace {

// A radio item whose arrow keys move the choice to the neighbouring item,
// as users of desktop radio groups expect.
class AnswerItem : public Fl_Round_Button {
  public:
    AnswerItem(int x, int y, int w, int h, int index, AnswerGroup& group)
        : Fl_Round_Button(x, y, w, h), index_(index), group_(group) {}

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
                         Fl_Fontsize size)
    : Fl_Group(x, y, w, h), caption_(caption), font_(font), size_(size) {
    box(FL_NO_BOX);
    fl_font(font, size);
    const int top = fl_height() + 2;
    const int rowHeight = (h - top - 4) / ItemCount;
    for (int i = 0; i < ItemCount; ++i) {
        // Owned by this group, which deletes its children.
        auto* button = new AnswerItem(x + 8, y + top + i * rowHeight, w - 16, rowHeight, i, *this);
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
