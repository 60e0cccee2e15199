// The AtkObject types over the module's nodes: a plain object (application,
// panel), a window (the frame), a text (labels) and an actionable one
// (answers, buttons), each reading its node.
#include "app/accessibility/accessible_node.h"

#include "app/accessibility/form_policy.h"
#include "app/accessibility/label_text.h"

#include <algorithm>
#include <utility>

namespace {

struct LvObject {
    AtkObject parent;
    a11y::Node* node;
};
struct LvObjectClass {
    AtkObjectClass parent;
};

const a11y::Node* nodeOf(gpointer object);

void initComponent(gpointer iface, gpointer);

G_DEFINE_TYPE_WITH_CODE(LvObject, lv_object, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, initComponent))

// Extents on the screen, or in the frame for window coordinates.
void initComponent(gpointer iface, gpointer) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = [](AtkComponent* self, gint* x, gint* y, gint* w, gint* h,
                                AtkCoordType type) {
        const a11y::Node* node = nodeOf(self);
        int originX = 0;
        int originY = 0;
        if (type == ATK_XY_WINDOW) {
            const a11y::Node* top = node;
            while (top->parent != nullptr && top->parent->role != ATK_ROLE_APPLICATION) {
                top = top->parent;
            }
            originX = top->state.x;
            originY = top->state.y;
        }
        *x = node->state.x - originX;
        *y = node->state.y - originY;
        *w = node->state.width;
        *h = node->state.height;
    };
}

// An object the module has let go of reads as an empty one, with no
// children, text or action.
const a11y::Node* nodeOf(gpointer object) {
    static const a11y::Node gone;
    const a11y::Node* node = reinterpret_cast<LvObject*>(object)->node;
    return node != nullptr ? node : &gone;
}

void lv_object_init(LvObject* self) {
    self->node = nullptr;
}

void lv_object_class_init(LvObjectClass* klass) {
    auto* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = [](AtkObject* self) {
        return static_cast<gint>(nodeOf(self)->children.size());
    };
    atk->ref_child = [](AtkObject* self, gint i) -> AtkObject* {
        const auto& children = nodeOf(self)->children;
        if (i < 0 || static_cast<std::size_t>(i) >= children.size()) {
            return nullptr;
        }
        return ATK_OBJECT(g_object_ref(children[static_cast<std::size_t>(i)]->object));
    };
    atk->get_index_in_parent = [](AtkObject* self) -> gint {
        const a11y::Node* node = nodeOf(self);
        if (node->parent == nullptr) {
            return -1;
        }
        const auto& siblings = node->parent->children;
        for (std::size_t i = 0; i < siblings.size(); ++i) {
            if (siblings[i] == node) {
                return static_cast<gint>(i);
            }
        }
        return -1;
    };
    // An answer's place in its group, as ARIA names it: Orca 48 reads it
    // from here (its reading of the members' order counts from the end).
    atk->get_attributes = [](AtkObject* self) -> AtkAttributeSet* {
        const a11y::Node* node = nodeOf(self);
        if (node->role != ATK_ROLE_RADIO_BUTTON || node->parent == nullptr) {
            return nullptr;
        }
        const auto& members = node->parent->children;
        const auto place = std::find(members.begin(), members.end(), node);
        if (place == members.end()) {
            return nullptr;
        }
        AtkAttributeSet* attributes = nullptr;
        for (const auto& [name, value] :
             {std::pair{"posinset", place - members.begin() + 1},
              std::pair{"setsize", static_cast<std::ptrdiff_t>(members.size())}}) {
            auto* attribute = g_new(AtkAttribute, 1);
            attribute->name = g_strdup(name);
            attribute->value = g_strdup_printf("%td", value);
            attributes = g_slist_append(attributes, attribute);
        }
        return attributes;
    };
    atk->ref_state_set = [](AtkObject* self) -> AtkStateSet* {
        const a11y::Node* node = nodeOf(self);
        AtkStateSet* states = atk_state_set_new();
        if (!node->part) { // the application: there while the module is
            if (node->state.showing) {
                for (const AtkStateType name : {ATK_STATE_VISIBLE, ATK_STATE_SHOWING,
                                                ATK_STATE_ENABLED, ATK_STATE_SENSITIVE}) {
                    atk_state_set_add_state(states, name);
                }
            }
            return states;
        }
        // The form's states, as AT-SPI's toolkits set them (GTK's):
        // - FOCUSABLE stays on a hidden or disabled control: it is what the
        //   control can do, not what it can do now.
        // - FOCUSED follows the form's focus in an inactive window too; a
        //   screen reader ignores focus there, and ACTIVE says which it is.
        // - ENABLED comes with SENSITIVE, SHOWING with VISIBLE.
        // - The frame is RESIZABLE, a text MULTI_LINE.
        const accessibility::PartStates part = accessibility::statesOf(*node->part, node->state);
        const struct {
            bool on;
            AtkStateType state;
            AtkStateType with = ATK_STATE_INVALID;
        } table[] = {
            {part.showing, ATK_STATE_VISIBLE, ATK_STATE_SHOWING},
            {part.enabled, ATK_STATE_ENABLED, ATK_STATE_SENSITIVE},
            {part.focusable, ATK_STATE_FOCUSABLE},
            {part.focused, ATK_STATE_FOCUSED},
            {part.checkable, ATK_STATE_CHECKABLE},
            {part.checked, ATK_STATE_CHECKED},
            {part.readOnly, ATK_STATE_READ_ONLY, ATK_STATE_MULTI_LINE},
            {node->role == ATK_ROLE_FRAME, ATK_STATE_RESIZABLE},
            {node->active, ATK_STATE_ACTIVE},
        };
        for (const auto& row : table) {
            if (row.on) {
                atk_state_set_add_state(states, row.state);
                if (row.with != ATK_STATE_INVALID) {
                    atk_state_set_add_state(states, row.with);
                }
            }
        }
        return states;
    };
}

// The frame: a window, for the window events screen readers follow.
struct LvFrame {
    LvObject parent;
};
struct LvFrameClass {
    LvObjectClass parent;
};
void initWindow(gpointer, gpointer) {}
G_DEFINE_TYPE_WITH_CODE(LvFrame, lv_frame, lv_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, initWindow))
void lv_frame_init(LvFrame*) {}
void lv_frame_class_init(LvFrameClass*) {}

// Labels: their text, whole or in part, counted in characters. Every call
// is answered from the text alone, whatever offsets, ranges and units the
// caller sends: nothing here, and nothing ATK would do in its place, walks
// a range the caller chose. Where a label's characters lie is not known
// here: their extents and the offset at a point answer none (-1), as ATK
// has it for a text that cannot tell.
struct LvLabel {
    LvObject parent;
};
struct LvLabelClass {
    LvObjectClass parent;
};

static_assert(static_cast<int>(a11y::TextUnit::character) == ATK_TEXT_GRANULARITY_CHAR &&
              static_cast<int>(a11y::TextUnit::word) == ATK_TEXT_GRANULARITY_WORD &&
              static_cast<int>(a11y::TextUnit::sentence) == ATK_TEXT_GRANULARITY_SENTENCE &&
              static_cast<int>(a11y::TextUnit::line) == ATK_TEXT_GRANULARITY_LINE &&
              static_cast<int>(a11y::TextUnit::paragraph) == ATK_TEXT_GRANULARITY_PARAGRAPH);

// The unit of one of ATK's older boundaries: pieces start where it says.
bool unitOfBoundary(AtkTextBoundary boundary, a11y::TextUnit& unit) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
        unit = a11y::TextUnit::character;
        return true;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
        unit = a11y::TextUnit::word;
        return true;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END:
        unit = a11y::TextUnit::sentence;
        return true;
    case ATK_TEXT_BOUNDARY_LINE_START:
    case ATK_TEXT_BOUNDARY_LINE_END:
        unit = a11y::TextUnit::line;
        return true;
    }
    return false;
}

gint lengthOf(const std::string& text) {
    return static_cast<gint>(g_utf8_strlen(text.c_str(), -1));
}

// A piece as ATK hands it over: a new string and its offsets.
gchar* give(const a11y::TextPiece& piece, gint* start, gint* end) {
    *start = piece.start;
    *end = piece.end;
    return g_strdup(piece.text.c_str());
}

// The piece of the unit at, before or after the one around offset; an
// empty one at the text's edge, or for a unit the caller made up.
enum class Where { at, before, after };
gchar* pieceOf(AtkText* self, gint offset, AtkTextBoundary boundary, Where where, gint* start,
               gint* end) {
    const std::string& all = nodeOf(self)->state.text;
    a11y::TextUnit unit{};
    if (!unitOfBoundary(boundary, unit)) {
        return give({}, start, end);
    }
    a11y::TextPiece piece = a11y::pieceAt(all, offset, unit);
    if (where == Where::before) {
        piece = piece.start > 0 ? a11y::pieceAt(all, piece.start - 1, unit)
                                : a11y::TextPiece{{}, piece.start, piece.start};
    } else if (where == Where::after) {
        piece = piece.end < lengthOf(all) ? a11y::pieceAt(all, piece.end, unit)
                                          : a11y::TextPiece{{}, piece.end, piece.end};
    }
    return give(piece, start, end);
}

void noPlace(gint* x, gint* y, gint* w, gint* h) {
    *x = *y = *w = *h = -1;
}

void initText(gpointer iface, gpointer) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = [](AtkText* self, gint start, gint end) -> gchar* {
        const std::string& all = nodeOf(self)->state.text;
        const glong length = lengthOf(all);
        const glong from = CLAMP(start, 0, length);
        const glong to = end < 0 ? length : CLAMP(end, from, length);
        return g_utf8_substring(all.c_str(), from, to);
    };
    text->get_character_count = [](AtkText* self) -> gint {
        return lengthOf(nodeOf(self)->state.text);
    };
    text->get_caret_offset = [](AtkText*) -> gint { return 0; };
    text->get_character_at_offset = [](AtkText* self, gint offset) -> gunichar {
        const std::string& all = nodeOf(self)->state.text;
        if (offset < 0 || offset >= lengthOf(all)) {
            return 0;
        }
        return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
    };
    text->get_string_at_offset = [](AtkText* self, gint offset, AtkTextGranularity granularity,
                                    gint* start, gint* end) -> gchar* {
        a11y::TextUnit unit{};
        if (!a11y::unitFromNumber(granularity, unit)) {
            return give({}, start, end);
        }
        return give(a11y::pieceAt(nodeOf(self)->state.text, offset, unit), start, end);
    };
    text->get_text_at_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary, gint* start,
                                  gint* end) {
        return pieceOf(self, offset, boundary, Where::at, start, end);
    };
    text->get_text_before_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary,
                                      gint* start, gint* end) {
        return pieceOf(self, offset, boundary, Where::before, start, end);
    };
    text->get_text_after_offset = [](AtkText* self, gint offset, AtkTextBoundary boundary,
                                     gint* start, gint* end) {
        return pieceOf(self, offset, boundary, Where::after, start, end);
    };
    text->get_character_extents = [](AtkText*, gint, gint* x, gint* y, gint* w, gint* h,
                                     AtkCoordType) { noPlace(x, y, w, h); };
    text->get_range_extents = [](AtkText*, gint, gint, AtkCoordType, AtkTextRectangle* rect) {
        noPlace(&rect->x, &rect->y, &rect->width, &rect->height);
    };
    text->get_offset_at_point = [](AtkText*, gint, gint, AtkCoordType) -> gint { return -1; };
    text->get_bounded_ranges = [](AtkText*, AtkTextRectangle*, AtkCoordType, AtkTextClipType,
                                  AtkTextClipType) -> AtkTextRange** {
        return g_new0(AtkTextRange*, 1); // none: where the text lies is not known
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
G_DEFINE_TYPE_WITH_CODE(LvLabel, lv_label, lv_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, initText))
void lv_label_init(LvLabel*) {}
void lv_label_class_init(LvLabelClass*) {}

// Answers and buttons: one action, a click.
struct LvActionable {
    LvObject parent;
};
struct LvActionableClass {
    LvObjectClass parent;
};
void initAction(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = [](AtkAction* self) -> gint { return nodeOf(self)->click ? 1 : 0; };
    action->do_action = [](AtkAction* self, gint i) -> gboolean {
        const a11y::Node* node = nodeOf(self);
        if (i != 0 || !node->click) {
            return FALSE;
        }
        node->click(); // queued: it runs from FLTK's loop, not inside the bus call
        return TRUE;
    };
    action->get_name = [](AtkAction*, gint i) -> const gchar* {
        return i == 0 ? "click" : nullptr;
    };
    action->get_localized_name = [](AtkAction*, gint i) -> const gchar* {
        return i == 0 ? "click" : nullptr;
    };
}
G_DEFINE_TYPE_WITH_CODE(LvActionable, lv_actionable, lv_object_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, initAction))
void lv_actionable_init(LvActionable*) {}
void lv_actionable_class_init(LvActionableClass*) {}

} // namespace

namespace a11y {

AtkObject* makeAccessible(Node& node) {
    GType type = lv_object_get_type();
    switch (node.role) {
    case ATK_ROLE_FRAME:
        type = lv_frame_get_type();
        break;
    case ATK_ROLE_LABEL:
        type = lv_label_get_type();
        break;
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_PUSH_BUTTON:
        type = lv_actionable_get_type();
        break;
    default:
        break;
    }
    auto* object = static_cast<AtkObject*>(g_object_new(type, nullptr));
    reinterpret_cast<LvObject*>(object)->node = &node;
    atk_object_initialize(object, nullptr);
    object->role = node.role;
    return object;
}

void forget(AtkObject* object) {
    reinterpret_cast<LvObject*>(object)->node = nullptr;
}

} // namespace a11y
