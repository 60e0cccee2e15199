// The queue woken by a message posted to a message-only window of its own:
// it runs from any message loop of the thread, FLTK's or a modal one, and
// needs no desktop (FLTK's timers need a top-level window of their own).
// Where the thread's message queue is full and the post fails, a timer of
// the window's wakes it instead: Windows makes its message when the queue
// is read, so a full queue cannot lose it.
#include "app/accessibility/action_queue.h"

// windows.h first: the others need its types.
#include <windows.h>

namespace accessibility {

namespace {

constexpr UINT RunPending = WM_APP;
constexpr UINT_PTR RetryTimer = 1;
constexpr UINT RetryMilliseconds = 10;
constexpr const wchar_t* MailboxClass = L"lorventa.accessibility";

LRESULT CALLBACK mailboxProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* queue = reinterpret_cast<ActionQueue*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool timer = message == WM_TIMER && w == RetryTimer;
    if ((message != RunPending && !timer) || queue == nullptr) {
        return DefWindowProcW(window, message, w, l);
    }
    if (timer) {
        KillTimer(window, RetryTimer);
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

bool ActionQueue::wake() {
    if (mailbox_ == nullptr) {
        WNDCLASSW type{};
        type.lpfnWndProc = mailboxProcedure;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = MailboxClass;
        RegisterClassW(&type); // fails harmlessly when registered before
        HWND mailbox = CreateWindowW(MailboxClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     type.hInstance, nullptr);
        if (mailbox == nullptr) {
            return false; // asked again with the next action
        }
        SetWindowLongPtrW(mailbox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        mailbox_ = mailbox;
    }
    const auto mailbox = static_cast<HWND>(mailbox_);
    return PostMessageW(mailbox, RunPending, 0, 0) != 0 ||
           SetTimer(mailbox, RetryTimer, RetryMilliseconds, nullptr) != 0;
}

} // namespace accessibility
