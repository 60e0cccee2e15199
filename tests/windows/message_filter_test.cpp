// The program's filters in front of a window's own procedure: what they
// answer stays with them, the rest reaches the window, and the window gets
// its own procedure back when the last filter goes, in whatever order they
// go, from inside a message too.
#include "app/platform/win32_message_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::addMessageFilter;
using platform::removeMessageFilter;

constexpr UINT Asked = WM_APP + 1;  // answered by the filter named in w
constexpr UINT Passed = WM_APP + 2; // answered by no filter
constexpr LRESULT WindowsOwn = 7;   // what the window's own procedure answers

// What a filter saw, and what it does.
struct Filter {
    std::string name;
    int answers = 0;        // the w of the Asked messages it answers
    HWND leaveOn = nullptr; // takes itself away on WM_NCDESTROY
    std::vector<std::string>* log = nullptr;

    static bool see(void* data, HWND window, UINT message, WPARAM w, LPARAM, LRESULT& result) {
        auto* f = static_cast<Filter*>(data);
        if (message == Asked || message == Passed || message == WM_NCDESTROY) {
            f->log->push_back(f->name + (message == WM_NCDESTROY ? " destroy" : " message"));
        }
        if (message == WM_NCDESTROY && f->leaveOn == window) {
            removeMessageFilter(window, see, f);
        }
        if (message == Asked && static_cast<int>(w) == f->answers) {
            result = 100 + f->answers;
            return true;
        }
        return false;
    }
};

// The window's own procedure; its log is in the window's user data.
LRESULT CALLBACK ownProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* windowLog =
        reinterpret_cast<std::vector<std::string>*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (windowLog != nullptr &&
        (message == Asked || message == Passed || message == WM_NCDESTROY)) {
        windowLog->push_back(message == WM_NCDESTROY ? "window destroy" : "window message");
        if (message != WM_NCDESTROY) {
            return WindowsOwn;
        }
    }
    return DefWindowProcW(window, message, w, l);
}

class MessageFilters : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSW c{};
        c.lpfnWndProc = ownProcedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"MessageFilterTest";
        RegisterClassW(&c);
        window = CreateWindowW(L"MessageFilterTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log));
        first = {"first", 1, nullptr, &log};
        second = {"second", 2, nullptr, &log};
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    WNDPROC procedure() const {
        return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    }

    std::vector<std::string> log;
    HWND window = nullptr;
    Filter first;
    Filter second;
};

TEST_F(MessageFilters, AnswerWhatTheyTakeAndPassTheRestOnInOrder) {
    ASSERT_TRUE(addMessageFilter(window, Filter::see, &first));
    ASSERT_TRUE(addMessageFilter(window, Filter::see, &second));
    EXPECT_EQ(SendMessageW(window, Asked, 1, 0), 101);
    EXPECT_EQ(log, (std::vector<std::string>{"first message"}));
    log.clear();
    EXPECT_EQ(SendMessageW(window, Asked, 2, 0), 102);
    EXPECT_EQ(log, (std::vector<std::string>{"first message", "second message"}));
    log.clear();
    EXPECT_EQ(SendMessageW(window, Passed, 0, 0), WindowsOwn);
    EXPECT_EQ(log, (std::vector<std::string>{"first message", "second message", "window message"}));
}

TEST_F(MessageFilters, TheWindowGetsItsOwnProcedureBackWhenTheLastGoesInEitherOrder) {
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "first goes first" : "second goes first");
        ASSERT_TRUE(addMessageFilter(window, Filter::see, &first));
        ASSERT_TRUE(addMessageFilter(window, Filter::see, &second));
        EXPECT_NE(procedure(), ownProcedure);
        removeMessageFilter(window, Filter::see, firstGoesFirst ? &first : &second);
        log.clear();
        EXPECT_EQ(SendMessageW(window, Passed, 0, 0), WindowsOwn);
        EXPECT_EQ(log, (std::vector<std::string>{
                           firstGoesFirst ? "second message" : "first message", "window message"}));
        removeMessageFilter(window, Filter::see, firstGoesFirst ? &second : &first);
        EXPECT_EQ(procedure(), ownProcedure);
        removeMessageFilter(window, Filter::see, &first); // gone already: nothing happens
        EXPECT_EQ(procedure(), ownProcedure);
    }
}

TEST_F(MessageFilters, AllHearTheWindowGoAndMayLeaveAsItDoes) {
    // As the screen-reader server does; the last to leave ends the chain
    // while the message is still going round.
    first.leaveOn = window;
    second.leaveOn = window;
    ASSERT_TRUE(addMessageFilter(window, Filter::see, &first));
    ASSERT_TRUE(addMessageFilter(window, Filter::see, &second));
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_EQ(log, (std::vector<std::string>{"first destroy", "second destroy", "window destroy"}));
    // Gone with the window: taking a filter away later is harmless.
    removeMessageFilter(window, Filter::see, &second);
}

TEST_F(MessageFilters, NoFilterOnAWindowThatIsGone) {
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(addMessageFilter(window, Filter::see, &first));
}

} // namespace
