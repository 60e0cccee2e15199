// The AtkObject types over the module's nodes: a plain object (application,
// group), a window (the frame) and an actionable one (answers, buttons),
// each reading its node; the labels' type, with their text, is in
// accessible_label.cpp.
#include "app/accessibility/accessible_node.h"

#include "app/accessibility/accessible_objects.h"
#include "app/accessibility/contained.h"
#include "app/accessibility/form_policy.h"
#include "app/accessibility/label_geometry.h"

#include <algorithm>
#include <utility>

namespace accessibility::atspi {

namespace {
void initComponent(gpointer iface, gpointer);
} // namespace

G_DEFINE_TYPE_WITH_CODE(LvObject, lv_object, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, initComponent))

// An object the module has let go of reads as an empty one, with no
// children, text or action.
const Node* nodeOf(gpointer object) {
    static const Node gone;
    const Node* node = reinterpret_cast<LvObject*>(object)->node;
    return node != nullptr ? node : &gone;
}

Origin originOf(const Node& node, AtkCoordType type) {
    const Node* from = nullptr;
    if (type == ATK_XY_WINDOW) {
        from = &node;
        while (from->parent != nullptr && from->parent->role != ATK_ROLE_APPLICATION) {
            from = from->parent;
        }
    } else if (type == ATK_XY_PARENT && node.parent != nullptr) {
        from = node.parent;
    }
    return from != nullptr ? Origin{from->state.x, from->state.y} : Origin{};
}

namespace {

// Extents on the screen, in the frame for window coordinates, or in the
// parent for the parent's.
void initComponent(gpointer iface, gpointer) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = [](AtkComponent* self, gint* x, gint* y, gint* w, gint* h,
                                AtkCoordType type) {
        const Node* node = nodeOf(self);
        const Origin origin = originOf(*node, type);
        const Box seen =
            relativeTo({node->state.x, node->state.y, node->state.width, node->state.height},
                       origin.x, origin.y);
        *x = seen.x;
        *y = seen.y;
        *w = seen.width;
        *h = seen.height;
    };
}

} // namespace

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
        const Node* node = nodeOf(self);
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
        const Node* node = nodeOf(self);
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
        const Node* node = nodeOf(self);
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
        const Node* node = nodeOf(self);
        if (i != 0 || !node->click) {
            return FALSE;
        }
        // Queued: it runs from FLTK's loop, not inside the bus call.
        return contained("a screen reader's click", FALSE, [node] {
            node->click();
            return TRUE;
        });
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

} // namespace accessibility::atspi
