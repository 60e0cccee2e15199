// The floor for any X11 window: a plain Xlib window of the same size that
// fills itself with the form colour and draws one line of text.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 489, 291, 333,
                                              233, 0, 0, 0xd4d0c8);
    XStoreName(display, window, "bare-xlib");
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &close, 1);
    XMapWindow(display, window);
    const GC gc = DefaultGC(display, screen);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XSetForeground(display, gc, 0xd4d0c8);
            XFillRectangle(display, window, gc, 0, 0, 333, 233);
            XSetForeground(display, gc, 0);
            XDrawString(display, window, gc, 8, 36, "Lorventa", 8);
        } else if (event.type == ClientMessage) {
            break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
