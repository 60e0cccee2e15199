// The queue woken by a message posted to a message-only window of its own:
// it runs from any message loop of the thread, FLTK's or a modal one, and
// needs no desktop (FLTK's timers need a top-level window of their own).
#include "app/accessibility/action_queue.h"

// windows.h first: the others need its types.
#include <windows.h>

#include <utility>

namespace accessibility {

namespace {

constexpr UINT RunPending = WM_APP;
constexpr const wchar_t* MailboxClass = L"lorventa.accessibility";

LRESULT CALLBACK mailboxProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* queue = reinterpret_cast<ActionQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != RunPending || queue == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    ActionQueue::run(queue);
    return 0;
}

} // namespace

ActionQueue::~ActionQueue() {
    if (mailbox_ != nullptr) {
        DestroyWindow(static_cast<HWND>(mailbox_)); // and with it what was posted to it
    }
}

void ActionQueue::push(std::function<void()> action) {
    if (mailbox_ == nullptr) {
        WNDCLASSW type{};
        type.lpfnWndProc = mailboxProcedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = MailboxClass;
        RegisterClassW(&type); // fails harmlessly when registered before
        HWND mailbox = CreateWindowW(MailboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     type.hInstance, nullptr);
        if (mailbox == nullptr) {
            return; // no way to run it later: dropped, as at the end
        }
        SetWindowLongPtrW(mailbox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mailbox_ = mailbox;
    }
    if (pending_.empty()) {
        PostMessageW(static_cast<HWND>(mailbox_), RunPending, 0, 0);
    }
    pending_.push_back(std::move(action));
}

} // namespace accessibility
