// The tree window's component and the workspace class.
//
// The workspace is read while the items are made: a walk over a symbol
// table makes items in native memory only, so the nodes it passes stay
// where they are; every walk runs with the namespace it reads current,
// under nspush / nspop, inside a trap of its own.
#include "tools/wstree.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "classes/oo_core.h"
#include "exec/names.h"
#include "exec/scan.h"
#include "state/aplerror.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/symtab.h"
#include "tools/findobj.h"
#include "state/util.h"

void (*navigate_errorbox)(const char16_t* text);
const char16_t NAVIGATE_WSFULL[] =
    u"There is not enough free workspace to complete this operation.\r\nPlease free some workspace and retry.";
const char16_t NAVIGATE_UNEXPECTED[] = u"An unexpected error occurred during this operation.";
int wstree_depthlimitread;

namespace {

char16_t* copy16(const char16_t* s) {
    const size_t n = text16_len(s) + 1;
    auto* c = static_cast<char16_t*>(std::malloc(n * sizeof(char16_t)));
    if (c) std::memcpy(c, s, n * sizeof(char16_t));
    return c;
}

char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

size_t itemtext(WsTree* t, TItem item, char16_t* buf) { return t->store->text(t, item, buf, WSTREE_TEXTCAP); }

bool samename(const char16_t* a, const char16_t* b) {
    if (a[0] == u'⎕' && b[0] == u'⎕') {
        for (a++, b++; *a && *b; a++, b++)
            if (*a != *b && upper(*a) != upper(*b)) return false;
        return *a == *b;
    }
    for (; *a && *a == *b; a++, b++) {}
    return *a == *b;
}

template <class F>
TItem findchildby(WsTree* t, TItem parent, const char16_t* text, F same) {
    char16_t buf[WSTREE_TEXTCAP];
    for (TItem c = t->store->child(t, parent); c; c = t->store->next(t, c)) {
        itemtext(t, c, buf);
        if (same(buf, text)) return c;
    }
    return 0;
}

}  // namespace

// ---- classes --------------------------------------------------------------------------------------

TreeClass* wstree_classof(WsTree* t, int32_t id) {
    for (TreeClass* c = t->classes; c; c = c->next)
        if (id >= c->lo && id <= c->hi) return c;
    return nullptr;
}

bool wstree_hasclass(WsTree* t, int32_t id) { return wstree_classof(t, id) != nullptr; }

TreeClass* wstree_addclass(WsTree* t, const TreeClass* tmpl, const char16_t* prefix, void* user) {
    if (wstree_hasclass(t, tmpl->lo)) syserror(750, "code: %d", 1);
    auto* c = static_cast<TreeClass*>(std::malloc(sizeof(TreeClass)));
    if (!c) APLERR(ERR_WSFULL);
    *c = *tmpl;
    c->next = t->classes;
    c->user = user;
    t->classes = c;
    if (prefix) wstree_setprefix(t, prefix);
    if (c->init) c->init(t, prefix, user);
    return c;
}

TreeClass* wstree_itemclass(WsTree* t, TItem item) {
    TreeClass* c = wstree_classof(t, t->store->id(t, item));
    if (!c) syserror(750, "code: %d", 2);
    return c;
}

void wstree_setprefix(WsTree* t, const char16_t* text) {
    std::free(t->prefix);
    t->prefix = text ? copy16(text) : nullptr;
}

void wstree_free(WsTree* t) {
    while (TreeClass* c = t->classes) {
        t->classes = c->next;
        std::free(c);
    }
    std::free(t->prefix);
    std::free(t->path);
    t->prefix = t->path = nullptr;
    t->pathcap = 0;
}

// ---- items ----------------------------------------------------------------------------------------

TItem treeview_findchild(WsTree* t, TItem parent, const char16_t* text) {
    return findchildby(t, parent, text, samename);
}

TItem wstree_findtext(WsTree* t, TItem parent, const char16_t* text) {
    return findchildby(t, parent, text, [](const char16_t* a, const char16_t* b) {
        for (; *a && *a == *b; a++, b++) {}
        return *a == *b;
    });
}

TItem treeview_setitem(WsTree* t, const TreeInsert* r) {
    if (TItem c = treeview_findchild(t, r->parent, r->text)) {
        t->store->update(t, c, r);
        return c;
    }
    return t->store->insert(t, r);
}

const char16_t* wstree_itemtext(WsTree* t, TItem item) {
    static char16_t buf[WSTREE_TEXTCAP];
    itemtext(t, item, buf);
    return buf;
}

const char16_t* wstree_itempath(WsTree* t, TItem item) {
    const char16_t sep = item ? wstree_itemclass(t, item)->separator : u'.';
    char16_t buf[WSTREE_TEXTCAP];
    // measured first, then written from the end: the buffer grows to any depth
    size_t total = t->prefix ? text16_len(t->prefix) + 1 : 0;
    for (TItem i = item; i; i = t->store->parent(t, i)) {
        const size_t n = itemtext(t, i, buf);
        if (buf[0] != u'[') total += n + (t->store->parent(t, i) ? 1 : 0);
    }
    if (total + 1 > t->pathcap) {
        auto* p = static_cast<char16_t*>(std::realloc(t->path, (total + 1) * sizeof(char16_t)));
        if (!p) APLERR(ERR_WSFULL);
        t->path = p, t->pathcap = total + 1;
    }
    size_t at = total;
    t->path[at] = 0;
    for (TItem i = item; i; i = t->store->parent(t, i)) {
        const size_t n = itemtext(t, i, buf);
        if (buf[0] == u'[') continue;
        at -= n;
        std::memcpy(t->path + at, buf, n * sizeof(char16_t));
        if (t->store->parent(t, i)) t->path[--at] = sep;
    }
    if (t->prefix) {
        const size_t n = text16_len(t->prefix);
        t->path[--at] = sep;
        std::memcpy(t->path, t->prefix, n * sizeof(char16_t));
    }
    return t->path;
}

namespace {

// The item of each "."-separated segment of path, each looked for among the
// children of the one before; with expand each one but the last opened.
TItem findsegments(WsTree* t, const char16_t* path, bool expand) {
    char16_t seg[WSTREE_TEXTCAP];
    TItem at = 0;
    for (const char16_t* s = path;;) {
        size_t n = 0;
        while (s[n] && s[n] != u'.') n++;
        if (n >= WSTREE_TEXTCAP) return 0;
        std::memcpy(seg, s, n * sizeof(char16_t));
        seg[n] = 0;
        at = treeview_findchild(t, at, seg);
        if (!at) return 0;
        if (!s[n]) return at;
        if (expand) {
            // opened on the way, not chosen: the opening selects nothing
            const uint8_t was = t->busy;
            t->busy = 1;
            t->store->expand(t, at);
            t->busy = was;
        }
        s += n + 1;
    }
}

}  // namespace

TItem wstree_findpath(WsTree* t, const char16_t* path) { return findsegments(t, path, false); }
TItem wstree_findexpand(WsTree* t, const char16_t* path) { return findsegments(t, path, true); }

TItem wstree_gotopath(WsTree* t, const char16_t* path) {
    TItem item = wstree_findexpand(t, path);
    if (!item) return 0;
    t->store->expand(t, item);
    t->store->select(t, item);
    return item;
}

TItem wstree_outermostid(WsTree* t, TItem item, int32_t id) {
    TItem found = 0;
    for (; item; item = t->store->parent(t, item))
        if (t->store->id(t, item) == id) found = item;
    return found;
}

TItem wstree_nearestid(WsTree* t, TItem item, int32_t id) {
    for (; item; item = t->store->parent(t, item))
        if (t->store->id(t, item) == id) return item;
    return 0;
}

int wstree_depth(WsTree* t, TItem item) {
    int d = 0;
    for (; item; item = t->store->parent(t, item)) d++;
    return d;
}

void wstree_deletechildren(WsTree* t, TItem item) {
    for (TItem c = t->store->child(t, item); c;) {
        const TItem next = t->store->next(t, c);
        wstree_deleteitem(t, c);
        c = next;
    }
}

void wstree_deleteitem(WsTree* t, TItem item) {
    t->deleting++;
    wstree_deletechildren(t, item);
    t->store->remove(t, item);
    t->deleting--;
}

int wstree_populate(WsTree* t, TItem item, bool select) {
    if (select) t->store->select(t, item);
    TreeClass* c = wstree_itemclass(t, item);
    if (!c->populate) return 1;
    wstree_deletechildren(t, item);
    return c->populate(t, item);
}

int wstree_depthlimit() {
    if (!wstree_depthlimitread) {
        const int64_t v = setting_int(u"EXPLORER_DEPTH_LIMIT", 48);
        wstree_depthlimitread = v < 1 ? 1 : v > INT32_MAX ? INT32_MAX : int(v);
    }
    return wstree_depthlimitread;
}

void wstree_expand(WsTree* t, TItem item, bool recurse, bool select) {
    if (wstree_depth(t, item) >= wstree_depthlimit()) return;
    t->store->expand(t, item);
    wstree_populate(t, item, select);
    if (!recurse) return;
    for (TItem c = t->store->child(t, item); c;) {
        wstree_expand(t, c, true, false);
        c = t->store->next(t, c);
    }
}

void wstree_expandall(WsTree* t) {
    t->store->redraw(t, false);
    t->busy = 1;
    if (TItem s = t->store->selected(t)) wstree_expand(t, s, true, true);
    t->busy = 0;
    t->store->redraw(t, true);
}

bool wstree_expanding(WsTree* t, TItem item) { return wstree_populate(t, item, !t->busy) != 0; }

int wstree_select(WsTree* t, TItem item) {
    if (!item) return 1;
    TreeClass* c = wstree_itemclass(t, item);
    return c->select && !t->deleting ? c->select(t, item, t->owner) : 1;
}

int wstree_leave(WsTree* t, TItem old, TItem now) {
    if (!old) return 1;
    TreeClass* c = wstree_itemclass(t, old);
    return c->leave ? c->leave(t, old, now, t->owner) : 1;
}

void wstree_selchanged(WsTree* t, TItem old, TItem now) {
    if (wstree_leave(t, old, now)) wstree_select(t, now);
}

int explorer_walkrange(WsTree* t, int32_t id, int (*fn)(WsTree*, TItem, int32_t, void*), void* value) {
    TreeClass* c = wstree_classof(t, id);
    if (!c) syserror(750, "code: %d", 2);
    for (TItem i = t->store->child(t, 0); i;) {
        const int32_t iid = t->store->id(t, i);
        if (iid >= c->lo && iid <= c->hi)
            if (int r = fn(t, i, iid, value)) return r;
        // the next visible item, read after fn, which may have changed the children
        TItem n = t->store->expanded(t, i) ? t->store->child(t, i) : 0;
        for (TItem up = i; !n && up; up = t->store->parent(t, up)) n = t->store->next(t, up);
        i = n;
    }
    return 0;
}

namespace {

int walkclass(WsTree* t, TItem item, int32_t id, void* c) {
    static_cast<TreeClass*>(c)->refreshwalk(t, item, id);
    return 0;
}

}  // namespace

void wstree_refreshclass(WsTree* t, int32_t id) {
    TreeClass* c = wstree_classof(t, id);
    if (!c) syserror(750, "code: %d", 2);
    if (c->refreshwalk) explorer_walkrange(t, id, walkclass, c);
}

void explorer_refreshsel(WsTree* t, void* value) {
    if (TItem s = t->store->selected(t))
        if (TreeClass* c = wstree_itemclass(t, s); c->refreshsel) c->refreshsel(t, s, value);
    for (TreeClass* c = t->classes; c; c = c->next)
        if (c->refreshwalk) explorer_walkrange(t, c->lo, walkclass, c);
}

// ---- the workspace class ------------------------------------------------------------------------

const TreeClass WSITEMCLASS = {0,       255,     u'.',    wsitem_refreshwalk, wsitem_init, wsitem_populate,
                               nullptr, nullptr, nullptr, nullptr,            nullptr,     nullptr,
                               nullptr, nullptr, nullptr, nullptr};

void navigate_reporterror(uint32_t en) {
    if (navigate_errorbox) navigate_errorbox(en == ERR_WSFULL ? NAVIGATE_WSFULL : NAVIGATE_UNEXPECTED);
}

namespace {

// The namespace a namespace symbol's value is, or null.
W* valuespace(W* node) { return symnameclass(node) == NC_NS ? oons(symget(node)) : nullptr; }

bool isolated(W* ns) { return ns && (ns[NS_FLAGS] & NSF_ISOLATE); }

// Walk the symbols of ns's own tree in name order while fn answers false.
template <class F>
bool anysymbol(W* ns, F fn) {
    W* tree = isref(ns[NS_TREE]) ? P(ns[NS_TREE]) : nullptr;
    for (W* n = tree ? symnext_in(tree, nullptr) : nullptr; n; n = symnext_in(tree, n))
        if (fn(n)) return true;
    return false;
}

// The expand button and the groups of a namespace item whose namespace is current.
void setspaceparts(WsTree* t, TItem item) {
    W* ns = curns();
    t->store->setbutton(t, item, ns_hasclass(ns, NCM_MEMBERS));
    if (ns_hasclass(ns, NCM_VARS)) wsitem_addvarsgroup(t, item);
    if (ns_hasclass(ns, NCM_FNS)) wsitem_addfnsgroup(t, item);
}

}  // namespace

int32_t wslist_iconindex(W* node) {
    switch (symnameclass(node)) {
    case NC_VAR: return ICON_VAR;
    case NC_FN: return ICON_FN;
    case NC_OP: return ICON_OP;
    case NC_NS: return wsitem_isclass(node) ? ICON_CLASS : ICON_SPACE;
    case NC_SYS: return symspace(node) ? ICON_SPACE : ICON_OTHER;
    }
    return ICON_OTHER;
}

W* wsitem_space(const char16_t* path, size_t len) {
    if (len == 1 && path[0] == u'#') return rootns();
    if (len == 3 && path[0] == u'⎕' && upper(path[1]) == u'S' && upper(path[2]) == u'E') return sessionns();
    W* node = nslookup16(path, UW(len));
    return node ? symspace(node) : nullptr;
}

bool ns_hasclass(W* ns, int32_t mask) {
    return ns && anysymbol(ns, [&](W* n) { return (mask >> symnameclass(n)) & 1; });
}

bool wsitem_isclass(W* node) {
    W* ns = valuespace(node);
    return ns && (ooisclass(ns) || ooinstclass(ns));
}

int32_t wsitem_id(WsTree* t, W* node, int32_t mask) {
    const uint32_t cls = symnameclass(node);
    if (!((mask >> cls) & 1)) return 0;
    if (cls != NC_NS) return int32_t(10 + cls);
    W* ns = valuespace(node);
    if (isolated(ns)) return WSI_ISOLATE;
    if (wsitem_isclass(node) && wstree_hasclass(t, WSI_CLASS)) return WSI_CLASS;
    return WSI_SPACE;
}

bool wsitem_haschildren(W* node) {
    W* ns = symspace(node);
    if (ns && !isolated(ns) && ns_hasclass(ns, NCM_MEMBERS)) return true;
    return wsitem_isclass(node);
}

int wsitem_init(WsTree* t, const char16_t*, void*) {
    TreeInsert r{0, u"#", WSI_ROOT, ICON_SPACE, true, TI_FIRST};
    treeview_setitem(t, &r);
    if (!(t->style & WST_PREVIEW)) {
        r.text = u"⎕SE", r.id = WSI_SESSION, r.where = TI_LAST;
        treeview_setitem(t, &r);
    }
    return 1;
}

TItem wsitem_setitem(WsTree* t, TItem parent, W* node, int32_t id) {
    char16_t text[WSTREE_TEXTCAP];
    UW n = symnamelen(node);
    if (n >= WSTREE_TEXTCAP) n = WSTREE_TEXTCAP - 1;
    std::memcpy(text, symname(node), n * sizeof(char16_t));
    text[n] = 0;
    const TreeInsert r{parent, text, id, wslist_iconindex(node), wsitem_haschildren(node), TI_SORTED};
    return treeview_setitem(t, &r);
}

namespace {

void addgroup(WsTree* t, TItem parent, const char16_t* text, int32_t id, int32_t image) {
    if (wstree_findtext(t, parent, text)) return;
    const TreeInsert r{parent, text, id, image, true, TI_SORTED};
    treeview_setitem(t, &r);
}

}  // namespace

void wsitem_addvarsgroup(WsTree* t, TItem parent) { addgroup(t, parent, u"[Vars]", WSI_VARS, ICON_VAR); }
void wsitem_addfnsgroup(WsTree* t, TItem parent) { addgroup(t, parent, u"[Fns/Ops]", WSI_FNS, ICON_FN); }

void wsitem_fill(WsTree* t, const char16_t* path, TItem parent, int32_t mask) {
    const uint32_t en = optrapped([&] {
        nspush();
        if (W* ns = wsitem_space(path, text16_len(path))) {
            nssetcur(ns);
            anysymbol(curns(), [&](W* n) {
                if (int32_t id = wsitem_id(t, n, mask)) wsitem_setitem(t, parent, n, id);
                return false;
            });
        }
        nspop();
    });
    t->store->setbutton(t, parent, t->store->child(t, parent) != 0);
    if (en) navigate_reporterror(en);
}

int wsitem_populate(WsTree* t, TItem item) {
    // the path stays in the tree's buffer: nothing below asks for another
    const int32_t id = t->store->id(t, item);
    if (id == WSI_ROOT || id == WSI_SESSION || id == WSI_SPACE) {
        const char16_t* p = wstree_itempath(t, item);
        W* ns = wsitem_space(p, text16_len(p));
        if (ns_hasclass(ns, NCM_VARS)) wsitem_addvarsgroup(t, item);
        if (ns_hasclass(ns, NCM_FNS)) wsitem_addfnsgroup(t, item);
        wsitem_fill(t, p, item, NCM_SPACES);
    } else if (id == WSI_VARS || id == WSI_FNS) {
        wsitem_fill(t, wstree_itempath(t, item), item, id == WSI_VARS ? NCM_VARS : NCM_FNS);
    }
    return 1;
}

int wsitem_refreshwalk(WsTree* t, TItem item, int32_t id) {
    if (id != WSI_ROOT && id != WSI_SESSION) return 0;
    const uint32_t en = optrapped([&] { wsitem_sync(t, item); });
    if (en) navigate_reporterror(en);
    return 1;
}

int wsitem_addmissing(WsTree* t, TItem parent, int32_t mask) {
    char16_t text[WSTREE_TEXTCAP];
    int count = 0;
    for (TItem c = t->store->child(t, parent); c; c = t->store->next(t, c)) {
        size_t n = itemtext(t, c, text);
        const char16_t* s = text;
        while (n && *s == u' ') s++, n--;
        while (n && s[n - 1] == u' ') n--;
        W* node = nullptr;
        const bool sessionpath = n > 4 && s[0] == u'⎕' && upper(s[1]) == u'S' && upper(s[2]) == u'E' && s[3] == u'.';
        if (n && s[0] == u'⎕' && !sessionpath) {
            if (quadvarnum(s + 1, ET_WCHAR16, UW(n - 1)) >= 0) node = sym_findtext(s, UW(n));
        } else {
            nspush();
            if (!guarded([&] { node = nslookup16(s, UW(n)); })) node = nullptr;
            nspop();
        }
        // an erased name's node may stay in the table, undefined
        if (!node || symclass(node) == NC_UNDEF) continue;
        kindword(node) |= SYMK_SEEN;
        count++;
    }
    anysymbol(curns(), [&](W* n) {
        if (!(kindword(n) & SYMK_SEEN) && ((mask >> symnameclass(n)) & 1)) {
            wsitem_setitem(t, parent, n, wsitem_id(t, n, -1));
            count++;
        }
        kindword(n) &= ~SYMK_SEEN;
        return false;
    });
    return count;
}

void wsitem_sync(WsTree* t, TItem item) {
    const int32_t id = t->store->id(t, item);
    nspush();
    bool space = false;
    if (id == WSI_ROOT || id == WSI_SESSION) {
        W* ns = id == WSI_ROOT ? rootns() : sessionns();
        if (ns) nssetcur(ns);
        space = ns != nullptr;
    } else if (id == WSI_VARS || id == WSI_FNS) {
        const int32_t mask = id == WSI_VARS ? NCM_VARS : NCM_FNS;
        t->store->setbutton(t, item, t->store->expanded(t, item) ? wsitem_addmissing(t, item, mask) > 0
                                                                  : ns_hasclass(curns(), mask));
    } else {
        const char16_t* p = wstree_itempath(t, item);
        W* node = nslookup16(p, UW(text16_len(p)));
        const uint32_t cls = node ? symnameclass(node) : NC_UNDEF;
        const int32_t up = t->store->id(t, t->store->parent(t, item));
        const bool stale = cls == NC_UNDEF || (cls == NC_VAR && up != WSI_VARS && up != WSI_SPACE) ||
                           ((cls == NC_FN || cls == NC_OP) && up != WSI_FNS && up != WSI_SPACE) ||
                           (cls == NC_NS && id >= 0 && id <= 255 && id != WSI_SPACE);
        if (stale) {
            wstree_deleteitem(t, item);
            nspop();
            return;
        }
        if (cls == NC_NS) {
            if (W* ns = symspace(node)) nssetcur(ns);
        }
        space = id == WSI_SPACE;
    }
    if (space) {
        wsitem_addmissing(t, item, NCM_SPACES);
        setspaceparts(t, item);
    }
    if (t->store->expanded(t, item)) {
        for (TItem c = t->store->child(t, item); c;) {
            const TItem next = t->store->next(t, c);
            wsitem_sync(t, c);
            c = next;
        }
    }
    nspop();
}

W* wsitem_lookup(WsTree* t, TItem item) {
    const char16_t* p = wstree_itempath(t, item);
    return nslookup16(p, UW(text16_len(p)));
}

// ---- the native store ---------------------------------------------------------------------------

struct MemItem {
    std::u16string text;
    int32_t id, image;
    bool button, expanded, everopened;
    MemItem *parent, *first, *next;
};

struct MemTree {
    MemItem root{};   // the parent of the root items
    MemItem* selected = nullptr;
    bool redraw = true;
};

namespace {

MemTree* mt(WsTree* t) { return static_cast<MemTree*>(t->storedata); }
MemItem* mi(WsTree* t, TItem i) { return i ? reinterpret_cast<MemItem*>(i) : &mt(t)->root; }
TItem ti(MemItem* m) { return reinterpret_cast<TItem>(m); }

TItem m_child(WsTree* t, TItem i) { return ti(mi(t, i)->first); }
TItem m_next(WsTree* t, TItem i) { return i ? ti(mi(t, i)->next) : 0; }
TItem m_parent(WsTree* t, TItem i) {
    MemItem* p = i ? mi(t, i)->parent : nullptr;
    return p == &mt(t)->root ? 0 : ti(p);
}
size_t m_text(WsTree* t, TItem i, char16_t* buf, size_t cap) {
    const std::u16string& s = mi(t, i)->text;
    const size_t n = s.size() < cap ? s.size() : cap - 1;
    std::memcpy(buf, s.data(), n * sizeof(char16_t));
    buf[n] = 0;
    return n;
}
int32_t m_id(WsTree* t, TItem i) { return i ? mi(t, i)->id : 0; }

TItem m_insert(WsTree* t, const TreeInsert* r) {
    MemItem* p = mi(t, r->parent);
    auto* m = new MemItem{r->text, r->id, r->image, r->button, false, false, p, nullptr, nullptr};
    MemItem** at = &p->first;
    if (r->where == TI_LAST) {
        while (*at) at = &(*at)->next;
    } else if (r->where == TI_SORTED) {
        while (*at && (*at)->text <= m->text) at = &(*at)->next;
    }
    m->next = *at;
    *at = m;
    return ti(m);
}

void m_update(WsTree* t, TItem i, const TreeInsert* r) {
    MemItem* m = mi(t, i);
    m->id = r->id, m->image = r->image, m->button = r->button;
}

void m_remove(WsTree* t, TItem i) {
    MemItem* m = mi(t, i);
    MemItem** at = &m->parent->first;
    while (*at != m) at = &(*at)->next;
    *at = m->next;
    if (mt(t)->selected == m) mt(t)->selected = nullptr;
    delete m;
}

bool m_expanded(WsTree* t, TItem i) { return mi(t, i)->expanded; }
void m_setbutton(WsTree* t, TItem i, bool on) { mi(t, i)->button = on; }

// As the control does: the first opening of an item asks for its children;
// an item without children and without a button does not open.
void m_expand(WsTree* t, TItem i) {
    MemItem* m = mi(t, i);
    if (m->expanded) return;
    if (!m->everopened && !wstree_expanding(t, i)) return;
    m->everopened = true;
    m->expanded = m->first != nullptr || m->button;
}

TItem m_selected(WsTree* t) { return ti(mt(t)->selected); }
void m_select(WsTree* t, TItem i) {
    MemItem* old = mt(t)->selected;
    MemItem* now = i ? mi(t, i) : nullptr;
    if (old == now) return;
    mt(t)->selected = now;
    wstree_selchanged(t, ti(old), i);
}
void m_redraw(WsTree* t, bool on) { mt(t)->redraw = on; }

void freeitems(MemItem* m) {
    while (MemItem* c = m->first) {
        m->first = c->next;
        freeitems(c);
        delete c;
    }
}

}  // namespace

const TreeStore MEMTREESTORE = {m_child,  m_next,     m_parent, m_text,     m_id,       m_insert,  m_update,
                                m_remove, m_expanded, m_setbutton, m_expand, m_selected, m_select, m_redraw};

MemTree* memtree_new() { return new MemTree; }
void memtree_free(MemTree* m) {
    freeitems(&m->root);
    delete m;
}
int32_t memtree_image(WsTree* t, TItem item) { return mi(t, item)->image; }
bool memtree_button(WsTree* t, TItem item) { return mi(t, item)->button; }
