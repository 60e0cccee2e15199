// Where the window goes on X11: its outer frame's corner at a given place,
// kept inside the work area. The window is mapped on a guess of its frame
// (asked of the window manager where it answers such a request) and placed
// by the real frame once the manager has put it on.
#include "app/platform/x11_frame_placement.h"
#include "app/platform/x11_properties.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace platform {

namespace {

using FrameExtents = std::array<long, 4>; // left, right, top, bottom

// A usual frame, for a manager that tells its frame only once it is on.
constexpr FrameExtents UsualFrame{4, 4, 26, 4};

// Waits up to a time limit for the window manager to set a property on a
// window of ours, taking only that window's events off the queue.
bool awaitProperty(Display* display, Window window, Atom property, int milliseconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        XEvent event;
        while (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) {
            if (event.xproperty.atom == property) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            limit - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left.count())) > 0) {
            XEventsQueued(display, QueuedAfterReading);
        }
    }
}

// The frame the window manager will put around a window like ours, asked of
// it before our window exists (_NET_REQUEST_FRAME_EXTENTS on a stand-in), so
// that the window can be mapped at its final place.
FrameExtents askedFrameExtents(Display* display, const Atoms& a) {
    const Window root = RootWindow(display, fl_screen);
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window standIn = XCreateWindow(display, root, 0, 0, 100, 100, 0, CopyFromParent,
                                         InputOutput, CopyFromParent, CWEventMask, &attributes);
    const std::array<long, 5> motif = noMaximiseMotifHints();
    XChangeProperty(display, standIn, a.motifHints, a.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif.data()),
                    static_cast<int>(motif.size()));
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = standIn;
    request.xclient.message_type = a.requestFrameExtents;
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    FrameExtents frame = UsualFrame; // should the manager not answer after all
    if (awaitProperty(display, standIn, a.frameExtents, 250)) {
        if (const auto extents = longs(display, standIn, a.frameExtents); extents.size() == 4) {
            std::copy(extents.begin(), extents.end(), frame.begin());
        }
    }
    XDestroyWindow(display, standIn);
    return frame;
}

// Whether a window manager runs. Its check window on the root says so, but
// a manager replaced by another (GNOME's restart) may take the new one's
// check away as it leaves; the manager's selection stays with the new one.
bool windowManagerRuns(Display* display, const Atoms& a) {
    const Window root = RootWindow(display, fl_screen);
    if (!longs(display, root, a.supportingWmCheck).empty()) {
        return true;
    }
    const std::string selection = "WM_S" + std::to_string(fl_screen);
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

// Where the client area goes so that a frame of the given extents around it
// has its corner at left, top, kept inside the current desktop's work area.
std::array<int, 2> clientPlace(Display* display, const Atoms& a, bool managed,
                               const FrameExtents& frame, int width, int height, int left,
                               int top) {
    const Window root = RootWindow(display, fl_screen);
    const long outerW = width + frame[0] + frame[1];
    const long outerH = height + frame[2] + frame[3];

    // The work area of the current desktop, else the whole screen.
    long areaX = 0;
    long areaY = 0;
    long areaW = DisplayWidth(display, fl_screen);
    long areaH = DisplayHeight(display, fl_screen);
    const auto areas = managed ? longs(display, root, a.workArea) : std::vector<long>{};
    const auto desktop = managed ? longs(display, root, a.currentDesktop) : std::vector<long>{};
    const std::size_t index =
        desktop.empty() ? 0 : static_cast<std::size_t>(std::max(0L, desktop[0])) * 4;
    if (areas.size() >= index + 4 && areas[index + 2] > 0 && areas[index + 3] > 0) {
        areaX = areas[index];
        areaY = areas[index + 1];
        areaW = areas[index + 2];
        areaH = areas[index + 3];
    }
    // Right and bottom first: where the frame is larger than the area, its
    // top-left corner (the title bar) is the part kept in view.
    auto fit = [](long want, long size, long start, long length) {
        return std::max(start, std::min(want, start + length - size));
    };
    // FLTK maps windows with static gravity: the position it is given is the
    // client area's, so the frame's own size is added to the frame's place.
    return {static_cast<int>(fit(left, outerW, areaX, areaW) + frame[0]),
            static_cast<int>(fit(top, outerH, areaY, areaH) + frame[2])};
}

} // namespace

void FramePlacement::place(int left, int top) {
    left_ = left;
    top_ = top;
    Display* display = fl_display;
    const Window root = RootWindow(display, fl_screen);
    const Atoms a = atoms(display);
    frameExtents_ = a.frameExtents;
    const bool managed = windowManagerRuns(display, a);
    // The frame is only guessed here, so that the window can be mapped at
    // once near its place: the real one, set on the window once the manager
    // has framed it, decides where it goes (watch), however late it comes.
    FrameExtents guess{0, 0, 0, 0};
    if (managed) {
        // kwin and sway do not answer the request, nor list it among what
        // they support.
        const auto supported = longs(display, root, a.supported);
        const bool answersRequest =
            std::find(supported.begin(), supported.end(),
                      static_cast<long>(a.requestFrameExtents)) != supported.end();
        guess = answersRequest ? askedFrameExtents(display, a) : UsualFrame;
    }
    awaiting_ = true;
    const auto [x, y] =
        clientPlace(display, a, managed, guess, window_.w(), window_.h(), left, top);
    window_.position(x, y);
}

void FramePlacement::propertyChanged(Atom property) {
    if (!awaiting_ || property != frameExtents_) {
        return;
    }
    Display* display = fl_display;
    const Window xid = fl_xid(&window_);
    const auto extents = longs(display, xid, property);
    // mutter 48 sets no frame at all before it has framed the window.
    if (extents.size() != 4 ||
        std::all_of(extents.begin(), extents.end(), [](long side) { return side == 0; })) {
        return;
    }
    awaiting_ = false; // once: later moves are the user's
    FrameExtents frame{};
    std::copy(extents.begin(), extents.end(), frame.begin());
    const auto [left, top] =
        clientPlace(display, atoms(display), true, frame, window_.w(), window_.h(), left_, top_);
    // Where the client area really is: FLTK's own idea may still be the
    // place it asked for, which the manager need not have granted.
    int nowLeft = 0;
    int nowTop = 0;
    Window child = 0;
    XTranslateCoordinates(display, xid, RootWindow(display, fl_screen), 0, 0, &nowLeft, &nowTop,
                          &child);
    if (left != nowLeft || top != nowTop) {
        if (left == window_.x() && top == window_.y()) {
            XMoveWindow(display, xid, left, top); // FLTK would see no move to make
        } else {
            window_.position(left, top);
        }
    }
}

} // namespace platform
