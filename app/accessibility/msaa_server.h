#pragma once

#include "app/accessible_form.h"

#include <windows.h>

#include <memory>

// Serves the form to Windows screen readers through Active Accessibility,
// which NVDA and JAWS read directly and Narrator through Windows' own proxy
// to UI Automation.
namespace accessibility::msaa {

struct Link;

// Started on the first request for the window's client object; it loads
// what it needs then. While it lives it reports the form's changes as
// WinEvents, compared once per turn of FLTK's loop.
class Server {
  public:
    // Null where the system's accessibility libraries cannot be loaded, or
    // the thread cannot join a COM apartment. The server joins one itself
    // (handing objects to other processes needs it), whatever the toolkit
    // did, and leaves it as it goes.
    static std::unique_ptr<Server> start(AccessibleForm& form, HWND window);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The answer to WM_GETOBJECT for OBJID_CLIENT.
    LRESULT answerClient(WPARAM flags) const;

  private:
    class Tree;
    Server(std::unique_ptr<Tree> tree, bool joinedApartment);
    bool joinedApartment_; // one CoUninitialize owed; destroyed after tree_
    std::unique_ptr<Tree> tree_;
};

} // namespace accessibility::msaa
