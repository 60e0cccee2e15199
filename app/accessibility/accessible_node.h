#pragma once

#include <atk/atk.h>

#include <functional>
#include <string>
#include <vector>

namespace a11y {

// One object of the accessible tree: what it reports, kept up to date by the
// module, which emits each change as it makes it. Its AtkObject reads it.
struct Node {
    AtkRole role = ATK_ROLE_UNKNOWN;
    std::string text; // labels: the text their text interface gives
    bool showing = false;
    bool enabled = true;
    bool checked = false;
    bool focused = false;
    bool active = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    Node* parent = nullptr;
    std::vector<Node*> children;
    std::function<void()> click; // the one action; empty for none
    AtkObject* object = nullptr; // one reference, released by the module
};

// Makes the AtkObject for a node, of the kind its role calls for (a frame is
// a window, a label has text, buttons act). The node must outlive it.
AtkObject* makeAccessible(Node& node);
// Cuts an object loose from its node, for one that others may still hold
// once the node is gone: it then reads as empty.
void forget(AtkObject* object);

} // namespace a11y
