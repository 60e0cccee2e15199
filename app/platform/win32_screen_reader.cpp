// Windows screen readers ask a window for its accessible objects with
// WM_GETOBJECT. The program's window procedure is FLTK's; once the window
// exists a filter in front of it answers the request for the client area
// from the Active Accessibility server, started on the first such request.
// Every other message goes on to FLTK's procedure untouched.
#include "app/platform/screen_reader.h"

#include "app/window_stage_action.h"

#include "app/accessibility/msaa_server.h"
#include "app/platform/win32_message_filter.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace platform {

namespace {

class ClientObjectHook : public ScreenReaderSupport {
  public:
    explicit ClientObjectHook(accessibility::AccessibleForm& form) : form_(form) {}
    ~ClientObjectHook() override { detach(); }

  private:
    void attach(Fl_Window& window) {
        if (addMessageFilter(fl_xid(&window), answer, this)) {
            window_ = fl_xid(&window);
        }
    }

    void detach() {
        // Objects screen readers still hold are cut off with the server.
        server_.reset();
        if (window_ != nullptr) {
            removeMessageFilter(window_, answer, this);
            window_ = nullptr;
        }
    }

    static bool answer(void* self, HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) {
        auto* hook = static_cast<ClientObjectHook*>(self);
        // The object id comes as a 32-bit number, whatever the width of l.
        if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(l)) == OBJID_CLIENT) {
            if (hook->server_ == nullptr) {
                hook->server_ = accessibility::msaa::Server::start(hook->form_, window);
            }
            if (hook->server_ != nullptr) {
                result = hook->server_->answerClient(w);
                return true;
            }
        } else if (message == WM_NCDESTROY) {
            hook->detach();
        }
        return false;
    }

    accessibility::AccessibleForm& form_;
    HWND window_ = nullptr;
    std::unique_ptr<accessibility::msaa::Server> server_;
    // Before the loop first waits for messages, so a request from outside
    // cannot come before the filter is in place.
    window::WindowStageAction shown_{window::WindowStageAction::Stage::Shown,
                                     [this](Fl_Window& w) { attach(w); }};
};

} // namespace

std::unique_ptr<ScreenReaderSupport> startScreenReaderSupport(accessibility::AccessibleForm& form) {
    return std::make_unique<ClientObjectHook>(form);
}

} // namespace platform
