// The labels' AtkObject type: their text, whole or in part, and where each
// character of it is drawn.
#include "app/accessibility/accessible_objects.h"
#include "app/accessibility/contained.h"
#include "app/accessibility/label_geometry.h"
#include "app/accessibility/label_text.h"

#include <optional>
#include <vector>

namespace accessibility::atspi {

namespace {

// Labels: their text, whole or in part, counted in characters. Every call
// is answered from the text alone, whatever offsets, ranges and units the
// caller sends: nothing here, and nothing ATK would do in its place, walks
// a range the caller chose. Where each character lies is the form's to
// say, as the label draws it (label_geometry.h).
struct LvLabel {
    LvObject parent;
};
struct LvLabelClass {
    LvObjectClass parent;
};

static_assert(static_cast<int>(TextUnit::character) == ATK_TEXT_GRANULARITY_CHAR &&
              static_cast<int>(TextUnit::word) == ATK_TEXT_GRANULARITY_WORD &&
              static_cast<int>(TextUnit::sentence) == ATK_TEXT_GRANULARITY_SENTENCE &&
              static_cast<int>(TextUnit::line) == ATK_TEXT_GRANULARITY_LINE &&
              static_cast<int>(TextUnit::paragraph) == ATK_TEXT_GRANULARITY_PARAGRAPH);

// The unit of one of ATK's older boundaries: pieces start where it says.
// The boundary as the number the caller sent: any value may come.
bool unitOfBoundary(int boundary, TextUnit& unit) {
    static constexpr struct {
        AtkTextBoundary boundary;
        TextUnit unit;
    } Units[] = {
        {ATK_TEXT_BOUNDARY_CHAR, TextUnit::character},
        {ATK_TEXT_BOUNDARY_WORD_START, TextUnit::word},
        {ATK_TEXT_BOUNDARY_WORD_END, TextUnit::word},
        {ATK_TEXT_BOUNDARY_SENTENCE_START, TextUnit::sentence},
        {ATK_TEXT_BOUNDARY_SENTENCE_END, TextUnit::sentence},
        {ATK_TEXT_BOUNDARY_LINE_START, TextUnit::line},
        {ATK_TEXT_BOUNDARY_LINE_END, TextUnit::line},
    };
    for (const auto& u : Units) {
        if (u.boundary == boundary) {
            unit = u.unit;
            return true;
        }
    }
    return false;
}

// In characters; a std::string's or the form's text alike.
template <typename Utf8> gint lengthOf(const Utf8& text) {
    return static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
}

// A piece as ATK hands it over: a new string and its offsets.
gchar* give(const TextPiece& piece, gint* start, gint* end) {
    *start = piece.start;
    *end = piece.end;
    return g_strdup(piece.text.c_str());
}

// The piece of the unit at, before or after the one around offset; an
// empty one at the text's edge, or for a unit the caller made up.
enum class Where { at, before, after };
gchar* pieceOf(AtkText* self, gint offset, int boundary, Where where, gint* start, gint* end) {
    const std::string all(nodeOf(self)->state.text.view());
    TextUnit unit{};
    if (!unitOfBoundary(boundary, unit)) {
        return give({}, start, end);
    }
    TextPiece piece = pieceAt(all, offset, unit);
    if (where == Where::before) {
        piece = piece.start > 0 ? pieceAt(all, piece.start - 1, unit)
                                : TextPiece{{}, piece.start, piece.start};
    } else if (where == Where::after) {
        piece = piece.end < lengthOf(all) ? pieceAt(all, piece.end, unit)
                                          : TextPiece{{}, piece.end, piece.end};
    }
    return give(piece, start, end);
}

// A box in the coordinates asked for; where there is none, an empty one at
// -1,-1 (ATK's wrapper turns a negative width into a box beside it).
void give(const std::optional<Box>& box, const Origin& origin, gint* x, gint* y, gint* w, gint* h) {
    if (!box) {
        *x = *y = -1;
        *w = *h = 0;
        return;
    }
    const Box seen = relativeTo(*box, origin.x, origin.y);
    *x = seen.x;
    *y = seen.y;
    *w = seen.width;
    *h = seen.height;
}

std::vector<Box> boxesOf(const Node& node) {
    return node.boxes ? node.boxes() : std::vector<Box>{};
}

// Every call that builds a string or reads the boxes is contained: where
// it fails, the caller gets what it gets for a text with nothing there.
constexpr const char* Reading = "a label's text";

void initText(gpointer iface, gpointer) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = [](AtkText* self, gint start, gint end) -> gchar* {
        return contained(Reading, static_cast<gchar*>(nullptr), [=] {
            const std::string all(nodeOf(self)->state.text.view());
            const glong length = lengthOf(all);
            const glong from = CLAMP(start, 0, length);
            const glong to = end < 0 ? length : CLAMP(end, from, length);
            return g_utf8_substring(all.c_str(), from, to);
        });
    };
    text->get_character_count = [](AtkText* self) -> gint {
        return lengthOf(nodeOf(self)->state.text);
    };
    text->get_caret_offset = [](AtkText*) -> gint { return 0; };
    text->get_character_at_offset = [](AtkText* self, gint offset) -> gunichar {
        return contained(Reading, gunichar{0}, [=]() -> gunichar {
            const std::string all(nodeOf(self)->state.text.view());
            if (offset < 0 || offset >= lengthOf(all)) {
                return 0;
            }
            return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
        });
    };
    text->get_string_at_offset = [](AtkText* self, gint offset, AtkTextGranularity granularity,
                                    gint* start, gint* end) -> gchar* {
        *start = *end = 0;
        // Held as the number sent, which need not name a unit: the closure
        // keeps no enumeration out of its range.
        const long long number = granularity;
        return contained(Reading, static_cast<gchar*>(nullptr), [=] {
            TextUnit unit{};
            if (!unitFromNumber(number, unit)) {
                return give({}, start, end);
            }
            return give(pieceAt(std::string(nodeOf(self)->state.text.view()), offset, unit), start,
                        end);
        });
    };
    text->get_text_at_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary, gint* start,
                                  gint* end) {
        *start = *end = 0;
        const int number = boundary;
        return contained(Reading, static_cast<gchar*>(nullptr),
                         [=] { return pieceOf(self, offset, number, Where::at, start, end); });
    };
    text->get_text_before_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary,
                                      gint* start, gint* end) {
        *start = *end = 0;
        const int number = boundary;
        return contained(Reading, static_cast<gchar*>(nullptr),
                         [=] { return pieceOf(self, offset, number, Where::before, start, end); });
    };
    text->get_text_after_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary,
                                     gint* start, gint* end) {
        *start = *end = 0;
        const int number = boundary;
        return contained(Reading, static_cast<gchar*>(nullptr),
                         [=] { return pieceOf(self, offset, number, Where::after, start, end); });
    };
    // The coordinates' kind is read here, once: it may be any number.
    text->get_character_extents = [](AtkText* self, gint offset, gint* x, gint* y, gint* w, gint* h,
                                     AtkCoordType type) {
        const Node& node = *nodeOf(self);
        const Origin origin = originOf(node, type);
        give(std::nullopt, origin, x, y, w, h);
        contained(Reading, [&] { give(characterBox(boxesOf(node), offset), origin, x, y, w, h); });
    };
    text->get_range_extents = [](AtkText* self, gint start, gint end, AtkCoordType type,
                                 AtkTextRectangle* rect) {
        const Node& node = *nodeOf(self);
        const Origin origin = originOf(node, type);
        give(std::nullopt, origin, &rect->x, &rect->y, &rect->width, &rect->height);
        contained(Reading, [&] {
            give(rangeBox(boxesOf(node), start, end), origin, &rect->x, &rect->y, &rect->width,
                 &rect->height);
        });
    };
    text->get_offset_at_point = [](AtkText* self, gint x, gint y, AtkCoordType type) -> gint {
        const Node& node = *nodeOf(self);
        const Origin origin = originOf(node, type);
        // On the screen, as the boxes are; in 64 bits, so that a caller's
        // extreme point cannot overflow.
        const long long onScreenX = static_cast<long long>(x) + origin.x;
        const long long onScreenY = static_cast<long long>(y) + origin.y;
        if (onScreenX < G_MININT || onScreenX > G_MAXINT || onScreenY < G_MININT ||
            onScreenY > G_MAXINT) {
            return -1;
        }
        return contained(Reading, -1, [&] {
            return offsetAt(boxesOf(node), static_cast<int>(onScreenX),
                            static_cast<int>(onScreenY));
        });
    };
    text->get_bounded_ranges = [](AtkText*, AtkTextRectangle*, AtkCoordType, AtkTextClipType,
                                  AtkTextClipType) -> AtkTextRange** {
        return g_new0(AtkTextRange*, 1); // none: a client asks by point or by offset
    };
    text->get_run_attributes = [](AtkText* self, gint offset, gint* start,
                                  gint* end) -> AtkAttributeSet* {
        const gint length = lengthOf(nodeOf(self)->state.text);
        const bool inside = offset >= 0 && offset <= length;
        *start = 0;
        *end = inside ? length : 0;
        return nullptr; // one run, with nothing beyond the defaults
    };
    text->get_n_selections = [](AtkText*) -> gint { return 0; };
    text->get_selection = [](AtkText*, gint, gint* start, gint* end) -> gchar* {
        *start = *end = 0;
        return nullptr;
    };
}
} // namespace

G_DEFINE_TYPE_WITH_CODE(LvLabel, lv_label, lv_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, initText))
void lv_label_init(LvLabel*) {}
void lv_label_class_init(LvLabelClass*) {}

} // namespace accessibility::atspi
