#pragma once

#include "app/accessible_form.h"

#include <atk/atk.h>

#include <functional>
#include <optional>
#include <vector>

namespace accessibility::atspi {

// One object of the accessible tree: the application, or a part of the form
// with the state last reported of it, kept up to date by the module, which
// emits each change as it makes it. Its AtkObject reads it.
struct Node {
    AtkRole role = ATK_ROLE_UNKNOWN;
    std::optional<accessibility::Part> part; // none for the application
    accessibility::ControlState state;       // text: what a label's text interface gives
    bool active = false;                     // the frame: its window has the desktop's focus
    Node* parent = nullptr;
    std::vector<Node*> children;
    std::function<void()> click; // the one action; empty for none
    // Where a label's characters are drawn, asked of the form when a
    // screen reader asks; empty for the rest.
    std::function<std::vector<accessibility::CharacterBox>()> boxes;
    AtkObject* object = nullptr; // one reference, released by the module
};

// Makes the AtkObject for a node, of the kind its role calls for (a frame is
// a window, a label has text, buttons act). The node must outlive it.
AtkObject* makeAccessible(Node& node);
// Cuts an object loose from its node, for one that others may still hold
// once the node is gone: it then reads as empty.
void forget(AtkObject* object);

} // namespace accessibility::atspi
