#include "app/tform1.h"

#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/error_report.h"
#include "app/form_button.h"
#include "app/picture_box.h"
#include "app/platform/window_hints.h"
#include "quiz/delivery.h"
#include "quiz/texts.h"

#include <FL/Fl.H>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Where the form was laid out on screen, and its client area.
constexpr int DesignLeft = 489;
constexpr int DesignTop = 291;
constexpr int ClientWidth = 333;
constexpr int ClientHeight = 233;

void setVisible(Fl_Widget& widget, bool visible) {
    if (visible && !widget.visible()) {
        widget.show();
    } else if (!visible && widget.visible()) {
        widget.hide();
    }
}

void setEnabled(Fl_Widget& widget, bool enabled) {
    if (enabled && !widget.active()) {
        widget.activate();
    } else if (!enabled && widget.active()) {
        widget.deactivate();
    }
}

// A label is hidden before its text changes and shown after, so that a
// hidden label's text is never measured or drawn.
void setLabel(CaptionLabel& label, const quiz::LabelState& state) {
    if (!state.Visible) {
        setVisible(label, false);
    }
    label.setCaption(state.Caption);
    setVisible(label, state.Visible);
}

void setButton(FormButton& button, const quiz::ButtonState& state) {
    if (button.label() == nullptr || state.Caption != button.label()) {
        button.copy_label(state.Caption.c_str());
    }
    setVisible(button, state.Visible);
    setEnabled(button, state.Enabled);
}

} // namespace

TForm1::TForm1(quiz::QuizFlow& flow, const FormMetrics& m,
               std::span<const unsigned char> pictureJpeg, picture::Colours colours)
    : BufferedWindow(DesignLeft, DesignTop, ClientWidth, ClientHeight), flow_(flow) {
    const std::string title(quiz::texts::WindowTitle);
    copy_label(title.c_str());
    xclass("lorventa");
    color(FL_BACKGROUND_COLOR);
    labelfont(m.font);
    labelsize(m.fontSize);

    // The widgets are owned by their FLTK groups, which delete their children.
    scroll_ = new Fl_Scroll(0, 0, ClientWidth, ClientHeight);
    scroll_->box(FL_NO_BOX);
    scroll_->color(FL_BACKGROUND_COLOR);
    scroll_->scrollbar.clear_visible_focus();
    scroll_->hscrollbar.clear_visible_focus();

    Image1 = new PictureBox(0, 0, m.px(333), m.px(233), pictureJpeg, colours);
    Label1 = new CaptionLabel(m.px(8), m.px(24), m.font, m.fontSize, FL_FOREGROUND_COLOR);
    Label2 = new CaptionLabel(m.px(8), m.px(8), m.boldFont, m.label2FontSize, FL_RED);
    RadioGroup1 =
        new AnswerGroup(m.px(8), m.px(112), m.px(201), m.px(105), quiz::texts::AnswerGroupCaption,
                        quiz::texts::AnswerItems, m.font, m.fontSize, m.px(13));
    Button1 = new FormButton(m.px(240), m.px(152), m.px(75), m.px(25));
    Button2 = new FormButton(m.px(240), m.px(184), m.px(75), m.px(25));
    for (FormButton* button : {Button1, Button2}) {
        button->labelfont(m.font);
        button->labelsize(m.fontSize);
    }
    scroll_->end();
    end();

    RadioGroup1->onSelect([this](int item) {
        dispatch([item](quiz::QuizFlow& f) { return quiz::deliver::selectItem(f, item); });
    });
    Button1->callback(
        [](Fl_Widget*, void* self) {
            static_cast<TForm1*>(self)->dispatch(quiz::deliver::clickButton1);
        },
        this);
    Button2->callback(
        [](Fl_Widget*, void* self) {
            static_cast<TForm1*>(self)->dispatch(quiz::deliver::clickButton2);
        },
        this);
    callback(
        [](Fl_Widget*, void* self) {
            // Esc does nothing; the close box closes the form.
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
                return;
            }
            static_cast<TForm1*>(self)->dispatch(quiz::deliver::closeWindow);
        },
        this);

    resizable(scroll_);
    size_range(1, 1);

    applyScheme(platform::schemeColours());
    flow_.FormActivate();
    mirror();
    Fl::add_check(noteFocus, this);
}

void TForm1::applyScheme(const platform::SchemeColours& colours) {
    if (colours == scheme_) {
        return; // a setting that changed nothing of the colours
    }
    scheme_ = colours;
    // The face and the text are FLTK's background and foreground: the form,
    // the group, the answers and the scroll bars are drawn in them.
    Fl::background(colours.face.red, colours.face.green, colours.face.blue);
    // FLTK keeps its grey ramp off pure black and white; the face is exact.
    Fl::set_color(FL_BACKGROUND_COLOR, colours.face.red, colours.face.green, colours.face.blue);
    Fl::foreground(colours.text.red, colours.text.green, colours.text.blue);
    const Fl_Color caption =
        fl_rgb_color(colours.buttonText.red, colours.buttonText.green, colours.buttonText.blue);
    std::optional<Fl_Color> disabled;
    if (colours.disabledText) {
        const platform::Rgb grey = *colours.disabledText;
        disabled = fl_rgb_color(grey.red, grey.green, grey.blue);
    }
    for (FormButton* button : {Button1, Button2}) {
        button->labelcolor(caption);
        button->disabledCaption(disabled);
    }
    if (colours.pictureShown) {
        Image1->show();
    } else {
        Image1->hide();
    }
    redraw();
}

TForm1::~TForm1() {
    Fl::remove_check(noteFocus, this);
}

void TForm1::noteFocus(void* self) {
    // Once per turn of the event loop; a window that is not active has no
    // focus at all, so what was noted last stays.
    auto* form = static_cast<TForm1*>(self);
    Fl_Widget* focus = Fl::focus();
    if (focus != nullptr && form->contains(focus)) {
        form->lastFocus_ = focus;
    }
}

template <typename Event> void TForm1::dispatch(Event event) {
    runReportingErrors([&] {
        const bool button1HadFocus = Fl::focus() == Button1;
        const int disablings = flow_.controls().Button1.Disablings;
        event(flow_);
        mirror();
        if (button1HadFocus && flow_.controls().Button1.Disablings != disablings) {
            // Disabling the focused button hands the focus to the form itself,
            // not to the next control, so that a second Enter cannot act before
            // the user has read what is now shown.
            Fl::focus(this);
        }
    });
}

void TForm1::mirror() {
    const quiz::Controls& c = flow_.controls();
    setLabel(*Label1, c.Label1);
    setLabel(*Label2, c.Label2);
    RadioGroup1->setSelection(c.RadioGroup1.ItemIndex);
    setVisible(*RadioGroup1, c.RadioGroup1.Visible);
    setEnabled(*RadioGroup1, c.RadioGroup1.Enabled);
    setButton(*Button1, c.Button1);
    setButton(*Button2, c.Button2);
    if (c.Form1.Closed) {
        hide();
    }
}

void TForm1::show() {
    const bool first = !shown();
    if (first && Button1->visible() && Button1->active()) {
        Button1->take_focus();
        // Without a window manager FLTK shows the window in order to give
        // it the focus, through this very function: it is then shown, the
        // first time's work done, and nothing is left to do here.
        if (shown()) {
            return;
        }
    }
    if (first) {
        // A picture the scheme leaves out is sent only if it comes back.
        if (Image1->visible()) {
            Image1->prepare();
        }
        framePlacement_.place(DesignLeft, DesignTop);
        beforeFirstShow(*this);
    }
    BufferedWindow::show();
    if (first) {
        requestNoMaximise(*this);
        setLegacyTitle(*this, label());
        afterFirstShow(*this);
        schemeWatch_.attach(*this);
    }
}

void TForm1::resize(int x, int y, int w, int h) {
    BufferedWindow::resize(x, y, w, h);
    keepContentInView();
}

void TForm1::keepContentInView() {
    // The content's extent, measured from its unscrolled top-left corner.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < scroll_->children(); ++i) {
        const Fl_Widget* child = scroll_->child(i);
        if (child == &scroll_->scrollbar || child == &scroll_->hscrollbar) {
            continue;
        }
        right = std::max(right, child->x() - scroll_->x() + scroll_->xposition() + child->w());
        bottom = std::max(bottom, child->y() - scroll_->y() + scroll_->yposition() + child->h());
    }
    // What is left for the content once the bars it needs are shown.
    const int bar = Fl::scrollbar_size();
    int viewW = scroll_->w();
    int viewH = scroll_->h();
    const bool vertical = bottom > viewH;
    if (vertical) {
        viewW -= bar;
    }
    if (right > viewW) {
        viewH -= bar;
        if (!vertical && bottom > viewH) {
            viewW -= bar;
        }
    }
    const int x = std::clamp(scroll_->xposition(), 0, std::max(0, right - viewW));
    const int y = std::clamp(scroll_->yposition(), 0, std::max(0, bottom - viewH));
    if (x != scroll_->xposition() || y != scroll_->yposition()) {
        scroll_->scroll_to(x, y);
    }
}

int TForm1::handle(int event) {
    // The window is active again and nothing in it has the focus: FLTK would
    // give it to the first control, where Enter would act on what the user
    // did not choose. It goes back to where it was; to the form itself when
    // that control is no longer there to take it.
    if (event == FL_FOCUS && lastFocus_ != nullptr && !contains(Fl::focus())) {
        if (lastFocus_ != this && lastFocus_->visible_r() && lastFocus_->active_r()) {
            lastFocus_->take_focus();
        }
        return 1; // without a control taking it, the form itself gets the focus
    }
    // Tab reaches the form when the controls' own order has run out (past
    // Выход, before the answers) or when the form itself has the focus: the
    // order goes round, as on a desktop form.
    if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab &&
        (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0) {
        const bool backwards = (Fl::event_state() & FL_SHIFT) != 0;
        Fl_Widget* const order[] = {RadioGroup1, Button1, Button2};
        for (int i = 0; i < 3; ++i) {
            Fl_Widget* control = order[backwards ? 2 - i : i];
            if (control->visible() && control->active() && control->take_focus()) {
                return 1;
            }
        }
    }
    return BufferedWindow::handle(event);
}
