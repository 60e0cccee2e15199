// Tells what Windows knows of the installed program, for the installer's
// tests that run under Wine: the Start-menu shortcut as the shell resolves
// it, every entry in Apps that carries the program's name with its values,
// and which file the running window's process was started from. One
// "name<TAB>value" per line, in UTF-8.
// windows.h first: the others need its types.
#include <windows.h>

#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

namespace {

// The length is passed explicitly, so no terminator is counted and none has to be cut off: the 8
// Cyrillic letters of "Лорвента" give 16 bytes. An empty text gives size 0 and an empty string.
std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

// Values go out through printf's %s, so the UTF-8 bytes are written as they are, up to the first
// null.
void say(const char* name, const std::wstring& value) {
    std::printf("%s\t%s\n", name, utf8(value).c_str());
}

// Needs COM initialized on this thread. The "shortcut" line is printed once the file is found,
// before the shell loads it, so that line without a "shortcut-target" means that the link exists
// but could not be read.
void reportShortcut() {
    PWSTR programs = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Programs, 0, nullptr, &programs))) {
        return;
    }
    const std::wstring path = std::wstring(programs) + L"\\Лорвента.lnk";
    // The shell allocated the folder's path; it may be freed here because path already holds a
    // copy.
    CoTaskMemFree(programs);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    say("shortcut", path);
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return;
    }
    // The link object starts out blank; its contents are loaded from disk through its second
    // interface, which holds a reference of its own.
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t text[MAX_PATH] = {};
            if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, 0))) {
                say("shortcut-target", text);
            }
            int index = 0;
            if (SUCCEEDED(link->GetIconLocation(text, MAX_PATH, &index))) {
                // Path and icon index share one value, as in "C:\a.exe,0".
                say("shortcut-icon", std::wstring(text) + L"," + std::to_wstring(index));
            }
        }
        file->Release();
    }
    link->Release();
}

// Every Apps entry of the user's that is named as the program, with its values.
void reportEntries() {
    const wchar_t* uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    HKEY all = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, uninstall, 0, KEY_READ, &all) != ERROR_SUCCESS) {
        return;
    }
    wchar_t key[256];
    for (DWORD i = 0;; ++i) {
        // The call replaces size with the length of the name it found, so it must be set again for
        // each key; otherwise a short name would leave too little room for the next.
        DWORD size = 256;
        if (RegEnumKeyExW(all, i, key, &size, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        HKEY entry = nullptr;
        if (RegOpenKeyExW(all, key, 0, KEY_READ, &entry) != ERROR_SUCCESS) {
            continue;
        }
        wchar_t shown[256] = {};
        // This size is in bytes, while the enumeration calls count a name's size in characters.
        DWORD shownSize = sizeof shown;
        if (RegGetValueW(entry, nullptr, L"DisplayName", RRF_RT_REG_SZ, nullptr, shown,
                         &shownSize) == ERROR_SUCCESS &&
            std::wstring(shown) == L"Лорвента") {
            // Printed ahead of the values, so the "entry-" lines that follow belong to this key.
            say("entry", key);
            wchar_t name[256];
            BYTE data[2048];
            for (DWORD v = 0;; ++v) {
                DWORD nameSize = 256;
                // Two bytes are held back for the terminator added below: at most 2046 are read,
                // which leaves data[2046] and data[2047] free.
                DWORD dataSize = sizeof data - sizeof(wchar_t);
                DWORD type = 0;
                if (RegEnumValueW(entry, v, name, &nameSize, nullptr, &type, data, &dataSize) !=
                    ERROR_SUCCESS) {
                    break;
                }
                // The key's default value has an empty name and is printed as plain "entry-".
                const std::string label = "entry-" + utf8(name);
                if (type == REG_DWORD) {
                    std::printf("%s\t%lu\n", label.c_str(),
                                static_cast<unsigned long>(*reinterpret_cast<DWORD*>(data)));
                } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
                    // A registry string may be stored without its terminator, and say reads up to
                    // a null, so one wide null is put after the data.
                    data[dataSize] = 0;
                    data[dataSize + 1] = 0;
                    say(label.c_str(), reinterpret_cast<const wchar_t*>(data));
                }
            }
        }
        RegCloseKey(entry);
    }
    RegCloseKey(all);
}

// Finds the window by its exact title, whatever its class, then goes from window to process to
// image path. With no such window, or a process that cannot be opened, no "running" line is
// printed.
void reportRunning() {
    HWND window = FindWindowW(nullptr, L"Лорвента");
    if (window == nullptr) {
        return;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // The limited right is enough to ask for the image path.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return;
    }
    wchar_t image[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (QueryFullProcessImageNameW(process, 0, image, &size)) {
        say("running", image);
    }
    CloseHandle(process);
}

} // namespace

int main() {
    // Has to come before reportShortcut, which creates a COM object; the other two reports use
    // none.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    reportShortcut();
    reportEntries();
    reportRunning();
    CoUninitialize();
    // Printed whatever the reports found, so output without this last line comes from a run that
    // was cut short.
    std::puts("end");
    return 0;
}
