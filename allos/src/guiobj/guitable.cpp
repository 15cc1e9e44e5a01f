// The GUI object table: making, numbering, finding, linking and deleting
// object records, and the Root.
#include "guiobj/guitable.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "controls/htmlrender.h"
#include "guiobj/guiclass.h"
#include "guiobj/guidock.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guirebuild.h"
#include "guiobj/guisettle.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitcp.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "ole/ctlid.h"
#include "state/aplerror.h"
#include "state/event.h"
#include "state/settings.h"
#include "state/space.h"
#include "state/symtab.h"
#include "sysfns/qsym.h"
#include "state/stack.h"
#include "state/thread.h"

namespace {

// The number given last: numbering looks for a free element from here on.
int32_t allochint = 1;
bool trimming;

// Objects that a collection found unreachable but still in the table, by
// number: the collection keeps them, and what they hold, alive, and they are
// deleted at the next safe point (a deletion destroys windows, whose
// procedures may allocate: never inside the allocation that collected).
int32_t* condemned;
UW ncondemned, condemncap;
bool deleting;

W* items(W* p) { return static_cast<W*>(pdata(p)); }

W* objvector() {
    W* t = guitable();
    if (!t) return nullptr;
    W v = items(t)[GT_OBJECTS];
    return isref(v) ? P(v) : nullptr;
}

// ---- the records' addresses by number ----

UW reccap;   // entries that guirc.recs has room for

// Made again from the object vector (left empty without one, or without
// the memory for it: lookups then read the vector).
void guirc_make() {
    guirc.count = 0;
    W* v = objvector();
    if (!v) return;
    UW n = pocketcount(v) + 1;
    if (n > reccap) {
        void* r = std::realloc(guirc.recs, n * sizeof(uint8_t*));
        if (!r) return;
        guirc.recs = static_cast<uint8_t**>(r);
        reccap = n;
    }
    guirc.recs[0] = nullptr;
    for (UW i = 1; i < n; i++) {
        W e = items(v)[i - 1];
        guirc.recs[i] = isref(e) ? guirec_of(P(e)) : nullptr;
    }
    guirc.table = rootarea[RW_GUITABLE];
    guirc.count = n;
}

// Element n now holds obj (null: nothing).
void guirc_set(int32_t n, W* obj) {
    if (UW(n) < guirc.count && rootarea[RW_GUITABLE] == guirc.table) guirc.recs[n] = obj ? guirec_of(obj) : nullptr;
}

// Pockets move or die whenever the collector runs: the addresses are given up.
GcHolder recholder{[](FixFn) {
                        guirc.count = 0;
                        evq_forget();
                    },
                    nullptr, false};

// The word w takes a reference to v; what it held is released.
void linkword(W* w, W v) {
    W old = *w;
    *w = si_ref(v);
    if (isref(old)) _relpref(&old);
}

// A new nested vector of n empty items.
W newitems(UW n) { return A(getarray(ET_NESTED, 1, n)); }

// The classes whose PropertyStore keeps XRange and YRange, and those that
// keep 48 bytes of scrolling values after them.
constexpr int usercoords[] = {0, 1, 3, 11, 24, 25, 32, 35, 36, 37, 41, 42, 43, 44, 59, 75};
constexpr int scrollblock[] = {1, 35, 36, 37, 41, 44};

bool isin(const int* set, size_t n, int v) {
    for (size_t i = 0; i < n; i++)
        if (set[i] == v) return true;
    return false;
}

bool onparentlist(W* o) {
    W p = o[GO_PARENT];
    if (!isref(p)) return false;
    for (W c = P(p)[GO_CHILD]; isref(c); c = P(c)[GO_NEXT])
        if (P(c) == o) return true;
    return false;
}

void releasetree(int32_t n);

// Release one object: out of its parent's list, its namespace and the table.
// Its children went first.  An object of a copy of the workspace (one cut
// down to be saved) stands for the workspace's own: the window, socket and
// events it names stay theirs.
void release(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return;
    if (curspace() == MAINSPACE) {
        tcp_release(n);
        if (guisvc.destroy) guisvc.destroy(n);
        guictlidfree(n);
        evq_withdraw(n);
        html_objectgone(n);
    }
    if (isref(o[GO_PARENT])) guiunlink(o);
    if (isref(o[GO_NS])) {
        W* ns = nsderef(P(o[GO_NS]));
        if (ns && isnamespace(ns) && ns[NS_OBJECT] == A(o)) _relpref(&ns[NS_OBJECT]);
        _relpref(&o[GO_NS]);
    }
    gui_droptwins(n);
    guislot_free(n);
}

// The children depth first, each before the next is read, then the object.
void releasetree(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return;
    for (W c = o[GO_CHILD]; isref(c);) {
        W next = P(c)[GO_NEXT];
        releasetree(guilink_number(c));
        c = next;
        o = guiobj_at(n);
        if (!o) return;
    }
    release(n);
}

// The Root's fixed settings.
void rootsetup() {
    W* o = guiobj_at(1);
    uint8_t* r = guirec_of(o);
    std::memset(r + 50, 0, 8);   // no main window in this build
    recset<int32_t>(r, RB_NUMBER, 1);
    uint32_t f = (recflags(r) & 0xFE3FBFBFu) | 0x202010u;
    f = (f & ~(3u << GF_TRANSSHIFT)) | (1u << GF_TRANSSHIFT);
    recsetflags(r, f);
    r[RB_KIND] = SK_ROOT;
    r[RB_CLASS] = GC_FORM;
    r[11] = 0;
    for (int i = 0; i < 4; i++) recset<float>(r, 12 + 4 * i, i < 2 ? 0.0f : 100.0f);
    recset<int32_t>(r, 58, 0);
    recset<int32_t>(r, 62, 0);
    recset<int32_t>(r, 32, int32_t(gui_rootexposes()));
    W* s = P(o[GO_STORE]);
    double ranges[4] = {0, 100, 0, 100};
    std::memcpy(s + PS_RANGES, ranges, sizeof ranges);
    for (W* w : {&o[GO_EVENTS], &o[GO_SLOT], &s[PS_DATA], &s[PS_ICON], &s[PS_CURSOR]})
        if (isref(*w)) _relpref(w);
    o[GO_SLOT] = A(mkstr8("", 0));
    recsetflags(r, recflags(r) | GF_ROOTYIELD);
    recset<int32_t>(r, 28, 200);
    guisvc.yield = 200;
    if (W* root = rootns()) gui_bindns(root, o);
}

}  // namespace

GuiRecCache guirc;
int guireleasing;
uint64_t guitree_gen;

int guirec_size(int kind, int cls) {
    switch (kind) {
    case SK_WINDOW:
        switch (cls) {
        case 53: return 126;
        case 67: return 110;
        case 75: return 170;
        case 76: return 118;
        case 77: return 142;
        case 78: return 150;
        default: return 102;
        }
    case SK_DRAWN: return 49;
    case 33: case 54: return 48;
    case 6: case 7: case 16: case 34: return 43;
    case 8: case 9: case 17: case 31: case 58: case 62: case 80: return 27;
    case 15: return 17;
    case 24: return 66;
    case 29: case 30: return 56;
    case 32: return 55;
    case 38: case 40: return 102;
    case 59: return 217;
    case 60: return 31;
    case 61: return 39;
    case 64: return 179;
    case 65: return 44;
    case 69: case 74: return 19;
    case 71: return 15;
    case 83: case 84: return 59;
    case 88: return 166;
    default: return 70;
    }
}

W* guitable() {
    W t = rootarea[RW_GUITABLE];
    return isref(t) ? P(t) : nullptr;
}

bool gui_rootexposes() { return setting_int(u"PropertyExposeRoot", 0) != 0; }

W* guitable_ensure() {
    if (!guitable()) gui_resettable();
    return guitable();
}

void guitable_new() {
    guirc.count = 0;   // the new table may stand where the old one stood
    guitree_gen++;
    evq_forget();
    tcp_forget();
    gui_settleforget();
    if (isref(rootarea[RW_GUITABLE])) _relpref(&rootarea[RW_GUITABLE]);
    rootarea[RW_GUITABLE] = newitems(GT_ITEMS);
    W* v = getarray(ET_NESTED, 1, GUI_VECSTEP);
    items(guitable())[GT_OBJECTS] = A(v);
    allochint = 1;
    guirc_make();
}

int32_t guitable_switch(int32_t v) {
    static int32_t state;
    int32_t was = state;
    state = v;
    return was;
}

UW guiobj_count() {
    W* v = objvector();
    return v ? pocketcount(v) : 0;
}

bool guitable_wellformed() {
    W t = rootarea[RW_GUITABLE];
    if (!isref(t)) return true;
    auto vector = [](W* p) { return pkind(p) == PK_NESTED && prank(p) == 1; };
    if (!vector(P(t)) || pocketcount(P(t)) != GT_ITEMS) return false;
    W v = items(P(t))[GT_OBJECTS];
    return !isref(v) || vector(P(v));
}

void guirec_fail(int32_t n) { syserror(123, "code: %d", n); }

W* guirec_new(int kind, int cls) {
    W n = gui_classslots(cls);
    W bytes = guirec_size(kind, cls);
    W* o = si_newframe(SUB_GUIOBJ, n + (bytes + 7) / 8, n);
    uint8_t* r = guirec_of(o);
    r[RB_KIND] = uint8_t(kind);
    r[RB_CLASS] = uint8_t(cls);
    return o;
}

W* guipropstore_new(int cls) {
    W a = 0;
    if (isin(usercoords, std::size(usercoords), cls)) a += 32;
    if (isin(scrollblock, std::size(scrollblock), cls)) a += 48;
    return si_newframe(SUB_PROPSTORE, 6 + (a + 3) / 4, 6);
}

void guipropstore_attach(W* slot, int cls) {
    ProtectedLocal s;
    protpush(&s, A(guipropstore_new(cls)));
    W values = newitems(PVI_COUNT);
    P(s.pocket)[PS_VALUES] = values;
    W state = newitems(OSI_COUNT);
    items(P(P(s.pocket)[PS_VALUES]))[PVI_STATE] = state;
    // the APL thread that makes an object owns it and receives its events
    W tid = A(mkint(int32_t(thr_curtid())));
    items(P(items(P(P(s.pocket)[PS_VALUES]))[PVI_STATE]))[OSI_THREAD] = tid;
    W* o = P(*slot);
    if (isref(o[GO_STORE])) _relpref(&o[GO_STORE]);
    o[GO_STORE] = s.pocket;
    s.pocket = 0;
    protdrop(&s);
}

void guiobj_new(W* slot, int kind, int cls) {
    if (kind == GC_OCXCONTROL || kind == GC_VBXCONTROL) cls = kind;
    if (isref(*slot)) _relpref(slot);
    *slot = A(guirec_new(kind, cls));
    guipropstore_attach(slot, cls);
}

int32_t guislot_find(W* obj, int32_t from, int32_t to) {
    W* v = objvector();
    if (!v) return 0;
    int32_t len = int32_t(pocketcount(v));
    if (to > len) to = len;
    for (int32_t e = from < 1 ? 1 : from; e <= to; e++) {
        W& w = items(v)[e - 1];
        if (!isref(w)) {
            w = si_ref(A(obj));
            guirc_set(e, obj);
            return e;
        }
        if (P(w) == obj) {
            if (recnumber(guirec_of(obj)) == e) return e;
            syserror(132, "code: %i ", errno);
        }
    }
    return 0;
}

int32_t guitable_grow(int k) {
    UW len = guiobj_count();
    W* v = getarray(ET_NESTED, 1, len + UW(k));
    W* old = objvector();
    std::memcpy(items(v), items(old), len * sizeof(W));   // the references move
    std::memset(items(old), 0, len * sizeof(W));
    W* t = guitable();
    _relpref(&items(t)[GT_OBJECTS]);
    items(t)[GT_OBJECTS] = A(v);
    guirc_make();
    return int32_t(len + 1);
}

int32_t guislot_alloc(W* slot) {
    int32_t len = int32_t(guiobj_count());
    int32_t n = guislot_find(P(*slot), allochint, len);
    if (!n) n = guislot_find(P(*slot), 1, allochint);
    if (!n) {
        n = guitable_grow(int(GUI_VECSTEP));
        items(objvector())[n - 1] = si_ref(*slot);
        guirc_set(n, P(*slot));
    }
    allochint = n;
    recset<int32_t>(guirec_of(P(*slot)), RB_NUMBER, n);
    return n;
}

void guislot_free(int32_t n) {
    W* v = objvector();
    if (!v || n <= 0 || UW(n) > pocketcount(v)) return;
    W& w = items(v)[n - 1];
    if (isref(w)) _relpref(&w);
    w = 0;
    guirc_set(n, nullptr);
    // the number may be given again before the condemned are deleted
    for (UW i = ncondemned; i--;)
        if (condemned[i] == n) condemned[i] = condemned[--ncondemned];
}

int guitable_trim() {
    if (trimming || curspace() != MAINSPACE) return 0;
    W* v = objvector();
    if (!v) return 0;
    trimming = true;
    int actions = 0;
    UW len = pocketcount(v), keep = len;
    while (keep > GUI_VECSTEP && !isref(items(v)[keep - 1])) keep--;
    if (keep < len) {
        truncarray(v, keep);
        allochint = 1;
        guirc_make();
        actions++;
    }
    trimming = false;
    return actions;
}

W guiaux_get(int32_t n, int position) {
    W* o = guiobj_at(n);
    if (!o || !isref(o[GO_STORE])) return 0;
    W vals = P(o[GO_STORE])[PS_VALUES];
    if (!isref(vals)) return 0;
    W state = items(P(vals))[PVI_STATE];
    if (!isref(state)) return 0;
    W aux = items(P(state))[OSI_AUX];
    return isref(aux) && position >= 1 && position <= 6 ? items(P(aux))[position - 1] : 0;
}

bool guilayered_get(int32_t n, int32_t out[2]) {
    W v = guiaux_get(n, 2);
    if (!isref(v)) return false;
    std::memcpy(out, pdata(P(v)), 2 * sizeof(int32_t));
    return true;
}

void guilayered_set(int32_t n, int element, int32_t value) {
    int32_t pair[2] = {0, 256};
    guilayered_get(n, pair);
    pair[element] = value;
    ProtectedLocal keep;
    protpush(&keep, A(getarray(ET_INT32, 1, 2)));
    std::memcpy(pdata(P(keep.pocket)), pair, sizeof pair);
    guiaux_set(n, 2, &keep.pocket);
    protdrop(&keep);
}

void guiaux_set(int32_t n, int position, W* val) {
    auto state = [n] { return P(items(P(P(guiobj_at(n)[GO_STORE])[PS_VALUES]))[PVI_STATE]); };
    if (!isref(items(state())[OSI_AUX])) {
        W aux = newitems(6);
        items(state())[OSI_AUX] = aux;
    }
    W* slot = &items(P(items(state())[OSI_AUX]))[position - 1];
    if (isref(*slot)) _relpref(slot);
    *slot = *val;
    *val = 0;
}

void guichain_next(W* slot, int word) {
    W next = si_ref(P(*slot)[word]);
    _relpref(slot);
    *slot = next;
}

int guicoordcell(int kind) {
    switch (kind) {
    case 0: case 1: case 38: case 40: case 59: case 88: return 11;
    case 3: case 16: case 24: case 30: case 54: case 65: return 39;
    case 7: return 19;
    case 32: return 38;
    default: return -1;
    }
}

// ---- the tree -------------------------------------------------------------------------------------

int32_t guiparent(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return 0;
    if (n == 1) return 1;
    return guilink_number(o[GO_PARENT]);
}

int guitranslate(int32_t n) {
    // the Root refuses Inherit, so the walk ends there at the latest
    for (int32_t k = n; k > 0; k = guiparent(k)) {
        const uint8_t* r = guirec_try(k);
        if (!r) break;
        int t = int((recflags(r) >> GF_TRANSSHIFT) & 3);
        if (t != TR_INHERIT) return t;
        if (k == 1) break;
    }
    return TR_TRANSLATE;
}

namespace {

// The last child of the list changed last and the list's length, by number,
// so that appending to a long list does not walk it; it answers while no
// list has changed since (guitree_gen).
struct LastChild {
    int32_t parent, child;
    int64_t count;
    uint64_t gen;
};
LastChild lastchild;

// The last child of parent (number pn) by the record above, or null.
W* knownlast(W* parent, int32_t pn) {
    if (!pn || lastchild.gen != guitree_gen || lastchild.parent != pn) return nullptr;
    W* s = guiobj_at(lastchild.child);
    return s && s[GO_PARENT] == A(parent) && !isref(s[GO_NEXT]) ? s : nullptr;
}

}  // namespace

void guichild_insert(W* c, int64_t position) {
    W* parent = P(c[GO_PARENT]);
    int32_t pn = recnumber(guirec_of(parent));
    W* r = &parent[GO_CHILD];
    W* s = knownlast(parent, pn);
    int64_t k = 0;
    bool known = s != nullptr;
    if (known && position >= lastchild.count) {
        r = &s[GO_NEXT];
        k = lastchild.count;
    } else {
        for (s = nullptr; k < position && isref(*r); k++) {
            s = P(*r);
            r = &s[GO_NEXT];
        }
    }
    bool atend = !isref(*r);
    if (s) linkword(&c[GO_PREV], A(s));
    if (isref(*r)) linkword(&P(*r)[GO_PREV], A(c));
    c[GO_NEXT] = *r;   // the reference moves
    *r = si_ref(A(c));
    guitree_gen++;
    int32_t cn = recnumber(guirec_of(c));
    if (atend && cn) lastchild = {pn, cn, k + 1, guitree_gen};
    else if (known && !atend) lastchild = {pn, lastchild.child, lastchild.count + 1, guitree_gen};
}

void guiunlink(W* o) {
    if (!isref(o[GO_PARENT]) || !onparentlist(o)) return;
    guitree_gen++;
    W* parent = P(o[GO_PARENT]);
    W next = o[GO_NEXT], prev = o[GO_PREV];
    if (isref(prev)) linkword(&P(prev)[GO_NEXT], next);
    else if (parent[GO_CHILD] == A(o)) linkword(&parent[GO_CHILD], next);
    if (isref(next)) linkword(&P(next)[GO_PREV], prev);
    for (W* w : {&o[GO_PREV], &o[GO_NEXT]})
        if (isref(*w)) _relpref(w);
}

int32_t guichild_find(int32_t n, int32_t (*fn)(int32_t, void*), void* arg) {
    W* o = guiobj_at(n);
    if (!o) return 0;
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT])
        if (int32_t k = guilink_number(c))
            if (int32_t r = fn(k, arg)) return r;
    return 0;
}

int32_t guilink_live(W link) {
    for (; isref(link); link = P(link)[GO_NEXT])
        if (int32_t n = guilink_number(link)) return n;
    return 0;
}

// ---- namespaces ---------------------------------------------------------------------------------

void gui_bindns(W* ns, W* obj) {
    linkword(&ns[NS_OBJECT], A(obj));
    linkword(&obj[GO_NS], ns[NS_SELF]);
}

int32_t guins_obj(W* ns) {
    ns = ns ? nsderef(ns) : nullptr;
    if (!ns || !isnamespace(ns)) return 1;
    W o = ns[NS_OBJECT];
    return isref(o) && isguiobj(P(o)) ? guilink_number(o) : 0;
}

int32_t guins_nearestobj(W* ns) {
    for (W* p = ns ? nsderef(ns) : nullptr; p && isnamespace(p); p = nsparent(p))
        if (int32_t n = guins_obj(p)) return n;
    return 1;
}

// ---- deletion and reset -------------------------------------------------------------------------

void guiobj_delete(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return;
    // held where an error's report finds it counted (nothing below allocates)
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(o)));
    // an error out of a window's destruction ends the release too
    ErrorCleanup undo;
    errclean_push(&undo, [](void*) { guireleasing--; }, nullptr);
    guireleasing++;
    releasetree(n);
    guireleasing--;
    errclean_pop(&undo);
    protdrop(&keep);
}

namespace {

void condemn(W* obj) {
    if (ncondemned == condemncap) {
        UW cap = condemncap ? 2 * condemncap : 64;
        void* r = std::realloc(condemned, cap * sizeof(int32_t));
        // without the room it stays, to be found by the next collection
        if (!r) return;
        condemned = static_cast<int32_t*>(r);
        condemncap = cap;
    }
    condemned[ncondemned++] = recnumber(guirec_of(obj));
}

// After a collection: the records' addresses.
void aftercollection() {
    guirc_make();
    // the child lists passed over the objects that died
    guitree_gen++;
}

void stopdeleting(void*) { deleting = false; }

}  // namespace

void gui_deletecondemned() {
    if (deleting || !ncondemned) return;
    deleting = true;
    ErrorCleanup undo;
    errclean_push(&undo, stopdeleting, nullptr);
    while (ncondemned) {
        int32_t n = condemned[--ncondemned];
        if (guiobj_at(n)) guiobj_delete(n);
    }
    errclean_pop(&undo);
    deleting = false;
}

void gui_resettable() {
    guitable_new();
    ProtectedLocal root;
    protpush(&root);
    guiobj_new(&root.pocket, SK_WINDOW, GC_FORM);
    guislot_alloc(&root.pocket);
    protdrop(&root);
    rootsetup();
}

UW guiobj_ownrefs(W* p) {
    if (!isguiobj(p)) return 0;
    UW n = guilink_number(A(p)) != 0;
    if (onparentlist(p)) n++;
    W next = p[GO_NEXT];
    if (isref(next) && P(next)[GO_PREV] == A(p)) n++;
    for (W c = p[GO_CHILD]; isref(c); c = P(c)[GO_NEXT])
        if (P(c)[GO_PARENT] == A(p)) n++;
    return n;
}

void guitable_init() {
    guiinit();
    // the allocation hint is not saved: a fresh or loaded table numbers from 1
    event_sethandler(ES_GUI, [](int code) {
        if (code == EV_FRESHWS || code == EV_LOAD3) allochint = 1;
        // a table read or made afresh may stand where the old one stood
        if (code == EV_RESETHOOKS || code == EV_CLEAR || (code >= EV_FRESHWS && code <= EV_LOAD3)) {
            guirc.count = 0;
            ncondemned = 0;
            deleting = false;
            guitree_gen++;
            evq_forget();
        }
        // the sockets of a workspace that is gone
        if (code == EV_CLEAR || code == EV_FRESHWS) tcp_forget();
        // a loaded workspace's objects are made again
        if (code == EV_FRESHWS) {
            gui_rebuildall();
            guirc_make();
        }
        return 0;
    });
    memhooks.reclaim = guitable_trim;
    gc_addholder(&recholder);
    gc_guidestroy = condemn;
    gc_guideferred = aftercollection;
    nsguirefs_hook = guiobj_ownrefs;
    nsobjdestroy_hook = [](W* ns) {
        if (int32_t n = guins_obj(ns)) guiobj_delete(n);
    };
    // Erasing an object's own name deletes it unless it keeps on close,
    // however many references to its namespace are left.
    exspace_hook = [](W* node) {
        W v = symget(node);
        W* ns = isref(v) ? nsderef(P(v)) : nullptr;
        if (!ns || !isnamespace(ns) || !isref(ns[NS_OBJECT])) return;
        // the object's own name: the entry of its parent's table that bears its name
        W* parent = nsparent(ns);
        if (!parent || !isref(parent[NS_TREE]) ||
            find_symbol_in(P(parent[NS_TREE]), symname(node), symnamelen(node), ET_WCHAR16, 1) != node ||
            !isref(ns[NS_NAME]) || symnamelen(P(ns[NS_NAME])) != symnamelen(node) ||
            std::memcmp(symname(P(ns[NS_NAME])), symname(node), symnamelen(node) * sizeof(char16_t)) != 0)
            return;
        int32_t n = guins_obj(ns);
        if (n > 1 && !(recflags(guirec(n)) & GF_KEEPONCLOSE)) guiobj_delete(n);
    };
}
