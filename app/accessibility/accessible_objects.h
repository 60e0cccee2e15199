#pragma once

// What the module's AtkObject types share (accessible_node.cpp and
// accessible_label.cpp): the base type over a node, the node an object
// reads, and the origin of each kind of coordinates.
#include "app/accessibility/accessible_node.h"

#include <atk/atk.h>

namespace accessibility::atspi {

struct LvObject {
    AtkObject parent;
    Node* node;
};
struct LvObjectClass {
    AtkObjectClass parent;
};

GType lv_object_get_type();
GType lv_label_get_type();

// The node an object reads; an empty one once the module has let it go.
const Node* nodeOf(gpointer object);

// Where coordinates of a type start, on the screen: its corner for the
// screen's, the frame's for the window's, the parent's for the parent's.
struct Origin {
    int x = 0;
    int y = 0;
};
Origin originOf(const Node& node, AtkCoordType type);

} // namespace accessibility::atspi
