/*
 * Fills Xlib's atom cache ahead of FLTK. The cache belongs to one connection, so this must run on
 * the same Display that is later given to fl_open_display, and before that call.
 */
#include "app/platform/x11_display_steps.h"
#include "app/platform/x11_properties.h"

namespace x11 {

// The atoms FLTK asks for one by one as it opens the display, asked for in
// one round trip instead; Xlib keeps the answers, so FLTK's own requests
// never reach the server.
void preloadToolkitAtoms(Display* display) {
    // Atom names match byte for byte, so the two spellings of the UTF-8 text type are separate
    // atoms and both are listed. The order is free, since nothing reads the results by position. A
    // name left out would cost FLTK a round trip of its own but change nothing else.
    const char* const names[] = {"WM_DELETE_WINDOW",
                                 "WM_PROTOCOLS",
                                 "_MOTIF_WM_HINTS",
                                 "TARGETS",
                                 "CLIPBOARD",
                                 "TIMESTAMP",
                                 "PRIMARY_TIMESTAMP",
                                 "CLIPBOARD_TIMESTAMP",
                                 "XdndAware",
                                 "XdndSelection",
                                 "XdndEnter",
                                 "XdndTypeList",
                                 "XdndPosition",
                                 "XdndLeave",
                                 "XdndDrop",
                                 "XdndStatus",
                                 "XdndActionCopy",
                                 "XdndFinished",
                                 "text/uri-list",
                                 "text/plain;charset=UTF-8",
                                 "text/plain;charset=utf-8",
                                 "text/plain",
                                 "TEXT",
                                 "COMPOUND_TEXT",
                                 "UTF8_STRING",
                                 "image/bmp",
                                 "image/png",
                                 "INCR",
                                 "_NET_WM_PID",
                                 "_NET_WM_NAME",
                                 "_NET_WM_ICON_NAME",
                                 "_NET_SUPPORTING_WM_CHECK",
                                 "_NET_WM_STATE",
                                 "_NET_WM_STATE_FULLSCREEN",
                                 "_NET_WM_FULLSCREEN_MONITORS",
                                 "_NET_WORKAREA",
                                 "_NET_WM_ICON",
                                 "_NET_ACTIVE_WINDOW"};
    // The returned atoms are dropped because only the cache matters. internAtoms passes False for
    // only_if_exists, so names the server does not know yet are created and get an answer to cache
    // too.
    internAtoms(display, names);
}

} // namespace x11
