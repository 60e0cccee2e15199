// What the window asks of an X11 window manager: a frame without maximise
// (Motif hints, and a maximised state taken back), and a legacy title that
// older managers decode.
#include "app/platform/x11_window_hints.h"
#include "app/platform/x11_properties.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform {

// openbox and kwin let no Motif hint take maximise away (only fixed-size
// windows lose it), so the state they set is taken back at once.
void MaximiseRefusal::propertyChanged(Atom property) {
    Display* display = fl_display;
    auto& [netState, maximisedVert, maximisedHorz] = atoms_;
    if (netState == 0) {
        const Atoms a = atoms(display);
        atoms_ = {a.netState, a.maximisedVert, a.maximisedHorz};
    }
    if (property != netState) {
        return;
    }
    const auto state = longs(display, fl_xid(&window_), netState);
    const bool maximised = std::any_of(state.begin(), state.end(), [&](long atom) {
        return static_cast<Atom>(atom) == maximisedVert || static_cast<Atom>(atom) == maximisedHorz;
    });
    // Refused once per request: a manager that declines the refusal keeps
    // the state (and may write it again, or change another part of it); it
    // is asked again only once it has been seen without the state.
    const bool refuse = maximised && !refused_;
    refused_ = maximised;
    if (refuse) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = fl_xid(&window_);
        request.xclient.message_type = netState;
        request.xclient.format = 32;
        request.xclient.data.l[0] = 0; // remove
        request.xclient.data.l[1] = static_cast<long>(maximisedVert);
        request.xclient.data.l[2] = static_cast<long>(maximisedHorz);
        request.xclient.data.l[3] = 1; // from an application
        XSendEvent(display, RootWindow(display, fl_screen), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XFlush(display);
    }
}

void requestNoMaximise(Fl_Window& window) {
    if (!window.shown()) {
        return;
    }
    Display* display = fl_display;
    const Atom motifHints = atoms(display).motifHints;
    const std::array<long, 5> motif = noMaximiseMotifHints();
    const auto current = longs(display, fl_xid(&window), motifHints);
    if (std::equal(current.begin(), current.end(), motif.begin(), motif.end())) {
        return; // xfwm4 answers each rewrite with a configure
    }
    XChangeProperty(display, fl_xid(&window), motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif.data()),
                    static_cast<int>(motif.size()));
    XFlush(display);
}

void setLegacyTitle(Fl_Window& window, const char* utf8Title) {
    if (!window.shown()) {
        return;
    }
    char* list[] = {const_cast<char*>(utf8Title)};
    XTextProperty text{};
    if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &text) >= Success) {
        XSetWMName(fl_display, fl_xid(&window), &text);
        XSetWMIconName(fl_display, fl_xid(&window), &text);
        XFree(text.value);
    }
}

} // namespace platform
