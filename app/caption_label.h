#pragma once

#include "app/accessible_form.h"

#include <FL/Fl_Widget.H>

#include <string>
#include <string_view>
#include <vector>

namespace window {

// A transparent text label that sizes itself to its text and keeps its left
// edge. Lines break at each CR.
class CaptionLabel : public Fl_Widget {
  public:
    CaptionLabel(int x, int y, Fl_Font font, Fl_Fontsize size, Fl_Color colour);

    // Repaints what lay under the old text and what the new one covers,
    // since nothing else clears the picture beneath a transparent widget.
    // A hidden label is measured only when it is shown, so that its font
    // is not loaded before it is needed.
    void setCaption(std::string_view caption);
    const std::string& caption() const { return text_; }
    // Where each character of the caption (each UTF-8 sequence) is drawn,
    // in the window's coordinates, as draw() lays it out: a line break's
    // box is empty, at the end of its line.
    std::vector<accessibility::CharacterBox> characterBoxes();

    int handle(int event) override;

  protected:
    void draw() override;

  private:
    void damageArea();
    void fitToText();

    std::string text_;
    Fl_Font font_;
    Fl_Fontsize size_;
    bool fitted_ = true;
};

} // namespace window
