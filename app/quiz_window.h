#pragma once

#include "app/focus_keeper.h"
#include "app/form_metrics.h"
#include "app/jpeg_picture.h"
#include "app/platform/scheme_colours.h"
#include "app/platform/window_frame.h"
#include "quiz/quiz_flow.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Scroll.H>

#include <optional>
#include <span>

namespace window {

class AnswerGroup;
class CaptionLabel;
class FormButton;
class FormScroll;
class PictureBox;

// The main window. It forwards each widget event to the quiz and then copies
// the quiz's control model onto its widgets; it keeps no quiz state itself.
// Its focus policy, its scrolling area, its colours and its frame are parts
// of their own.
class QuizWindow : public Fl_Double_Window {
  public:
    QuizWindow(quiz::QuizFlow& flow, const FormMetrics& metrics,
               std::span<const unsigned char> jpeg, PictureColours colours);
    QuizWindow(const QuizWindow&) = delete;
    QuizWindow& operator=(const QuizWindow&) = delete;

    // Shows the window, with the focus on mainButton and the frame set up.
    void show() override;
    int handle(int event) override;

    PictureBox* background = nullptr;
    CaptionLabel* statement = nullptr;
    CaptionLabel* questionNumber = nullptr;
    AnswerGroup* answers = nullptr;
    FormButton* mainButton = nullptr;
    FormButton* exitButton = nullptr;
    Fl_Scroll* scroller() const;

  private:
    void applyScheme(const platform::SchemeColours& colours);
    // Runs one user event through the quiz and shows the outcome.
    template <typename Event> void dispatch(Event event);
    // Shows the quiz's controls on the widgets, with the bold face the
    // question number needs, installed in FLTK's font table when it shows.
    void showQuiz();

    quiz::QuizFlow& flow_;
    const FormMetrics metrics_;
    FormScroll* scroll_ = nullptr;
    std::optional<FocusKeeper> focus_; // once the controls exist
    platform::WindowFrame frame_{*this};
    std::optional<platform::SchemeColours> scheme_; // as drawn now
    platform::SchemeWatch schemeWatch_{[this] { applyScheme(platform::schemeColours()); }};
};

} // namespace window
