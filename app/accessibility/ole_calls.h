#pragma once

// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>

#include <string_view>

namespace accessibility::msaa {

// The few calls of Active Accessibility and OLE Automation the server
// needs, from libraries loaded when a screen reader first asks: a program
// nobody reads loads neither, and imports only what it always needs.
class OleCalls {
  public:
    // Loads both libraries; false (and nothing usable) where either fails.
    // They stay loaded for the program's life: objects handed out may be
    // marshalled through them after the server is gone.
    bool load();

    LRESULT resultFromObject(REFIID type, WPARAM flags, IUnknown* object) const {
        return lresultFromObject_(type, flags, object);
    }
    HRESULT objectFromWindow(HWND window, DWORD id, REFIID type, void** object) const {
        return objectFromWindow_(window, id, type, object);
    }
    // A string for a caller to free, from UTF-8; null when out of memory.
    BSTR string(std::string_view utf8) const;

  private:
    HMODULE oleacc_ = nullptr;
    HMODULE oleaut32_ = nullptr;
    decltype(&LresultFromObject) lresultFromObject_ = nullptr;
    decltype(&AccessibleObjectFromWindow) objectFromWindow_ = nullptr;
    decltype(&SysAllocStringLen) allocString_ = nullptr;
};

} // namespace accessibility::msaa
