#pragma once

#include <windows.h>

// The program's own look at a window's messages before the window's
// procedure (FLTK's) gets them: the screen-reader server answers
// WM_GETOBJECT, the scheme watch hears of changed colours. Common Controls'
// SetWindowSubclass does the same, but loading that library costs every
// start some 20 ms under Wine, for nothing else the program needs.
namespace platform {

// Sees one message; answers it by setting result and returning true, or
// returns false to pass it on. WM_NCDESTROY always goes on to the window.
using MessageFilter = bool (*)(void* data, HWND window, UINT message, WPARAM w, LPARAM l,
                               LRESULT& result);

// Puts the filter in front of the window's procedure, after those already
// there. False if the window is gone or has the most filters it can take.
bool addMessageFilter(HWND window, MessageFilter filter, void* data);

// Takes the filter away; also from inside a filter, while messages come.
// When the last one goes, the window gets its own procedure back.
void removeMessageFilter(HWND window, MessageFilter filter, void* data);

} // namespace platform
