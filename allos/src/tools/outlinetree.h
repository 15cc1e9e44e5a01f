// The outline of a script as a tree: the item class (ids 768 to 1023) that
// shows the edited object with its members grouped under "[Constructors]",
// "[Fields]", "[Properties]", "[Methods]", "[Classes]", "[Namespaces]" and
// "[Sections]", each class, namespace and section grouped again inside, and
// moves the editor to a member chosen in the tree.
#pragma once

#include <cstdint>

#include "classes/oo_outline.h"
#include "tools/wstree.h"

enum : int32_t {
    OLI_ROOT = 768,   // the edited object and every class
    OLI_FIELD = 790,
    OLI_PROPERTY = 791,
    OLI_METHOD = 799,
    OLI_CONSTRUCTOR = 868,
    OLI_SECTION = 870,
    OLI_SPACE = 871,
    OLI_FIELDS = 890,
    OLI_PROPERTIES = 891,
    OLI_METHODS = 899,
    OLI_CLASSES = 962,
    OLI_CONSTRUCTORS = 968,
    OLI_SECTIONS = 970,
    OLI_SPACES = 971,
    OLI_LAST = 1023,
};

// The edited script the tree shows.
struct OutlineSource {
    void* data;
    // Its outline as it stands (null for none) and its number of lines.
    const OutlineItem* (*items)(void* data);
    int32_t (*linecount)(void* data);
    uint32_t edittype;   // the Multiple Objects bit (0x4000) makes the root depth 0
    // The editor's lines first to first + count - 1 selected and brought into
    // view; null when the tree moves no editor.
    void (*selectlines)(void* data, int32_t first, int32_t count);
    // Whether the tree has the keyboard focus (null: it has).
    bool (*focused)(void* data);
};

// The class's template; added with the edited object's full name as prefix
// and the source as user.
extern const TreeClass OUTLINECLASS;
int outline_init(WsTree* t, const char16_t* name, void* source);
int outline_populate(WsTree* t, TItem item);
int outline_select(WsTree* t, TItem item, void* owner);

// The outline node an item stands for (null for the root, a category or a
// name the outline no longer has).
const OutlineItem* outline_node(WsTree* t, TItem item);
