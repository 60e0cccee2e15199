#include "app/accessibility/ole_calls.h"

#include <string>

namespace accessibility::msaa {

namespace {

template <typename Function> Function lookUp(HMODULE library, const char* name) {
    // The usual detour through a generic function pointer: GetProcAddress
    // gives every export the same type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// From the system's folder, never a file of that name beside the program
// (oleacc is no "known" library that Windows would take from there anyway).
HMODULE systemLibrary(const wchar_t* name) {
    if (HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        return library;
    }
    // Windows 7 without its update knows no such flag: the full path then.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

} // namespace

bool OleCalls::load() {
    oleacc_ = systemLibrary(L"oleacc.dll");
    oleaut32_ = systemLibrary(L"oleaut32.dll");
    if (oleacc_ == nullptr || oleaut32_ == nullptr) {
        return false;
    }
    lresultFromObject_ = lookUp<decltype(lresultFromObject_)>(oleacc_, "LresultFromObject");
    objectFromWindow_ = lookUp<decltype(objectFromWindow_)>(oleacc_, "AccessibleObjectFromWindow");
    allocString_ = lookUp<decltype(allocString_)>(oleaut32_, "SysAllocStringLen");
    return lresultFromObject_ != nullptr && objectFromWindow_ != nullptr && allocString_ != nullptr;
}

BSTR OleCalls::string(std::string_view utf8) const {
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return allocString_(wide.data(), static_cast<UINT>(wide.size()));
}

} // namespace accessibility::msaa
