// The Active Accessibility server in its own process, on a form of the
// test's own: ids a screen reader may pass, where objects lie, what actions
// do and when, and objects held after the server is gone.
#include "app/accessibility/msaa_server.h"
#include "tests/support/fake_form.h"

#include <gtest/gtest.h>

#include <FL/Fl.H>
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using accessibility::FormSnapshot;
using accessibility::Part;

// Turns FLTK's loop for a while, as the program does.
void turnTheLoop() {
    // The wait is a fixed 300 ms and not a wait for some condition, because several callers check
    // that nothing happens. Each Fl::wait gives up after about 10 ms without an event, so the
    // deadline is looked at often even on an idle loop.
    const DWORD end = GetTickCount() + 300;
    while (GetTickCount() < end) {
        Fl::wait(0.01);
    }
}

// A VT_I4 variant owns no memory, so callers pass the result straight into a call and never clear
// it.
VARIANT id(long value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

class MsaaServer : public ::testing::Test {
  protected:
    // COM is set up before the server starts, and the window before both need it. A failed ASSERT
    // leaves this method early but TearDown still runs, which is why client may be null there.
    void SetUp() override {
        CoInitialize(nullptr);
        // A message-only window is never shown; the coordinates and texts the tests expect are
        // those of the form, not of this window.
        window = CreateWindowW(L"STATIC", L"Лорвента", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                               nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        server = accessibility::msaa::Server::start(form, window);
        ASSERT_NE(server, nullptr);
        // A positive answer is a packed object reference, as a window returns it for WM_GETOBJECT.
        // ObjectFromLresult unpacks it once, and the reference it gives belongs to the fixture
        // until TearDown.
        const LRESULT answer = server->answerClient(0);
        ASSERT_GT(answer, 0);
        ASSERT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&client)),
                  S_OK);
    }
    void TearDown() override {
        if (client != nullptr) {
            client->Release();
        }
        // Does nothing where a test has already reset the server. COM objects go before
        // CoUninitialize.
        server.reset();
        DestroyWindow(window);
        CoUninitialize();
    }

    // The caller owns the object returned and must release it; null means the server refused the
    // id. QueryInterface takes a reference of its own, so the one on the IDispatch is given back
    // here.
    IAccessible* child(IAccessible* parent, long position) {
        IDispatch* dispatch = nullptr;
        if (parent->get_accChild(id(position), &dispatch) != S_OK) {
            return nullptr;
        }
        IAccessible* object = nullptr;
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
        dispatch->Release();
        return object;
    }

    // Role and state have the same signature, so one helper reads either through a member pointer.
    // A failed call gives -1.
    long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
                IAccessible* object, long which = CHILDID_SELF) {
        VARIANT value;
        VariantInit(&value);
        return (object->*get)(id(which), &value) == S_OK ? value.lVal : -1;
    }

    // The length comes from the BSTR itself. A failed call gives an empty string, the same as an
    // empty name; SysFreeString accepts the null left by a failure.
    std::wstring name(IAccessible* object, long which = CHILDID_SELF) {
        BSTR text = nullptr;
        std::wstring out;
        if (object->get_accName(id(which), &text) == S_OK) {
            out.assign(text, SysStringLen(text));
        }
        SysFreeString(text);
        return out;
    }

    // Declared before the server that is started on it, so it is also destroyed after it.
    FakeForm form;
    HWND window = nullptr;
    std::unique_ptr<accessibility::msaa::Server> server;
    IAccessible* client = nullptr;
};

TEST_F(MsaaServer, ChildrenByPositionAndPartsByEventId) {
    long count = 0;
    ASSERT_EQ(client->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 5);
    IDispatch* none = nullptr;
    // Positions run from 1 to 5, so 6 is the first past the end; 0 is the object itself, not a
    // child. -10 is left out because it names the announcement.
    for (const long bad : {0L, 6L, 10L, -11L, 1000L}) {
        EXPECT_EQ(client->get_accChild(id(bad), &none), E_INVALIDARG) << bad;
        EXPECT_EQ(none, nullptr);
    }
    VARIANT text;
    // An id of the wrong type is refused. The id is passed by value, so the same variable can take
    // the result, and its null string leaves nothing to free.
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    EXPECT_EQ(client->get_accRole(text, &text), E_INVALIDARG);

    IAccessible* group = child(client, 3);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(number(&IAccessible::get_accRole, group), ROLE_SYSTEM_GROUPING);
    IAccessible* third = child(group, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(number(&IAccessible::get_accState, third),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    // An event names the third answer by -6 (its part), asked of the form.
    EXPECT_EQ(number(&IAccessible::get_accState, client, -6),
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    EXPECT_EQ(number(&IAccessible::get_accRole, client, -9), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(number(&IAccessible::get_accState, client, 4), STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(name(client, 1), L"Первая строка\r\nвторая");

    IDispatch* parent = nullptr;
    ASSERT_EQ(third->get_accParent(&parent), S_OK);
    // Compares pointers, so asking for the parent must give the very object already held, not a
    // second wrapper around the same part.
    EXPECT_EQ(parent, static_cast<IDispatch*>(group));
    parent->Release();
    third->Release();
    group->Release();
}

TEST_F(MsaaServer, PlacesHitsAndNeighbours) {
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(client->accLocation(&x, &y, &w, &h, id(5)), S_OK);
    EXPECT_EQ(x, 340);
    EXPECT_EQ(y, 384);
    EXPECT_EQ(w, 75);
    EXPECT_EQ(h, 25);

    struct Case {
        long x, y;
        long role; // -1: outside the window
    };
    // Points are in screen coordinates, and the innermost part wins: 350,390 is inside the button
    // at 340,384 sized 75 by 25, while 112,302 is in the group but on none of its answers.
    for (const Case c :
         {Case{120, 340, ROLE_SYSTEM_RADIOBUTTON}, Case{112, 302, ROLE_SYSTEM_GROUPING},
          Case{101, 201, ROLE_SYSTEM_CLIENT}, Case{350, 390, ROLE_SYSTEM_PUSHBUTTON},
          Case{99, 201, -1}, Case{433, 300, -1}}) {
        VARIANT found;
        VariantInit(&found);
        const HRESULT result = client->accHitTest(c.x, c.y, &found);
        if (c.role < 0) {
            EXPECT_EQ(found.vt, VT_EMPTY) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(result, S_OK) << c.x << "," << c.y;
        // A plain number stands for the object asked, here the client, and carries no reference to
        // release.
        if (found.vt == VT_I4) {
            EXPECT_EQ(c.role, ROLE_SYSTEM_CLIENT);
            continue;
        }
        ASSERT_EQ(found.vt, VT_DISPATCH);
        IAccessible* object = nullptr;
        found.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
        found.pdispVal->Release();
        EXPECT_EQ(number(&IAccessible::get_accRole, object), c.role) << c.x << "," << c.y;
        object->Release();
    }

    VARIANT end;
    VariantInit(&end);
    EXPECT_EQ(client->accNavigate(NAVDIR_NEXT, id(5), &end), S_FALSE) << "nothing after Выход";
    ASSERT_EQ(client->accNavigate(NAVDIR_LASTCHILD, id(CHILDID_SELF), &end), S_OK);
    ASSERT_EQ(end.vt, VT_DISPATCH);
    IAccessible* last = nullptr;
    end.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&last));
    end.pdispVal->Release();
    EXPECT_EQ(name(last), L"Выход");
    last->Release();
}

// The window announces its text as an alert where the focus does not carry
// it: back in the window with the focus on Выход. The alert is no child of
// the form; its event names it, and the form gives it by that id.
TEST_F(MsaaServer, AnnouncesTheTextAsAnAlertWhereTheFocusDoesNotCarryIt) {
    static std::vector<LONG> alerts; // the hook has no user data
    alerts.clear();
    // Out-of-context events reach this thread through its message queue, so the callback runs only
    // while the loop turns. The hook must stay until after the second turn.
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND, LONG, LONG child, DWORD, DWORD) { alerts.push_back(child); },
        0, 0, WINEVENT_OUTOFCONTEXT);
    // Only the form's state is changed and the server is not called: it has to notice the change
    // itself as the loop turns.
    form.state_.window.focused = false;
    form.state_.exitButton.focused = true;
    form.state_.active = false;
    turnTheLoop();
    EXPECT_TRUE(alerts.empty()) << "nothing announced while another window is active";
    form.state_.active = true;
    turnTheLoop();
    UnhookWinEvent(hook);
    // Exactly one alert: the state stays the same for the rest of the 300 ms, and that must not
    // announce the text again.
    ASSERT_EQ(alerts, std::vector<LONG>{-10});

    IAccessible* alert = child(client, -10);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(number(&IAccessible::get_accRole, alert), ROLE_SYSTEM_ALERT);
    EXPECT_EQ(name(alert), L"Ворос №3. Первая строка\r\nвторая");
    long count = -1;
    EXPECT_EQ(client->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 5) << "nobody walking the tree meets the alert";
    server.reset();
    EXPECT_EQ(name(alert), L"") << "cut off with the tree";
    alert->Release();
}

TEST_F(MsaaServer, ActionsRunLaterFromTheLoop) {
    EXPECT_EQ(client->accDoDefaultAction(id(5)), S_OK);
    EXPECT_EQ(client->accDoDefaultAction(id(-5)), S_OK); // the second answer
    EXPECT_EQ(client->accSelect(SELFLAG_TAKEFOCUS, id(-9)), S_OK);
    EXPECT_EQ(client->accDoDefaultAction(id(1)), DISP_E_MEMBERNOTFOUND) << "a label has none";
    EXPECT_TRUE(form.done.empty()) << "nothing runs inside the screen reader's call";
    turnTheLoop();
    // The actions run in the order they were asked for. Id -5 is the second answer, counted from
    // zero as "choose 1"; -9 is part 9. The refused call on the label queued nothing.
    EXPECT_EQ(form.done, (std::vector<std::string>{"click 2", "choose 1", "focus 9"}));
}

TEST_F(MsaaServer, ObjectsHeldAfterTheServerIsGoneAreCutOff) {
    IAccessible* exit = child(client, 5);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->accDoDefaultAction(id(CHILDID_SELF)), S_OK); // pending when it goes
    server.reset();
    // Gives a leftover callback the chance to run; without this turn the empty list would prove
    // nothing.
    turnTheLoop();
    EXPECT_TRUE(form.done.empty()) << "an action asked for before the end ran after it";

    BSTR text = nullptr;
    // The reference held here keeps the object alive without its server, so the call must return
    // an error and leave the output null.
    EXPECT_EQ(exit->get_accName(id(CHILDID_SELF), &text), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(exit->accDoDefaultAction(id(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    long x = 0, y = 0, w = 0, h = 0;
    EXPECT_EQ(client->accLocation(&x, &y, &w, &h, id(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    IDispatch* none = nullptr;
    EXPECT_EQ(client->get_accChild(id(1), &none), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(client->get_accParent(&none), CO_E_OBJNOTCONNECTED);
    VARIANT focus;
    EXPECT_EQ(client->get_accFocus(&focus), CO_E_OBJNOTCONNECTED);
    exit->Release();
}

} // namespace

// On a thread where nobody has set COM up (a toolkit that does not), the
// server joins an apartment itself, hands out its objects, and leaves the
// thread as it found it.
TEST(MsaaServerApartment, ServesOnAThreadWithoutCom) {
    // Written by the thread and read only after join, so no lock is needed. Both start as
    // failures, in case the thread never sets them.
    bool served = false;
    HRESULT after = E_FAIL;
    std::thread thread([&] {
        FakeForm form;
        HWND window = CreateWindowW(L"STATIC", L"Лорвента", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                    nullptr, nullptr);
        {
            // The inner block ends the server's life before COM is joined below; client is
            // released while the server still exists.
            auto server = accessibility::msaa::Server::start(form, window);
            IAccessible* client = nullptr;
            served =
                server != nullptr && ObjectFromLresult(server->answerClient(0), IID_IAccessible, 0,
                                                       reinterpret_cast<void**>(&client)) == S_OK;
            if (client != nullptr) {
                client->Release();
            }
        }
        // The server's apartment is gone with it: joining now is a first join.
        after = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // Success includes S_FALSE, for a thread already joined, and either success needs its own
        // CoUninitialize.
        if (SUCCEEDED(after)) {
            CoUninitialize();
        }
        // A window can be destroyed only by the thread that created it, so this cannot move past
        // the join.
        DestroyWindow(window);
    });
    thread.join();
    EXPECT_TRUE(served);
    // S_OK and not merely success: S_FALSE would mean the server had left its own join behind.
    EXPECT_EQ(after, S_OK);
}
