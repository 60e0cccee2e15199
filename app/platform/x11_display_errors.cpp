#include "app/platform/x11_display_steps.h"

#include <FL/Fl.H>

#include <cstdio>

namespace platform {

namespace {

// A protocol error is answered inside Xlib, where no further request may be
// made: it is passed on as a warning, which only writes to standard error.
int protocolError(Display* display, XErrorEvent* event) {
    char request[128];
    char requestName[128];
    char error[128];
    std::snprintf(request, sizeof request, "XRequest.%d", event->request_code);
    XGetErrorDatabaseText(display, "", request, request, requestName, sizeof requestName);
    XGetErrorText(display, event->error_code, error, sizeof error);
    Fl::warning("%s: %s 0x%lx", requestName, error, event->resourceid);
    return 0;
}

int connectionLost(Display*) {
    Fl::fatal("the connection to the X display was lost");
    return 0;
}

} // namespace

void reportDisplayErrors() {
    XSetErrorHandler(protocolError);
    XSetIOErrorHandler(connectionLost);
}

} // namespace platform
