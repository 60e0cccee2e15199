#pragma once

#include <functional>
#include <optional>

class Fl_Window;

// The colours of the desktop's scheme that a classic form is drawn in, and
// word of their change while the program runs. Where the desktop has no
// such scheme for the program (X11), the form keeps its own look.
namespace platform {

struct Rgb {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    bool operator==(const Rgb&) const = default;
};

struct SchemeColours {
    Rgb face;       // the form, the answer group and the buttons
    Rgb text;       // the labels, the answers and the group's caption
    Rgb buttonText; // the buttons' captions
    // A disabled caption; none: the toolkit fades the caption into the face.
    std::optional<Rgb> disabledText;
    // The pale picture stays off while a high-contrast scheme is on, and
    // wherever the scheme's text is light: light text on it is unreadable.
    bool pictureShown = true;
    bool operator==(const SchemeColours&) const = default;
};

SchemeColours schemeColours();

// What the platform's scheme says, as read from it.
struct SystemScheme {
    Rgb buttonFace;
    Rgb windowText;
    Rgb buttonText;
    Rgb grayText;
    bool highContrast = false;
};

// The form's colours under a scheme (scheme_rule.cpp): the scheme's own
// colours, and the picture only under dark text outside high contrast.
SchemeColours formColoursUnder(const SystemScheme& scheme);

// Calls changed when the scheme may have changed; nothing where the
// platform does not tell.
class SchemeWatch {
  public:
    explicit SchemeWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
    ~SchemeWatch();
    SchemeWatch(const SchemeWatch&) = delete;
    SchemeWatch& operator=(const SchemeWatch&) = delete;

    // Call once the window is shown.
    void attach(Fl_Window& window);
    // The same for a window of the platform's own (a Windows HWND).
    void attachNative(void* window);

  private:
    std::function<void()> changed_;
    void* window_ = nullptr; // the native window, while watched
};

} // namespace platform
