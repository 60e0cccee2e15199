#include "app/platform/library_search.h"

#include <windows.h>

namespace platform {

void loadLibrariesFromTheSystemOnly() {
    // Looked up, not imported: Windows 7 has it only with its update
    // (KB2533623), and without it the program must still start.
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDirectories = reinterpret_cast<SetDirectories>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDirectories != nullptr && setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return;
    }
    // The most an old system allows: the working folder out of the search.
    SetDllDirectoryW(L"");
}

} // namespace platform
