// Three functions FLTK imports that the program is better without:
//  - Common Controls' _TrackMouseEvent (to hear when the pointer leaves a
//    window) would have Windows load Common Controls at every start, some
//    20 ms under Wine; it only hands the call to user32's TrackMouseEvent.
//  - The window takes no drops, yet FLTK registers every window as a drop
//    target: that sets COM's calls from other processes going (some 6 ms of
//    each start under Wine) and lets other programs' drags in for nothing.
//    The registration is answered here without being made.
//  - The Shell's DragQueryFileW, which only that drop target calls: with it
//    never registered, no drop is read, and the Shell (with the two
//    libraries it brings, some 5 ms more) is not loaded.
// The import slots FLTK's code reads are defined here, and the linker takes
// these over the import libraries' (app/CMakeLists.txt asks for them by
// name).
#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

namespace {

HRESULT WINAPI registerNoDropTarget(HWND, LPDROPTARGET) {
    return S_OK;
}

UINT WINAPI noDroppedFiles(HDROP, UINT, LPWSTR, UINT) {
    return 0;
}

} // namespace

extern "C" {
BOOL(WINAPI* __imp__TrackMouseEvent)(LPTRACKMOUSEEVENT) = TrackMouseEvent;
HRESULT(WINAPI* __imp_RegisterDragDrop)(HWND, LPDROPTARGET) = registerNoDropTarget;
UINT(WINAPI* __imp_DragQueryFileW)(HDROP, UINT, LPWSTR, UINT) = noDroppedFiles;
}
