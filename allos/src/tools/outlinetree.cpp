// The outline tree's item class over the script's outline.
#include "tools/outlinetree.h"

#include "format/utf.h"
#include "state/util.h"

namespace {

using T16 = std::char_traits<char16_t>;

constexpr uint32_t MULTIPLE = 0x4000;
// Function flags: a constructor; accessors of a property are not methods.
constexpr uint32_t FN_CONSTRUCTOR = 0x2, FN_NOTMETHOD = 0x2 | 0x8 | 0x10, FN_PUBLIC = 0x1, FN_OPERATOR = 0x10000;
constexpr int32_t IMG_ROOT = 12, IMG_CATEGORY = 16;

// The categories in the order they are shown.
struct Category {
    int32_t id;
    const char16_t* text;
};
constexpr Category CATEGORIES[] = {
    {OLI_CONSTRUCTORS, u"[Constructors]"}, {OLI_FIELDS, u"[Fields]"},     {OLI_PROPERTIES, u"[Properties]"},
    {OLI_METHODS, u"[Methods]"},           {OLI_CLASSES, u"[Classes]"},   {OLI_SPACES, u"[Namespaces]"},
    {OLI_SECTIONS, u"[Sections]"},
};

bool iscategory(int32_t id) {
    for (const Category& c : CATEGORIES)
        if (c.id == id) return true;
    return false;
}
bool isoutline(int32_t id) { return id >= OLI_ROOT && id <= OLI_LAST; }
bool iscontainer(int32_t id) { return id == OLI_ROOT || id == OLI_SECTION || id == OLI_SPACE; }

const OutlineSource* source(WsTree* t) {
    TreeClass* c = wstree_classof(t, OLI_ROOT);
    return c ? static_cast<const OutlineSource*>(c->user) : nullptr;
}

bool fits(const OutlineItem* n, int32_t category) {
    switch (category) {
    case OLI_FIELDS: return n->code == OK_FIELD;
    case OLI_PROPERTIES: return n->code == OK_PROPERTY;
    case OLI_METHODS: return n->code == OK_DFN || (n->code == OK_FUNCTION && !(n->flags & FN_NOTMETHOD));
    case OLI_CONSTRUCTORS: return n->code == OK_FUNCTION && (n->flags & FN_CONSTRUCTOR);
    case OLI_CLASSES: return n->code == OK_CLASS;
    case OLI_SPACES: return n->code == OK_NAMESPACE;
    case OLI_SECTIONS: return n->code == OK_SECTION;
    default: return false;
    }
}

// A container's extent: the root's is the whole text.
struct Extent {
    int32_t first, last, depth;
};
// The outline counts the script's own space as depth 0 (its members 1);
// a text of several objects has its objects at depth 0.
Extent rootextent(const OutlineSource* s) {
    return {-1, s->linecount(s->data), (s->edittype & MULTIPLE) ? -1 : 0};
}
Extent extentof(const OutlineItem* n) { return {n->first, n->last, n->depth}; }

bool belongs(const OutlineItem* n, const Extent& in, int32_t category) {
    return n->namelen && fits(n, category) && n->first > in.first && n->last <= in.last && n->depth == in.depth + 1;
}
bool anyin(const OutlineSource* s, const Extent& in, int32_t category) {
    for (const OutlineItem* n = s->items(s->data); n; n = n->next)
        if (belongs(n, in, category)) return true;
    return false;
}

size_t nodetext(const OutlineItem* n, char16_t* out) {
    size_t k = 0;
    for (uint32_t i = 0; i < n->namelen && k + 2 < WSTREE_TEXTCAP; i++) k += size_t(utf16_show(uint32_t(n->name[i]), out + k));
    out[k] = 0;
    return k;
}
bool samename(const OutlineItem* n, const char16_t* text) {
    char16_t buf[WSTREE_TEXTCAP];
    nodetext(n, buf);
    return T16::compare(buf, text, text16_len(text) + 1) == 0;
}

int32_t memberid(const OutlineItem* n) {
    switch (n->code) {
    case OK_FIELD: return OLI_FIELD;
    case OK_PROPERTY: return OLI_PROPERTY;
    case OK_CLASS: return OLI_ROOT;
    case OK_NAMESPACE: return OLI_SPACE;
    case OK_SECTION: return OLI_SECTION;
    default: return (n->flags & FN_CONSTRUCTOR) && n->code == OK_FUNCTION ? OLI_CONSTRUCTOR : OLI_METHOD;
    }
}
int32_t memberimage(const OutlineItem* n) {
    switch (n->code) {
    case OK_CLASS: return 12;
    case OK_NAMESPACE: return 4;
    case OK_PROPERTY: case OK_FIELD: return 11;
    case OK_SECTION: return 15;
    case OK_FUNCTION: return (n->flags & FN_OPERATOR) ? 3 : (n->flags & FN_PUBLIC) ? 13 : 14;
    default: return 14;
    }
}

// The top item of the outline around item: the outermost 768 whose parent is no outline item.
TItem rootof(WsTree* t, TItem item) {
    TItem root = 0;
    for (TItem i = item; i && isoutline(t->store->id(t, i)); i = t->store->parent(t, i))
        if (t->store->id(t, i) == OLI_ROOT) root = i;
    return root;
}

// The categories of a container item, with its expand button.
void addcategories(WsTree* t, const OutlineSource* s, TItem item, const Extent& in) {
    bool any = false;
    for (const Category& c : CATEGORIES) {
        if (!anyin(s, in, c.id)) continue;
        const TreeInsert r{item, c.text, c.id, IMG_CATEGORY, true, TI_LAST};
        treeview_setitem(t, &r);
        any = true;
    }
    t->store->setbutton(t, item, any);
}

bool extentofitem(WsTree* t, TItem item, Extent* out) {
    const OutlineSource* s = source(t);
    if (!s) return false;
    if (item == rootof(t, item)) {
        *out = rootextent(s);
        return true;
    }
    const OutlineItem* n = outline_node(t, item);
    if (!n) return false;
    *out = extentof(n);
    return true;
}

}  // namespace

int outline_init(WsTree* t, const char16_t* name, void*) {
    if (!name) name = u"";
    const TreeInsert r{0, name, OLI_ROOT, IMG_ROOT, true, TI_LAST};
    TItem root = treeview_setitem(t, &r);
    // the path prefix: the name up to its last full stop
    size_t n = text16_len(name), dot = n;
    for (size_t i = 0; i < n; i++)
        if (name[i] == u'.') dot = i;
    char16_t prefix[WSTREE_TEXTCAP];
    if (dot >= WSTREE_TEXTCAP) dot = WSTREE_TEXTCAP - 1;
    T16::copy(prefix, name, dot);
    prefix[dot] = 0;
    wstree_setprefix(t, prefix);
    wstree_expand(t, root, false, false);
    return 1;
}

const OutlineItem* outline_node(WsTree* t, TItem item) {
    const OutlineSource* s = source(t);
    const TItem root = rootof(t, item);
    if (!s || !root || item == root || iscategory(t->store->id(t, item))) return nullptr;
    // the member items from the root down to item, each under its category
    constexpr int DEPTH = 64;
    TItem chain[DEPTH];
    int k = 0;
    for (TItem i = item; i != root; i = t->store->parent(t, i)) {
        if (!iscategory(t->store->id(t, i))) {
            if (k == DEPTH) return nullptr;
            chain[k++] = i;
        }
    }
    Extent in = rootextent(s);
    const OutlineItem* found = nullptr;
    while (k--) {
        const int32_t category = t->store->id(t, t->store->parent(t, chain[k]));
        char16_t text[WSTREE_TEXTCAP];
        t->store->text(t, chain[k], text, WSTREE_TEXTCAP);
        found = nullptr;
        for (const OutlineItem* n = s->items(s->data); n && !found; n = n->next)
            if (belongs(n, in, category) && samename(n, text)) found = n;
        if (!found) return nullptr;
        in = extentof(found);
    }
    return found;
}

int outline_populate(WsTree* t, TItem item) {
    const OutlineSource* s = source(t);
    Extent in;
    const int32_t id = t->store->id(t, item);
    if (iscontainer(id)) {
        if (extentofitem(t, item, &in)) addcategories(t, s, item, in);
        return 1;
    }
    if (!iscategory(id) || !extentofitem(t, t->store->parent(t, item), &in)) return 1;
    bool any = false;
    for (const OutlineItem* n = s->items(s->data); n; n = n->next) {
        if (!belongs(n, in, id)) continue;
        any = true;
        char16_t text[WSTREE_TEXTCAP];
        nodetext(n, text);
        const int32_t mid = memberid(n);
        const TreeInsert r{item, text, mid, memberimage(n), false, TI_LAST};
        TItem child = treeview_setitem(t, &r);
        if (iscontainer(mid)) addcategories(t, s, child, extentof(n));
    }
    t->store->setbutton(t, item, any);
    return 1;
}

int outline_select(WsTree* t, TItem item, void*) {
    const OutlineSource* s = source(t);
    if (!s || !s->selectlines || (s->focused && !s->focused(s->data))) return 1;
    // the root carries no line range; a category none
    if (const OutlineItem* n = outline_node(t, item)) s->selectlines(s->data, n->first, n->last - n->first);
    return 1;
}

namespace {
TreeClass outlineclass() {
    TreeClass c{};
    c.lo = OLI_ROOT, c.hi = OLI_LAST, c.separator = u'.';
    c.init = outline_init, c.populate = outline_populate, c.select = outline_select;
    return c;
}
}  // namespace
const TreeClass OUTLINECLASS = outlineclass();
