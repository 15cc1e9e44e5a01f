// The metadata viewer's records and its tree item class.
#include "tools/metaview.h"

#include <cstdlib>
#include <string>

#include "state/util.h"

LoadedMetadata* loadedmetadata = nullptr;
const MetaBridge* metabridge = nullptr;

namespace {

using T16 = std::char_traits<char16_t>;
constexpr int32_t IMAGE = 8;
constexpr char16_t UNNAMED[] = u"[Unnamed]";

char16_t* copyname(const char16_t* s) {
    if (!s || !*s) s = UNNAMED;
    return text16_dup(s, text16_len(s));
}
bool same(const char16_t* a, const char16_t* b) {
    for (; *a && *a == *b; a++, b++) {}
    return *a == *b;
}

MetaRecord* newrecord(const char16_t* name) {
    auto* r = static_cast<MetaRecord*>(std::calloc(1, sizeof(MetaRecord)));
    if (!r) return nullptr;
    if (!(r->name = copyname(name))) {
        std::free(r);
        return nullptr;
    }
    return r;
}
void freerecords(MetaRecord* r) {
    while (r) {
        MetaRecord* next = r->next;
        for (MetaRecord* l : r->list) freerecords(l);
        std::free(r->name);
        std::free(r);
        r = next;
    }
}
MetaRecord* findname(MetaRecord* list, const char16_t* name) {
    for (; list; list = list->next)
        if (same(list->name, name)) return list;
    return nullptr;
}

// ---- items -------------------------------------------------------------------------------------
TItem setitem(WsTree* t, TItem parent, const char16_t* text, int32_t id, bool button) {
    char16_t shown[WSTREE_TEXTCAP];
    size_t n = text16_len(text);
    if (n >= WSTREE_TEXTCAP) n = WSTREE_TEXTCAP - 1;
    T16::copy(shown, text, n);
    shown[n] = 0;
    const TreeInsert r{parent, shown, id, IMAGE, button, TI_SORTED};
    return treeview_setitem(t, &r);
}
// One leaf per distinct name of the list.
void leaves(WsTree* t, TItem parent, MetaRecord* list, int32_t id) {
    for (MetaRecord* r = list; r; r = r->next)
        if (findname(list, r->name) == r) setitem(t, parent, r->name, id, false);
}

// The records the item's path names.
struct MetaPath {
    LoadedMetadata* assembly;
    MetaRecord *module, *space, *type;
};
const char16_t* textof(WsTree* t, TItem item, char16_t* buf) {
    t->store->text(t, item, buf, WSTREE_TEXTCAP);
    return buf;
}
LoadedMetadata* loadedof(const char16_t* name) {
    for (LoadedMetadata* a = loadedmetadata; a; a = a->next)
        if (same(a->name, name)) return a;
    return nullptr;
}
MetaPath pathof(WsTree* t, TItem item) {
    TItem at[4] = {};   // the nearest assembly, module, namespace, class or enumeration
    for (TItem i = item; i; i = t->store->parent(t, i)) {
        const int32_t id = t->store->id(t, i);
        const int k = id == MVI_ASSEMBLY ? 0 : id == MVI_MODULE ? 1 : id == MVI_NAMESPACE ? 2
                      : id == MVI_CLASS || id == MVI_ENUM   ? 3 : -1;
        if (k >= 0 && !at[k]) at[k] = i;
    }
    MetaPath p{};
    char16_t buf[WSTREE_TEXTCAP];
    if (at[0]) p.assembly = loadedof(textof(t, at[0], buf));
    if (p.assembly && at[1]) p.module = findname(p.assembly->modules, textof(t, at[1], buf));
    if (p.module && at[2]) p.space = findname(p.module->list[MR_FIRST], textof(t, at[2], buf));
    if (at[3]) {
        const bool isenum = t->store->id(t, at[3]) == MVI_ENUM;
        textof(t, at[3], buf);
        if (p.space) p.type = findname(p.space->list[isenum ? MR_SECOND : MR_FIRST], buf);
        if (!p.type && !isenum) p.type = metaview_classof(t, at[3], buf);
    }
    return p;
}

MetaRecord* findclass(const char16_t* name) {
    for (LoadedMetadata* a = loadedmetadata; a; a = a->next)
        for (MetaRecord* m = a->modules; m; m = m->next)
            for (MetaRecord* s = m->list[MR_FIRST]; s; s = s->next)
                if (MetaRecord* c = findname(s->list[MR_FIRST], name)) return c;
    return nullptr;
}

bool anylist(const MetaRecord* r) {
    for (MetaRecord* l : r->list)
        if (l) return true;
    return false;
}

void classchildren(WsTree* t, TItem item, const MetaRecord* c) {
    static const struct {
        int list;
        int32_t id;
        const char16_t* text;
    } groups[] = {{MC_CONSTRUCTORS, MVI_CONSTRUCTORS, u"Constructors"}, {MC_METHODS, MVI_METHODS, u"Methods"},
                  {MC_FIELDS, MVI_FIELDS, u"Fields"},                   {MC_PROPERTIES, MVI_PROPERTIES, u"Properties"},
                  {MC_EVENTS, MVI_EVENTS, u"Events"},                   {MC_BASE, MVI_BASE, u"Base Class"}};
    for (const auto& g : groups)
        if (c->list[g.list]) setitem(t, item, g.text, g.id, true);
}

}  // namespace

// ---- services -------------------------------------------------------------------------------------
bool metaview_findloaded(const char16_t* name) { return loadedof(name) != nullptr; }

LoadedMetadata* metaview_addloaded(const char16_t* name) {
    auto* a = static_cast<LoadedMetadata*>(std::calloc(1, sizeof(LoadedMetadata)));
    if (!a) return nullptr;
    if (!(a->name = copyname(name))) {
        std::free(a);
        return nullptr;
    }
    a->next = loadedmetadata;
    loadedmetadata = a;
    return a;
}

MetaRecord* metaview_findoradd(MetaRecord** list, const char16_t* name) {
    if (MetaRecord* r = findname(*list, name && *name ? name : UNNAMED)) return r;
    MetaRecord* r = newrecord(name);
    if (!r) return nullptr;
    r->next = *list;
    *list = r;
    return r;
}

MetaRecord* metaview_append(MetaRecord** list, const char16_t* name) {
    MetaRecord* r = newrecord(name);
    if (!r) return nullptr;
    while (*list) list = &(*list)->next;
    *list = r;
    return r;
}

void metaview_unload(LoadedMetadata* a) {
    LoadedMetadata** at = &loadedmetadata;
    while (*at && *at != a) at = &(*at)->next;
    if (!*at) return;
    *at = a->next;
    freerecords(a->modules);
    std::free(a->name);
    std::free(a);
}

void metaview_freeall() {
    while (loadedmetadata) metaview_unload(loadedmetadata);
}

// ---- the class --------------------------------------------------------------------------------------
MetaRecord* metaview_classof(WsTree* t, TItem item, const char16_t* name) {
    (void)t, (void)item;
    if (MetaRecord* c = findclass(name)) return c;
    if (!metabridge || !metabridge->loadtype || !metabridge->loadtype(name)) return nullptr;
    return findclass(name);
}

int metaview_init(WsTree* t, const char16_t*, void*) {
    const TreeInsert r{0, u"MetaData", MVI_ROOT, IMAGE, true, TI_LAST};
    treeview_setitem(t, &r);
    return 1;
}

int metaview_populate(WsTree* t, TItem item) {
    const int32_t id = t->store->id(t, item);
    if (id == MVI_ROOT) {
        setitem(t, item, u"Loaded Metadata", MVI_LOADED, loadedmetadata != nullptr);
        return 1;
    }
    if (id == MVI_LOADED) {
        for (LoadedMetadata* a = loadedmetadata; a; a = a->next) setitem(t, item, a->name, MVI_ASSEMBLY, a->modules);
        return 1;
    }
    const MetaPath p = pathof(t, item);
    switch (id) {
    case MVI_ASSEMBLY:
        if (p.assembly && p.assembly->modules) setitem(t, item, u"Modules", MVI_MODULES, true);
        break;
    case MVI_MODULES:
        if (p.assembly)
            for (MetaRecord* m = p.assembly->modules; m; m = m->next) setitem(t, item, m->name, MVI_MODULE, m->list[MR_FIRST]);
        break;
    case MVI_MODULE:
        if (p.module && p.module->list[MR_FIRST]) setitem(t, item, u"Namespaces", MVI_NAMESPACES, true);
        break;
    case MVI_NAMESPACES:
        if (p.module)
            for (MetaRecord* s = p.module->list[MR_FIRST]; s; s = s->next) setitem(t, item, s->name, MVI_NAMESPACE, anylist(s));
        break;
    case MVI_NAMESPACE:
        if (p.space && p.space->list[MR_FIRST]) setitem(t, item, u"Classes", MVI_CLASSES, true);
        if (p.space && p.space->list[MR_SECOND]) setitem(t, item, u"Enums", MVI_ENUMS, true);
        break;
    case MVI_CLASSES:
        if (p.space)
            for (MetaRecord* c = p.space->list[MR_FIRST]; c; c = c->next) setitem(t, item, c->name, MVI_CLASS, anylist(c));
        break;
    case MVI_ENUMS:
        if (p.space)
            for (MetaRecord* e = p.space->list[MR_SECOND]; e; e = e->next) setitem(t, item, e->name, MVI_ENUM, e->list[MR_SECOND]);
        break;
    case MVI_CLASS:
        if (p.type) classchildren(t, item, p.type);
        break;
    case MVI_ENUM:
        if (p.type && p.type->list[MR_SECOND]) setitem(t, item, u"Fields", MVI_ENUMFIELDS, true);
        break;
    case MVI_ENUMFIELDS:
        if (p.type) leaves(t, item, p.type->list[MR_SECOND], MVI_ENUMFIELD);
        break;
    case MVI_METHODS: if (p.type) leaves(t, item, p.type->list[MC_METHODS], MVI_METHOD); break;
    case MVI_CONSTRUCTORS: if (p.type) leaves(t, item, p.type->list[MC_CONSTRUCTORS], MVI_CONSTRUCTOR); break;
    case MVI_FIELDS: if (p.type) leaves(t, item, p.type->list[MC_FIELDS], MVI_FIELD); break;
    case MVI_PROPERTIES: if (p.type) leaves(t, item, p.type->list[MC_PROPERTIES], MVI_PROPERTY); break;
    case MVI_EVENTS: if (p.type) leaves(t, item, p.type->list[MC_EVENTS], MVI_EVENT); break;
    case MVI_BASE:
        // the base class as a class item: its own record is looked for when it opens
        if (p.type && p.type->list[MC_BASE]) setitem(t, item, p.type->list[MC_BASE]->name, MVI_CLASS, true);
        break;
    default: break;
    }
    return 1;
}

int metaview_refresh(WsTree* t, TItem item, int32_t id) {
    if (id != MVI_LOADED) return 0;
    t->store->setbutton(t, item, loadedmetadata != nullptr);
    for (LoadedMetadata* a = loadedmetadata; a; a = a->next) {
        const TreeInsert r{item, a->name, MVI_ASSEMBLY, IMAGE, a->modules != nullptr, TI_SORTED};
        treeview_setitem(t, &r);
    }
    char16_t buf[WSTREE_TEXTCAP];
    for (TItem c = t->store->child(t, item); c;) {
        TItem next = t->store->next(t, c);
        if (!loadedof(textof(t, c, buf))) wstree_deleteitem(t, c);
        c = next;
    }
    return 0;
}

void metaview_teardown(WsTree* t) {
    for (TItem c = t->store->child(t, 0); c;) {
        TItem next = t->store->next(t, c);
        if (t->store->id(t, c) == MVI_ROOT) wstree_deleteitem(t, c);
        c = next;
    }
}

void metaview_command(WsTree* t, TItem item, int32_t command) {
    const int32_t id = t->store->id(t, item);
    if (command == MV_LOADASSEMBLY && id == MVI_ROOT) {
        if (metabridge && metabridge->browse) metabridge->browse();
    } else if (command == MV_UNLOAD && id == MVI_ASSEMBLY) {
        char16_t buf[WSTREE_TEXTCAP];
        if (LoadedMetadata* a = loadedof(textof(t, item, buf))) metaview_unload(a);
    } else {
        return;
    }
    wstree_refreshclass(t, MVI_ROOT);
}

namespace {
TreeClass metaviewclass() {
    TreeClass c{};
    c.lo = MVI_ROOT, c.hi = MVI_LAST, c.separator = u'/';
    c.refreshwalk = metaview_refresh, c.init = metaview_init, c.populate = metaview_populate;
    return c;
}
}  // namespace
const TreeClass METAVIEWCLASS = metaviewclass();
