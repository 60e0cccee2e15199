#include "app/toolkit_options.h"

#include <FL/Fl.H>

#include <algorithm>
#include <iterator>

namespace {

// FLTK keeps its options in two private tables and offers no call that
// fills them without reading its files. An explicit template instantiation
// may name private members (the language checks no access there): this one
// hands out their addresses through a friend function. Should a later FLTK
// rename them, this no longer compiles rather than silently reading files.
template <typename Tag, typename Tag::Pointer Member> struct Expose {
    friend typename Tag::Pointer addressOf(Tag) { return Member; }
};
struct OptionTable {
    using Pointer = unsigned char (*)[Fl::OPTION_LAST];
    friend Pointer addressOf(OptionTable);
};
struct OptionsRead {
    using Pointer = unsigned char*;
    friend Pointer addressOf(OptionsRead);
};
template struct Expose<OptionTable, &Fl::options_>;
template struct Expose<OptionsRead, &Fl::options_read_>;

} // namespace

void fixToolkitOptions() {
    unsigned char(&options)[Fl::OPTION_LAST] = *addressOf(OptionTable{});
    std::fill(std::begin(options), std::end(options), static_cast<unsigned char>(1));
    options[Fl::OPTION_ARROW_FOCUS] = 0; // arrows move within a control, not between controls
    // Marked as read: FLTK never opens its preference files for them.
    *addressOf(OptionsRead{}) = 1;
}
