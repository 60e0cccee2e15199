#pragma once

#include <FL/Fl_Button.H>

#include <optional>

namespace window {

// A push button that Enter presses too while it has the focus, like Space.
// Its caption, when disabled, may take a colour of its own.
class FormButton : public Fl_Button {
  public:
    FormButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

    int handle(int event) override;

    // The caption's colour while the button is disabled; none: FLTK's
    // caption faded into the face.
    void disabledCaption(std::optional<Fl_Color> colour) { disabledCaption_ = colour; }

  protected:
    void draw() override;

  private:
    std::optional<Fl_Color> disabledCaption_;
};

} // namespace window
