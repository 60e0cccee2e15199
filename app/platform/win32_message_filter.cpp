#include "app/platform/win32_message_filter.h"

#include <algorithm>
#include <array>
#include <memory>

namespace platform {

namespace {

// The window's filters and the procedure they stand in front of. The window
// owns it, through a property: made with the first filter, gone with the
// last one or with the window.
struct Chain {
    struct Entry {
        MessageFilter filter = nullptr;
        void* data = nullptr;
    };
    WNDPROC next = nullptr;
    std::array<Entry, 4> entries{};
    std::size_t count = 0;

    bool holds(const Entry& e) const {
        return std::any_of(entries.begin(), entries.begin() + count, [&](const Entry& held) {
            return held.filter == e.filter && held.data == e.data;
        });
    }
};

constexpr wchar_t Property[] = L"Lorventa.MessageFilters";

Chain* chainOf(HWND window) {
    return static_cast<Chain*>(GetPropW(window, Property));
}

LRESULT CALLBACK filteringProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

// Gives the window its own procedure back and ends the chain, unless
// another procedure has been put in front of this one since: the chain
// then stays, empty, to pass messages on.
void endChain(HWND window, Chain* chain, bool windowGoing) {
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (!windowGoing && current != filteringProcedure) {
        return;
    }
    if (current == filteringProcedure) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->next));
    }
    RemovePropW(window, Property);
    const std::unique_ptr<Chain> owned(chain); // the property's, until here
}

LRESULT CALLBACK filteringProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    Chain* chain = chainOf(window);
    if (chain == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    const WNDPROC next = chain->next;
    // A filter may take itself or another away, the last one too: the
    // entries are read from a copy, and each is asked only while it is
    // still there.
    const auto entries = chain->entries;
    const std::size_t count = chain->count;
    for (std::size_t i = 0; i < count && chain != nullptr; ++i) {
        LRESULT result = 0;
        if (chain->holds(entries[i]) &&
            entries[i].filter(entries[i].data, window, message, w, l, result) &&
            message != WM_NCDESTROY) {
            return result;
        }
        chain = chainOf(window);
    }
    if (message == WM_NCDESTROY && chain != nullptr) {
        endChain(window, chain, true);
    }
    return CallWindowProcW(next, window, message, w, l);
}

} // namespace

bool addMessageFilter(HWND window, MessageFilter filter, void* data) {
    if (!IsWindow(window)) {
        return false;
    }
    Chain* chain = chainOf(window);
    if (chain == nullptr) {
        auto made = std::make_unique<Chain>();
        if (!SetPropW(window, Property, made.get())) {
            return false;
        }
        made->next = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(filteringProcedure)));
        if (made->next == nullptr) {
            RemovePropW(window, Property);
            return false;
        }
        chain = made.release(); // the window's property owns it now
    }
    if (chain->count == chain->entries.size()) {
        return false;
    }
    chain->entries[chain->count++] = {filter, data};
    return true;
}

void removeMessageFilter(HWND window, MessageFilter filter, void* data) {
    Chain* chain = chainOf(window);
    if (chain == nullptr) {
        return;
    }
    const auto end = chain->entries.begin() + chain->count;
    const auto kept = std::remove_if(chain->entries.begin(), end, [&](const Chain::Entry& e) {
        return e.filter == filter && e.data == data;
    });
    std::fill(kept, end, Chain::Entry{});
    chain->count = static_cast<std::size_t>(kept - chain->entries.begin());
    if (chain->count == 0) {
        endChain(window, chain, false);
    }
}

} // namespace platform
