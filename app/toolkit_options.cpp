#include "app/toolkit_options.h"

#include <FL/Fl.H>

#include <iterator>

namespace window {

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

// Each option by name, with the value FLTK itself defaults to. A FLTK with
// another set of options does not compile here: a new option must be given
// its value on purpose, not whatever a blanket fill would give it.
struct OptionValue {
    Fl::Fl_Option option;
    unsigned char value;
};
constexpr OptionValue Defaults[] = {
    {Fl::OPTION_ARROW_FOCUS, 0},   // arrows move within a control, not between controls
    {Fl::OPTION_VISIBLE_FOCUS, 1}, // the focused control is marked
    {Fl::OPTION_DND_TEXT, 1},      // text can be dragged
    {Fl::OPTION_SHOW_TOOLTIPS, 1},
    {Fl::OPTION_FNFC_USES_GTK, 1}, // no file chooser here; FLTK's default
};
static_assert(std::size(Defaults) == Fl::OPTION_LAST, "every FLTK option is given its value");
constexpr bool eachInItsPlace() {
    for (std::size_t i = 0; i < std::size(Defaults); ++i) {
        if (static_cast<std::size_t>(Defaults[i].option) != i) {
            return false;
        }
    }
    return true;
}
static_assert(eachInItsPlace(), "the options are listed in FLTK's order, each once");

} // namespace

void fixToolkitOptions() {
    unsigned char(&options)[Fl::OPTION_LAST] = *addressOf(OptionTable{});
    for (const OptionValue& d : Defaults) {
        options[d.option] = d.value;
    }
    // Marked as read: FLTK never opens its preference files for them.
    *addressOf(OptionsRead{}) = 1;
}

} // namespace window
