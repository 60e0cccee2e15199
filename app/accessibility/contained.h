#pragma once

#include <cstdio>
#include <exception>
#include <utility>

// Nothing the module does unwinds into the C code that calls it (FLTK's
// loop, GLib, ATK, libdbus), nor into the program, which carries a C++
// runtime of its own: every callback the module gives them runs its work
// through contained, which ends an exception in the fallback and says so on
// standard error.
namespace accessibility::atspi {

inline void reportContained(const char* where, const char* what) noexcept {
    std::fprintf(stderr, "lorventa: warning: screen-reader support: %s failed%s%s\n", where,
                 what != nullptr ? ": " : "", what != nullptr ? what : "");
}

template <typename Result, typename Work>
Result contained(const char* where, Result fallback, Work&& work) noexcept {
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception& error) {
        reportContained(where, error.what());
    } catch (...) {
        reportContained(where, nullptr);
    }
    return fallback;
}

template <typename Work> void contained(const char* where, Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (const std::exception& error) {
        reportContained(where, error.what());
    } catch (...) {
        reportContained(where, nullptr);
    }
}

} // namespace accessibility::atspi
