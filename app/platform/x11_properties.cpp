/*
 * Looks up X atoms, reads 32-bit window properties and builds the Motif hints that leave maximise
 * out. Nothing is kept between calls, so a caller that needs the atoms for each event holds on to
 * them itself, as MaximiseRefusal does.
 */
#include "app/platform/x11_properties.h"

#include <iterator>

namespace platform {

namespace {
// _MOTIF_WM_HINTS fields and bits, as window managers read them.
constexpr long HintsFunctions = 1L << 0;
constexpr long HintsDecorations = 1L << 1;
// Maximise is 1L << 4 among the functions and 1L << 6 among the decorations; neither is defined
// here. Bit 0 of either field must stay clear, as it turns the listed bits into exceptions.
constexpr long FuncResize = 1L << 1;
constexpr long FuncMove = 1L << 2;
constexpr long FuncMinimize = 1L << 3;
constexpr long FuncClose = 1L << 5;
constexpr long DecorBorder = 1L << 1;
constexpr long DecorResizeHandle = 1L << 2;
constexpr long DecorTitle = 1L << 3;
constexpr long DecorMenu = 1L << 4;
constexpr long DecorMinimize = 1L << 5;
} // namespace

Atoms atoms(Display* display) {
    // The order here is tied to the indices of found below; a new name needs its place in both.
    const char* const names[] = {"_MOTIF_WM_HINTS",
                                 "_NET_WM_STATE",
                                 "_NET_WM_STATE_MAXIMIZED_VERT",
                                 "_NET_WM_STATE_MAXIMIZED_HORZ",
                                 "_NET_FRAME_EXTENTS",
                                 "_NET_WORKAREA",
                                 "_NET_CURRENT_DESKTOP",
                                 "_NET_SUPPORTING_WM_CHECK",
                                 "_NET_REQUEST_FRAME_EXTENTS",
                                 "_NET_SUPPORTED"};
    std::array<Atom, std::size(names)> found{};
    // False has the server create names it does not know yet, so an atom is valid even before a
    // window manager uses it.
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(found.size()), False,
                 found.data());
    return {.motifHints = found[0],
            .netState = found[1],
            .maximisedVert = found[2],
            .maximisedHorz = found[3],
            .frameExtents = found[4],
            .workArea = found[5],
            .currentDesktop = found[6],
            .supportingWmCheck = found[7],
            .requestFrameExtents = found[8],
            .supported = found[9]};
}

std::array<long, 5> noMaximiseMotifHints() {
    // The values come to 3, 46 and 62; the last two fields stay 0, as no flag announces them.
    return {
        HintsFunctions | HintsDecorations,
        FuncResize | FuncMove | FuncMinimize | FuncClose,
        DecorBorder | DecorResizeHandle | DecorTitle | DecorMenu | DecorMinimize,
        0,
        0,
    };
}

std::vector<long> longs(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts 32-bit units, so at most 1024 items are read. Success is also the answer
    // for a missing property, which then has format 0 and yields an empty vector.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const auto* items = reinterpret_cast<const long*>(data);
            values.assign(items, items + count);
        }
        XFree(data);
    }
    return values;
}

} // namespace platform
