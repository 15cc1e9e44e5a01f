// Docking of GUI objects: the properties, the events and the change of class.
#include "guiobj/guidock.h"

#include <algorithm>
#include <cstring>

#include "controls/textprop.h"
#include "format/casemap.h"
#include "guiobj/guiclass.h"
#include "guiobj/guicreate.h"
#include "guiobj/guidq.h"
#include "guiobj/guilayout.h"
#include "guiobj/guinames.h"
#include "guiobj/guinow.h"
#include "guiobj/guiplace.h"
#include "guiobj/guiprops.h"
#include "guiobj/guiqueue.h"
#include "guiobj/guirebuild.h"
#include "guiobj/guistage.h"
#include "guiobj/guisvc.h"
#include "guiobj/guitable.h"
#include "guiobj/tablinks.h"
#include "memory/acc.h"
#include "memory/collect.h"
#include "memory/memory.h"
#include "memory/pockutil.h"
#include "memory/valframe.h"
#include "state/space.h"
#include "state/stack.h"
#include "state/symtab.h"

DockServices docksvc;

namespace {

W* itemsof(W* v) { return static_cast<W*>(pdata(v)); }

const char* const dockablenames[] = {"Never", "Always", "Disabled"};
const WordList dockablewords{dockablenames, 3};

uint8_t* windowrec(int32_t n) {
    uint8_t* r = guirec_try(n);
    return r && r[RB_KIND] == SK_WINDOW ? r : nullptr;
}
uint32_t flags2(const uint8_t* r) { return recget<uint32_t>(r, WR_FLAGS2); }
void setflags2(uint8_t* r, uint32_t mask, uint32_t bits) {
    recset<uint32_t>(r, WR_FLAGS2, (flags2(r) & ~mask) | (bits & mask));
}

uint32_t switchbit(int prop) {
    switch (prop) {
    case GP_DOCKED: return DK_DOCKED;
    case GP_UNDOCKSTOROOT: return DK_UNDOCKSTOROOT;
    case GP_DOCKSHOWCAPTION: return DK_SHOWCAPTION;
    default: return 0;
    }
}

// ---- the twin list ----

// The twin list of object n (a nested vector of object pockets), or null.
W* twinlist(int32_t n) {
    W* w = gui_dockitem(n, DR_TWINS, false);
    return w && isref(*w) && pkind(P(*w)) == PK_NESTED ? P(*w) : nullptr;
}

// n's list with twin added at its end (the docking record made when needed).
void addtwin(int32_t n, int32_t twin) {
    W* old = twinlist(n);
    UW k = old ? pocketcount(old) : 0;
    W* v = getarray(ET_NESTED, 1, k + 1);
    old = twinlist(n);   // the allocation may have moved it
    for (UW i = 0; i < k; i++) itemsof(v)[i] = si_ref(itemsof(old)[i]);
    itemsof(v)[k] = si_ref(A(guiobj_at(twin)));
    ProtectedLocal keep;
    protpush(&keep, A(v));
    W* slot = gui_dockitem(n, DR_TWINS, true);
    if (isref(*slot)) _relpref(slot);
    *slot = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

// The number that twin pocket t holds when the table still gives it there; 0 otherwise.
int32_t twinnumber(W* t) {
    int32_t k = recnumber(guirec_of(t));
    return guiobj_at(k) == t ? k : 0;
}

// ---- copying between classes ----

int kindof(int cls) { return gui_classkind(cls); }

// Background colour kind 240 in the first byte of the BCol cell.
void bcol240(W* to) {
    uint8_t* r = guirec_of(to);
    if (r[RB_KIND] == SK_WINDOW && guirec_bytes(to) > UW(WR_BCOL)) r[WR_BCOL] = 240;
}
void copy_formtosub(W* from, W* to) {
    gui_copyslots(from, to);
    uint8_t* r = guirec_of(to);
    recsetflags(r, recflags(r) & ~0xCu);
}
void copy_bandtoform(W* from, W* to) {
    gui_copyslots(from, to);
    uint8_t* r = guirec_of(to);
    recsetflags(r, recflags(r) | 0xFu);
    bcol240(to);
}
void copy_bandtosub(W* from, W* to) {
    gui_copyslots(from, to);
    uint8_t* r = guirec_of(to);
    recsetflags(r, (recflags(r) & 0xFE5FFFF3u) | 0x400003u);
    bcol240(to);
}

// Rows and columns: Form, SubForm, CoolBand.
const DockCopier copiers[3][3] = {
    {gui_copyslots, copy_formtosub, gui_copyslots},
    {gui_copyslots, gui_copyslots, gui_copyslots},
    {copy_bandtoform, copy_bandtosub, gui_copyslots},
};
int copierindex(int cls) { return cls == GC_FORM ? 0 : cls == GC_SUBFORM ? 1 : cls == GC_COOLBAND ? 2 : -1; }

// The tree links and the namespace are the object's own, never a class's.
bool ownword(int w) { return w == GO_PREV || w == GO_PARENT || w == GO_CHILD || w == GO_NS; }

// A new PropertyStore of class cls for twin slot, its slots (counted) and
// plain words those of from's store as far as both reach, with private
// copies of its PropertyValues, ObjectState and docking record (the twin
// list left out: it belongs to the object in use).
void clonestore(W* slot, int32_t from, int cls) {
    ProtectedLocal s, values, state, dock;
    protpush(&s, A(guipropstore_new(cls)));
    protpush(&values);
    protpush(&state);
    protpush(&dock);
    W* src = P(guiobj_at(from)[GO_STORE]);
    W* dst = P(s.pocket);
    W words = std::min(pwords(src), pwords(dst));
    for (W w = PS_VALUES; w < words; w++) dst[w] = w < 5 + dst[4] ? si_ref(src[w]) : src[w];
    auto vcopy = [](W v) -> W {
        if (!isref(v) || pkind(P(v)) != PK_NESTED) return si_ref(v);
        UW n = pocketcount(P(v));
        ProtectedLocal keep;
        protpush(&keep, si_ref(v));
        W* c = getarray(ET_NESTED, 1, n);
        for (UW i = 0; i < n; i++) itemsof(c)[i] = si_ref(itemsof(P(keep.pocket))[i]);
        protdrop(&keep);
        return A(c);
    };
    auto item = [](W v, int i) -> W* {
        return isref(v) && pkind(P(v)) == PK_NESTED && pocketcount(P(v)) > UW(i) ? &itemsof(P(v))[i] : nullptr;
    };
    values.pocket = vcopy(P(s.pocket)[PS_VALUES]);
    if (W* st = item(values.pocket, PVI_STATE)) state.pocket = vcopy(*st);
    if (W* dr = item(state.pocket, OSI_DOCK)) dock.pocket = vcopy(*dr);
    if (W* tw = item(dock.pocket, DR_TWINS); tw && isref(*tw)) _relpref(tw);
    auto put = [](W* into, W* v) {
        if (!into) return;
        if (isref(*into)) _relpref(into);
        *into = *v;
        *v = 0;
    };
    put(item(state.pocket, OSI_DOCK), &dock.pocket);
    put(item(values.pocket, PVI_STATE), &state.pocket);
    put(&P(s.pocket)[PS_VALUES], &values.pocket);
    W* o = P(*slot);
    if (isref(o[GO_STORE])) _relpref(&o[GO_STORE]);
    o[GO_STORE] = s.pocket;
    s.pocket = 0;
    for (ProtectedLocal* k : {&dock, &state, &values, &s}) protdrop(k);
}

// ---- moving the object ----

// The namespace of object n, or null.
W* nsof(int32_t n) {
    W* o = guiobj_at(n);
    return o ? gui_nsvalue(o[GO_NS]) : nullptr;
}

// The node that names namespace ns in its parent's tree, or null.
W* namenode(W* ns) {
    W* parent = nsparent(ns);
    if (!parent || !isref(parent[NS_TREE]) || !isref(ns[NS_NAME])) return nullptr;
    W* name = P(ns[NS_NAME]);
    W* node = find_symbol_in(P(parent[NS_TREE]), symname(name), symnamelen(name), ET_WCHAR16, 1);
    return node && gui_heldns(node) == ns ? node : nullptr;
}

// Whether host's namespace already holds a name that ns's name would take.
bool nametaken(W* ns, int32_t host) {
    W* hns = nsof(host);
    if (!hns || nsparent(ns) == hns || !isref(ns[NS_NAME]) || !isref(hns[NS_TREE])) return false;
    W* name = P(ns[NS_NAME]);
    W* node = find_symbol_in(P(hns[NS_TREE]), symname(name), symnamelen(name), ET_WCHAR16, 1);
    return node && symclass(node) != NC_UNDEF;
}

// The name of the namespace in slot moves from its parent's tree into
// host's (the object's namespace kept alive by slot throughout).
void movename(W* slot, int32_t host) {
    W* ns = nsderef(P(*slot));
    W* hns = nsof(host);
    if (!ns || !hns || nsparent(ns) == hns) return;
    W* old = namenode(ns);
    if (!old) return;
    ProtectedLocal name;
    protpush(&name, si_ref(ns[NS_NAME]));
    // the old name goes quietly: erasing it would delete the object
    symset(old, 0, NC_UNDEF);
    nspush();
    nssetcur(nsof(host));
    W* name_ = P(name.pocket);
    W* node = find_symbol(symname(name_), symnamelen(name_), ET_WCHAR16, sym_insert, nullptr);
    ns = nsderef(P(*slot));
    symset(node, si_ref(A(ns)), NC_NS);
    nspop();
    ns = nsderef(P(*slot));
    W up = si_ref(nsof(host)[NS_SELF]);
    W was = ns[NS_PARENT];
    ns[NS_PARENT] = up;
    if (isref(was)) _relpref(&was);
    protdrop(&name);
}

// The TabButton of a page that leaves goes, and its name with it (nothing allocates).
void droptab(int32_t tab) {
    W* tns = nsof(tab);
    guiobj_delete(tab);
    if (W* node = tns ? namenode(tns) : nullptr) symset(node, 0, NC_UNDEF);
}

void destroylive(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return;
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT])
        if (int32_t k = guilink_number(c)) destroylive(k);
    int cls = guirec_class(n);
    if (cls != GC_OLESERVER && cls != GC_ACTIVEXCONTROL && guisvc.destroy) guisvc.destroy(n);
}

struct Renumber {
    int32_t old, now;
    bool createseen;
};

}  // namespace

// ---- properties ----

bool dock_stageprop(int prop, W* val) {
    W* v = P(*val);
    if (prop == GP_DOCKCHILDREN) {
        guitext_checkarg(v, 2, ANYCOUNT);
        stage_put(SV_DOCKCHILDREN, val);
        return true;
    }
    if (prop == GP_DOCKABLE) {
        int code = enumread(dockablewords, v, u"Invalid Dockable: ", false);
        propstage.flags2 = (propstage.flags2 & ~DK_DOCKABLE) | uint32_t(code) << DK_DOCKABLESHIFT;
        return true;
    }
    uint32_t bit = switchbit(prop);
    if (!bit) return false;
    propstage.flags2 = val_bool(v) ? propstage.flags2 | bit : propstage.flags2 & ~bit;
    return true;
}

W dock_getprop(int32_t n, int prop) {
    if (prop == GP_DOCKCHILDREN) {
        W list = guiaux_get(n, 1);
        return isref(list) ? si_ref(list) : A(mkstr8("", 0));
    }
    const uint8_t* r = windowrec(n);
    if (prop == GP_DOCKABLE) return wordvalue(dockablewords, r ? int((flags2(r) & DK_DOCKABLE) >> DK_DOCKABLESHIFT) : 0);
    uint32_t bit = switchbit(prop);
    if (!bit) return 0;
    return A(mkint(r && (flags2(r) & bit) ? 1 : 0));
}

void dock_keepchildren(int32_t n) {
    ProtectedLocal list;
    protpush(&list, stage_take(SV_DOCKCHILDREN));
    if (isref(list.pocket)) guiaux_set(n, 1, &list.pocket);
    protdrop(&list);
}

bool dock_setprop(int32_t n, int prop) {
    if (prop == GP_DOCKCHILDREN) {
        dock_keepchildren(n);
        if (isref(guiaux_get(n, 1)) && pocketcount(P(guiaux_get(n, 1))) && docksvc.accepting) docksvc.accepting(n);
        return true;
    }
    if (prop == GP_DOCKABLE) {
        gui_setdockable(n, int((propstage.flags2 & DK_DOCKABLE) >> DK_DOCKABLESHIFT));
        return true;
    }
    uint32_t bit = switchbit(prop);
    if (!bit) return false;
    if (uint8_t* r = windowrec(n)) setflags2(r, bit, propstage.flags2);
    return true;
}

int gui_dockable(int32_t n) {
    const uint8_t* r = windowrec(n);
    return r ? int((flags2(r) & DK_DOCKABLE) >> DK_DOCKABLESHIFT) : DOCK_NEVER;
}

void gui_setdockable(int32_t n, int value) {
    uint8_t* r = windowrec(n);
    if (!r) return;
    int was = gui_dockable(n);
    if (was == value) return;
    // a window registered once stays so: Disabled only switches docking off
    if (value != DOCK_NEVER) {
        bool live = true;
        if (was == DOCK_NEVER && docksvc.registerwin) live = docksvc.registerwin(n);
        if (live && docksvc.enable) docksvc.enable(n, value == DOCK_ALWAYS);
    } else if (docksvc.detach) {
        docksvc.detach(n);
    }
    if ((r = windowrec(n))) setflags2(r, DK_DOCKABLE, uint32_t(value) << DK_DOCKABLESHIFT);
}

// ---- the objects a host takes ----

namespace {
// Whether the next k characters of c spell name, case ignored, with nothing
// but blanks after it; c is left after them.
bool spells(AccCursor* c, UW k, const char16_t* name, UW len) {
    bool same = k >= len;
    for (UW i = 0; i < k; i++) {
        acc_step(c);
        char32_t ch = c->value.u32;
        if (i < len ? caseupper(ch) != caseupper(name[i]) : ch != U' ') same = false;
    }
    return same;
}

// Whether list (a text, a matrix of names by rows, or a vector of texts) names name.
bool names(W* list, const char16_t* name, UW len) {
    AccCursor c;
    W slot[3];
    if (pkind(list) == PK_NESTED) {
        for (UW i = 0, k = pocketcount(list); i < k; i++) {
            W e = itemsof(list)[i];
            if (isref(e) && charcursor(&c, slot, P(e)) && spells(&c, c.count, name, len)) return true;
        }
        return false;
    }
    if (!charcursor(&c, slot, list)) return false;
    UW cols = prank(list) == 2 ? pshape(list)[1] : c.count;
    UW rows = cols ? c.count / cols : 0;
    for (UW r = 0; r < rows; r++)
        if (spells(&c, cols, name, len)) return true;
    return false;
}
}  // namespace

bool guinamelistmatch(int32_t target, int32_t candidate) {
    W list = guiaux_get(target, 1);
    W* ns = nsof(candidate);
    if (!isref(list) || !ns || !isref(ns[NS_NAME])) return false;
    W* name = P(ns[NS_NAME]);
    if (!names(P(list), symname(name), symnamelen(name))) return false;
    return guiparent(candidate) == target || !nametaken(ns, target);
}

// ---- events ----

int gui_dockstart(int32_t n) { return gui_eventnow(EV_DOCKSTART, n, 0, 0, 0, 0, 0) == 0 ? -1 : 1; }

namespace {
bool numeric(W v, UW count) {
    return isref(v) && pkind(P(v)) == PK_SIMPLE && (typeinfo[ptype(P(v))].flags & TF_NUMERIC) && prank(P(v)) <= 1 &&
           pocketcount(P(v)) == count;
}
}  // namespace

int gui_dockresult(W result, DockDrop* d) {
    if (!isref(result)) return 0;
    if (numeric(result, 1) && val_real(P(result)) == 0) return -1;
    // into the host's parent window nothing is asked: any answer refuses
    if (d->edge == -1) return -1;
    W* v = P(result);
    if (pkind(v) == PK_NESTED && prank(v) <= 1 && pocketcount(v) > 6) {
        if (W e = itemsof(v)[3]; numeric(e, 1)) d->edge = int32_t(val_real(P(e)));
        if (W rc = itemsof(v)[6]; numeric(rc, 4)) {
            for (UW i = 0; i < 4; i++) d->rect[i] = pock_realat(P(rc), i, 0);
            d->rectchanged = true;
        }
        if (d->edge == -1) return -1;
    }
    return 1;
}

int gui_dockevent(int32_t host, int32_t obj, int ev, DockDrop* d) {
    // DockRequest asks the object; DockMove and DockAccept its host
    int32_t to = ev == EV_DOCKREQUEST ? obj : host;
    int32_t first = ev == EV_DOCKACCEPT ? obj : host;
    ProtectedLocal value, got;
    protpush(&value);
    protpush(&got);
    W* vec = getarray(ET_FLOAT, 1, 4);
    std::memcpy(pdata(vec), d->rect, sizeof d->rect);
    value.pocket = A(vec);
    EventDesc e{};
    e.event = ev;
    e.arg[0] = first, e.arg[1] = d->edge, e.arg[2] = d->x, e.arg[3] = d->y;
    e.object = to;
    e.flags = EVR_LIVE | EVR_DELIVER;
    e.seq = evseq_next();
    int ran = gui_runnow(to, e, &value.pocket, &got.pocket);
    int answer = ran < 0 ? -1 : ran == 0 ? 0 : gui_dockresult(got.pocket, d);
    protdrop(&got);
    protdrop(&value);
    return answer;
}

// ---- twins ----

DockCopier gui_dockcopier(int old, int now) {
    int i = copierindex(old), j = copierindex(now);
    return i < 0 || j < 0 ? gui_copyslots : copiers[i][j];
}

void gui_copyslots(W* from, W* to) {
    W n = std::min(from[GO_NSLOTS], to[GO_NSLOTS]);
    for (W w = 5; w < 5 + n; w++)
        if (!ownword(int(w)) && !isref(to[w]) && isref(from[w])) to[w] = si_ref(from[w]);
    uint8_t* r = guirec_of(to);
    std::memcpy(r, guirec_of(from), std::min(guirec_bytes(from), guirec_bytes(to)));
}

namespace {
// The twin in slot takes object n's values afresh as class cls: a store of
// its own and the slots and record by the conversion table, so that what
// changed while it was out of use is what it shows.
void filltwin(W* slot, int32_t n, int cls) {
    W* t = P(*slot);
    for (W w = 5; w < 5 + t[GO_NSLOTS]; w++)
        if (!ownword(int(w)) && w != GO_STORE && isref(t[w])) _relpref(&t[w]);
    clonestore(slot, n, cls);
    W* from = guiobj_at(n);
    int was = guirec_of(from)[RB_CLASS];
    gui_dockcopier(was, cls)(from, P(*slot));
    uint8_t* r = guirec_of(P(*slot));
    r[RB_KIND] = uint8_t(kindof(cls));
    r[RB_CLASS] = uint8_t(cls);
    // what lies where a band keeps its Index is no index in another class's
    // record: a band docked into a bar goes after the bands there
    if (cls == GC_COOLBAND && was != GC_COOLBAND) recset<int32_t>(r, CB_INDEX, CB_NOINDEX);
    if (r[RB_KIND] == SK_WINDOW) recset<uint64_t>(r, WR_WINDOW, 0);
}
}  // namespace

int32_t gui_newtwin(int32_t n, int cls) {
    ProtectedLocal t;
    protpush(&t, A(guirec_new(kindof(cls), cls)));
    filltwin(&t.pocket, n, cls);
    int32_t k = guislot_alloc(&t.pocket);
    protdrop(&t);
    addtwin(n, k);
    return k;
}

int32_t gui_twinof(int32_t n, int cls) {
    W* list = twinlist(n);
    for (UW i = 0, k = list ? pocketcount(list) : 0; i < k; i++) {
        W t = itemsof(list)[i];
        if (isref(t) && isguiobj(P(t)) && guirec_of(P(t))[RB_CLASS] == cls)
            if (int32_t m = twinnumber(P(t))) return m;
    }
    return 0;
}

int32_t gui_reclass(int32_t n, int cls) {
    W* o = guiobj_at(n);
    guiunlink(o);
    if (guirec_of(o)[RB_CLASS] == cls) return n;
    int32_t k = gui_twinof(n, cls);
    if (k) {
        ProtectedLocal t;
        protpush(&t, si_ref(A(guiobj_at(k))));
        filltwin(&t.pocket, n, cls);
        recset<int32_t>(guirec_of(P(t.pocket)), RB_NUMBER, k);
        protdrop(&t);
    } else {
        k = gui_newtwin(n, cls);
    }
    o = guiobj_at(n);
    W* t = guiobj_at(k);
    // the children move: each one's parent link, then the list itself
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
        W* cp = P(c);
        if (isref(cp[GO_PARENT])) _relpref(&cp[GO_PARENT]);
        cp[GO_PARENT] = si_ref(A(t));
    }
    if (isref(t[GO_CHILD])) _relpref(&t[GO_CHILD]);
    t[GO_CHILD] = o[GO_CHILD];   // the reference moves
    o[GO_CHILD] = 0;
    guitree_gen++;
    gui_movetwins(n, k);
    return k;
}

void gui_movetwins(int32_t old, int32_t now) {
    W* list = twinlist(old);
    if (!list) return;
    ProtectedLocal keep;
    protpush(&keep, si_ref(A(list)));
    W* slot = gui_dockitem(old, DR_TWINS, false);
    _relpref(slot);
    // the object now in use keeps the list, in which it stands for the one it was
    W* into = gui_dockitem(now, DR_TWINS, true);
    if (isref(*into)) _relpref(into);
    W* l = P(keep.pocket);
    W* mine = guiobj_at(now);
    W* was = guiobj_at(old);
    for (UW i = 0; i < pocketcount(l); i++)
        if (itemsof(l)[i] == A(mine)) {
            _relpref(&itemsof(l)[i]);
            itemsof(l)[i] = si_ref(A(was));
        }
    into = gui_dockitem(now, DR_TWINS, false);
    *into = keep.pocket;
    keep.pocket = 0;
    protdrop(&keep);
}

void gui_droptwins(int32_t n) {
    W* list = twinlist(n);
    for (UW i = 0, k = list ? pocketcount(list) : 0; i < k; i++) {
        W t = itemsof(list)[i];
        if (isref(t) && isguiobj(P(t)) && P(t) != guiobj_at(n))
            if (int32_t m = twinnumber(P(t))) guislot_free(m);
        list = twinlist(n);
    }
}

void gui_numbertwins(W* obj) {
    ProtectedLocal o, t;
    protpush(&o, si_ref(A(obj)));
    protpush(&t);
    for (UW i = 0;; i++) {
        int32_t n = recnumber(guirec_of(P(o.pocket)));
        W* list = twinlist(n);
        if (!list || i >= pocketcount(list)) break;
        W e = itemsof(list)[i];
        if (!isref(e) || !isguiobj(P(e)) || twinnumber(P(e))) continue;
        if (isref(t.pocket)) _relpref(&t.pocket);
        t.pocket = si_ref(e);
        guislot_alloc(&t.pocket);
    }
    protdrop(&t);
    protdrop(&o);
}

// ---- the move ----

int gui_dockclass(int32_t host) {
    if (!host) return GC_FORM;
    int c = guirec_class(host);
    return c == GC_PROPERTYSHEET ? GC_PROPERTYPAGE : c == GC_COOLBAR ? GC_COOLBAND : GC_SUBFORM;
}

void gui_resetsplitters(int32_t n) {
    W* o = guiobj_at(n);
    if (!o) return;
    for (W c = o[GO_CHILD]; isref(c); c = P(c)[GO_NEXT]) {
        int32_t k = guilink_number(c);
        if (!k) continue;
        if (guirec_class(k) == GC_SPLITTER) {
            uint8_t* r = guirec(k);
            for (int i = 0; i < 4; i++) recset<float>(r, SPR_POSN + 4 * i, POSN_NONE);
        }
        gui_resetsplitters(k);
    }
}

int32_t gui_docktab(int32_t n, int32_t host) {
    W* ns = nsof(n);
    W* hns = nsof(host);
    if (!ns || !hns || !isref(ns[NS_NAME])) return 0;
    // the tab is named after its page: the page's name and "Tab"
    W* pname = P(ns[NS_NAME]);
    UW len = symnamelen(pname);
    ProtectedLocal name, caption, tabns, node;
    protpush(&name, A(getarray(ET_WCHAR16, 1, len + 3)));
    protpush(&caption, GetSingleProp(n, GP_CAPTION));
    protpush(&tabns);
    protpush(&node);
    auto* c = static_cast<char16_t*>(pdata(P(name.pocket)));
    std::memcpy(c, symname(P(nsof(n)[NS_NAME])), len * sizeof(char16_t));
    std::memcpy(c + len, u"Tab", 3 * sizeof(char16_t));
    nspush();
    nssetcur(nsof(host));
    // the push may have moved the name
    c = static_cast<char16_t*>(pdata(P(name.pocket)));
    node.pocket = si_ref(A(find_symbol(c, len + 3, ET_WCHAR16, sym_insert, nullptr)));
    int32_t tab = 0;
    if (symclass(P(node.pocket)) == NC_UNDEF) {
        StageSaved staging;
        stage_open(&staging);
        propstage.parent = host;
        propstage_reset(GC_TABBUTTON, kindof(GC_TABBUTTON));
        guiprop_convert(GP_CAPTION, 0, &caption.pocket);
        tabns.pocket = A(nsnew(P(node.pocket)));
        GuiCreateResult made = guicreate_named(&tabns.pocket, &node.pocket, false);
        stage_close(&staging);
        if (!made.error) tab = made.object;
    }
    nspop();
    if (tab) subform_settabobj(n, tabobj_ref(tab), false);
    for (ProtectedLocal* k : {&node, &tabns, &caption, &name}) protdrop(k);
    return tab;
}

int32_t gui_dockmove(int32_t n, int32_t host, bool docking, int32_t edge, const PixRect& r, const PixRect& ref, int32_t at) {
    if (guirec_class(n) == GC_TOOLCONTROL || !guiobj_at(host)) return -1;
    W* ns0 = nsof(n);
    if (ns0 && nametaken(ns0, host)) return -1;
    int cls = docking ? gui_dockclass(host) : GC_FORM;
    int32_t oldparent = guiparent(n);
    ProtectedLocal ns;
    protpush(&ns, isref(guiobj_at(n)[GO_NS]) ? si_ref(guiobj_at(n)[GO_NS]) : 0);
    destroylive(n);
    if (guirec_class(oldparent) == GC_TABCONTROL)
        if (int32_t tab = tabbuttonof(n)) droptab(tab);
    int32_t k = gui_reclass(n, cls);
    W* o = guiobj_at(n);
    W* t = guiobj_at(k);
    if (k != n) {
        // the Event list and the namespace go with the object in use
        if (isref(t[GO_EVENTS])) _relpref(&t[GO_EVENTS]);
        t[GO_EVENTS] = o[GO_EVENTS];
        o[GO_EVENTS] = 0;
        for (W* w : {&o[GO_PARENT], &o[GO_NS]})
            if (isref(*w)) _relpref(w);
        if (W* space = isref(ns.pocket) ? nsderef(P(ns.pocket)) : nullptr) gui_bindns(space, guiobj_at(k));
        t = guiobj_at(k);
    }
    if (isref(t[GO_PARENT])) _relpref(&t[GO_PARENT]);
    t[GO_PARENT] = si_ref(A(guiobj_at(host)));
    guichild_insert(t, INT64_MAX);
    if (isref(ns.pocket)) movename(&ns.pocket, host);
    protdrop(&ns);
    uint8_t* rec = guirec(k);
    // an Index a band brought from another bar is none in this one
    if (cls == GC_COOLBAND) recset<int32_t>(rec, CB_INDEX, at < 0 ? CB_NOINDEX : at);
    if (rec[RB_KIND] == SK_WINDOW) {
        setflags2(rec, DK_DOCKED | DK_EDGE, (docking ? DK_DOCKED : 0) | (uint32_t(edge) & DK_EDGE) | DK_REBUILDING);
        PosnSize ps;
        std::memcpy(&ps, rec + WR_POSN, sizeof ps);
        rect_topos(&ps, r, gui_coordsystem(k), ref, gui_ranges(host));
        std::memcpy(guirec(k) + WR_POSN, &ps, sizeof ps);
    }
    gui_resetsplitters(k);
    gui_rebuild(k, rebuild_note);
    if ((rec = windowrec(k))) {
        setflags2(rec, DK_REBUILDING, 0);
        recsetflags(rec, recflags(rec) & ~DK_RECFLAG);
    }
    if (docking && guirec_class(host) == GC_TABCONTROL) gui_docktab(k, host);
    // what was queued for the old number is for the new one
    Renumber rn{n, k, false};
    evq_eachdesc(
        [](EventDesc* d, void* arg) {
            auto* m = static_cast<Renumber*>(arg);
            if (d->object == m->old) d->object = m->now;
            if (d->object == m->now && d->event == 34 && !m->createseen) {
                m->createseen = true;
                d->flags &= ~EVR_LIVE;
            }
        },
        &rn);
    if (rn.createseen) gui_postevent(34, k, 0, 0, 0, 0, 0, nullptr);
    gui_postevent(EV_DOCKEND, k, host, oldparent, docking, 0, 0, nullptr);
    if (docksvc.viewsrefresh) docksvc.viewsrefresh(k);
    guirebuilderr();
    return k;
}
