#pragma once

#include "app/buffered_window.h"
#include "app/form_metrics.h"
#include "app/jpeg_picture.h"
#include "app/platform/scheme_colours.h"
#include "app/platform/window_hints.h"
#include "quiz/quiz_flow.h"

#include <FL/Fl_Scroll.H>

#include <optional>
#include <span>

class AnswerGroup;
class CaptionLabel;
class FormButton;
class PictureBox;

// The main window. It forwards each widget event to the quiz and then copies
// the quiz's control model onto its widgets; it keeps no quiz state itself.
class TForm1 : public BufferedWindow {
  public:
    TForm1(quiz::QuizFlow& flow, const FormMetrics& metrics,
           std::span<const unsigned char> pictureJpeg, picture::Colours colours);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Shows the window, with the focus on Button1 and the frame hints set.
    void show() override;
    void resize(int x, int y, int w, int h) override;
    // Tab goes round the shown, enabled controls: answers, Button1, Button2.
    // When the window is activated again, the focus returns where it was.
    int handle(int event) override;

    PictureBox* Image1 = nullptr;
    CaptionLabel* Label1 = nullptr;
    CaptionLabel* Label2 = nullptr;
    AnswerGroup* RadioGroup1 = nullptr;
    FormButton* Button1 = nullptr;
    FormButton* Button2 = nullptr;
    Fl_Scroll* scroller() const { return scroll_; }

  private:
    // Draws the form in a scheme's colours; the counter stays red.
    void applyScheme(const platform::SchemeColours& colours);
    // Runs one user event through the quiz and shows the outcome.
    template <typename Event> void dispatch(Event event);
    void mirror();
    // A grown client area must not leave the content scrolled past where
    // the scroll bars could bring it back.
    void keepContentInView();

    quiz::QuizFlow& flow_;
    Fl_Scroll* scroll_ = nullptr;
    MaximiseRefusal maximiseRefusal_{*this};
    FramePlacement framePlacement_{*this};
    std::optional<platform::SchemeColours> scheme_; // as drawn now
    platform::SchemeWatch schemeWatch_{[this] { applyScheme(platform::schemeColours()); }};
    // The control, or the form itself, that last held the focus while the
    // window was active: where the focus goes back when it is active again.
    Fl_Widget* lastFocus_ = nullptr;
    static void noteFocus(void* self);
};
