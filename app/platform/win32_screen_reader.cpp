// Windows screen readers ask a window for its accessible objects with
// WM_GETOBJECT. The program's window procedure is FLTK's; once the window
// exists it is wrapped by one that answers the request for the client area
// from the Active Accessibility server, started on the first such request.
// Everything else goes on to FLTK's procedure untouched.
#include "app/platform/screen_reader.h"

#include "app/accessibility/msaa_server.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

namespace {

constexpr const wchar_t* HookProperty = L"lorventa.screen-reader";

class ClientObjectHook : public ScreenReaderSupport {
  public:
    explicit ClientObjectHook(accessibility::AccessibleForm& form) : form_(form) {
        Fl::add_check(attach, this);
    }

    ~ClientObjectHook() override {
        Fl::remove_check(attach, this);
        detach();
    }

    ClientObjectHook(const ClientObjectHook&) = delete;
    ClientObjectHook& operator=(const ClientObjectHook&) = delete;

  private:
    // Checks run before the loop first waits for messages, so a request
    // from outside cannot come before the window is wrapped.
    static void attach(void* self) {
        auto* hook = static_cast<ClientObjectHook*>(self);
        Fl_Window* window = Fl::first_window();
        if (window == nullptr || !window->shown()) {
            return;
        }
        Fl::remove_check(attach, self);
        hook->window_ = fl_xid(window);
        SetPropW(hook->window_, HookProperty, hook);
        hook->toolkitProcedure_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hook->window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
    }

    void detach() {
        server_.reset();
        if (window_ == nullptr) {
            return;
        }
        if (GetWindowLongPtrW(window_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&procedure)) {
            SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(toolkitProcedure_));
        }
        RemovePropW(window_, HookProperty);
        window_ = nullptr;
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
        auto* hook = static_cast<ClientObjectHook*>(GetPropW(window, HookProperty));
        if (hook == nullptr) {
            return DefWindowProcW(window, message, w, l);
        }
        const WNDPROC toolkit = hook->toolkitProcedure_;
        // The object id comes as a 32-bit number, whatever the width of l.
        if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(l)) == OBJID_CLIENT) {
            if (hook->server_ == nullptr) {
                hook->server_ = accessibility::msaa::Server::start(hook->form_, window);
            }
            if (hook->server_ != nullptr) {
                return hook->server_->answerClient(w);
            }
        } else if (message == WM_NCDESTROY) {
            // Objects screen readers still hold are cut off with the window.
            hook->detach();
        }
        return CallWindowProcW(toolkit, window, message, w, l);
    }

    accessibility::AccessibleForm& form_;
    HWND window_ = nullptr;
    WNDPROC toolkitProcedure_ = nullptr;
    std::unique_ptr<accessibility::msaa::Server> server_;
};

} // namespace

std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form) {
    return std::make_unique<ClientObjectHook>(form);
}

} // namespace platform
