#include "app/tform1.h"

#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/error_report.h"
#include "app/form_button.h"
#include "app/form_colours.h"
#include "app/form_scroll.h"
#include "app/picture_box.h"
#include "quiz/delivery.h"
#include "quiz/texts.h"

#include <FL/Fl.H>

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

TForm1::TForm1(quiz::QuizFlow& flow, const FormMetrics& m, std::span<const unsigned char> jpeg,
               picture::Colours colours)
    : Fl_Double_Window(DesignLeft, DesignTop, ClientWidth, ClientHeight), flow_(flow), metrics_(m) {
    const std::string title(quiz::texts::WindowTitle);
    copy_label(title.c_str());
    xclass("lorventa");
    color(FL_BACKGROUND_COLOR);
    labelfont(m.font);
    labelsize(m.fontSize);

    // The widgets are owned by their FLTK groups, which delete their children.
    scroll_ = new FormScroll(0, 0, ClientWidth, ClientHeight);

    Image1 = new PictureBox(0, 0, m.px(333), m.px(233), jpeg, colours);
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

    focus_.emplace(*this, std::array<Fl_Widget*, 3>{RadioGroup1, Button1, Button2});
    applyScheme(platform::schemeColours());
    flow_.FormActivate();
    mirror();
}

Fl_Scroll* TForm1::scroller() const {
    return scroll_;
}

void TForm1::applyScheme(const platform::SchemeColours& colours) {
    if (colours == scheme_) {
        return; // a setting that changed nothing of the colours
    }
    scheme_ = colours;
    applyColours(colours, *Image1, {Button1, Button2});
    redraw();
}

template <typename Event> void TForm1::dispatch(Event event) {
    runReportingErrors([&] {
        const bool button1HadFocus = Fl::focus() == Button1;
        const int disablings = flow_.controls().Button1.Disablings;
        event(flow_);
        mirror();
        if (button1HadFocus && flow_.controls().Button1.Disablings != disablings) {
            focus_->handToTheForm();
        }
    });
}

void TForm1::mirror() {
    const quiz::Controls& c = flow_.controls();
    setLabel(*Label1, c.Label1);
    if (c.Label2.Visible) {
        metrics_.useBoldFace();
    }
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
    if (!first) {
        Fl_Double_Window::show();
        return;
    }
    // A picture the scheme leaves out is sent only if it comes back.
    if (Image1->visible()) {
        Image1->prepare();
    }
    frame_.showFirst(DesignLeft, DesignTop, [this] { Fl_Double_Window::show(); });
    schemeWatch_.attach(*this);
}

int TForm1::handle(int event) {
    return focus_->handle(event) ? 1 : Fl_Double_Window::handle(event);
}
