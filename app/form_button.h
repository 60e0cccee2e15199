#pragma once

#include <FL/Fl_Button.H>

// A push button that Enter presses too while it has the focus, like Space.
class FormButton : public Fl_Button {
  public:
    FormButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}

    int handle(int event) override;
};
