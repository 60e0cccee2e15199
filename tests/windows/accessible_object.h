/*
 * Wraps COM calls so that their results come back as plain strings, numbers, rectangles and
 * further Object values. Each non-empty Object owns one COM reference; child, from and children
 * make new ones through fromDispatch, which uses up the reference it is given. Texts pass through
 * text and utf8, roles and states through number. The query methods use the pointer unchecked, so
 * test an Object with operator bool first: child and from return an empty one when they find
 * nothing.
 */
#pragma once

// A screen reader's hold on one Active Accessibility object in another
// process, for the clients the tests and the soak run.
// windows.h first: the others need its types.
#include <windows.h>

#include <oleacc.h>

#include <string>
#include <utility>
#include <vector>

namespace accessible {

inline std::string utf8(const wchar_t* text, int length = -1) {
    if (text == nullptr) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    // With length -1 the size takes in the terminating null: "abc" gives 4, and the last byte is
    // dropped. An explicit length adds no terminator, so nothing may be dropped then.
    if (length == -1 && !out.empty()) {
        out.pop_back();
    }
    return out;
}

inline VARIANT self() {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

inline VARIANT childNumber(long n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Holds one reference, released with it.
struct Object {
    IAccessible* accessible = nullptr;
    Object() = default;
    // Takes over the caller's reference without AddRef, so the caller must not release it.
    explicit Object(IAccessible* adopted) : accessible(adopted) {}
    Object(const Object& other) : accessible(other.accessible) {
        if (accessible != nullptr) {
            accessible->AddRef();
        }
    }
    // The parameter is already a counted copy. After the swap it holds the old pointer and
    // releases it on return, which makes self-assignment work too.
    Object& operator=(Object other) {
        std::swap(accessible, other.accessible);
        return *this;
    }
    ~Object() {
        if (accessible != nullptr) {
            accessible->Release();
        }
    }
    explicit operator bool() const { return accessible != nullptr; }

    std::string text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR value = nullptr;
        std::string out;
        // S_FALSE means the object has no such text and gives an empty string, just as an error
        // does.
        if ((accessible->*get)(self(), &value) == S_OK) {
            out = utf8(value, static_cast<int>(SysStringLen(value)));
        }
        SysFreeString(value);
        return out;
    }
    std::string name() const { return text(&IAccessible::get_accName); }
    std::string description() const { return text(&IAccessible::get_accDescription); }
    std::string action() const { return text(&IAccessible::get_accDefaultAction); }
    long number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) const {
        VARIANT value;
        VariantInit(&value);
        const HRESULT result = (accessible->*get)(self(), &value);
        // -1 stands for a failed call and for an answer that is not a VT_I4.
        return result == S_OK && value.vt == VT_I4 ? value.lVal : -1;
    }
    long role() const { return number(&IAccessible::get_accRole); }
    long state() const { return number(&IAccessible::get_accState); }
    long childCount() const {
        long count = -1;
        accessible->get_accChildCount(&count);
        return count;
    }
    Object child(long position) const {
        IDispatch* dispatch = nullptr;
        if (accessible->get_accChild(childNumber(position), &dispatch) != S_OK ||
            dispatch == nullptr) {
            return {};
        }
        return fromDispatch(dispatch);
    }
    static Object fromDispatch(IDispatch* dispatch) {
        IAccessible* found = nullptr;
        dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&found));
        // Released whether or not the query succeeded; on success found has a reference of its
        // own, on failure it stays null.
        dispatch->Release();
        return Object(found);
    }
    // An object given as a VARIANT: itself for CHILDID_SELF, else the object.
    Object from(VARIANT& value) const {
        if (value.vt == VT_I4 && value.lVal == CHILDID_SELF) {
            return *this;
        }
        // The VARIANT's reference is used up here, so the caller must not clear the VARIANT
        // afterwards.
        if (value.vt == VT_DISPATCH && value.pdispVal != nullptr) {
            return fromDispatch(value.pdispVal);
        }
        return {};
    }
    RECT location() const {
        long x = 0, y = 0, w = 0, h = 0;
        accessible->accLocation(&x, &y, &w, &h, self());
        // Width and height become edges: 10, 20, 80, 25 gives {10, 20, 90, 45}.
        return {x, y, x + w, y + h};
    }
    bool press() const { return accessible->accDoDefaultAction(self()) == S_OK; }
    // The children that are objects of their own, as AccessibleChildren gives them.
    std::vector<Object> children() const {
        const long count = childCount();
        std::vector<VARIANT> found(static_cast<std::size_t>(count > 0 ? count : 0));
        long got = 0;
        std::vector<Object> out;
        if (count > 0 && AccessibleChildren(accessible, 0, count, found.data(), &got) == S_OK) {
            for (long i = 0; i < got; ++i) {
                VARIANT& v = found[static_cast<std::size_t>(i)];
                if (v.vt == VT_DISPATCH && v.pdispVal != nullptr) {
                    // fromDispatch releases one reference and VariantClear another, so one is
                    // added to keep the two balanced.
                    v.pdispVal->AddRef();
                    out.push_back(fromDispatch(v.pdispVal));
                }
                VariantClear(&v);
            }
        }
        return out;
    }
};

} // namespace accessible
