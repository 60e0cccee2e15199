// A hostile client of the program through Active Accessibility, as any
// process on the desktop may be: every method of every object the window
// gives, with the extremes of each argument, arguments of the wrong types,
// child ids that name nothing, and WM_GETOBJECT with any object id. Every
// call must be answered (an error is an answer) within AnswerLimit, and
// after each object the window must still give its name. Actions that would
// act (a default action on a part that has one) are left to the whole run
// that follows; everything else is called.
#include "tests/windows/msaa_hostile.h"

#include "tests/windows/accessible_object.h"

#include <bit>
#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto AnswerLimit = 100ms;
// A call over the limit is asked again: on a loaded machine one answer may
// wait for the processor; a call whose work grows with its argument is slow
// every time.
constexpr int Attempts = 3;

struct Tally {
    long calls = 0;
    Clock::duration slowest{};
    std::string slowestCall;
    std::string fault;
};

// Runs one call, again where it was slow, and keeps the figures.
bool timed(Tally& tally, const std::string& what, const std::function<void()>& call) {
    Clock::duration took{};
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const auto started = Clock::now();
        call();
        took = Clock::now() - started;
        if (took <= AnswerLimit) {
            break;
        }
    }
    ++tally.calls;
    if (took > tally.slowest) {
        tally.slowest = took;
        tally.slowestCall = what;
    }
    if (took > AnswerLimit) {
        tally.fault =
            what + " answered in " +
            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) +
            " ms, every time";
        return false;
    }
    return true;
}

// Whatever a call gave back, let go of, so that the client leaks nothing
// into the program's tables.
void release(VARIANT& v) {
    VariantClear(&v);
}

struct Case {
    std::string name;
    VARIANT value;
};

// Child ids: the extremes of a LONG, the ones about the parts' own (the
// form gives part n by -n), and values of other types.
std::vector<Case> children(BSTR text) {
    struct Value {
        std::string name;
        VARTYPE type;
        LONGLONG payload; // written over the whole value
    };
    std::vector<Value> values;
    for (const LONG id :
         {LONG_MIN, LONG_MIN + 1, -11L, -10L, -9L, -1L, 0L, 1L, 4L, 5L, 6L, 100L, LONG_MAX}) {
        values.push_back({"id " + std::to_string(id), VT_I4, id});
    }
    values.insert(values.end(), {{"empty", VT_EMPTY, 0},
                                 {"short 1", VT_I2, 1},
                                 {"unsigned max", VT_UI4, ULONG_MAX},
                                 {"double 1", VT_R8, std::bit_cast<LONGLONG>(1.0)},
                                 {"null object", VT_DISPATCH, 0},
                                 {"null", VT_NULL, 0}});
    std::vector<Case> cases;
    for (const Value& value : values) {
        VARIANT v;
        VariantInit(&v);
        v.vt = value.type;
        v.llVal = value.payload;
        cases.push_back({value.name, v});
    }
    cases.push_back(cases.back());
    cases.back().name = "string";
    cases.back().value.vt = VT_BSTR;
    cases.back().value.bstrVal = text;
    return cases;
}

// A default action on these acts; they are left to the whole run.
bool acts(const Case& c) {
    return c.value.vt == VT_I4 && c.value.lVal >= -9 && c.value.lVal <= 5;
}

bool stillAnswers(const accessible::Object& window, Tally& tally, const std::string& after) {
    BSTR name = nullptr;
    const HRESULT result = window.accessible->get_accName(accessible::self(), &name);
    SysFreeString(name);
    if (result != S_OK) {
        tally.fault = "after " + after + " the window no longer gives its name";
        return false;
    }
    return true;
}

bool callEveryMethod(const accessible::Object& object, const std::string& label, BSTR text,
                     Tally& tally) {
    IAccessible* a = object.accessible;
    auto call = [&](const std::string& what, const std::function<void()>& body) {
        return timed(tally, label + " " + what, body);
    };
    bool ok = true;
    for (Case& c : children(text)) {
        const VARIANT child = c.value;
        using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
        const std::pair<const char*, Getter> texts[] = {
            {"name", &IAccessible::get_accName},
            {"value", &IAccessible::get_accValue},
            {"description", &IAccessible::get_accDescription},
            {"help", &IAccessible::get_accHelp},
            {"shortcut", &IAccessible::get_accKeyboardShortcut},
            {"default action", &IAccessible::get_accDefaultAction},
        };
        for (const auto& [what, getter] : texts) {
            ok = ok && call(std::string(what) + " of " + c.name, [&] {
                     BSTR out = nullptr;
                     (a->*getter)(child, &out);
                     SysFreeString(out);
                 });
        }
        ok = ok && call("role and state of " + c.name, [&] {
                 VARIANT out;
                 VariantInit(&out);
                 a->get_accRole(child, &out);
                 release(out);
                 a->get_accState(child, &out);
                 release(out);
             });
        ok = ok && call("help topic of " + c.name, [&] {
                 BSTR file = nullptr;
                 long topic = 0;
                 a->get_accHelpTopic(&file, child, &topic);
                 SysFreeString(file);
             });
        ok = ok && call("child " + c.name, [&] {
                 IDispatch* out = nullptr;
                 if (a->get_accChild(child, &out) == S_OK && out != nullptr) {
                     out->Release();
                 }
             });
        ok = ok && call("location of " + c.name, [&] {
                 long x = 0, y = 0, w = 0, h = 0;
                 a->accLocation(&x, &y, &w, &h, child);
             });
        for (const long direction :
             {LONG_MIN, -1L, 0L, 1L, 2L, 3L, 4L, 5L, 6L, 7L, 8L, 9L, LONG_MAX}) {
            ok = ok && call("navigate " + std::to_string(direction) + " from " + c.name, [&] {
                     VARIANT out;
                     VariantInit(&out);
                     a->accNavigate(direction, child, &out);
                     release(out);
                 });
        }
        for (const long flags :
             {LONG_MIN, -1L, 0L, long{SELFLAG_TAKEFOCUS}, long{SELFLAG_TAKESELECTION}, LONG_MAX}) {
            ok = ok && call("select " + std::to_string(flags) + " " + c.name,
                            [&] { a->accSelect(flags, child); });
        }
        ok = ok && call("put name and value of " + c.name, [&] {
                 a->put_accName(child, text);
                 a->put_accValue(child, text);
             });
        if (!acts(c)) {
            ok = ok && call("default action of " + c.name, [&] { a->accDoDefaultAction(child); });
        }
        if (!ok) {
            return false;
        }
    }
    for (const long x : {LONG_MIN, -1L, 0L, 100L, LONG_MAX}) {
        for (const long y : {LONG_MIN, 0L, LONG_MAX}) {
            ok = ok && call("hit test " + std::to_string(x) + "," + std::to_string(y), [&] {
                     VARIANT out;
                     VariantInit(&out);
                     a->accHitTest(x, y, &out);
                     release(out);
                 });
        }
    }
    ok = ok && call("parent, children, focus, selection", [&] {
             IDispatch* parent = nullptr;
             if (a->get_accParent(&parent) == S_OK && parent != nullptr) {
                 parent->Release();
             }
             long count = 0;
             a->get_accChildCount(&count);
             VARIANT out;
             VariantInit(&out);
             a->get_accFocus(&out);
             release(out);
             a->get_accSelection(&out);
             release(out);
         });
    // IDispatch, and interfaces the objects do not have.
    ok = ok && call("dispatch", [&] {
             UINT count = 0;
             a->GetTypeInfoCount(&count);
             ITypeInfo* info = nullptr;
             for (const UINT index : {0u, UINT_MAX}) {
                 if (a->GetTypeInfo(index, 0, &info) == S_OK && info != nullptr) {
                     info->Release();
                 }
             }
             OLECHAR name[] = L"accName";
             LPOLESTR names[] = {name};
             DISPID id = 0;
             a->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
             for (const DISPID member :
                  {DISPID{INT_MIN}, DISPID{-5000}, DISPID{0}, DISPID{INT_MAX}}) {
                 DISPPARAMS none{};
                 VARIANT out;
                 VariantInit(&out);
                 a->Invoke(member, IID_NULL, 0, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &out,
                           nullptr, nullptr);
                 release(out);
             }
             for (const IID& type : {IID_IEnumVARIANT, IID_IServiceProvider, IID_IOleWindow}) {
                 IUnknown* other = nullptr;
                 if (a->QueryInterface(type, reinterpret_cast<void**>(&other)) == S_OK &&
                     other != nullptr) {
                     other->Release();
                 }
             }
         });
    return ok;
}

} // namespace

bool hostileCalls(HWND window, const accessible::Object& client) {
    Tally tally;
    BSTR text = SysAllocStringLen(nullptr, 65536); // a long string of nothing
    for (UINT i = 0; i < SysStringLen(text); ++i) {
        text[i] = L'ё';
    }
    // Every object the window gives: the client area, its five parts, the
    // group's four answers, and what the window announces.
    std::vector<std::pair<std::string, accessible::Object>> objects{{"client", client}};
    for (long i = 1; i <= 5; ++i) {
        objects.emplace_back("part " + std::to_string(i), client.child(i));
    }
    for (long i = 1; i <= 4; ++i) {
        objects.emplace_back("answer " + std::to_string(i), objects[3].second.child(i));
    }
    objects.emplace_back("announcement", client.child(-10));
    bool ok = true;
    int served = 0;
    for (const auto& [label, object] : objects) {
        if (!object) {
            continue; // the announcement, before anything was announced
        }
        ++served;
        ok = callEveryMethod(object, label, text, tally) && stillAnswers(client, tally, label);
        if (!ok) {
            break;
        }
    }
    // Object ids no part has, as any process may send them in WM_GETOBJECT.
    int ghosts = 0;
    for (const LONG id : {LONG_MIN, -100L, -11L, -10L, -1L, 1L, 100L, LONG_MAX}) {
        if (!ok) {
            break;
        }
        ++ghosts;
        ok =
            timed(
                tally, "object id " + std::to_string(id),
                [&] {
                    IAccessible* found = nullptr;
                    if (AccessibleObjectFromWindow(window, static_cast<DWORD>(id), IID_IAccessible,
                                                   reinterpret_cast<void**>(&found)) == S_OK &&
                        found != nullptr) {
                        found->Release();
                    }
                    DWORD_PTR answer = 0;
                    for (const WPARAM flags : {WPARAM{0}, ~WPARAM{0}}) {
                        if (SendMessageTimeoutW(window, WM_GETOBJECT, flags, id, SMTO_ABORTIFHUNG,
                                                5000, &answer) != 0 &&
                            answer != 0) {
                            // An object given must be taken, or it stays held.
                            IUnknown* given = nullptr;
                            if (ObjectFromLresult(static_cast<LRESULT>(answer), IID_IUnknown, flags,
                                                  reinterpret_cast<void**>(&given)) == S_OK) {
                                given->Release();
                            }
                        }
                    }
                }) &&
            stillAnswers(client, tally, "object id " + std::to_string(id));
    }
    SysFreeString(text);
    std::printf("hostile %ld calls on %d objects and %d object ids that name none; slowest "
                "answer %.1f ms (%s)\n",
                tally.calls, served, ghosts,
                std::chrono::duration<double, std::milli>(tally.slowest).count(),
                tally.slowestCall.c_str());
    if (!ok) {
        std::printf("failed: hostile: %s\n", tally.fault.c_str());
    }
    return ok;
}
