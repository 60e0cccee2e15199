#pragma once

#include <FL/Fl_Group.H>
#include <FL/Fl_Round_Button.H>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace window {

// The framed group of four answers, one per row, with its caption on the
// frame. Reports the user's choice of an item by index; setting the
// selection from code reports nothing.
class AnswerGroup : public Fl_Group {
  public:
    static constexpr int ItemCount = 4;

    // markSize: the diameter of the round marks, in pixels.
    AnswerGroup(int x, int y, int w, int h, std::string_view caption,
                const std::array<std::string_view, ItemCount>& items, Fl_Font font,
                Fl_Fontsize size, int markSize);

    // The width left for an item's text in a group of the given width.
    static int textRoom(int groupWidth, int markSize);

    void onSelect(std::function<void(int)> handler) { onSelect_ = std::move(handler); }
    // -1 clears the selection.
    void setSelection(int index);
    int selection() const;
    Fl_Round_Button* item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    int markSize() const { return markSize_; }
    const std::string& caption() const { return caption_; }

    // The user picked item index, by mouse or keyboard.
    void userSelected(int index);

    // Tab leaves the group as a whole; the focus enters at the selected item.
    int handle(int event) override;

  protected:
    void draw() override;

  private:
    std::string caption_;
    Fl_Font font_;
    Fl_Fontsize size_;
    int markSize_;
    std::array<Fl_Round_Button*, ItemCount> items_{};
    std::function<void(int)> onSelect_;
};

} // namespace window
