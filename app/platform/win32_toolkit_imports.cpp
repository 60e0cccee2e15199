// Two functions FLTK imports from libraries of their own, which Windows
// would then load at every start: Common Controls for _TrackMouseEvent (to
// hear when the pointer leaves a window) and the Shell for DragQueryFileW
// (to read the names of files dropped on a window). Loading Common Controls
// alone costs a start some 20 ms under Wine, and the Shell (with the two
// libraries it brings) some 5 ms more. The import slots FLTK's code reads
// are defined here instead, and the linker takes these over the import
// libraries' (app/CMakeLists.txt asks for them by name).
#include <windows.h>

#include <shellapi.h>

namespace {

// The Shell's own, loaded when files are first dropped on the window. The
// Shell is one of the system's known libraries: Windows loads it from the
// system folder only, whatever the search path.
UINT WINAPI dragQueryFileFromTheShell(HDROP drop, UINT index, LPWSTR name, UINT size) {
    using Query = UINT(WINAPI*)(HDROP, UINT, LPWSTR, UINT);
    static const auto query = [] {
        const HMODULE shell = LoadLibraryW(L"shell32.dll");
        return shell == nullptr ? nullptr
                                : reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
                                      GetProcAddress(shell, "DragQueryFileW")));
    }();
    return query != nullptr ? query(drop, index, name, size) : 0; // no files
}

} // namespace

extern "C" {
// Common Controls' _TrackMouseEvent only hands its call to this one, in
// every Windows the program runs on.
BOOL(WINAPI* __imp__TrackMouseEvent)(LPTRACKMOUSEEVENT) = TrackMouseEvent;
UINT(WINAPI* __imp_DragQueryFileW)(HDROP, UINT, LPWSTR, UINT) = dragQueryFileFromTheShell;
}
