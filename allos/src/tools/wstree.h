// The tree window's component without its window: the items of a tree held
// in a store (the tree-view control on Windows, a native tree where there
// are no windows), the item classes that answer for ranges of item ids,
// paths of items, finding items by path, expansion with its depth limit,
// the refresh walks; and the workspace class, which shows the namespaces of
// the workspace with their "[Vars]" and "[Fns/Ops]" groups, fills an item's
// children when it is expanded and brings the expanded items up to date
// with the workspace on a refresh without making the valid ones again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/pocket.h"

// An item of a store; 0 is none.
using TItem = intptr_t;
// Item texts are read up to 255 characters.
constexpr size_t WSTREE_TEXTCAP = 256;

// Where an item goes among its siblings.
enum : int { TI_SORTED, TI_FIRST, TI_LAST };
struct TreeInsert {
    TItem parent;   // 0: a root item
    const char16_t* text;
    int32_t id, image;
    bool button;    // the expand button shown
    int where;
};

struct WsTree;
// The operations of a store.  Opening an item that has never been opened
// asks the component to fill it (wstree_expanding); selecting one tells it of
// the change (wstree_selchanged).
struct TreeStore {
    TItem (*child)(WsTree* t, TItem item);   // the first child; of 0 the first root item
    TItem (*next)(WsTree* t, TItem item);
    TItem (*parent)(WsTree* t, TItem item);
    size_t (*text)(WsTree* t, TItem item, char16_t* buf, size_t cap);   // 0-ended; the length
    int32_t (*id)(WsTree* t, TItem item);                               // 0 for an item without data
    TItem (*insert)(WsTree* t, const TreeInsert* r);
    void (*update)(WsTree* t, TItem item, const TreeInsert* r);          // id, image, button
    void (*remove)(WsTree* t, TItem item);                               // a childless item
    bool (*expanded)(WsTree* t, TItem item);
    void (*setbutton)(WsTree* t, TItem item, bool on);
    void (*expand)(WsTree* t, TItem item);
    TItem (*selected)(WsTree* t);
    void (*select)(WsTree* t, TItem item);   // selected and the caret item
    void (*redraw)(WsTree* t, bool on);
};

// An item class: the operations for the items whose id lies in [lo, hi].
// An empty slot allows populate, collapse and leave, answers 1 for select
// and does nothing for the others.
struct TreeClass {
    int32_t lo, hi;
    char16_t separator;   // between the names of a path
    int (*refreshwalk)(WsTree* t, TItem item, int32_t id);
    int (*init)(WsTree* t, const char16_t* prefix, void* user);
    int (*populate)(WsTree* t, TItem item);
    int (*collapse)(WsTree* t, TItem item);
    void (*endlabel)(WsTree* t, TItem item, const char16_t* text);
    int (*contextmenu)(WsTree* t, TItem item, int x, int y);
    int (*refreshsel)(WsTree* t, TItem item, void* owner);
    int (*select)(WsTree* t, TItem item, void* owner);
    int (*leave)(WsTree* t, TItem old, TItem now, void* owner);
    intptr_t (*command)(WsTree* t, TItem item, void* owner, uint32_t msg, uintptr_t first, intptr_t second);
    void (*initmenu)(WsTree* t, TItem item, void* menu, void* owner);
    TreeClass* next;
    void* user;   // what the class was added with
};

// The style bit of the preview pane's tree (no session root).
constexpr uint32_t WST_PREVIEW = 0x80000;

// A tree window's record (zero-filled when made).
struct WsTree {
    const TreeStore* store;
    void* storedata;     // the store's own
    uint8_t busy;        // Expand All runs: an expansion selects nothing
    int32_t deleting;    // items are being deleted: no select operation
    void* owner;         // the owner's descriptor, given to the classes
    uint32_t style;      // the owner's style flags
    TreeClass* classes;  // the class added last first
    char16_t* prefix;    // put before every path, or null
    char16_t* path;      // the path buffer, grown to the longest path asked for
    size_t pathcap;
};

// ---- the component ----------------------------------------------------------------------------
// Add a copy of the class (INTERNAL ERROR 750, code 1, when its lower bound
// lies in a registered range), keep a copy of the prefix when one is given
// and run the class's init with the prefix and user.  The copy.
TreeClass* wstree_addclass(WsTree* t, const TreeClass* tmpl, const char16_t* prefix, void* user);
// The class answering for the item (INTERNAL ERROR 750, code 2, when none).
TreeClass* wstree_itemclass(WsTree* t, TItem item);
TreeClass* wstree_classof(WsTree* t, int32_t id);   // or null
bool wstree_hasclass(WsTree* t, int32_t id);
// The classes, the prefix and the path buffer freed.
void wstree_free(WsTree* t);
// Replace the prefix with a copy of text.
void wstree_setprefix(WsTree* t, const char16_t* text);

// The first child of parent whose text equals text: code unit for code
// unit, except that two texts that both begin with "⎕" compare the rest
// without regard to case.  0 when none.
TItem treeview_findchild(WsTree* t, TItem parent, const char16_t* text);
// The same, code unit for code unit always.
TItem wstree_findtext(WsTree* t, TItem parent, const char16_t* text);
// Update the child of r->parent that has r's text, else insert a new item.
TItem treeview_setitem(WsTree* t, const TreeInsert* r);
// The item's text in a shared buffer.
const char16_t* wstree_itemtext(WsTree* t, TItem item);
// The full path of the item (group items "[...]" left out, the prefix in
// front), valid until the next call; any depth.
const char16_t* wstree_itempath(WsTree* t, TItem item);
// The item a path ("#.a.b") names, or 0; findexpand opens each item on the
// way so that its children exist; gotopath also opens and selects the last.
TItem wstree_findpath(WsTree* t, const char16_t* path);
TItem wstree_findexpand(WsTree* t, const char16_t* path);
TItem wstree_gotopath(WsTree* t, const char16_t* path);
// The ancestor-or-self nearest the root (outermost) or nearest the item
// (nearest) whose id is id, else 0.
TItem wstree_outermostid(WsTree* t, TItem item, int32_t id);
TItem wstree_nearestid(WsTree* t, TItem item, int32_t id);
// Levels from the root: a root item 1, no item 0.
int wstree_depth(WsTree* t, TItem item);

// Mark the item selected when select is set; then, when its class fills
// items, its children deleted and filled again: the class's answer (1
// without a populate operation).
int wstree_populate(WsTree* t, TItem item, bool select);
// The item, its children first, deleted (no select operation meanwhile).
void wstree_deleteitem(WsTree* t, TItem item);
void wstree_deletechildren(WsTree* t, TItem item);
// Open the item and fill it again unless it lies at the depth limit or
// deeper; with recurse its children the same way (without selecting).
void wstree_expand(WsTree* t, TItem item, bool recurse, bool select);
// Expand All from the selected item, redrawing off meanwhile.
void wstree_expandall(WsTree* t);
// EXPLORER_DEPTH_LIMIT, read on first use (48 when absent or empty).
int wstree_depthlimit();
extern int wstree_depthlimitread;   // 0: not read yet

// What the store calls: an item about to open (false refuses it), the
// selection moved from old to now.
bool wstree_expanding(WsTree* t, TItem item);
void wstree_selchanged(WsTree* t, TItem old, TItem now);
// The select and leave operations of the item's class.
int wstree_select(WsTree* t, TItem item);
int wstree_leave(WsTree* t, TItem old, TItem now);
// Walk the visible items (from the first root item down) whose id lies in
// the range of id's class: the first non-zero answer of fn, else 0.
int explorer_walkrange(WsTree* t, int32_t id, int (*fn)(WsTree*, TItem, int32_t, void*), void* value);
// The refresh walk of id's class over its visible items.
void wstree_refreshclass(WsTree* t, int32_t id);
// The selected item's refresh of its selection, then every class's refresh walk.
void explorer_refreshsel(WsTree* t, void* value);

// ---- the workspace class (ids 0-255) --------------------------------------------------------------
enum : int32_t {
    WSI_ROOT = 0,
    WSI_SESSION = 1,
    WSI_VAR = 12,
    WSI_FN = 13,
    WSI_OP = 14,
    WSI_SPACE = 19,
    WSI_ISOLATE = 26,
    WSI_VARS = 28,
    WSI_FNS = 29,
    WSI_OLE = 256,
    WSI_CLASS = 768,
};
// Name-class masks: bit n for name class n.
constexpr int32_t NCM_VARS = 4, NCM_FNS = 24, NCM_SPACES = 512, NCM_MEMBERS = 540;
// The isolate mark in a namespace's flags word.
constexpr W NSF_ISOLATE = W(1) << 31;
// The seen mark of a symbol (its kind word) while a refresh compares.
constexpr uint32_t SYMK_SEEN = 1u << 24;

// The member icons of the "CLASSES" strip.
enum : int32_t { ICON_OTHER = 0, ICON_VAR = 1, ICON_FN = 2, ICON_OP = 3, ICON_CLASS = 4, ICON_SPACE = 5 };
int32_t wslist_iconindex(W* node);

// The class's template: separator ".", init, populate and the refresh walk;
// the owner adds the operations that drive its right-hand pane.
extern const TreeClass WSITEMCLASS;

int wsitem_init(WsTree* t, const char16_t* prefix, void* user);
int wsitem_populate(WsTree* t, TItem item);
int wsitem_refreshwalk(WsTree* t, TItem item, int32_t id);
// The namespace a path names: "#", "⎕SE" (any case) and any full or
// relative name of a namespace from the current one; else null.
W* wsitem_space(const char16_t* path, size_t len);
// The namespace ns holds a name of a class in mask.
bool ns_hasclass(W* ns, int32_t mask);
// The item id of a symbol under the mask, 0 when its class is not in it.
int32_t wsitem_id(WsTree* t, W* node, int32_t mask);
bool wsitem_haschildren(W* node);
bool wsitem_isclass(W* node);
TItem wsitem_setitem(WsTree* t, TItem parent, W* node, int32_t id);
void wsitem_addvarsgroup(WsTree* t, TItem parent);
void wsitem_addfnsgroup(WsTree* t, TItem parent);
// The namespace path's members of the mask as children of parent.
void wsitem_fill(WsTree* t, const char16_t* path, TItem parent, int32_t mask);
// Bring the item and its expanded descendants up to date.
void wsitem_sync(WsTree* t, TItem item);
// Items for the current namespace's members of the mask that parent lacks:
// the children still valid plus those added.
int wsitem_addmissing(WsTree* t, TItem parent, int32_t mask);
// The symbol an item names, or null.
W* wsitem_lookup(WsTree* t, TItem item);

// The reporter of the explorer's failures (a task-modal box titled
// "Navigate Error" on Windows); null reports nothing.
extern void (*navigate_errorbox)(const char16_t* text);
extern const char16_t NAVIGATE_WSFULL[];
extern const char16_t NAVIGATE_UNEXPECTED[];
// The box for an interpreter error that ended an operation.
void navigate_reporterror(uint32_t en);

// ---- a store without windows ------------------------------------------------------------------
// A tree of native records: what the tests and benchmarks give the component.
struct MemTree;
MemTree* memtree_new();
void memtree_free(MemTree* m);
extern const TreeStore MEMTREESTORE;
// The store's extras for checks: an item's image and expand button.
int32_t memtree_image(WsTree* t, TItem item);
bool memtree_button(WsTree* t, TItem item);
