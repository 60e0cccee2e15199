/*
 * Builds the quiz form and keeps its widgets in step with the state held by QuizFlow. A user's
 * action goes through dispatch(), which hands one event to the flow and then has showQuiz() copy
 * the resulting controls onto the widgets. The constructor completes the widgets, focus handling
 * and colours before the first showQuiz(). show() treats a window that does not exist yet apart:
 * it is placed and mapped through the frame, with the picture prepared beforehand.
 */
#include "app/quiz_window.h"

#include "app/answer_group.h"
#include "app/caption_label.h"
#include "app/designed_layout.h"
#include "app/error_report.h"
#include "app/form_button.h"
#include "app/form_colours.h"
#include "app/form_scroll.h"
#include "app/picture_box.h"
#include "quiz/delivery.h"
#include "quiz/texts.h"

#include <FL/Fl.H>

#include <string>

namespace window {

namespace {

// Looks at the widget's own flag, not at its parents', so it also works in the constructor, before
// the window is on screen.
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
    if (!state.visible) {
        setVisible(label, false);
    }
    label.setCaption(state.caption);
    setVisible(label, state.visible);
}

void setButton(FormButton& button, const quiz::ButtonState& state) {
    // A new button has no label, and comparing a string with a null pointer is undefined, so null
    // is tested first. An unchanged caption is not copied again.
    if (button.label() == nullptr || state.caption != button.label()) {
        button.copy_label(state.caption.c_str());
    }
    setVisible(button, state.visible);
    setEnabled(button, state.enabled);
}

} // namespace

QuizWindow::QuizWindow(quiz::QuizFlow& flow, const FormMetrics& m,
                       std::span<const unsigned char> jpeg, PictureColours colours)
    : Fl_Double_Window(layout::WindowLeft, layout::WindowTop, layout::Client.width,
                       layout::Client.height),
      flow_(flow), metrics_(m) {
    const std::string title(quiz::texts::WindowTitle);
    copy_label(title.c_str());
    xclass("lorventa");
    color(FL_BACKGROUND_COLOR);
    labelfont(m.font);
    labelsize(m.fontSize);

    // The widgets are owned by their FLTK groups, which delete their children.
    using layout::Box;
    // An FLTK group collects the widgets created after it until its end(), so those below become
    // the scroll area's children. They are drawn in order of creation: the background has to come
    // first to lie beneath the rest. The window and scroll area keep the plain Client size while
    // the contents go through m.px(); contents that come out larger are reached by scrolling.
    scroll_ = new FormScroll(0, 0, layout::Client.width, layout::Client.height);

    background = new PictureBox(0, 0, m.px(layout::Client.width), m.px(layout::Client.height), jpeg,
                                colours);
    statement = new CaptionLabel(m.px(layout::Statement.x), m.px(layout::Statement.y), m.font,
                                 m.fontSize, FL_FOREGROUND_COLOR);
    questionNumber =
        new CaptionLabel(m.px(layout::QuestionNumber.x), m.px(layout::QuestionNumber.y), m.boldFont,
                         m.label2FontSize, FL_RED);
    constexpr Box group = layout::Answers;
    answers = new AnswerGroup(m.px(group.x), m.px(group.y), m.px(group.width), m.px(group.height),
                              quiz::texts::AnswerGroupCaption, quiz::texts::AnswerItems, m.font,
                              m.fontSize, m.px(layout::AnswerMarkSize));
    auto button = [&m](const Box& box) {
        return new FormButton(m.px(box.x), m.px(box.y), m.px(box.width), m.px(box.height));
    };
    mainButton = button(layout::MainButton);
    exitButton = button(layout::ExitButton);
    for (FormButton* button : {mainButton, exitButton}) {
        button->labelfont(m.font);
        button->labelsize(m.fontSize);
    }
    // The inner group is closed before the window, so that widgets created later join neither.
    scroll_->end();
    end();

    answers->onSelect([this](int item) {
        dispatch([item](quiz::QuizFlow& f) { return quiz::deliver::selectItem(f, item); });
    });
    mainButton->callback(
        [](Fl_Widget*, void* self) {
            static_cast<QuizWindow*>(self)->dispatch(quiz::deliver::clickMainButton);
        },
        this);
    exitButton->callback(
        [](Fl_Widget*, void* self) {
            static_cast<QuizWindow*>(self)->dispatch(quiz::deliver::clickExitButton);
        },
        this);
    // Replaces FLTK's default, which would hide the window directly. The flow is told instead, and
    // showQuiz() hides the window once the form's state says closed.
    callback(
        [](Fl_Widget*, void* self) {
            // Esc does nothing; the close box closes the form.
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
                return;
            }
            static_cast<QuizWindow*>(self)->dispatch(quiz::deliver::closeWindow);
        },
        this);

    resizable(scroll_);
    // Allows any size from 1 by 1 up, with no maximum; the scroll area takes up the change.
    size_range(1, 1);

    // Needs the three widgets to exist, and handle() relies on it being filled.
    focus_.emplace(*this, std::array<Fl_Widget*, 3>{answers, mainButton, exitButton});
    applyScheme(platform::schemeColours());
    flow_.showIntro();
    showQuiz();
}

Fl_Scroll* QuizWindow::scroller() const {
    return scroll_;
}

void QuizWindow::applyScheme(const platform::SchemeColours& colours) {
    if (colours == scheme_) {
        return; // a setting that changed nothing of the colours
    }
    scheme_ = colours;
    applyColours(colours, *background, {mainButton, exitButton});
    redraw();
}

// Focus and count are read before the event, because disabling a button can take its focus away.
// The count is compared, not the enabled state: a button disabled and enabled again within one
// event looks unchanged, but its count has moved, say from 0 to 1, and the focus is handed on. If
// the event throws, showQuiz() is skipped and the widgets stay as they were.
template <typename Event> void QuizWindow::dispatch(Event event) {
    runReportingErrors([&] {
        const bool mainButtonHadFocus = Fl::focus() == mainButton;
        const int disablings = flow_.controls().mainButton.disablings;
        event(flow_);
        showQuiz();
        if (mainButtonHadFocus && flow_.controls().mainButton.disablings != disablings) {
            focus_->handToTheForm();
        }
    });
}

void QuizWindow::showQuiz() {
    const quiz::Controls& c = flow_.controls();
    setLabel(*statement, c.statement);
    if (c.questionNumber.visible) {
        installBoldFace(metrics_); // the number's face, chosen when it first shows
    }
    setLabel(*questionNumber, c.questionNumber);
    answers->setSelection(c.answers.chosen);
    setVisible(*answers, c.answers.visible);
    setEnabled(*answers, c.answers.enabled);
    setButton(*mainButton, c.mainButton);
    setButton(*exitButton, c.exitButton);
    // Comes last, so the widgets already match the final state when the window goes.
    if (c.form.closed) {
        hide();
    }
}

void QuizWindow::show() {
    // shown() is false again after hide(), so a window shown anew also takes the first-time path.
    const bool first = !shown();
    if (first && mainButton->visible() && mainButton->active()) {
        mainButton->take_focus();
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
    if (background->visible()) {
        // Done ahead of showFirst(), which on X11 keeps the server grabbed while the window is
        // mapped; work on the picture would lengthen that grab.
        background->prepare();
    }
    // The lambda names the base class's show(), since a plain show() would come back into this
    // function.
    frame_.showFirst(layout::WindowLeft, layout::WindowTop, [this] { Fl_Double_Window::show(); });
    schemeWatch_.attach(*this);
}

int QuizWindow::handle(int event) {
    // The focus handling sees each event first, and FLTK gets only those it does not take.
    return focus_->handle(event) ? 1 : Fl_Double_Window::handle(event);
}

} // namespace window
